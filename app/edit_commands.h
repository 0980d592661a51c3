// The Edit menu's commands on whichever text control has the keyboard focus, and the
// items' enabled state, kept up to date as the focus, selection, undo history and
// clipboard change.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QAction;

namespace mamedot::app {

struct EditActions {
  QAction* undo = nullptr;
  QAction* cut = nullptr;
  QAction* copy = nullptr;
  QAction* paste = nullptr;
  QAction* clear = nullptr;
  QAction* selectAll = nullptr;
};

class EditCommands : public QObject {
  Q_OBJECT

 public:
  EditCommands(EditActions actions, QObject* parent);

  void Undo();
  void Cut();
  void Copy();
  void Paste();
  void Clear();
  void SelectAll();

  // Enables each item exactly when it would act on the focused control.
  void UpdateEnabled();

 private:
  void FocusChanged(QWidget* old, QWidget* now);
  void ClipboardChanged();
  void Follow(QWidget* focused);

  EditActions actions_;
  QPointer<QWidget> target_;
  // Asking the clipboard can mean a round trip to another program; it is asked again
  // only when the clipboard or the focus changes, not on every keystroke.
  bool clipboardHasText_ = false;
  QList<QMetaObject::Connection> targetSignals_;
};

}  // namespace mamedot::app
