#include "support/run_folder.h"
#include "support/run_selected_tests.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <gtest/gtest.h>

// The tests of windows, pictures and the system's serial port run inside one QApplication on
// the offscreen platform, so windows and timer-driven code behave as in the program without a
// display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const TestRunFolder run;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A run meant for one screen size (RURODERU_TEST_SCREEN=1366x768) refuses to check anything
    // on another: a screen file the platform did not take would leave its default screen.
    const QString wanted = qEnvironmentVariable("RURODERU_TEST_SCREEN");
    if (!wanted.isEmpty()) {
        const QSize size = QGuiApplication::primaryScreen()->size();
        const QString found = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        if (found != wanted) {
            std::fprintf(stderr, "The screen is %s, not %s: nothing was checked.\n",
                         qPrintable(found), qPrintable(wanted));
            return 1;
        }
    }
    return RunSelectedTests();
}
