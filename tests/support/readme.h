#pragma once
// The README as users read it: tests that hold the program to what it tells them read it here.

#include <QStringList>

// The lines of a section of the README, its heading given whole ("### Record a run"), up to the
// next heading; empty when there is no such section.
QStringList ReadmeSection(const QString& heading);
