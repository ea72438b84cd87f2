#pragma once
// The classic 16-colour palette the program's colour numbers refer to (0 black, 8 grey,
// 9 light blue, 10 light green, 11 light cyan, 12 light red, 15 white, ...).

#include <QColor>

// Colour n of the palette; only the low four bits of n count.
QColor QBColor(int n);
