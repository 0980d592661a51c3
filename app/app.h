// App: the application object. One exists for the life of the process.
#pragma once

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QString>

class TestWin;

class App : public QApplication {
  Q_OBJECT

 public:
  // Only the program name reaches the toolkit: main reads the command line itself, so no
  // toolkit option can change how the program starts. Installs the translations for the
  // user's locale (QLocale's default), before any window exists.
  explicit App(char* programName);

  // The menu bar shared by the whole application; the main window shows the same one.
  void InstallMenuBar(QMenuBar* bar);
  QMenuBar* MenuBar() const { return menuBar_; }

  // Prepares the module state every window relies on: the glyph pictures, then the
  // conversion core's converters and code tables. Runs once, before the main window.
  void Open();

  // A file named on the command line: once the event loop runs, the shown window loads it
  // as its Load button loads a chosen file, with the same messages when it cannot.
  static void OpenAtStart(TestWin& window, const QString& file);

 private:
  QPointer<QMenuBar> menuBar_;
};
