#include "file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>

#include <utility>

#include "file_types.h"

namespace mamedot::files {
namespace {

FileDialogs& Current() {
  static FileDialogs dialogs = StandardFileDialogs();
  return dialogs;
}

std::optional<QString> Chosen(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return path;
}

}  // namespace

QString DialogFilterOf(const QString& fileTypeName) {
  return QString::fromStdString(DialogFilter(fileTypeName.toStdString()));
}

namespace {

// Qt's file dialog keeps its history and last folder in the user's "QtProject" settings
// and reads them back on its next use. This tool remembers nothing between uses and keeps
// nothing between runs, so that state goes to a folder that lives as long as the process,
// and is cleared before every dialog. Nothing else here uses user settings.
void ForgetDialogState() {
  static QTemporaryDir folder;
  static const bool redirected = [] {
    if (!folder.isValid()) return false;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    return true;
  }();
  if (redirected)
    QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
        .remove(QStringLiteral("FileDialog"));
}

}  // namespace

FileDialogs StandardFileDialogs() {
  FileDialogs dialogs;
  // An absolute start path keeps QFileDialog from reusing the folder of its last use.
  dialogs.savePath = [](const QString& fileTypeName, const QString& proposedName) {
    ForgetDialogState();
    return Chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                               QDir::current().absoluteFilePath(proposedName),
                                               DialogFilterOf(fileTypeName)));
  };
  dialogs.openPath = [](const QString& fileTypeName) {
    ForgetDialogState();
    return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(),
                                               QDir::currentPath(), DialogFilterOf(fileTypeName)));
  };
  return dialogs;
}

const FileDialogs& CurrentFileDialogs() { return Current(); }

void SetFileDialogs(FileDialogs dialogs) {
  const FileDialogs standard = StandardFileDialogs();
  if (!dialogs.savePath) dialogs.savePath = standard.savePath;
  if (!dialogs.openPath) dialogs.openPath = standard.openPath;
  Current() = std::move(dialogs);
}

ScopedFileDialogs::ScopedFileDialogs(FileDialogs dialogs) : previous_(Current()) {
  SetFileDialogs(std::move(dialogs));
}

ScopedFileDialogs::~ScopedFileDialogs() { Current() = std::move(previous_); }

std::optional<QString> AskSavePath(const QString& fileTypeName, const QString& proposedName) {
  return Current().savePath(fileTypeName, proposedName);
}

std::optional<QString> AskOpenPath(const QString& fileTypeName) {
  return Current().openPath(fileTypeName);
}

}  // namespace mamedot::files
