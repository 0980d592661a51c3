// For timing start-up from outside: with MAMEDOT_QUIT_AFTER_FIRST_SHOW set in the
// environment, the program prints the wall-clock time (nanoseconds since the epoch) at
// which its window has been drawn for the first time, and quits. The one who started it
// knows when it did, and the way out (freeing everything) is no part of start-up. The
// program reads nothing else from the environment.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace mamedot::app::firstshow {

class QuitOnFirstExpose : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
      // The widgets are painted while the expose event is handled; right after it the
      // first frame is on the screen.
      QTimer::singleShot(0, qApp, [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first frame %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        QCoreApplication::quit();
      });
      watched->removeEventFilter(this);
    }
    return false;
  }
};

inline void QuitAfterFirstShowIfAsked(QWidget& window) {
  if (qEnvironmentVariableIsEmpty("MAMEDOT_QUIT_AFTER_FIRST_SHOW")) return;
  window.winId();  // makes sure the native window exists to be watched
  window.windowHandle()->installEventFilter(new QuitOnFirstExpose(&window));
}

}  // namespace mamedot::app::firstshow
