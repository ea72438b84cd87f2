#include <QApplication>
#include <gtest/gtest.h>

// The tests of windows, pictures and the system's serial port run inside one QApplication on
// the offscreen platform, so windows and timer-driven code behave as in the program without a
// display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
