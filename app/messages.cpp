#include "app/messages.h"

#include <QMessageBox>

#include <utility>

namespace mamedot::app {

namespace {

void StandardWarning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("Mamedot"), text);
}

MessageShower& Current() {
  static MessageShower shower = StandardWarning;
  return shower;
}

}  // namespace

void ShowWarning(QWidget* parent, const QString& text) { Current()(parent, text); }

ScopedMessageShower::ScopedMessageShower(MessageShower shower) : previous_(std::move(Current())) {
  Current() = shower ? std::move(shower) : MessageShower(StandardWarning);
}

ScopedMessageShower::~ScopedMessageShower() { Current() = std::move(previous_); }

}  // namespace mamedot::app
