#pragma once
// Checks that a window reads cleanly and stays where the user expects it.

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

// Every text of `window` (labels, buttons, check boxes, option buttons, frame titles) that would
// not read whole: cut by its own box, running out of a widget that holds it (its parent or any
// panel further out, so a text sliced by a frame's edge counts), or covered by a sibling. Each
// fault names the text and what is wrong. Empty when every text reads.
std::vector<QString> TextFaults(const QWidget& window);

// A box shows the text it holds whole, from its first character to its last: the text's width,
// with the pixel and the cursor the box keeps beside it, fits the box's text area (the area
// inside its frame and margins), so the box does not scroll the text to show its end.
::testing::AssertionResult ShowsItsTextWhole(const QLineEdit& box);

// `window` stays on screen with `opener`: it is a dialog-type window (the kind window managers
// keep above their owner) whose transient parent is the opener's window.
::testing::AssertionResult StaysWith(const QWidget& window, const QWidget& opener);

// The window is wide enough for its title bar to show the whole caption.
::testing::AssertionResult CaptionFits(const QWidget& window);

// Both text rules at once, for a window that is on screen: no text fault and a whole caption.
::testing::AssertionResult ReadsCleanly(const QWidget& window);

// A window as the user meets it: shown, a child of `opener` (which keeps it), on screen with it,
// and reading cleanly.
::testing::AssertionResult OpenedByAndReadsCleanly(QWidget& window, const QWidget& opener);

// A file window's drive list: every mounted drive, the root first, with the drive that holds
// `folder` chosen; choosing another drive shows its top folder, as `shownFolder` reads it.
::testing::AssertionResult ListsTheDrives(QComboBox& drives, const QString& folder,
                                          const std::function<QString()>& shownFolder);

// A row of a list as drawn: its text, shortened with an ellipsis where the row is too narrow, as
// the list's own elision shortens it.
QString ShownRowText(const QListWidget& list, int row);

// A user's gestures on a row of a shown list: the row made current and Enter pressed in the list,
// or a double-click on the row.
void PressEnterOn(QListWidget& list, int row);
void DoubleClickOn(QListWidget& list, int row);

// Every row of every list `window` shows stays within its list's width, and a name too long for
// it keeps its end in sight (the last eight characters at least: "_Sim.qpx" tells a run's
// simulation from the run).
::testing::AssertionResult ListNamesKeepTheirEnds(const QWidget& window);

// No button of `window` is its default or looks like one: none is "auto default" (Qt frames a
// focused one so), none is the default, and none becomes it when it takes the focus.
::testing::AssertionResult NoButtonLooksDefault(QWidget& window);

// Every box of `window` that takes no typing (read-only) looks so: its face is not the white of
// the boxes that take typing.
::testing::AssertionResult BoxesThatTakeNoTypingLookSo(const QWidget& window);

// Escape pressed where the window's keys go (the box, list or button that has its focus) closes
// it, as it closes a dialog.
::testing::AssertionResult ClosesOnEscape(QWidget& window);
