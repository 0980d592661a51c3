// The save buttons and the load button, driven through their real handlers with the file
// dialogs and the message box replaced.
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "app/messages.h"
#include "app_test_util.h"
#include "core/mdot_module.h"
#include "files/file_dialogs.h"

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

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

QString FieldText(std::initializer_list<int> codes) {
  QString text(QChar(0xFEFF));
  for (int code : codes) text += code == '\n' ? QChar('\n') : code == 0x20 ? QChar(' ') : QChar(0x100 + code);
  return text;
}

}  // namespace

class FilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { MDOTModule::Init(); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    asked_.clear();
    messages_.clear();
    answer_ = dir_->filePath("out");
    dialogs_ = std::make_unique<files::ScopedFileDialogs>(files::FileDialogs{
        [this](const QString& type, const QString& name) {
          asked_ << type + "|" + name;
          return answer_;
        },
        [this](const QString& type) {
          asked_ << type;
          return answer_;
        }});
    shower_ = std::make_unique<ScopedMessageShower>(
        [this](QWidget*, const QString& text) { messages_ << text; });
    win_ = std::make_unique<TestWin>();
  }

  void cleanup() {
    win_.reset();
    shower_.reset();
    dialogs_.reset();
    dir_.reset();
  }

  void contentAreaKeepsItsSizeBesideTheStatusBar() {
    QCOMPARE(win_->centralWidget()->size(), QSize(1081, 596));
    QVERIFY(win_->statusBar()->isVisible());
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
    QTest::mouseClick(win_->SaveBtb(index), Qt::LeftButton);
    QCOMPARE(Read(*answer_), bytes);
    QCOMPARE(bytes.size(), index == 3 ? 272 : 288);
    QCOMPARE(win_->statusBar()->currentMessage(),
             QStringLiteral("Saved %1: %2 bytes").arg(*answer_).arg(bytes.size()));
    QVERIFY(messages_.isEmpty());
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
    QTest::mouseClick(win_->SaveBtb(index), Qt::LeftButton);
    QCOMPARE(asked_, QStringList{asked});
    QVERIFY(QFile::exists(*answer_));
  }

  void cancelledSaveWritesNothing() {
    answer_ = std::nullopt;
    QTest::mouseClick(win_->SaveBtb(2), Qt::LeftButton);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    QCOMPARE(win_->statusBar()->currentMessage(), QString());
  }

  void loadEachKind_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("byte form, CR+LF") << QByteArray("AB\r\n C") << FieldText({0x41, 0x42, '\n', 0x20, 0x43});
    QTest::newRow("byte form, LF") << QByteArray("A\n\xB6\xDE") << FieldText({0x41, '\n', 0xB6, 0xDE});
    QTest::newRow("UTF-16, low byte first")
        << QByteArray("\xFF\xFE\x41\x01\x0A\x00\xF0\x01", 8) << FieldText({0x41, '\n', 0xF0});
    QTest::newRow("UTF-16, high byte first")
        << QByteArray("\xFE\xFF\x01\x41\x00\x0A\x01\xF0", 8) << FieldText({0x41, '\n', 0xF0});
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF" "Aガ") << FieldText({0x41, 0xB6, 0xDE});
    QTest::newRow("empty file") << QByteArray() << FieldText({});
  }

  void loadEachKind() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    Write(*answer_, bytes);
    win_->LangPM->setCurrentIndex(2);
    QTest::mouseClick(win_->PushButton4, Qt::LeftButton);
    QCOMPARE(asked_, QStringList{"TXT"});
    QCOMPARE(win_->TextArea1->toPlainText(), shown);
    QCOMPARE(win_->TextArea1->font().family(), QStringLiteral("Mamedot"));
    QCOMPARE(win_->LangPM->currentIndex(), 2);
    QVERIFY(messages_.isEmpty());
  }

  void loadIsOneUndoableEdit() {
    const QString before = win_->TextArea1->toPlainText();
    Write(*answer_, "AB");
    QTest::mouseClick(win_->PushButton4, Qt::LeftButton);
    QCOMPARE(win_->TextArea1->toPlainText(), FieldText({0x41, 0x42}));
    QVERIFY(win_->TextArea1->document()->isUndoAvailable());
    win_->TextArea1->undo();
    QCOMPARE(win_->TextArea1->toPlainText(), before);
  }

  void loadWithMongolianThenSaveThePage() {
    win_->LangPM->setCurrentIndex(1);
    Write(*answer_, "AB");
    QTest::mouseClick(win_->PushButton4, Qt::LeftButton);
    QCOMPARE(win_->TextArea1->font().family(), QStringLiteral("Mamedot"));
    QCOMPARE(win_->LangPM->currentText(), QStringLiteral("Mongolian v1.1 firm"));

    answer_ = dir_->filePath("SampleWeb.html");
    QTest::mouseClick(win_->SaveBtb(4), Qt::LeftButton);
    const QByteArray page = Read(*answer_);
    QVERIFY(page.startsWith("<html>"));
    QVERIFY(page.contains("font-family: 'Mamedot-MN';"));
    QVERIFY(page.contains("font-family: Mamedot-MN;"));
    QVERIFY(page.contains("\xC5\x81\xC5\x82"));  // the two loaded codes, 0x41 0x42
  }

  void cancelledLoadChangesNothing() {
    win_->LangPM->setCurrentIndex(3);
    const QString before = win_->TextArea1->toPlainText();
    answer_ = std::nullopt;
    QTest::mouseClick(win_->PushButton4, Qt::LeftButton);
    QCOMPARE(win_->TextArea1->toPlainText(), before);
    QCOMPARE(win_->TextArea1->font().family(), QStringLiteral("Mamedot-MN-1.2"));
    QVERIFY(messages_.isEmpty());
  }

  void unreadableFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.TXT" << "No such file or directory";
    QTest::newRow("a folder") << "folder.TXT" << "Is a directory";
  }

  void unreadableFile() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QDir(dir_->path()).mkdir("folder.TXT");
    answer_ = dir_->filePath(name);
    win_->LangPM->setCurrentIndex(4);
    const QString before = win_->TextArea1->toPlainText();
    QTest::mouseClick(win_->PushButton4, Qt::LeftButton);
    QCOMPARE(win_->TextArea1->toPlainText(), before);
    QCOMPARE(win_->TextArea1->font().family(), QStringLiteral("Mamedot-VI-1.2"));
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(*answer_) && messages_[0].contains(reason), qPrintable(messages_[0]));
  }

  void tooLargeFileIsRefusedUnread() {
    QFile big(*answer_);
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(qint64(TestWin::kLoadSizeLimit) + 1));  // sparse: nothing to write
    big.close();
    const QString before = win_->TextArea1->toPlainText();
    QTest::mouseClick(win_->PushButton4, Qt::LeftButton);
    QCOMPARE(win_->TextArea1->toPlainText(), before);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(*answer_) && messages_[0].contains("too large"), qPrintable(messages_[0]));
  }

  void fileWithTooLongALineIsRefused() {
    Write(*answer_, QByteArray(TestWin::kLongestLoadLine + 1, 'A') + "\nshort\n");
    const QString before = win_->TextArea1->toPlainText();
    QTest::mouseClick(win_->PushButton4, Qt::LeftButton);
    QCOMPARE(win_->TextArea1->toPlainText(), before);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(*answer_) && messages_[0].contains("line of 65537 characters"),
             qPrintable(messages_[0]));
    // A line just at the limit loads.
    Write(*answer_, QByteArray(TestWin::kLongestLoadLine, 'A'));
    QTest::mouseClick(win_->PushButton4, Qt::LeftButton);
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(win_->TextArea1->toPlainText().size(), 1 + TestWin::kLongestLoadLine);  // behind the mark
  }

  void failedSaveKeepsTheOldFileAndSaysWhy() {
    // The new content goes to a temporary file beside the old one first; a name this long
    // leaves no room for the temporary name, so the save fails even for a superuser.
    answer_ = dir_->filePath(QString(250, 'x') + ".TXT");
    Write(*answer_, "old content");
    win_->statusBar()->showMessage("earlier");
    QTest::mouseClick(win_->SaveBtb(3), Qt::LeftButton);
    QCOMPARE(Read(*answer_), QByteArray("old content"));
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(*answer_) && messages_[0].contains("File name too long"),
             qPrintable(messages_[0]));
    QCOMPARE(win_->statusBar()->currentMessage(), QString());
  }

  void statusLineNamesWhatWasLeftOut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("three") << apptest::U("A漢字😀") << "3 characters the device cannot show were left out: 漢 字 😀";
    QTest::newRow("one") << apptest::U("ア漢") << "1 character the device cannot show was left out: 漢";
    QTest::newRow("invisible") << apptest::U("A\u200B") << "1 character the device cannot show was left out: U+200B";
    QTest::newRow("more than listed") << apptest::U("一二三四五六七八九十")
                                      << "10 characters the device cannot show were left out: 一 二 三 四 五 六 七 八 …";
  }

  void statusLineNamesWhatWasLeftOut() {
    QFETCH(QString, text);
    QFETCH(QString, line);
    win_->TextArea1->setPlainText(text);
    QTest::mouseClick(win_->SaveBtb(2), Qt::LeftButton);
    QVERIFY2(win_->statusBar()->currentMessage().startsWith(line + " (saved " + *answer_ + ", "),
             qPrintable(win_->statusBar()->currentMessage()));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<files::ScopedFileDialogs> dialogs_;
  std::unique_ptr<ScopedMessageShower> shower_;
  std::unique_ptr<TestWin> win_;
  std::optional<QString> answer_;
  QStringList asked_;
  QStringList messages_;
};

QTEST_MAIN(FilesTest)
#include "test_app_files.moc"
