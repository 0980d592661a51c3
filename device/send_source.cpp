/*
 * Keeps the bytes to be sent and a label telling how they were obtained. Working text and file
 * both end the same way: bytes_ is replaced, the label rewritten, then changed() emitted, so a
 * slot reading Bytes() finds the new value. A file's raw bytes stay in memory, and another choice
 * in ReadingPM decodes them again without going back to the disk. fileName_ also marks the mode:
 * while it is empty the working text is the source and the choice does nothing.
 */
#include "device/send_source.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "device/device_check.h"
#include "files/file_dialogs.h"
#include "files/file_io.h"
#include "files/file_types.h"
#include "files/left_out_words.h"
#include "reasons/reason_text.h"
#include "text_qt/text_bridge.h"

namespace mamedot::device {
namespace {

// A program larger than the largest program area --program-size takes is no program.
constexpr std::uint64_t kLargestProgramFile = 1u << 20;

}  // namespace

SendSource::SendSource(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SendSource"));
  SourceLV = new QLabel(this);
  SourceLV->setObjectName(QStringLiteral("SourceLV"));
  SourceLV->setWordWrap(true);
  // Without this, QLabel guesses the format, and a file name containing tags could be shown as
  // rich text.
  SourceLV->setTextFormat(Qt::PlainText);
  FilePB = new QPushButton(tr("File…"), this);
  FilePB->setObjectName(QStringLiteral("FilePB"));
  // In a QDialog a push button is auto-default, so Enter could otherwise press it and open the
  // file dialog.
  FilePB->setAutoDefault(false);
  ReadingPM = new QComboBox(this);
  ReadingPM->setObjectName(QStringLiteral("ReadingPM"));
  // In the order of files::ProgramInput.
  ReadingPM->addItem(tr("Text or byte form, by its bytes"));
  ReadingPM->addItem(tr("UTF-8 text"));
  ReadingPM->addItem(tr("Byte form, one code a byte"));

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(ReadingPM, 1);
  row->addWidget(FilePB);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(row);
  column->addWidget(SourceLV);
  connect(FilePB, &QPushButton::clicked, this, &SendSource::FilePB_Action);
  // Connected after the items are in: adding the first one moves the index from -1 to 0, which
  // emits the signal.
  connect(ReadingPM, &QComboBox::currentIndexChanged, this, &SendSource::ReadingPM_Change);
  UseText(QString());
}

// The index of ReadingPM is left alone, so the next file is read by the last choice made.
void SendSource::UseText(const QString& text) {
  fileBytes_.clear();
  fileName_.clear();
  const AsciiText bytes = DeviceBytesOf(ToUtf8Text(text));
  bytes_ = QByteArray(bytes.bytes().data(), static_cast<qsizetype>(bytes.size()));
  ReadingPM->setEnabled(false);
  SourceLV->setText(tr("The working text, as the field shows it."));
  emit changed();
}

bool SendSource::UseFile(const QString& path) {
  std::string bytes;
  const files::IoResult read =
      files::ReadWholeFile(QFile::encodeName(path).toStdString(), bytes, kLargestProgramFile);
  if (!read.ok()) {
    SourceLV->setText(tr("Could not read %1: %2.")
                          .arg(QDir::toNativeSeparators(path), reasons::TranslatedOf(read.reason)));
    return false;
  }
  // The read went into a local, so a failure leaves the kept bytes, name and choice untouched and
  // emits nothing; only the label changes.
  fileBytes_ = std::move(bytes);
  fileName_ = QDir::toNativeSeparators(path);
  ReadingPM->setEnabled(true);
  ReadFile();
  return true;
}

void SendSource::FilePB_Action() {
  const std::optional<QString> path =
      files::AskOpenPath(QString::fromUtf8(files::FileTypes1::pTXT.name));
  if (path) UseFile(*path);
}

void SendSource::ReadingPM_Change() {
  // With the working text in use fileBytes_ is empty, and decoding it would overwrite bytes_.
  if (!fileName_.isEmpty()) ReadFile();
}

QString SendSource::ReadingWords(files::FileKind kind) {
  switch (kind) {
    case files::FileKind::Utf8: return tr("read as UTF-8 text");
    case files::FileKind::Utf16LE:
    case files::FileKind::Utf16BE: return tr("read as UTF-16");
    case files::FileKind::ByteForm: break;
  }
  return tr("read as the byte form");
}

// What the reading lost, or empty.
QString SendSource::LostWords(const MDOTModule::Losses& losses) {
  QStringList parts;
  if (losses.leftOut.count > 0) {
    QStringList listed;
    for (char32_t c : losses.leftOut.first)
      listed << QString::fromStdString(files::ListedCharacter(c));
    // first may hold fewer characters than count: with a count of 12 and 8 in first, the 8 are
    // listed and "…" follows.
    if (losses.leftOut.count > losses.leftOut.first.size()) listed << QStringLiteral("…");
    const QString what =
        losses.leftOut.count == 1
            ? tr("1 character the device cannot show is left out")
            : tr("%1 characters the device cannot show are left out").arg(losses.leftOut.count);
    parts << QStringLiteral("%1: %2").arg(what, listed.join(QLatin1Char(' ')));
  }
  if (losses.malformedBytes > 0)
    parts << (losses.malformedBytes == 1
                  ? tr("1 malformed byte is left out")
                  : tr("%1 malformed bytes are left out").arg(losses.malformedBytes));
  if (losses.cutShort) parts << tr("its odd last byte is left out");
  return parts.join(QStringLiteral("; "));
}

void SendSource::ReadFile() {
  // The index is cast straight to the enum, so reordering either one alone would silently pick
  // another reading.
  const auto how = static_cast<files::ProgramInput>(ReadingPM->currentIndex());
  const files::FileReading reading = files::ReadAsProgram(fileBytes_, how);
  const AsciiText bytes = files::ProgramBytesOf(fileBytes_, reading);
  bytes_ = QByteArray(bytes.bytes().data(), static_cast<qsizetype>(bytes.size()));
  // arg() with two strings fills both places in one pass, so a "%2" within the file name stays as
  // it is.
  QString line = tr("%1, %2.").arg(fileName_, ReadingWords(reading.kind));
  // The hint is for an automatic choice only; a user who picked UTF-8 does not get it.
  if (how == files::ProgramInput::Auto && reading.looksLikeUtf8 &&
      reading.kind == files::FileKind::Utf8)
    line += QLatin1Char(' ') + tr("It has no byte-order mark: if it is a byte form, choose the "
                                  "byte form above.");
  if (const QString lost = LostWords(reading.losses); !lost.isEmpty())
    line += QLatin1Char(' ') + lost + QLatin1Char('.');
  SourceLV->setText(line);
  emit changed();
}

}  // namespace mamedot::device
