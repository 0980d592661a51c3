// The device windows' tests find each control by the name it carries.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

namespace mamedot::devicetest {

template <class W>
W* Child(QWidget& window, const char* name) {
  W* w = window.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

}  // namespace mamedot::devicetest
