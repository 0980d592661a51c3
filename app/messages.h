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

// The shower ShowWarning uses: Qt's message box unless replaced (a files::ScopedOverride
// of this, in the tests); an empty one stands for the message box.
MessageShower& CurrentMessageShower();

}  // namespace mamedot::app
