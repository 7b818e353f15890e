// The Qt binding's tests need one application object for the whole run, on a
// platform that needs no display unless the run names one.
#include "qt/fonts.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication app{argc, argv};
  qtrt::InstallFontSubstitutions();
  QApplication::setLayoutDirection(Qt::RightToLeft);
  return RUN_ALL_TESTS();
}
