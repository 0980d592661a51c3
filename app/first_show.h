// For timing start-up from outside: with MAMEDOT_QUIT_AFTER_FIRST_SHOW set in the
// environment, the program quits as soon as its window has been drawn for the first
// time. The program reads nothing else from the environment and takes no arguments.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace firstshow {

class QuitOnFirstExpose : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
      // The widgets are painted while the expose event is handled; quit right after.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
      watched->removeEventFilter(this);
    }
    return false;
  }
};

}  // namespace firstshow

inline void QuitAfterFirstShowIfAsked(QWidget& window) {
  if (qEnvironmentVariableIsEmpty("MAMEDOT_QUIT_AFTER_FIRST_SHOW")) return;
  window.winId();  // makes sure the native window exists to be watched
  window.windowHandle()->installEventFilter(new firstshow::QuitOnFirstExpose(&window));
}
