// Shows the character window over a text area, for looking at by hand:
//   picker_preview [hover-code] [bw]
// hovers the given code and, with "bw", switches the grid to white on black.
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/glyph_data.h"
#include "picker/char_module.h"
#include "picker/chr_win.h"
#include "picker/ij_char_panel.h"
#include "picker/picture_canvas.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  CharModule::InitChar(mamedot::data::GlyphDataText(mamedot::data::GlyphTable::Japanese));

  QWidget mainWindow;
  mainWindow.setWindowTitle(QStringLiteral("preview"));
  mainWindow.resize(700, 500);
  auto* text = new QPlainTextEdit(QStringLiteral("Picked: "), &mainWindow);
  text->setGeometry(10, 10, 680, 480);
  mainWindow.show();

  ChrWin* w = mamedot::picker::OpenCharacterWindow(&mainWindow, text);
  w->move(mainWindow.x() + 150, mainWindow.y() + 100);
  auto* grid = w->IJCharPcc()->findChild<mamedot::picker::PictureCanvas*>(QStringLiteral("CharCV"));
  if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("bw"))
    w->IJCharPcc()->findChild<QPushButton*>(QStringLiteral("BwPB"))->click();
  if (argc > 1) {
    const int code = QString::fromLocal8Bit(argv[1]).toInt(nullptr, 0);
    const QPointF p = CharModule::GlyphOrigin(code) + QPoint(8, 8);
    QMouseEvent move(QEvent::MouseMove, p, grid->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &move);
  }
  return app.exec();
}
