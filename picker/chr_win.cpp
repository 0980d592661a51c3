/*
 * Opens the picker's floating window, or brings forward the one recorded in gPref.gCw. Closing
 * clears that record before the window deletes itself, so the next request builds a new one.
 */
#include "picker/chr_win.h"

#include <QCloseEvent>

#include "picker/ij_char_panel.h"
#include "picker/pref.h"

ChrWin::ChrWin(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ChrWin"));
  setWindowTitle(QStringLiteral("文字入力"));
  setAttribute(Qt::WA_DeleteOnClose);  // the panel goes with the window
  resize(400, 320);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);

  mPanel = new IJCharPanel(this);
  mPanel->setObjectName(QStringLiteral("IJCharPcc"));
  mPanel->move(0, 0);
  // Without a host the panel's Close button does nothing.
  mPanel->SetHost(this);
  show();
}

void ChrWin::ChrWinShow(QPlainTextEdit* target) { mPanel->SetTarget(target); }

// Reached by the close box and by the panel's Close button alike.
void ChrWin::closeEvent(QCloseEvent* event) {
  // A pointer left here would dangle once the window is deleted; a window not recorded leaves the
  // entry alone.
  if (gPref.gCw == this) gPref.gCw = nullptr;
  QWidget::closeEvent(event);
}

namespace mamedot::picker {

ChrWin* OpenCharacterWindow(QWidget* mainWindow, QPlainTextEdit* target) {
  if (ChrWin* open = gPref.gCw) {
    // Clears only the minimized bit, so a maximized window stays maximized; target is ignored on
    // this path.
    open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
  }
  auto* window = new ChrWin(mainWindow);
  window->ChrWinShow(target);
  gPref.gCw = window;
  return window;
}

}  // namespace mamedot::picker
