// Every reason of the table, worded in English and in Japanese inside the window's
// messages: each has its translation, its details in place, and no English sentence is
// left inside a Japanese message.
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app_test_util.h"
#include "device/device_rules.h"
#include "reasons/reason_text.h"
#include "reasons/reason_words.h"
#include "translations/translations.h"

namespace files = mamedot::files;
namespace reasons = mamedot::reasons;
using mamedot::apptest::U;

namespace {

// The details each row is worded with: a folder whose name is not English, so that the
// path cannot pass for a sentence, and numbers that show where they land.
const std::string kFolder = "/home/はな/読み取り専用";

files::FileReason SampleOf(const reasons::Row& row) {
  files::FileReason reason;
  if (row.kind == reasons::Kind::SystemError) {
    reason.code = files::FileReasonCode::SystemError;
    reason.error = row.code != 0 ? row.code : EXDEV + 1000;  // an errno the table lacks
    return reason;
  }
  reason.code = static_cast<files::FileReasonCode>(row.code);
  reason.error = EROFS;
  reason.folder = kFolder;
  reason.size = 17000001;
  reason.limit = 16777216;
  return reason;
}

// The messages the window builds around a reason.
QStringList WindowMessages(const files::FileReason& reason) {
  files::SaveResult save;
  save.status = files::FileStatus::CannotWrite;
  save.path = kFolder + "/SampleUTF8.TXT";
  save.reason = reason;
  files::LoadResult load;
  load.status = files::FileStatus::CannotRead;
  load.path = save.path;
  load.reason = reason;
  return {TestWin::SaveFailedText(save), TestWin::LoadFailedText(load)};
}

// An outcome of every kind with every detail it may carry: device text in katakana, which
// cannot pass for English either.
mamedot::device::Outcome SampleOf(mamedot::device::Reason reason) {
  mamedot::device::Outcome o;
  o.reason = reason;
  o.lineCount = 12;
  o.linesHeld = 5;
  o.line = 6;
  o.number = 60;
  o.value = 1234;
  o.slot = 2;
  o.timeoutMs = 3000;
  o.port = "/dev/ttyUSB0";
  o.detail = std::strerror(EIO);
  o.deviceSaid = "\xB4\xD7-";  // ｴﾗ-
  o.sent = "60 ?\"\xB1\"";
  o.shown = "60 ?\"\xB2\"";
  return o;
}

// Every outcome the sender can end with, and the variants that take other words: a stop in
// a receive, a refusal without a line, a port refused, held by another program or missing, an end
// while the lines went in.
std::vector<mamedot::device::Outcome> EveryOutcome() {
  using mamedot::device::Reason;
  std::vector<mamedot::device::Outcome> all;
  for (int r = 0; r <= static_cast<int>(Reason::TookTooLong); ++r)
    all.push_back(SampleOf(static_cast<Reason>(r)));
  auto& receiving = all.emplace_back(SampleOf(Reason::Stopped));
  receiving.sending = false;
  all.emplace_back(SampleOf(Reason::LineRefused)).line = 0;
  for (int error : {EACCES, EBUSY, ENOENT})
    all.emplace_back(SampleOf(Reason::PortNotOpened)).detail = std::strerror(error);
  for (Reason r : {Reason::PortFailed, Reason::EchoStopped, Reason::TookTooLong})
    all.emplace_back(SampleOf(r)).midLines = true;
  return all;
}

// The rows the file layer's reasons use; the device's come through outcomes.
bool OfFiles(const reasons::Row& row) {
  return row.kind == reasons::Kind::File || row.kind == reasons::Kind::SystemError;
}

// The table's texts the words are made of.
void CollectTexts(const reasons::Words& words, std::set<std::string>& texts) {
  if (words.text != nullptr) texts.insert(words.text);
  for (const reasons::Words& arg : words.args) CollectTexts(arg, texts);
}

// Three English words in a row: a sentence, or the piece of one.
const QRegularExpression kAsciiSentence(QStringLiteral("[A-Za-z]+(?:[ ,;:'/-]+[A-Za-z]+){2,}"));

}  // namespace

class ReasonWordsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { mamedot::InstallTranslations(QLocale::c()); }

  void everyReasonInEnglish() {
    QCOMPARE(mamedot::InstallTranslations(QLocale::c()), QString());
    for (const reasons::Row& row : reasons::AllRows()) {
      if (!OfFiles(row)) continue;
      const files::FileReason reason = SampleOf(row);
      const std::string english = reasons::EnglishOf(reason);
      // The window in English says what the command line says.
      QCOMPARE(reasons::TranslatedOf(reason), QString::fromStdString(english));
      QVERIFY2(!english.empty() && !QString::fromStdString(english).contains(
                                       QRegularExpression(QStringLiteral("%[1-9]"))),
               english.c_str());
      // A reason with details names them; what stands at a path in place of a file has none.
      if (row.kind == reasons::Kind::File &&
          std::string_view(row.english).find("%1") != std::string_view::npos)
        QVERIFY2(english.find(kFolder) != std::string::npos ||
                     english.find("17000001") != std::string::npos,
                 english.c_str());
    }
  }

  void everyReasonInJapanese() {
    QCOMPARE(mamedot::InstallTranslations(QLocale(QLocale::Japanese, QLocale::Japan)), U("ja"));
    for (const reasons::Row& row : reasons::AllRows()) {
      if (!OfFiles(row)) continue;
      const files::FileReason reason = SampleOf(row);
      const QString japanese = reasons::TranslatedOf(reason);
      QVERIFY2(japanese != QString::fromStdString(reasons::EnglishOf(reason)), row.english);
      for (const QString& message : WindowMessages(reason)) {
        const QRegularExpressionMatch found = kAsciiSentence.match(message);
        QVERIFY2(!found.hasMatch(),
                 qPrintable(U("English “%1” in: %2").arg(found.captured(), message)));
        QVERIFY2(!message.contains(QRegularExpression(QStringLiteral("%[1-9]"))),
                 qPrintable(message));
      }
      if (row.kind == reasons::Kind::File &&
          reason.code != files::FileReasonCode::LargerThanLimit &&
          std::string_view(row.english).find("%1") != std::string_view::npos)
        QVERIFY2(japanese.contains(QString::fromStdString(kFolder)), qPrintable(japanese));
    }
  }

  // Every way a send or a receive ends, in full and in few words, in both languages; between
  // them they use every text of the table's device rows.
  void everyOutcome() {
    std::set<std::string> used;
    for (const mamedot::device::Outcome& outcome : EveryOutcome()) {
      for (const reasons::Words& words :
           {reasons::WordsOf(outcome), reasons::ShortWordsOf(outcome)}) {
        CollectTexts(words, used);
        QVERIFY(mamedot::InstallTranslations(QLocale::c()).isEmpty());
        const QString english = reasons::Translated(words);
        QCOMPARE(english, QString::fromStdString(reasons::English(words)));
        QVERIFY2(!english.contains(QRegularExpression(QStringLiteral("%[1-9]"))),
                 qPrintable(english));
        if (english.isEmpty()) continue;  // a send or a receive that went well, in few words
        QCOMPARE(mamedot::InstallTranslations(QLocale(QLocale::Japanese, QLocale::Japan)), U("ja"));
        const QString japanese = reasons::Translated(words);
        QVERIFY2(japanese != english, qPrintable(english));
        const QRegularExpressionMatch found = kAsciiSentence.match(japanese);
        QVERIFY2(!found.hasMatch(),
                 qPrintable(U("English “%1” in: %2").arg(found.captured(), japanese)));
        QVERIFY2(!japanese.contains(QRegularExpression(QStringLiteral("%[1-9]"))),
                 qPrintable(japanese));
        QVERIFY2(japanese.contains(U("/dev/ttyUSB0")) || !english.contains(U("/dev/ttyUSB0")),
                 qPrintable(japanese));
      }
    }
    for (const reasons::Row& row : reasons::AllRows()) {
      if (!OfFiles(row) && row.kind != reasons::Kind::DeviceAnswer)
        QVERIFY2(used.count(row.english) == 1, row.english);
    }
  }

  // No Japanese text of the whole translation holds an English sentence, but for the
  // device's own error messages, which are quoted as it prints them.
  void noJapaneseTextHoldsAnEnglishSentence() {
    QFile ts(QStringLiteral(MAMEDOT_TS_FILE));
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    QStringList found;
    int translations = 0;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement ||
          xml.name() != QLatin1String("translation"))
        continue;
      QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      ++translations;
      for (const reasons::Row& row : reasons::AllRows()) {
        if (row.kind == reasons::Kind::DeviceAnswer) text.remove(QString::fromUtf8(row.english));
      }
      const QRegularExpressionMatch match = kAsciiSentence.match(text);
      if (match.hasMatch()) found << match.captured() + U(" in: ") + text;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(translations > 100);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
  }

  // The device's own error messages stay quoted as it prints them, in both languages; the
  // Japanese adds what they mean. Each is one the device's rules know as an error.
  void deviceAnswersKeepTheirWordsAndGainAMeaning() {
    QCOMPARE(mamedot::InstallTranslations(QLocale(QLocale::Japanese, QLocale::Japan)), U("ja"));
    for (const reasons::Row& row : reasons::AllRows()) {
      if (row.kind != reasons::Kind::DeviceAnswer) continue;
      QVERIFY2(mamedot::device::IsErrorMessage(row.english), row.english);
      for (const std::string& said :
           {std::string(row.english), row.english + std::string(" in 20")}) {
        mamedot::device::Outcome outcome = SampleOf(mamedot::device::Reason::LineRefused);
        outcome.deviceSaid = said;
        const reasons::Words words = reasons::WordsOf(outcome);
        QVERIFY2(reasons::English(words).find("\"" + said + "\"") != std::string::npos,
                 reasons::English(words).c_str());
        const QString japanese = reasons::Translated(words);
        QVERIFY2(
            japanese.contains(QString::fromStdString(row.english)) && japanese.contains(U("（")),
            qPrintable(japanese));
      }
    }
  }
};

QTEST_MAIN(ReasonWordsTest)
#include "test_reason_words.moc"
