#pragma once
// The file windows of the Tavo steps worked as a user does.

struct TestState;

// The next Tavo file window (a step's Load button opens it) takes the file `name` of its list,
// double-clicked there.
void NextTavoPickerTakes(TestState& t, const char* name);
