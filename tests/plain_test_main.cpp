#include "support/run_folder.h"
#include "support/run_selected_tests.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The tests of the plain library run without a window system: a QCoreApplication gives the
// serial link and the timers their event loop, and nothing here may need more.
int main(int argc, char** argv) {
    const TestRunFolder run;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RunSelectedTests();
}
