#include <QApplication>

#include <gtest/gtest.h>

// Runs GoogleTest inside a QApplication, so that widget tests can create
// windows. Widget tests never need a display: unless told otherwise they run
// on the offscreen platform, also when the build lists them.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
