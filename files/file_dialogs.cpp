#include "file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <utility>

#include "file_types.h"

namespace mamedot::files {
namespace {

// The dialog's least size, in the width of a letter M and in lines of its list.
constexpr int kDialogWidthEms = 60;
constexpr int kDialogHeightLines = 28;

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

// Texts of Qt's file dialog that Qt's own Japanese catalogue lacks (the type of a folder in
// the list): ours has them, and Qt finds them there when its own has no entry.
[[maybe_unused]] constexpr const char* kQtTextsOursSupplies[][2] = {
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Drive", ""),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Unknown", ""),
};

// Qt's dialog is sized for English: in Japanese its size, type and date columns come out
// cut ("4…ト"). Those columns take the width of what they hold, the name column the rest,
// and the dialog opens wide enough for a name of some length beside them.
void FitColumns(QFileDialog& dialog) {
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (tree == nullptr) return;  // a native dialog lays itself out
  QHeaderView* header = tree->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  const QFontMetrics metrics(tree->font());
  // The places beside the list ("コンピュータ") whole too.
  if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar")))
    places->setMinimumWidth(places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                            metrics.horizontalAdvance(QLatin1Char('M')));
  const int wanted = metrics.horizontalAdvance(QLatin1Char('M')) * kDialogWidthEms;
  dialog.resize(std::max(dialog.width(), wanted),
                std::max(dialog.height(), metrics.lineSpacing() * kDialogHeightLines));
}

// An absolute start folder keeps QFileDialog from reusing the folder of its last use.
std::optional<QString> RunDialog(QFileDialog::AcceptMode mode, const QString& filter,
                                 const QString& proposedName, QWidget* parent = nullptr,
                                 const QString& caption = QString(), bool folder = false) {
  ForgetDialogState();
  QFileDialog dialog(parent != nullptr ? parent : QApplication::activeWindow(), caption,
                     QDir::currentPath(), filter);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(folder                            ? QFileDialog::Directory
                     : mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::ShowDirsOnly, folder);
  if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
  FitColumns(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return Chosen(dialog.selectedFiles().value(0));
}

}  // namespace

FileDialogs StandardFileDialogs() {
  FileDialogs dialogs;
  dialogs.savePath = [](const QString& fileTypeName, const QString& proposedName) {
    return RunDialog(QFileDialog::AcceptSave, DialogFilterOf(fileTypeName), proposedName);
  };
  dialogs.openPath = [](const QString& fileTypeName) {
    return RunDialog(QFileDialog::AcceptOpen, DialogFilterOf(fileTypeName), QString());
  };
  return dialogs;
}

FileDialogs& CurrentFileDialogs() { return Current(); }

std::optional<QString> AskSavePath(const QString& fileTypeName, const QString& proposedName) {
  const FileDialogs& dialogs = Current();
  if (!dialogs.savePath) return StandardFileDialogs().savePath(fileTypeName, proposedName);
  return dialogs.savePath(fileTypeName, proposedName);
}

std::optional<QString> AskOpenPath(const QString& fileTypeName) {
  const FileDialogs& dialogs = Current();
  if (!dialogs.openPath) return StandardFileDialogs().openPath(fileTypeName);
  return dialogs.openPath(fileTypeName);
}

std::optional<QString> AskSavePathFor(QWidget* parent, const QString& caption,
                                      const QString& filter, const QString& proposedName) {
  return RunDialog(QFileDialog::AcceptSave, filter, proposedName, parent, caption);
}

std::optional<QString> AskFolderFor(QWidget* parent, const QString& caption) {
  return RunDialog(QFileDialog::AcceptOpen, QString(), QString(), parent, caption,
                   /*folder=*/true);
}

}  // namespace mamedot::files
