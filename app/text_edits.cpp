#include "app/text_edits.h"

#include <QTextCursor>

void ReplaceAllText(QPlainTextEdit& area, const QString& text) {
  QTextCursor cursor(area.document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  cursor.endEditBlock();
  area.setTextCursor(cursor);
}
