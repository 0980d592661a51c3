// MainMenuBar: the application's one menu bar, File, Edit, then Device. Built on first use and
// shared: the application installs it and the main window shows the same instance.
#pragma once

#include <QMenuBar>

namespace mamedot::app {
class EditCommands;
}

class MainMenuBar : public QMenuBar {
  Q_OBJECT

 public:
  // The one instance, built on the first call.
  static MainMenuBar* Instance();

 private:
  MainMenuBar();
  mamedot::app::EditCommands* editCommands_ = nullptr;
};
