#pragma once
// The rules every secondary window of the program follows: it stays with the window that opened
// it, its title bar shows the whole caption, and Enter in one of its boxes presses no button.

class QDialog;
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

// Enter in a box of `dialog` (a text box, a list) ends there: the box takes it as it does (a text
// box says its editing has finished) and no button is pressed with it. Qt makes a dialog's first
// button its default, pressed by Enter anywhere in the dialog; the program's windows have no
// default button. A button with the focus still takes Enter, as it takes Space.
void EnterPressesNoDefaultButton(QDialog& dialog);
