// The character-input button: one character window, bound to TextArea1, whose picks go
// to the end of the working text.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app_test_util.h"
#include "core/mdot_module.h"
#include "data/glyph_data.h"
#include "picker/char_module.h"
#include "picker/chr_win.h"
#include "picker/ij_char_panel.h"
#include "picker/pref.h"

class CharsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    CharModule::InitChar(mamedot::data::GlyphDataText(mamedot::data::GlyphTable::Japanese));
    MDOTModule::Init();
  }
  void init() { win_ = std::make_unique<TestWin>(); }
  void cleanup() { win_.reset(); }

  void twoPressesOneWindow() {
    QVERIFY(gPref.gCw.isNull());
    QTest::mouseClick(win_->PushButton5, Qt::LeftButton);
    QPointer<ChrWin> first = gPref.gCw;
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->IJCharPcc()->Target(), win_->TextArea1);
    QTest::mouseClick(win_->PushButton5, Qt::LeftButton);
    QCOMPARE(gPref.gCw, first);
    QCOMPARE(win_->findChildren<ChrWin*>().size(), 1);
  }

  void aNewWindowAfterTheOldOneCloses() {
    QTest::mouseClick(win_->PushButton5, Qt::LeftButton);
    QPointer<ChrWin> first = gPref.gCw;
    first->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(gPref.gCw.isNull());
    QTest::mouseClick(win_->PushButton5, Qt::LeftButton);
    QVERIFY(gPref.gCw);
    QCOMPARE(gPref.gCw->IJCharPcc()->Target(), win_->TextArea1);
  }

  void pickGoesToTheEndWithTheCaretInTheMiddle() {
    QTest::mouseClick(win_->PushButton5, Qt::LeftButton);
    const QString before = win_->TextArea1->toPlainText();
    QTextCursor middle = win_->TextArea1->textCursor();
    middle.setPosition(40);
    win_->TextArea1->setTextCursor(middle);

    // Hover the cell of device code 0x41 (column 1, row 4), then press.
    QWidget* grid = gPref.gCw->IJCharPcc()->findChild<QWidget*>("CharCV");
    QVERIFY(QTest::qWaitForWindowExposed(gPref.gCw.data()));
    const QPoint cell(1 * 18 + 10, 4 * 18 + 10);
    QMouseEvent hover(QEvent::MouseMove, cell, grid->mapToGlobal(cell), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid, &hover);
    QCOMPARE(gPref.gCw->IJCharPcc()->HoveredCode(), 0x41);
    QTest::mouseClick(grid, Qt::LeftButton, {}, cell);
    gPref.gCw->IJCharPcc()->DoSend(0xF0);

    QCOMPARE(win_->TextArea1->toPlainText(), before + QChar(0x141) + QChar(0x1F0));
    QCOMPARE(win_->TextArea1->textCursor().position(), 40);
    win_->TextArea1->undo();
    QCOMPARE(win_->TextArea1->toPlainText(), before + QChar(0x141));
  }

  void closingTheMainWindowEndsTheAppWithTheCharacterWindow() {
    QTest::mouseClick(win_->PushButton5, Qt::LeftButton);
    QPointer<ChrWin> chars = gPref.gCw;
    QTimer::singleShot(0, win_.get(), &QWidget::close);
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(chars.isNull() || !chars->isVisible());
    win_.reset();
    QVERIFY(chars.isNull());
  }

 private:
  std::unique_ptr<TestWin> win_;
};

QTEST_MAIN(CharsTest)
#include "test_app_chars.moc"
