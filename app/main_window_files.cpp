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
#include "app/reading_bar.h"
#include "app/save_buttons.h"
#include "app/text_edits.h"
#include "core/mdot_module.h"
#include "files/file_reading.h"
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

QString LeftOutListed(std::uint64_t count, const std::vector<char32_t>& first) {
  QStringList listed;
  for (char32_t c : first) listed << QString::fromStdString(files::ListedCharacter(c));
  if (count > first.size()) listed << QStringLiteral("…");
  return listed.join(QLatin1Char(' '));
}

// A save's words; a reading's are the same in English, but not in every language.
QString LeftOutWhat(std::uint64_t count) {
  return count == 1 ? TestWin::tr("1 character the device cannot show was left out")
                    : TestWin::tr("%1 characters the device cannot show were left out").arg(count);
}

QString LeftOutWords(std::uint64_t count, const std::vector<char32_t>& first) {
  const QString what =
      count == 1
          ? TestWin::tr("1 character the device cannot show was left out", "reading")
          : TestWin::tr("%1 characters the device cannot show were left out", "reading").arg(count);
  return QStringLiteral("%1: %2").arg(what, LeftOutListed(count, first));
}

QString LeftOutLine(const files::SaveResult& result) {
  return TestWin::tr("%1: %2 (saved %3, %4 bytes)")
      .arg(LeftOutWhat(result.leftOutCount), LeftOutListed(result.leftOutCount, result.leftOut),
           Shown(result.path))
      .arg(result.bytesWritten);
}

// What a reading lost, in the words of a save's status line; empty when nothing.
QString LossWords(const MDOTModule::Losses& losses, files::FileKind kind) {
  QStringList parts;
  if (losses.leftOut.count > 0) parts << LeftOutWords(losses.leftOut.count, losses.leftOut.first);
  if (losses.malformedBytes > 0) {
    if (kind != files::FileKind::Utf8) {
      // Lone surrogates are whole units, two bytes each.
      const std::uint64_t units = losses.malformedBytes / 2;
      parts
          << (units == 1
                  ? TestWin::tr("1 lone surrogate of the UTF-16 text shows as U+FFFD")
                  : TestWin::tr("%1 lone surrogates of the UTF-16 text show as U+FFFD").arg(units));
    } else if (losses.malformedBytes == 1) {
      parts << TestWin::tr("1 byte of malformed UTF-8 was left out, at byte %1")
                   .arg(losses.firstMalformed);
    } else {
      parts << TestWin::tr("%1 bytes of malformed UTF-8 were left out, the first at byte %2")
                   .arg(losses.malformedBytes)
                   .arg(losses.firstMalformed);
    }
  }
  if (losses.cutShort)
    parts << TestWin::tr("the UTF-16 text ends in half a character; its last byte was left out");
  return parts.join(QStringLiteral("; "));
}

QString KindWords(files::FileKind kind, bool marked) {
  switch (kind) {
    case files::FileKind::Utf8:
      return marked ? TestWin::tr("UTF-8 with a byte-order mark") : TestWin::tr("UTF-8 text");
    case files::FileKind::Utf16LE: return TestWin::tr("UTF-16, low byte first");
    case files::FileKind::Utf16BE: return TestWin::tr("UTF-16, high byte first");
    case files::FileKind::ByteForm: break;
  }
  return TestWin::tr("device codes, one per byte");
}

QString LinesWords(qsizetype lines) {
  return lines == 1 ? TestWin::tr("1 line") : TestWin::tr("%1 lines").arg(lines);
}

// "Loaded NAME: KIND, N lines", then what the reading lost.
QString LoadedLine(const QString& name, const files::FileReading& reading, qsizetype lines) {
  QString line = TestWin::tr("Loaded %1: %2, %3")
                     .arg(name, KindWords(reading.kind, reading.marked), LinesWords(lines));
  const QString lost = LossWords(reading.losses, reading.kind);
  if (!lost.isEmpty()) line += QStringLiteral("; ") + lost;
  return line;
}

// A byte form that begins as a marked file does reads back as that kind.
QString LoadsBackWords(files::FileKind kind) {
  const char* bytes = kind == files::FileKind::Utf8      ? "EF BB"
                      : kind == files::FileKind::Utf16LE ? "FF FE"
                                                         : "FE FF";
  return TestWin::tr(
             "It begins with the bytes %1, the mark of %2, so loading it gives %2 "
             "instead of these device codes.")
      .arg(QString::fromLatin1(bytes), KindWords(kind, true));
}

qsizetype LinesOf(const QString& text) {
  const qsizetype start = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
  if (text.size() == start) return 0;
  return text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);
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
  const QString name = Shown(loaded.path);
  const qsizetype lines = ShowDisplayForm(loaded.text, name);
  if (lines < 0) return;
  statusBar()->showMessage(LoadedLine(name, loaded.reading, lines));
  if (loaded.reading.looksLikeUtf8) {
    barBytes_ = loaded.bytes;
    barName_ = name;
    ReadingBar1->ShowReadAsCodes(name);
  }
}

void TestWin::ReadAsTextPB_Action() {
  const files::FileReading reading = files::ReadAsProgram(barBytes_, files::ProgramInput::Text);
  const qsizetype lines =
      ShowDisplayForm(files::DisplayFormOf(barBytes_, files::FileKind::Utf8), barName_);
  if (lines < 0) return;
  statusBar()->showMessage(LoadedLine(barName_, reading, lines));
  const QString lost = LossWords(reading.losses, reading.kind);
  ReadingBar1->ShowReadAsText(lost.isEmpty() ? tr("Read as UTF-8 text; nothing was left out.")
                                             : tr("Read as UTF-8 text; %1.").arg(lost));
}

qsizetype TestWin::ShowDisplayForm(const mamedot::Utf16Text& text, const QString& source) {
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
    return -1;
  }
  ReadingBar1->hide();
  mamedot::app::ReplaceAllText(*TextArea1, shown.text);
  QTextCursor start = TextArea1->textCursor();
  start.movePosition(QTextCursor::Start);
  TextArea1->setTextCursor(start);
  TextArea1->ensureCursorVisible();
  QFont font = TextArea1->font();
  font.setFamily(mamedot::app::DisplayFamily());
  TextArea1->setFont(font);
  return LinesOf(shown.text);
}

// The device's program, the byte form LIST showed: always the byte form, whatever its first
// two codes.
void TestWin::DeviceWin_ProgramReceived(const QByteArray& bytes) {
  const qsizetype lines = ShowDisplayForm(
      files::DisplayFormOf(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                           files::FileKind::ByteForm),
      tr("the device"));
  if (lines >= 0)
    statusBar()->showMessage(tr("Received the device's program: %1").arg(LinesWords(lines)));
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
  if (result.status == files::FileStatus::NotAFile) {
    return tr("Could not load “%1”: %2. The field is unchanged.")
        .arg(Shown(result.path), reasons::TranslatedOf(result.reason));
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
  QString line = result.leftOutCount > 0
                     ? LeftOutLine(result)
                     : tr("Saved %1: %2 bytes").arg(Shown(result.path)).arg(result.bytesWritten);
  if (result.loadsBackAs != files::FileKind::ByteForm)
    line += QLatin1Char(' ') + LoadsBackWords(result.loadsBackAs);
  statusBar()->showMessage(line);
}

void TestWin::ReportLoadFailure(const files::LoadResult& result) {
  mamedot::app::ShowWarning(this, LoadFailedText(result));
}
