// The open and save dialogs, behind a seam that tests replace.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace mamedot::files {

// Each asks for one path and gives it, or nullopt when the user cancels.
struct FileDialogs {
  std::function<std::optional<QString>(const QString& fileTypeName, const QString& proposedName)>
      savePath;
  std::function<std::optional<QString>(const QString& fileTypeName)> openPath;
};

// Qt's standard QFileDialog, filtered by the file type record of that name. It keeps
// nothing between uses: every dialog starts in the current folder.
FileDialogs StandardFileDialogs();

// The dialogs SaveMDOT, LoadMDOT and the Ask functions use: the standard ones unless
// replaced (a ScopedOverride of this, in the tests). An empty member stands for the
// standard dialog.
FileDialogs& CurrentFileDialogs();

std::optional<QString> AskSavePath(const QString& fileTypeName, const QString& proposedName);
std::optional<QString> AskOpenPath(const QString& fileTypeName);

// Qt's save dialog as the standard ones open it (nothing remembered, columns whole), for a
// file that is not one of the file types: filter as QFileDialog takes it ("PNG (*.png)").
std::optional<QString> AskSavePathFor(QWidget* parent, const QString& caption,
                                      const QString& filter, const QString& proposedName);

// A folder, chosen in the same dialog.
std::optional<QString> AskFolderFor(QWidget* parent, const QString& caption);

// "TXT (*.TXT *.txt)" for the record named "TXT".
QString DialogFilterOf(const QString& fileTypeName);

}  // namespace mamedot::files
