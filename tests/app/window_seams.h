// The main window with its file dialogs and message boxes in the test's hands, for the
// tests that drive the real handlers.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "app/messages.h"
#include "files/file_dialogs.h"
#include "files/scoped_override.h"

namespace mamedot::apptest {

// A file's bytes, or "<missing>" when it cannot be read.
inline QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Every dialog records what it was asked ("TXT|SampleUTF16.TXT" for a save, "TXT" for an
// open), runs beforeOpen before an open, and answers `answer` (a cancel when empty); every
// message is kept. The window is built last and goes first.
class SeamedWindow {
 public:
  SeamedWindow()
      : answer(dir.filePath("out")),
        dialogs_(mamedot::files::CurrentFileDialogs(),
                 mamedot::files::FileDialogs{[this](const QString& type, const QString& name) {
                                               asked << type + "|" + name;
                                               return answer;
                                             },
                                             [this](const QString& type) {
                                               asked << type;
                                               beforeOpen();
                                               return answer;
                                             }}),
        shower_(mamedot::app::CurrentMessageShower(),
                [this](QWidget*, const QString& text) { messages << text; }),
        win(std::make_unique<TestWin>()) {}

  QTemporaryDir dir;
  std::optional<QString> answer;
  QStringList asked;
  QStringList messages;
  std::function<void()> beforeOpen = [] {};

 private:
  mamedot::files::ScopedOverride<mamedot::files::FileDialogs> dialogs_;
  mamedot::files::ScopedOverride<mamedot::app::MessageShower> shower_;

 public:
  std::unique_ptr<TestWin> win;
};

}  // namespace mamedot::apptest
