// The yardstick for start-up time: a bare Qt Widgets window of the main window's size,
// started and ended the same way as the program (MAMEDOT_QUIT_AFTER_FIRST_SHOW).
#include <QApplication>
#include <QWidget>

#include "app/first_show.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.resize(1081, 596);
  window.show();
  mamedot::app::firstshow::QuitAfterFirstShowIfAsked(window);
  return QApplication::exec();
}
