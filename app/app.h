// App: the application object. One exists for the life of the process.
#pragma once

#include <QApplication>
#include <QMenuBar>
#include <QPointer>

class App : public QApplication {
  Q_OBJECT

 public:
  // The program takes no arguments: only the program name reaches the toolkit, so no
  // command-line option can change how it starts.
  explicit App(char* programName);

  // The menu bar shared by the whole application; the main window shows the same one.
  void InstallMenuBar(QMenuBar* bar);
  QMenuBar* MenuBar() const { return menuBar_; }

  // Prepares the module state every window relies on: the glyph pictures, then the
  // conversion core's converters and code tables. Runs once, before the main window.
  void Open();

 private:
  QPointer<QMenuBar> menuBar_;
};
