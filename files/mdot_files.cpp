/*
 * Puts a file dialog in front of saving and loading. A given path is used at once and an empty one
 * is asked for; then SaveTextToFile or LoadTextFile does the work, and its result is returned
 * unchanged. A dialog left without a choice returns before either is called.
 */
#include "mdot_files.h"

#include <QFile>

#include <filesystem>

#include "text_qt/text_bridge.h"

namespace mamedot::files {
namespace {

// encodeName gives the name in the encoding Qt uses for files, and a POSIX path keeps those bytes
// as they are.
std::filesystem::path PathOf(const QString& file) {
  return std::filesystem::path(QFile::encodeName(file).toStdString());
}

}  // namespace

SaveResult SaveMDOT(const QString& file, const QString& text, const QString& fileTypeName,
                    int formType, bool asciiSpace, int fontIndex) {
  QString path = file;
  if (path.isEmpty()) {
    const std::optional<QString> chosen = AskSavePath(fileTypeName, QStringLiteral("Sample.TXT"));
    if (!chosen) {
      SaveResult cancelled;
      cancelled.status = FileStatus::Cancelled;
      return cancelled;
    }
    path = *chosen;
  }
  SaveOptions options;
  options.formType = formType;
  options.asciiSpace = asciiSpace;
  options.fontIndex = fontIndex;
  return SaveTextToFile(PathOf(path), ToUtf8Text(text), options);
}

LoadResult LoadMDOT(const QString& file, std::uint64_t sizeLimit) {
  QString path = file;
  if (path.isEmpty()) {
    const std::optional<QString> chosen = AskOpenPath(QString::fromUtf8(FileTypes1::pTXT.name));
    if (!chosen) {
      LoadResult cancelled;
      cancelled.status = FileStatus::Cancelled;
      return cancelled;
    }
    path = *chosen;
  }
  return LoadTextFile(PathOf(path), sizeLimit);
}

}  // namespace mamedot::files
