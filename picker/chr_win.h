// The small floating window that hosts the character picker. The application keeps at
// most one, in gPref.gCw.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

class IJCharPanel;
class QCloseEvent;

class ChrWin : public QWidget {
  Q_OBJECT

 public:
  // Builds the panel and shows the window, floating above its parent without blocking it.
  explicit ChrWin(QWidget* parent = nullptr);

  IJCharPanel* IJCharPcc() const { return mPanel; }

  // Makes target the text area that receives the picked characters; binds only.
  void ChrWinShow(QPlainTextEdit* target);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  IJCharPanel* mPanel;
};

namespace mamedot::picker {

// What the main window's character-input button does: brings the open character window to
// the front, leaving it as it is, or else creates one over mainWindow bound to target and
// records it in gPref.gCw. Returns the window shown.
ChrWin* OpenCharacterWindow(QWidget* mainWindow, QPlainTextEdit* target);

}  // namespace mamedot::picker
