#include <QApplication>

#include <gtest/gtest.h>

// Runs GoogleTest inside a QApplication, so that widget tests can create
// windows. ctest runs these with QT_QPA_PLATFORM=offscreen.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
