// Where the yardstick stands once a window shows any of the main window's text: the bare
// window of bench_app_bare_window plus one of the window's Japanese captions, and with
// MAMEDOT_FLOOR_TEXT_AREA set also one text area holding the code table in the system
// font at 11 points. Started and ended like the program (MAMEDOT_QUIT_AFTER_FIRST_SHOW).
// None of the program's own code runs here: what this costs over the bare window is the
// toolkit's first text (font database, fallback for the Japanese script, glyphs).
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

#include "app/first_show.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Floor"));
  window.resize(1081, 596);
  auto* label = new QLabel(QString::fromUtf8("ASCII表示"), &window);
  label->setGeometry(532, 14, 248, 20);
  if (!qEnvironmentVariableIsEmpty("MAMEDOT_FLOOR_TEXT_AREA")) {
    QString codes;
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < 16; ++column) codes += QChar(0x100 + 16 * row + column);
      codes += u'\n';
    }
    auto* area = new QPlainTextEdit(&window);
    QFont font = area->font();
    font.setPointSize(11);
    area->setFont(font);
    area->setGeometry(223, 336, 250, 240);
    area->setPlainText(codes);
  }
  window.show();
  mamedot::app::firstshow::QuitAfterFirstShowIfAsked(window);
  return QApplication::exec();
}
