// Edits of a text area that its user can take back, and how an area shows its selection.
#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace mamedot::app {

// Replaces the whole text of area with text as one step of its undo history, where
// setPlainText would clear the history. The caret ends after the new text.
void ReplaceAllText(QPlainTextEdit& area, const QString& text);

// Shows area's selection only while area has the focus; the selection itself stays as it
// is and shows again when the focus comes back; a context menu leaves it in view.
void HideSelectionWhileUnfocused(QPlainTextEdit& area);

}  // namespace mamedot::app
