#pragma once
// The program once the toolkit is up: the single-copy lock, the state, the start window, the
// graph window, and the end that SIGTERM and SIGINT ask for. main() settles the command line and
// makes the application object; the tests run this same program in their own process.

#include <QString>

struct ProgramPlaces {
    QString folder; // where options.cfg and specs.cfg are kept; empty: files::programFolder()
    QString lock;   // the single-copy lock file; empty: the one in the per-user runtime folder
    QString fixedFolderRoot; // where the fixed folders are; empty: the user's home folder
};

// Runs the program until it ends, on the application object made before; its exit status.
int RunProgram(const ProgramPlaces& places = {});
