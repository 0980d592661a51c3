// Helpers shared by the widget tests of the desktop program.
#pragma once

#include <QString>
#include <QWidget>

#include "app/main_window.h"

namespace mamedot::apptest {

// Where a control sits in the window's content area, whatever it is laid out on.
inline QRect ContentRect(const TestWin& win, const QWidget* control) {
  const QWidget* content = win.centralWidget();
  return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
}

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace mamedot::apptest
