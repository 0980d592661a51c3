// Every control of the device windows carries a name, by which the tests find it.
#pragma once

#include <QString>

namespace mamedot::device {

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace mamedot::device
