// The main window's file actions: the five save buttons and the load button, with what
// the user is told about each outcome.
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <algorithm>

#include "app/firmware_editions.h"
#include "app/messages.h"
#include "app/save_buttons.h"
#include "app/test_win.h"
#include "app/text_bridge.h"
#include "app/text_edits.h"
#include "core/mdot_module.h"
#include "files/load_forms.h"
#include "files/mdot_files.h"

namespace files = mamedot::files;

// The working field stays responsive while it takes a file of up to 16 MiB: a byte-form
// file of that size with 32-character lines (many short lines are the widget's slowest
// case for text that has line ends) loads and shows in about 2.0 s under X11 and 1.9 s
// offscreen on the development machine (bench/bench_app/load.cpp prints the figures for
// other sizes). Larger files would freeze the window for longer, so they are refused
// before they are read.
const std::uint64_t TestWin::kLoadSizeLimit = 16u << 20;

// The size limit alone is not enough: the field lays a line out as one block, at a cost
// that grows faster than its length (offscreen here: 64 Ki characters in about 1 s,
// 128 Ki in about 3 s), so a file without line ends freezes the window far below 16 MiB.
// Lines longer than this are refused after reading, before anything is shown.
const qsizetype TestWin::kLongestLoadLine = 64 * 1024;

namespace {

// In characters; the byte-order mark in front of a loaded text takes no room.
qsizetype LongestLine(const QString& text) {
  qsizetype longest = 0;
  for (qsizetype start = text.startsWith(QChar(0xFEFF)) ? 1 : 0; start <= text.size();) {
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = text.size();
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

QString Shown(const std::string& path) {
  return QDir::toNativeSeparators(QString::fromStdString(path));
}

// A character as the status line lists it: itself, or its code where it has no visible
// shape of its own (controls, formats, unassigned).
QString Listed(char32_t c) {
  const char32_t ucs4[] = {c};
  if (QChar::isPrint(c) && !QChar::isSpace(c)) return QString::fromUcs4(ucs4, 1);
  return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QChar('0')).toUpper();
}

QString LeftOutLine(const files::SaveResult& result) {
  QStringList listed;
  for (char32_t c : result.leftOut) listed << Listed(c);
  if (result.leftOutCount > result.leftOut.size()) listed << QStringLiteral("…");
  const QString what = result.leftOutCount == 1
                           ? QStringLiteral("1 character the device cannot show was left out")
                           : QStringLiteral("%1 characters the device cannot show were left out")
                                 .arg(result.leftOutCount);
  return QStringLiteral("%1: %2 (saved %3, %4 bytes)")
      .arg(what, listed.join(' '), Shown(result.path))
      .arg(result.bytesWritten);
}

}  // namespace

void TestWin::SaveBtb_Action(int index) {
  if (index < 0 || index >= static_cast<int>(kSaveButtons.size())) return;
  const SaveButton& button = kSaveButtons[static_cast<std::size_t>(index)];
  const QString fileTypeName = QString::fromLatin1(button.fileTypeName);

  const std::optional<QString> file =
      files::AskSavePath(fileTypeName, QString::fromLatin1(button.proposedName));
  if (!file) return;
  ReportSave(files::SaveMDOT(*file, TextArea1->toPlainText(), fileTypeName, index,
                             /*asciiSpace=*/false, LangPM->currentIndex()));
}

void TestWin::PushButton4_Action() {
  const files::LoadResult loaded = files::LoadMDOT(QString(), kLoadSizeLimit);
  if (loaded.status == files::FileStatus::Cancelled) return;
  if (!loaded.ok()) {
    ReportLoadFailure(loaded);
    return;
  }

  ShowLoaded(ToQString(MDOTModule::U16toU8(loaded.text, /*asciiSpace=*/true)), Shown(loaded.path));
}

bool TestWin::ShowLoaded(const QString& shown, const QString& source) {
  if (const qsizetype longest = LongestLine(shown); longest > kLongestLoadLine) {
    ShowWarning(this, QStringLiteral("Could not load “%1”: it has a line of %2 characters, and the "
                                     "field cannot show lines longer than %3 characters without "
                                     "freezing. The field is unchanged.")
                          .arg(source)
                          .arg(longest)
                          .arg(kLongestLoadLine));
    return false;
  }
  ReplaceAllText(*TextArea1, shown);
  QFont font = TextArea1->font();
  font.setFamily(QString::fromLatin1(kDisplayFamily));
  TextArea1->setFont(font);
  return true;
}

// The device's program, the byte form LIST showed, read as the load button reads a file.
void TestWin::DeviceWin_ProgramReceived(const QByteArray& bytes) {
  const mdot::Utf16Text display =
      files::DisplayFormOf(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  ShowLoaded(ToQString(MDOTModule::U16toU8(display, /*asciiSpace=*/true)), tr("the device"));
}

void TestWin::ReportSave(const files::SaveResult& result) {
  if (!result.ok()) {
    statusBar()->clearMessage();
    ShowWarning(this, QStringLiteral("Could not save “%1”: %2. Any file of that name is unchanged.")
                          .arg(Shown(result.path), QString::fromStdString(result.reason)));
    return;
  }
  if (result.leftOutCount > 0) {
    statusBar()->showMessage(LeftOutLine(result));
  } else {
    statusBar()->showMessage(
        QStringLiteral("Saved %1: %2 bytes").arg(Shown(result.path)).arg(result.bytesWritten));
  }
}

void TestWin::ReportLoadFailure(const files::LoadResult& result) {
  const QString reason = QString::fromStdString(result.reason);
  if (result.status == files::FileStatus::TooLarge) {
    ShowWarning(this, QStringLiteral("“%1” is too large to show in the working field: %2.")
                          .arg(Shown(result.path), reason));
  } else {
    ShowWarning(this, QStringLiteral("Could not read “%1”: %2.").arg(Shown(result.path), reason));
  }
}
