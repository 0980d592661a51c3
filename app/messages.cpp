/*
 * Passes each warning to one shared function object, which callers can swap through a reference.
 */
#include "app/messages.h"

#include <QMessageBox>

#include <utility>

namespace mamedot::app {

namespace {

void StandardWarning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("Mamedot"), text);
}

MessageShower& Current() {
  // Built on the first call, so even another file's static initialiser can use it.
  static MessageShower shower = StandardWarning;
  return shower;
}

}  // namespace

void ShowWarning(QWidget* parent, const QString& text) {
  const MessageShower& shower = Current();
  // Calling an empty std::function would throw std::bad_function_call.
  if (shower) {
    shower(parent, text);
  } else {
    StandardWarning(parent, text);
  }
}

MessageShower& CurrentMessageShower() { return Current(); }

}  // namespace mamedot::app
