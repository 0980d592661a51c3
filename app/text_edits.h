// Edits of a text area that its user can take back.
#pragma once

#include <QPlainTextEdit>
#include <QString>

// Replaces the whole text of area with text as one step of its undo history, where
// setPlainText would clear the history. The caret ends after the new text.
void ReplaceAllText(QPlainTextEdit& area, const QString& text);
