#pragma once
// The rules every secondary window of the program follows: it stays with the window that opened
// it, its title bar shows the whole caption, and no button is its default: Enter presses only the
// button that has the focus.

class QWidget;

// Keeps `window` with the window that opened it: the window system shows it above `opener`'s
// window, so that a click on the opener never hides it, and minimises it with it. X11 window
// managers keep only dialog-type windows with their owner (WM_TRANSIENT_FOR, written when the
// window is mapped), so `window` becomes one, and one already on screen is mapped again when its
// owner changes. Its Qt parent, which decides how long it lives, is left as it is.
void KeepWithOpener(QWidget& window, QWidget& opener);

// A non-modal window's opening: kept with `opener`, shown, brought forward and activated (one
// already open comes forward as it stands).
void ShowWithOpener(QWidget& window, QWidget& opener);

// The window that `window` stays with (its transient parent's widget), or null.
QWidget* OpenerOf(const QWidget& window);

// The width a window needs for the window manager's title bar to show its whole caption beside
// the icon and the buttons.
int CaptionWidth(const QWidget& window);

// Widens `window` (its minimum width too) so that its caption is never cut; controls placed
// without a layout move along to stay centred.
void FitCaption(QWidget& window);

// No button of `window` is its default, nor looks like one, and Enter ends where the user pressed
// it: a button with the focus takes it as it takes Space (it is pressed), a box or a list takes it
// as it does (a text box says its editing has finished, a list activates its item) and no button
// is pressed with it. Qt makes a push button in a dialog "auto default": the dialog's first one
// becomes its default, pressed by Enter anywhere in the dialog, and a focused one draws framed as
// the default; outside a dialog a focused button ignores Enter altogether. Buttons added to the
// window later follow the rule from its next showing on.
void EnterPressesNoDefaultButton(QWidget& window);

// Escape closes `window` as its close box closes it, as Escape closes a dialog: Escape pressed
// anywhere in it that no box, list or button took. For a window that is no QDialog (a dialog
// takes Escape as its own Cancel already).
void EscapeClosesIt(QWidget& window);
