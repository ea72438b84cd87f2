#pragma once
// What a window shows, control by control, in a form two windows can be compared by: each control
// the user can see, named by the object names of the path to it (with "#n" for the n-th of
// controls that share a name there), with what it shows: a label's text and colours, a box's
// text, a button's caption and state, a list's choice, a picture's pixels.

#include <QString>
#include <functional>
#include <map>

class QWidget;

using ShownControls = std::map<QString, QString>;

// Every control of `top` that is shown (hidden controls, and those of hidden panels, show
// nothing).
ShownControls ShownControlsOf(const QWidget& top);

// The controls whose names `kept` accepts are left out of the comparison. Each difference is
// one line: the control's name, what `a` shows and what `b` shows; empty when both agree.
QStringList ShownDifferences(const ShownControls& a, const ShownControls& b,
                             const std::function<bool(const QString& name)>& kept);
