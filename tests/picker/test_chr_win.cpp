// The character window: one at a time through the opener, cleared however it closes, and
// the colour mode carried over to the next one.
#include <QtTest>

#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

#include "picker/char_module.h"
#include "picker/chr_win.h"
#include "picker/ij_char_panel.h"
#include "picker/picture_canvas.h"
#include "picker/pref.h"
#include "picker_fixture.h"

using namespace mamedot::pickertest;

// Drives the character window through OpenCharacterWindow and follows gPref.gCw, which holds the
// open window and reads null once it closes. Glyph data is loaded once before the first test. Each
// test then gets a new main window with a text area, and cleanup destroys the main window, which
// must take an open character window with it. The colour mode in gPref outlives windows and tests,
// so init sets it back to 1.
class TestChrWin : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> mainWindow;
  // Owned by mainWindow, so this pointer is stale from cleanup until the next init.
  QPlainTextEdit* textArea = nullptr;

  static mamedot::picker::PictureCanvas* GridOf(ChrWin* w) {
    return w->IJCharPcc()->findChild<mamedot::picker::PictureCanvas*>(QStringLiteral("CharCV"));
  }
  static void CloseByBox(ChrWin* w) { w->close(); }
  static void CloseByButton(ChrWin* w) {
    QTest::mouseClick(w->IJCharPcc()->findChild<QPushButton*>(QStringLiteral("Close")),
                      Qt::LeftButton);
  }

 private slots:
  void initTestCase() { CharModule::InitChar(FixtureText()); }

  void init() {
    gPref.mChrBW = 1;
    mainWindow = std::make_unique<QWidget>();
    mainWindow->resize(600, 400);
    textArea = new QPlainTextEdit(mainWindow.get());
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
  }
  void cleanup() {
    mainWindow.reset();
    QVERIFY(!gPref.gCw);  // the window goes with its main window
  }

  void windowSettings() {
    ChrWin* w = mamedot::picker::OpenCharacterWindow(mainWindow.get(), textArea);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QStringLiteral("文字入力"));
    QCOMPARE(w->size(), QSize(400, 320));
    QCOMPARE(w->minimumSize(), QSize(64, 64));
    QCOMPARE(w->maximumSize(), QSize(32000, 32000));
    QCOMPARE(w->windowType(), Qt::Tool);
    QVERIFY(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w->windowModality(), Qt::NonModal);
    QCOMPARE(w->parentWidget(), mainWindow.get());
    IJCharPanel* panel = w->IJCharPcc();
    QCOMPARE(panel->objectName(), QStringLiteral("IJCharPcc"));
    // The panel is two pixels taller than the 320-pixel window, and its geometry must stay the
    // same when the window is resized below.
    QCOMPARE(panel->geometry(), QRect(0, 0, 400, 322));
    QCOMPARE(panel->Host(), w);
    QCOMPARE(panel->Target(), textArea);
    w->resize(600, 500);
    QCOMPARE(panel->geometry(), QRect(0, 0, 400, 322));
  }

  void oneWindowForThreePresses() {
    ChrWin* first = mamedot::picker::OpenCharacterWindow(mainWindow.get(), textArea);
    QCOMPARE(gPref.gCw.data(), first);
    // Hovering cell 9 marks this panel: a rebuilt one would report -1, so the 9 read at the end
    // shows that it was reused.
    QTest::mouseMove(GridOf(first), CharModule::GlyphOrigin(9));
    QPlainTextEdit other;
    QCOMPARE(mamedot::picker::OpenCharacterWindow(mainWindow.get(), &other), first);
    QCOMPARE(mamedot::picker::OpenCharacterWindow(mainWindow.get(), &other), first);
    QCOMPARE(mainWindow->findChildren<ChrWin*>().size(), 1);
    QCOMPARE(first->IJCharPcc()->Target(), textArea);  // the first binding stays
    QCOMPARE(first->IJCharPcc()->HoveredCode(), 9);    // and so does the hover
  }

  void minimisedWindowComesBack() {
    ChrWin* w = mamedot::picker::OpenCharacterWindow(mainWindow.get(), textArea);
    w->showMinimized();
    QCOMPARE(mamedot::picker::OpenCharacterWindow(mainWindow.get(), textArea), w);
    QVERIFY(!(w->windowState() & Qt::WindowMinimized));
    QVERIFY(w->isVisible());
  }

  void closingClears_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("close box") << false;
    QTest::newRow("Close button") << true;
  }
  void closingClears() {
    QFETCH(bool, byButton);
    // A QPointer, because the window deletes itself after closing and a plain pointer would
    // dangle. gCw must be null as soon as close returns, while the deletion may need the event
    // loop, hence QTRY_VERIFY further down.
    QPointer<ChrWin> w = mamedot::picker::OpenCharacterWindow(mainWindow.get(), textArea);
    byButton ? CloseByButton(w) : CloseByBox(w);
    QVERIFY(!gPref.gCw);
    QTRY_VERIFY(!w);  // and the window with its panel is gone

    ChrWin* fresh = mamedot::picker::OpenCharacterWindow(mainWindow.get(), textArea);
    QVERIFY(fresh);
    QCOMPARE(gPref.gCw.data(), fresh);
    QCOMPARE(fresh->IJCharPcc()->HoveredCode(), -1);
  }

  void reopenedWindowKeepsMode() {
    ChrWin* w = mamedot::picker::OpenCharacterWindow(mainWindow.get(), textArea);
    QTest::mouseClick(w->IJCharPcc()->findChild<QPushButton*>(QStringLiteral("BwPB")),
                      Qt::LeftButton);
    CloseByBox(w);
    // Opened without waiting for the old window to be deleted, which works because closing has
    // already cleared gCw. Nothing is hovered yet, so the backdrop still equals the shared mode 0
    // picture.
    ChrWin* again = mamedot::picker::OpenCharacterWindow(mainWindow.get(), textArea);
    QCOMPARE(gPref.mChrBW, 0);
    QCOMPARE(GridOf(again)->Backdrop(), CharModule::gCSel(0));
  }

  void picksGoToTheMainText() {
    textArea->setPlainText(QStringLiteral("AB"));
    // With everything selected, an ordinary insertion would replace "AB"; the pick must go after
    // it instead. Code 0x41 arrives as 0x100 + 0x41 = 0x141.
    textArea->selectAll();
    ChrWin* w = mamedot::picker::OpenCharacterWindow(mainWindow.get(), textArea);
    // The move has to come before the click, since a press sends the hovered code.
    QTest::mouseMove(GridOf(w), CharModule::GlyphOrigin(0x41));
    QTest::mouseClick(GridOf(w), Qt::LeftButton, {}, CharModule::GlyphOrigin(0x41));
    QCOMPARE(textArea->toPlainText(), QStringLiteral("AB") + QChar(0x141));
  }
};

QTEST_MAIN(TestChrWin)
#include "test_chr_win.moc"
