// The main window's file actions: the five save buttons and the load button, with what
// the user is told about each outcome.
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <algorithm>

#include "app/firmware_editions.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "app/save_buttons.h"
#include "app/text_edits.h"
#include "core/mdot_module.h"
#include "files/left_out_words.h"
#include "files/load_forms.h"
#include "files/mdot_files.h"
#include "reasons/reason_text.h"
#include "text_qt/text_bridge.h"

namespace files = mamedot::files;
namespace reasons = mamedot::reasons;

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

QString Shown(const std::string& path) {
  return QDir::toNativeSeparators(QString::fromStdString(path));
}

QString LeftOutLine(const files::SaveResult& result) {
  QStringList listed;
  for (char32_t c : result.leftOut) listed << QString::fromStdString(files::ListedCharacter(c));
  if (result.leftOutCount > result.leftOut.size()) listed << QStringLiteral("…");
  const QString what = result.leftOutCount == 1
                           ? TestWin::tr("1 character the device cannot show was left out")
                           : TestWin::tr("%1 characters the device cannot show were left out")
                                 .arg(result.leftOutCount);
  return TestWin::tr("%1: %2 (saved %3, %4 bytes)")
      .arg(what, listed.join(QLatin1Char(' ')), Shown(result.path))
      .arg(result.bytesWritten);
}

}  // namespace

void TestWin::SaveBtb_Action(int index) {
  if (index < 0 || index >= static_cast<int>(mamedot::app::kSaveButtons.size())) return;
  const mamedot::app::SaveButton& button =
      mamedot::app::kSaveButtons[static_cast<std::size_t>(index)];
  const QString fileTypeName = QString::fromLatin1(button.fileTypeName);

  const std::optional<QString> file =
      files::AskSavePath(fileTypeName, QString::fromLatin1(button.proposedName));
  if (!file) return;
  ReportSave(files::SaveMDOT(*file, TextArea1->toPlainText(), fileTypeName, index,
                             /*asciiSpace=*/false, LangPM->currentIndex()));
}

void TestWin::PushButton4_Action() { ShowLoaded(files::LoadMDOT(QString(), kLoadSizeLimit)); }

void TestWin::LoadFile(const QString& file) { ShowLoaded(files::LoadMDOT(file, kLoadSizeLimit)); }

void TestWin::ShowLoaded(const files::LoadResult& loaded) {
  if (loaded.status == files::FileStatus::Cancelled) return;
  if (!loaded.ok()) {
    ReportLoadFailure(loaded);
    return;
  }

  ShowDisplayForm(loaded.text, Shown(loaded.path));
}

void TestWin::ShowDisplayForm(const mamedot::Utf16Text& text, const QString& source) {
  const mamedot::FieldText shown =
      mamedot::DisplayFormToQString(text, /*asciiSpace=*/true, /*lfLineEnds=*/true);
  if (const qsizetype longest = shown.longestLine; longest > kLongestLoadLine) {
    mamedot::app::ShowWarning(
        this, tr("Could not load “%1”: it has a line of %2 characters, and the field "
                 "cannot show lines longer than %3 characters without freezing. The "
                 "field is unchanged.")
                  .arg(source)
                  .arg(longest)
                  .arg(kLongestLoadLine));
    return;
  }
  mamedot::app::ReplaceAllText(*TextArea1, shown.text);
  QFont font = TextArea1->font();
  font.setFamily(mamedot::app::DisplayFamily());
  TextArea1->setFont(font);
}

// The device's program, the byte form LIST showed, read as the load button reads a file.
void TestWin::DeviceWin_ProgramReceived(const QByteArray& bytes) {
  ShowDisplayForm(
      files::DisplayFormOf(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
      tr("the device"));
}

QString TestWin::SaveFailedText(const files::SaveResult& result) {
  return tr("Could not save “%1”: %2. Any file of that name is unchanged.")
      .arg(Shown(result.path), reasons::TranslatedOf(result.reason));
}

QString TestWin::LoadFailedText(const files::LoadResult& result) {
  // The size limit is told in the window's own words, with the limit the window sets.
  if (result.status == files::FileStatus::TooLarge) {
    return tr("“%1” is too large to show in the working field, which takes files of up to %2 "
              "MiB.")
        .arg(Shown(result.path))
        .arg(kLoadSizeLimit >> 20);
  }
  return tr("Could not read “%1”: %2.")
      .arg(Shown(result.path), reasons::TranslatedOf(result.reason));
}

void TestWin::ReportSave(const files::SaveResult& result) {
  if (!result.ok()) {
    statusBar()->clearMessage();
    mamedot::app::ShowWarning(this, SaveFailedText(result));
    return;
  }
  if (result.leftOutCount > 0) {
    statusBar()->showMessage(LeftOutLine(result));
  } else {
    statusBar()->showMessage(
        tr("Saved %1: %2 bytes").arg(Shown(result.path)).arg(result.bytesWritten));
  }
}

void TestWin::ReportLoadFailure(const files::LoadResult& result) {
  mamedot::app::ShowWarning(this, LoadFailedText(result));
}
