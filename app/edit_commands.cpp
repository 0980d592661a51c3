/*
 * Sends each Edit command to the text control that last had the focus and greys out the items that
 * would do nothing there. A focus change passes through FocusChanged to Follow, which swaps the
 * target and the signals being watched. Those signals and the clipboard's then lead to
 * UpdateEnabled, which works out all six states afresh from the target and the remembered
 * clipboard answer.
 */
#include "app/edit_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>

namespace mamedot::app {

namespace {

bool ClipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText();
}

// Needs a non-null widget. Any popup window counts, so a combo box's open list leaves the target
// alone just as a menu does.
bool IsMenu(QWidget* w) {
  return qobject_cast<QMenuBar*>(w) != nullptr || w->window()->windowType() == Qt::Popup;
}

bool IsTextControl(QWidget* w) {
  return qobject_cast<QPlainTextEdit*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr;
}

// What each command could do on the focused control right now.
struct Abilities {
  bool undo = false, cut = false, copy = false, paste = false, clear = false, selectAll = false;
};

// Everything starts out false, so a null target or a widget that is no text control disables all
// the items.
Abilities AbilitiesOf(QWidget* target, bool clipboardHasText) {
  Abilities can;
  if (auto* area = qobject_cast<QPlainTextEdit*>(target)) {
    const bool editable = !area->isReadOnly();
    const bool selected = area->textCursor().hasSelection();
    can.undo = editable && area->document()->isUndoAvailable();
    can.cut = editable && selected;
    can.copy = selected;
    can.paste = editable && clipboardHasText;
    can.clear = editable && selected;
    can.selectAll = !area->document()->isEmpty();
  } else if (auto* field = qobject_cast<QLineEdit*>(target)) {
    const bool editable = !field->isReadOnly();
    const bool selected = field->hasSelectedText();
    // A field that hides its text, such as a password field, refuses to cut or copy it, so those
    // two items stay grey there even with a selection.
    const bool plain = field->echoMode() == QLineEdit::Normal;
    can.undo = editable && field->isUndoAvailable();
    can.cut = editable && selected && plain;
    can.copy = selected && plain;
    can.paste = editable && clipboardHasText;
    can.clear = editable && selected;
    can.selectAll = !field->text().isEmpty();
  }
  return can;
}

}  // namespace

EditCommands::EditCommands(EditActions actions, QObject* parent)
    : QObject(parent), actions_(actions) {
  connect(actions_.undo, &QAction::triggered, this, &EditCommands::Undo);
  connect(actions_.cut, &QAction::triggered, this, &EditCommands::Cut);
  connect(actions_.copy, &QAction::triggered, this, &EditCommands::Copy);
  connect(actions_.paste, &QAction::triggered, this, &EditCommands::Paste);
  connect(actions_.clear, &QAction::triggered, this, &EditCommands::Clear);
  connect(actions_.selectAll, &QAction::triggered, this, &EditCommands::SelectAll);
  connect(qApp, &QApplication::focusChanged, this, &EditCommands::FocusChanged);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          &EditCommands::ClipboardChanged);
  // A control may already have the focus, and no focusChanged signal will come for it; with none
  // focused, this disables the items.
  Follow(QApplication::focusWidget());
}

void EditCommands::Undo() {
  // At most one of the two casts succeeds. With no target, or one of another kind, both give null
  // and the command does nothing; the other commands work the same way.
  if (auto* area = qobject_cast<QPlainTextEdit*>(target_)) area->undo();
  if (auto* field = qobject_cast<QLineEdit*>(target_)) field->undo();
}

void EditCommands::Cut() {
  if (auto* area = qobject_cast<QPlainTextEdit*>(target_)) area->cut();
  if (auto* field = qobject_cast<QLineEdit*>(target_)) field->cut();
}

void EditCommands::Copy() {
  if (auto* area = qobject_cast<QPlainTextEdit*>(target_)) area->copy();
  if (auto* field = qobject_cast<QLineEdit*>(target_)) field->copy();
}

void EditCommands::Paste() {
  if (auto* area = qobject_cast<QPlainTextEdit*>(target_)) area->paste();
  if (auto* field = qobject_cast<QLineEdit*>(target_)) field->paste();
}

void EditCommands::Clear() {
  // textCursor() returns a copy, but the copy edits the same document, so the text goes without
  // the cursor being set back. The clipboard is not touched.
  if (auto* area = qobject_cast<QPlainTextEdit*>(target_)) area->textCursor().removeSelectedText();
  // Without a selection del() would take the character after the caret; the menu item is disabled
  // in that case.
  if (auto* field = qobject_cast<QLineEdit*>(target_)) field->del();
}

void EditCommands::SelectAll() {
  if (auto* area = qobject_cast<QPlainTextEdit*>(target_)) area->selectAll();
  if (auto* field = qobject_cast<QLineEdit*>(target_)) field->selectAll();
}

void EditCommands::UpdateEnabled() {
  const Abilities can = AbilitiesOf(target_, clipboardHasText_);
  actions_.undo->setEnabled(can.undo);
  actions_.cut->setEnabled(can.cut);
  actions_.copy->setEnabled(can.copy);
  actions_.paste->setEnabled(can.paste);
  actions_.clear->setEnabled(can.clear);
  actions_.selectAll->setEnabled(can.selectAll);
}

// While a menu is in use the menu bar or the menu holds the focus, and while the window
// is inactive nothing does; the Edit items go on acting on the text control the user was
// in, which gets the focus back afterwards.
void EditCommands::FocusChanged(QWidget*, QWidget* now) {
  if (now == nullptr || IsMenu(now)) return;
  Follow(now);
}

void EditCommands::ClipboardChanged() {
  // Refreshed before UpdateEnabled, which reads the stored answer. The clipboard is not asked at
  // all when the target could not paste.
  clipboardHasText_ = IsTextControl(target_) && ClipboardHasText();
  UpdateEnabled();
}

// Watches the control that has the focus, and only that one, for the changes that
// make a command possible or impossible.
void EditCommands::Follow(QWidget* focused) {
  // Dropped first, or coming back to a control would connect it a second time and leave controls
  // without the focus still triggering updates.
  for (const auto& c : targetSignals_) disconnect(c);
  targetSignals_.clear();
  target_ = focused;
  clipboardHasText_ = IsTextControl(focused) && ClipboardHasText();
  if (auto* area = qobject_cast<QPlainTextEdit*>(focused)) {
    targetSignals_
        << connect(area, &QPlainTextEdit::selectionChanged, this, &EditCommands::UpdateEnabled)
        << connect(area, &QPlainTextEdit::undoAvailable, this, &EditCommands::UpdateEnabled)
        << connect(area, &QPlainTextEdit::textChanged, this, &EditCommands::UpdateEnabled);
  } else if (auto* field = qobject_cast<QLineEdit*>(focused)) {
    // QLineEdit has no signal for its undo state, so textChanged stands in for it here.
    targetSignals_ << connect(field, &QLineEdit::selectionChanged, this,
                              &EditCommands::UpdateEnabled)
                   << connect(field, &QLineEdit::textChanged, this, &EditCommands::UpdateEnabled);
  }
  UpdateEnabled();
}

}  // namespace mamedot::app
