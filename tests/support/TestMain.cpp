// Every test program runs headless, with one application object and the message box recorder in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

void InstallMessageBoxRecorder();

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  InstallMessageBoxRecorder();
  return RUN_ALL_TESTS();
}
