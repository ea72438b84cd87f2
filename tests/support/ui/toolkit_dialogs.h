#pragma once
// Answers to the toolkit's own dialogs (file, printer) as a user gives them.

class QDialog;

// Presses the button of a toolkit dialog that takes what it shows (Open, Save, Print); a dialog
// that is not the toolkit's own, or has no such button, fails the test.
void PressAccept(QDialog& d);
