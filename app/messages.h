// Messages to the user, behind a seam that tests replace so that nothing blocks on a
// modal box.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace mamedot::app {

using MessageShower = std::function<void(QWidget* parent, const QString& text)>;

// Tells the user something went wrong: Qt's standard warning box over parent, unless
// replaced.
void ShowWarning(QWidget* parent, const QString& text);

// Replaces the message box for the lifetime of the object, then restores the old one.
class ScopedMessageShower {
 public:
  explicit ScopedMessageShower(MessageShower shower);
  ~ScopedMessageShower();
  ScopedMessageShower(const ScopedMessageShower&) = delete;
  ScopedMessageShower& operator=(const ScopedMessageShower&) = delete;

 private:
  MessageShower previous_;
};

}  // namespace mamedot::app
