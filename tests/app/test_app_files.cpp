// The save buttons and the load button, driven through their real handlers with the file
// dialogs and the message box replaced.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/messages.h"
#include "app/reading_bar.h"
#include "app_test_util.h"
#include "core/mdot_module.h"
#include "files/file_dialogs.h"
#include "tests/app/window_seams.h"

namespace files = mamedot::files;

namespace {

// The code table as saved in the byte form: rows of 16 codes, each row ended as asked.
QByteArray CodeTableBytes(const QByteArray& lineEnd) {
  QByteArray bytes;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) bytes += char(16 * r + c);
    bytes += lineEnd;
  }
  return bytes;
}

using mamedot::apptest::Read;
using mamedot::apptest::Write;

QString FieldText(std::initializer_list<int> codes) {
  QString text(QChar(0xFEFF));
  for (int code : codes)
    text += code == '\n' ? QChar('\n') : code == 0x20 ? QChar(' ') : QChar(0x100 + code);
  return text;
}

}  // namespace

class FilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { MDOTModule::Init(); }

  void init() { seams_ = std::make_unique<mamedot::apptest::SeamedWindow>(); }
  void cleanup() { seams_.reset(); }

  void contentAreaKeepsItsSizeBesideTheStatusBar() {
    QCOMPARE(seams_->win->centralWidget()->size(), QSize(1081, 596));
    QVERIFY(seams_->win->statusBar()->isVisible());
  }

  void byteFormsOfTheCodeTable_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("3: LF, 272 bytes") << 3 << CodeTableBytes("\n");
    QTest::newRow("0: CR+LF, 288 bytes") << 0 << CodeTableBytes("\r\n");
  }

  void byteFormsOfTheCodeTable() {
    QFETCH(int, index);
    QFETCH(QByteArray, bytes);
    QTest::mouseClick(seams_->win->SaveBtb(index), Qt::LeftButton);
    QCOMPARE(Read(*seams_->answer), bytes);
    QCOMPARE(bytes.size(), index == 3 ? 272 : 288);
    QCOMPARE(seams_->win->statusBar()->currentMessage(),
             QStringLiteral("Saved %1: %2 bytes").arg(*seams_->answer).arg(bytes.size()));
    QVERIFY(seams_->messages.isEmpty());
  }

  void proposedNamesAndFilters_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("asked");
    QTest::newRow("0") << 0 << "TXT|SampleASCII(CR+LF).TXT";
    QTest::newRow("1") << 1 << "TXT|SampleUTF16.TXT";
    QTest::newRow("2") << 2 << "TXT|SampleUTF8.TXT";
    QTest::newRow("3") << 3 << "TXT|SampleASCII(LF).TXT";
    QTest::newRow("4") << 4 << "HTML|SampleWeb.html";
  }

  void proposedNamesAndFilters() {
    QFETCH(int, index);
    QFETCH(QString, asked);
    QTest::mouseClick(seams_->win->SaveBtb(index), Qt::LeftButton);
    QCOMPARE(seams_->asked, QStringList{asked});
    QVERIFY(QFile::exists(*seams_->answer));
  }

  void cancelledSaveWritesNothing() {
    seams_->answer = std::nullopt;
    QTest::mouseClick(seams_->win->SaveBtb(2), Qt::LeftButton);
    QCOMPARE(QDir(seams_->dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    QCOMPARE(seams_->win->statusBar()->currentMessage(), QString());
  }

  void loadEachKind_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("byte form, CR+LF")
        << QByteArray("AB\r\n C") << FieldText({0x41, 0x42, '\n', 0x20, 0x43});
    QTest::newRow("byte form, LF")
        << QByteArray("A\n\xB6\xDE") << FieldText({0x41, '\n', 0xB6, 0xDE});
    QTest::newRow("UTF-16, low byte first")
        << QByteArray("\xFF\xFE\x41\x01\x0A\x00\xF0\x01", 8) << FieldText({0x41, '\n', 0xF0});
    QTest::newRow("UTF-16, high byte first")
        << QByteArray("\xFE\xFF\x01\x41\x00\x0A\x01\xF0", 8) << FieldText({0x41, '\n', 0xF0});
    QTest::newRow("UTF-8 with its mark") << QByteArray(
                                                "\xEF\xBB\xBF"
                                                "Aガ")
                                         << FieldText({0x41, 0xB6, 0xDE});
    QTest::newRow("empty file") << QByteArray() << FieldText({});
  }

  void loadEachKind() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    Write(*seams_->answer, bytes);
    seams_->win->LangPM->setCurrentIndex(2);
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->asked, QStringList{"TXT"});
    QCOMPARE(seams_->win->TextArea1->toPlainText(), shown);
    QCOMPARE(seams_->win->TextArea1->font().family(), QStringLiteral("Mamedot"));
    QCOMPARE(seams_->win->LangPM->currentIndex(), 2);
    QVERIFY(seams_->messages.isEmpty());
  }

  void loadIsOneUndoableEdit() {
    const QString before = seams_->win->TextArea1->toPlainText();
    Write(*seams_->answer, "AB");
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->win->TextArea1->toPlainText(), FieldText({0x41, 0x42}));
    QVERIFY(seams_->win->TextArea1->document()->isUndoAvailable());
    seams_->win->TextArea1->undo();
    QCOMPARE(seams_->win->TextArea1->toPlainText(), before);
  }

  void loadWithMongolianThenSaveThePage() {
    seams_->win->LangPM->setCurrentIndex(1);
    Write(*seams_->answer, "AB");
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->win->TextArea1->font().family(), QStringLiteral("Mamedot"));
    QCOMPARE(seams_->win->LangPM->currentText(), QStringLiteral("Mongolian v1.1 firm"));

    seams_->answer = seams_->dir.filePath("SampleWeb.html");
    QTest::mouseClick(seams_->win->SaveBtb(4), Qt::LeftButton);
    const QByteArray page = Read(*seams_->answer);
    QVERIFY(page.startsWith("<html>"));
    QVERIFY(page.contains("font-family: 'Mamedot-MN';"));
    QVERIFY(page.contains("font-family: Mamedot-MN;"));
    QVERIFY(page.contains("\xC5\x81\xC5\x82"));  // the two loaded codes, 0x41 0x42
  }

  void cancelledLoadChangesNothing() {
    seams_->win->LangPM->setCurrentIndex(3);
    const QString before = seams_->win->TextArea1->toPlainText();
    seams_->answer = std::nullopt;
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->win->TextArea1->toPlainText(), before);
    QCOMPARE(seams_->win->TextArea1->font().family(), QStringLiteral("Mamedot-MN-1.2"));
    QVERIFY(seams_->messages.isEmpty());
  }

  void unreadableFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.TXT"
                             << "No such file or directory";
    QTest::newRow("a folder") << "folder.TXT"
                              << "it is a folder";
  }

  void unreadableFile() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QDir(seams_->dir.path()).mkdir("folder.TXT");
    seams_->answer = seams_->dir.filePath(name);
    seams_->win->LangPM->setCurrentIndex(4);
    const QString before = seams_->win->TextArea1->toPlainText();
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->win->TextArea1->toPlainText(), before);
    QCOMPARE(seams_->win->TextArea1->font().family(), QStringLiteral("Mamedot-VI-1.2"));
    QCOMPARE(seams_->messages.size(), 1);
    QVERIFY2(seams_->messages[0].contains(*seams_->answer) && seams_->messages[0].contains(reason),
             qPrintable(seams_->messages[0]));
  }

  void tooLargeFileIsRefusedUnread() {
    QFile big(*seams_->answer);
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(qint64(TestWin::kLoadSizeLimit) + 1));  // sparse: nothing to write
    big.close();
    const QString before = seams_->win->TextArea1->toPlainText();
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->win->TextArea1->toPlainText(), before);
    QCOMPARE(seams_->messages.size(), 1);
    QVERIFY2(
        seams_->messages[0].contains(*seams_->answer) && seams_->messages[0].contains("too large"),
        qPrintable(seams_->messages[0]));
  }

  void fileWithTooLongALineIsRefused() {
    Write(*seams_->answer, QByteArray(TestWin::kLongestLoadLine + 1, 'A') + "\nshort\n");
    const QString before = seams_->win->TextArea1->toPlainText();
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->win->TextArea1->toPlainText(), before);
    QCOMPARE(seams_->messages.size(), 1);
    QVERIFY2(seams_->messages[0].contains(*seams_->answer) &&
                 seams_->messages[0].contains("line of 65537 characters"),
             qPrintable(seams_->messages[0]));
    // A line just at the limit loads.
    Write(*seams_->answer, QByteArray(TestWin::kLongestLoadLine, 'A'));
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->messages.size(), 1);
    QCOMPARE(seams_->win->TextArea1->toPlainText().size(),
             1 + TestWin::kLongestLoadLine);  // behind the mark
  }

  void failedSaveKeepsTheOldFileAndSaysWhy() {
    // A file size limit below the new content makes the save fail part-way, even for a
    // superuser; SIGXFSZ is ignored meanwhile, so that the write fails with EFBIG instead.
    Write(*seams_->answer, "old content");
    seams_->win->statusBar()->showMessage("earlier");
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const sighandler_t handler = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{100, old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    QTest::mouseClick(seams_->win->SaveBtb(3), Qt::LeftButton);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, handler);
    QCOMPARE(Read(*seams_->answer), QByteArray("old content"));
    QCOMPARE(seams_->messages.size(), 1);
    QVERIFY2(seams_->messages[0].contains(*seams_->answer) &&
                 seams_->messages[0].contains(std::strerror(EFBIG)),
             qPrintable(seams_->messages[0]));
    QCOMPARE(seams_->win->statusBar()->currentMessage(), QString());
  }

  void statusLineNamesWhatWasLeftOut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("three") << mamedot::apptest::U("A漢字😀")
                           << "3 characters the device cannot show were left out: 漢 字 😀";
    QTest::newRow("one") << mamedot::apptest::U("ア漢")
                         << "1 character the device cannot show was left out: 漢";
    QTest::newRow("invisible") << mamedot::apptest::U("A\u200B")
                               << "1 character the device cannot show was left out: U+200B";
    QTest::newRow("more than listed")
        << mamedot::apptest::U("一二三四五六七八九十")
        << "10 characters the device cannot show were left out: 一 二 三 四 五 六 七 八 …";
  }

  void statusLineNamesWhatWasLeftOut() {
    QFETCH(QString, text);
    QFETCH(QString, line);
    seams_->win->TextArea1->setPlainText(text);
    QTest::mouseClick(seams_->win->SaveBtb(2), Qt::LeftButton);
    QVERIFY2(seams_->win->statusBar()->currentMessage().startsWith(line + " (saved " +
                                                                   *seams_->answer + ", "),
             qPrintable(seams_->win->statusBar()->currentMessage()));
  }

  // Every load says in the status line what it read, and shows the start of the text with
  // the caret before it.
  void statusLineAfterEveryLoad_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    QTest::newRow("byte form") << QByteArray("10 ?1\r\n20 ?2\r\n")
                               << "device codes, one per byte, 2 lines";
    QTest::newRow("UTF-8 with kanji") << QByteArray(
                                             "\xEF\xBB\xBF"
                                             "A\n漢字\nB")
                                      << "UTF-8 with a byte-order mark, 3 lines; 2 characters "
                                         "the device cannot show were left out: 漢 字";
    QTest::newRow("malformed UTF-8") << QByteArray(
                                            "\xEF\xBB\xBF"
                                            "A\xFF")
                                     << "UTF-8 with a byte-order mark, 1 line; 1 byte of "
                                        "malformed UTF-8 was left out, at byte 4";
    QTest::newRow("UTF-16 cut short") << QByteArray("\xFF\xFE\x41\x01\x0A", 5)
                                      << "UTF-16, low byte first, 1 line; the UTF-16 text ends "
                                         "in half a character; its last byte was left out";
    QTest::newRow("empty") << QByteArray() << "device codes, one per byte, 0 lines";
  }

  void statusLineAfterEveryLoad() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    seams_->win->statusBar()->showMessage("earlier");
    Write(*seams_->answer, bytes + QByteArray(3000, '\n'));
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QVERIFY(seams_->messages.isEmpty());
    // The many empty lines behind are lines too; the words come first.
    const QString status = seams_->win->statusBar()->currentMessage();
    QVERIFY2(status.startsWith("Loaded " + *seams_->answer + ": "), qPrintable(status));
    QCOMPARE(seams_->win->TextArea1->textCursor().position(), 0);
    QCOMPARE(seams_->win->TextArea1->verticalScrollBar()->value(), 0);
    Write(*seams_->answer, bytes);
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->win->statusBar()->currentMessage(), "Loaded " + *seams_->answer + ": " + line);
    QVERIFY(!seams_->win->ReadingBar1->isVisible());
  }

  // A file without a mark that is UTF-8 text is shown as device codes, with the bar that
  // says so; its button reads the same bytes as text and says what that left out.
  void barForAUtf8FileReadsItAgainAsText() {
    Write(*seams_->answer, "10 PRINT \"イチゴ円\"\n");
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    mamedot::app::ReadingBar* bar = seams_->win->ReadingBar1;
    QVERIFY(bar->isVisible());
    QVERIFY(bar->ReadAsTextPB->isVisible());
    QVERIFY2(bar->ReadingLV->text().contains(*seams_->answer), qPrintable(bar->ReadingLV->text()));
    QCOMPARE(seams_->win->TextArea1->toPlainText().mid(11, 3),
             FieldText({0xE3, 0x82, 0xA4}).mid(1));  // イ as three device codes
    QVERIFY(seams_->win->TextArea1->document()->isUndoAvailable());

    QTest::mouseClick(bar->ReadAsTextPB, Qt::LeftButton);
    QCOMPARE(seams_->win->TextArea1->toPlainText(),
             FieldText({'1', '0', 0x20, 'P', 'R', 'I', 'N', 'T', 0x20, '"', 0xB2, 0xC1, 0xBA, 0xDE,
                        '"', '\n'}));
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->ReadAsTextPB->isVisible());
    QCOMPARE(bar->ReadingLV->text(),
             "Read as UTF-8 text; 1 character the device cannot show was left out: 円.");
    QCOMPARE(seams_->win->statusBar()->currentMessage(),
             "Loaded " + *seams_->answer +
                 ": UTF-8 text, 1 line; 1 character the device cannot show was left out: 円");
    QCOMPARE(seams_->win->TextArea1->textCursor().position(), 0);

    QTest::mouseClick(seams_->win->PushButton1, Qt::LeftButton);
    QVERIFY(!bar->isVisible());
  }

  // Opening never waits: a pipe is refused at once, naming it, and the field is kept.
  void pipeIsRefusedAtOnce() {
    const QString pipe = seams_->dir.filePath("pipe.TXT");
    QVERIFY(::mkfifo(pipe.toLocal8Bit().constData(), 0600) == 0);
    seams_->answer = pipe;
    const QString before = seams_->win->TextArea1->toPlainText();
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->win->TextArea1->toPlainText(), before);
    QCOMPARE(seams_->messages, QStringList{"Could not load “" + pipe +
                                           "”: it is a pipe, not a file. The field "
                                           "is unchanged."});
  }

  // A byte form that begins with the bytes of a mark will load back as another kind.
  void saveThatLoadsBackAsAnotherKindSaysSo() {
    seams_->win->TextArea1->setPlainText(QString(QChar(0x1FF)) + QChar(0x1FE) + "A");
    QTest::mouseClick(seams_->win->SaveBtb(3), Qt::LeftButton);
    QCOMPARE(seams_->win->statusBar()->currentMessage(),
             "Saved " + *seams_->answer +
                 ": 3 bytes It begins with the bytes FF FE, the mark of UTF-16, low byte first, "
                 "so loading it gives UTF-16, low byte first instead of these device codes.");
  }

 private:
  std::unique_ptr<mamedot::apptest::SeamedWindow> seams_;
};

QTEST_MAIN(FilesTest)
#include "test_app_files.moc"
