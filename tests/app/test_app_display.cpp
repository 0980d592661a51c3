// The main window's demonstration fields, revert, code viewer, firmware popup, font page
// and close.
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/code_viewer.h"
#include "app/font_page.h"
#include "app_test_util.h"
#include "core/mdot_module.h"

using mamedot::apptest::U;

namespace {

// 16 lines of U+0100 + 16r + c behind U+FEFF; device code 0x20 is the ordinary space.
QByteArray CodeTableText() {
  QString text(QChar(0xFEFF));
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c)
      text += 16 * r + c == 0x20 ? QChar(' ') : QChar(0x100 + 16 * r + c);
    text += '\n';
  }
  return text.toUtf8();
}

QByteArray AsciiText() {
  QByteArray text = "&h20-&h7F\n\n";
  for (int r = 2; r <= 7; ++r) {
    for (int c = 0; c < 16; ++c) text += char(16 * r + c);
    text += '\n';
  }
  return text;
}

const char* const kKatakanaText =
    "\xEF\xBB\xBF"
    "濁点：゛\n"
    "半濁点：゜\n"
    "\n"
    "アイウエオカキクケコサシスセソ\n"
    "タチステトナニヌネドハヒフヘホ\n"
    "マミムメモヤユヨラリルレロワン\n"
    "ヲァィゥェォャュョッ\n";

QByteArray Bytes(const QPlainTextEdit* area) { return area->toPlainText().toUtf8(); }

}  // namespace

// Stands in for the browser.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened << url; }
};

class DisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { MDOTModule::Init(); }
  void init() { win_ = std::make_unique<TestWin>(); }
  void cleanup() { win_.reset(); }

  void openingTexts() {
    QCOMPARE(Bytes(win_->TextArea1), CodeTableText());
    QCOMPARE(Bytes(win_->TextArea2), CodeTableText());
    QCOMPARE(Bytes(win_->TextArea3), AsciiText());
    QCOMPARE(Bytes(win_->TextArea4), AsciiText());
    QCOMPARE(Bytes(win_->TextArea5), QByteArray(kKatakanaText));
    QCOMPARE(win_->TextArea6->toPlainText(), QString());
    QCOMPARE(win_->TextField1->text(), QString());
  }

  void openingTextsInFigures() {
    const QStringList lines = win_->TextArea1->toPlainText().mid(1).split('\n');
    QCOMPARE(lines.size(), 17);  // the last line end leaves an empty remainder
    for (int r = 0; r < 16; ++r) QCOMPARE(lines[r].size(), 16);
    QCOMPARE(lines[2].at(0), QChar(' '));
    QCOMPARE(lines[15].back(), QChar(0x1FF));
    QCOMPARE(win_->TextArea3->toPlainText().split('\n').size(), 9);
    QCOMPARE(win_->TextArea5->toPlainText().split('\n').size(), 8);
  }

  void typingChangesOnlyItsField() {
    win_->TextArea1->moveCursor(QTextCursor::End);
    QTest::keyClicks(win_->TextArea1, "AB");
    QVERIFY(Bytes(win_->TextArea1).endsWith("\nAB"));
    QCOMPARE(Bytes(win_->TextArea2), CodeTableText());
  }

  void revertAfterEditing() {
    for (QPlainTextEdit* area :
         {win_->TextArea1, win_->TextArea2, win_->TextArea3, win_->TextArea4, win_->TextArea5}) {
      area->setPlainText("typed");
    }
    QTest::mouseClick(win_->PushButton1, Qt::LeftButton);
    QCOMPARE(Bytes(win_->TextArea1), CodeTableText());
    QCOMPARE(Bytes(win_->TextArea2), CodeTableText());
    QCOMPARE(Bytes(win_->TextArea3), AsciiText());
    QCOMPARE(Bytes(win_->TextArea4), AsciiText());
    QCOMPARE(Bytes(win_->TextArea5), QByteArray(kKatakanaText));
  }

  void revertKeepsTheEdition() {
    win_->LangPM->setCurrentIndex(4);
    win_->TextArea1->setPlainText("typed");
    QTest::mouseClick(win_->PushButton1, Qt::LeftButton);
    QCOMPARE(Bytes(win_->TextArea1), CodeTableText());
    QCOMPARE(win_->TextArea1->font().family(), QStringLiteral("Mamedot-VI-1.2"));
    QCOMPARE(win_->LangPM->currentIndex(), 4);
    QCOMPARE(win_->LangPM->currentText(), QStringLiteral("Vietnamese v1.2 firm"));
  }

  void popupChangesOnlyTextArea1sFont_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("family");
    QTest::newRow("Japanese v1.1") << 0 << "Mamedot";
    QTest::newRow("Mongolian v1.1") << 1 << "Mamedot-MN";
    QTest::newRow("Japanese v1.2") << 2 << "Mamedot-1.2";
    QTest::newRow("Mongolian v1.2") << 3 << "Mamedot-MN-1.2";
    QTest::newRow("Vietnamese v1.2") << 4 << "Mamedot-VI-1.2";
  }

  void popupChangesOnlyTextArea1sFont() {
    QFETCH(int, index);
    QFETCH(QString, family);
    const QList<QPlainTextEdit*> others = {win_->TextArea2, win_->TextArea3, win_->TextArea4,
                                           win_->TextArea5, win_->TextArea6};
    QList<QFont> fontsBefore;
    for (auto* area : others) fontsBefore << area->font();
    const int sizeBefore = win_->TextArea1->font().pointSize();
    win_->LangPM->setCurrentIndex(4 - index);  // make sure the next choice is a change
    win_->LangPM->setCurrentIndex(index);
    QCOMPARE(win_->TextArea1->font().family(), family);
    QCOMPARE(win_->TextArea1->font().pointSize(), sizeBefore);
    QCOMPARE(Bytes(win_->TextArea1), CodeTableText());
    for (int i = 0; i < others.size(); ++i) QCOMPARE(others[i]->font(), fontsBefore[i]);
  }

  void codeViewer_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("01F0") << "01F0" << QString(QChar(0x1F0));
    QTest::newRow("01f0") << "01f0" << QString(QChar(0x1F0));
    QTest::newRow("1F0 then letters beyond F") << "1F0GHZ" << QString(QChar(0x1F0));
    QTest::newRow("41") << "41"
                        << "A";
    QTest::newRow("empty") << "" << QString(QChar(0));
    QTest::newRow("letter beyond F") << "G1" << QString(QChar(0));
    QTest::newRow("beyond the BMP") << "1F600" << U("😀");
    QTest::newRow("last scalar value") << "10FFFF" << QString::fromUcs4(U"\U0010FFFF");
    QTest::newRow("surrogate") << "D800"
                               << "";
    QTest::newRow("above U+10FFFF") << "110000"
                                    << "";
    QTest::newRow("negative") << "FFFFFFFF"
                              << "";
    QTest::newRow("beyond 32 bits") << "100000041"
                                    << "";
    QTest::newRow("leading zeros") << "0000000041"
                                   << "A";
  }

  void codeViewer() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    win_->TextField1->setText(typed);
    QTest::mouseClick(win_->BevelButton1, Qt::LeftButton);
    QCOMPARE(win_->TextArea6->toPlainText(), shown);
    QCOMPARE(win_->TextArea6->font().family(), QStringLiteral("Mamedot"));
    QCOMPARE(win_->TextArea6->font().pixelSize(), 92);
  }

  void hexReadingOfAnyInput() {
    // Every input gives a number; the preview is empty or one scalar value.
    QRandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
      std::string s;
      const int n = random.bounded(12);
      for (int k = 0; k < n; ++k) s += "0123456789abcdefABCDEFgG\xE3\x80 "[random.bounded(28)];
      const std::u32string preview =
          mamedot::app::codeviewer::PreviewOf(mamedot::app::codeviewer::ReadHexCode(s));
      QVERIFY(preview.size() <= 1);
      if (!preview.empty())
        QVERIFY(preview[0] <= 0x10FFFF && (preview[0] < 0xD800 || preview[0] > 0xDFFF));
    }
  }

  void fontPageIsOpened() {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    QTest::mouseClick(win_->PushButton2, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(catcher.opened, QList<QUrl>{mamedot::app::FontPageAddress()});
    QVERIFY(catcher.opened.front().path().endsWith("/ij/font/index.html"));
  }

  void fontPageBesideTheProgram() {
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath("bin"));
    QVERIFY(QDir(prefix.path()).mkpath("share/mamedot/ij/font"));
    const QString page = prefix.filePath("share/mamedot/ij/font/index.html");
    QFile(page).open(QIODevice::WriteOnly);
    QCOMPARE(mamedot::app::FontPageAddress(prefix.filePath("bin")), QUrl::fromLocalFile(page));
    QCOMPARE(mamedot::app::FontPageAddress(prefix.filePath("app")),
             QUrl::fromLocalFile(prefix.filePath("fonts/web/ij/font/index.html")));
  }

  void closingTheWindowEndsTheEventLoop() {
    QTimer::singleShot(0, win_.get(), &QWidget::close);
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
  }

 private:
  std::unique_ptr<TestWin> win_;
};

QTEST_MAIN(DisplayTest)
#include "test_app_display.moc"
