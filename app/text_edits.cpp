#include "app/text_edits.h"

#include <QFocusEvent>
#include <QPalette>
#include <QTextCursor>

namespace mamedot::app {

void ReplaceAllText(QPlainTextEdit& area, const QString& text) {
  QTextCursor cursor(area.document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  cursor.endEditBlock();
  area.setTextCursor(cursor);
}

namespace {

// An area without the focus paints its selection in the inactive colour group; the group's
// highlight is set to the area's own background and text colours to hide it, and to the
// focused colours to show it. Only the colours change: the selection stays as it was.
void PaintSelection(QPlainTextEdit& area, bool shown) {
  QPalette palette = area.palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   shown ? palette.color(QPalette::Active, QPalette::Highlight)
                         : palette.color(QPalette::Inactive, QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   shown ? palette.color(QPalette::Active, QPalette::HighlightedText)
                         : palette.color(QPalette::Inactive, QPalette::Text));
  area.setPalette(palette);
}

class SelectionHider : public QObject {
 public:
  explicit SelectionHider(QPlainTextEdit& area) : QObject(&area), area_(area) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) PaintSelection(area_, true);
    // A context menu or an open menu takes the focus only for a moment, and the user is
    // choosing what to do with the selection: it stays in view while they are open.
    if (event->type() == QEvent::FocusOut)
      PaintSelection(area_, static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason);
    return false;
  }

 private:
  QPlainTextEdit& area_;
};

}  // namespace

void HideSelectionWhileUnfocused(QPlainTextEdit& area) {
  PaintSelection(area, area.hasFocus());
  area.installEventFilter(new SelectionHider(area));
}

}  // namespace mamedot::app
