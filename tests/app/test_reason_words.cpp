// Every reason of the table, worded in English and in Japanese inside the window's
// messages: each has its translation, its details in place, and no English sentence is
// left inside a Japanese message.
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>
#include <string>

#include "app/main_window.h"
#include "app_test_util.h"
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
};

QTEST_MAIN(ReasonWordsTest)
#include "test_reason_words.moc"
