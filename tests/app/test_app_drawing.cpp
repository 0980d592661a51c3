// The main window as it is drawn: headings and hints inside their boxes, and a selection
// that shows only in the field that has the focus.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <utility>

#include "app_test_util.h"
#include "core/mdot_module.h"

namespace {

// A pixel that is not the widget's own background.
bool IsInk(QRgb pixel, QRgb background) { return qAbs(qGray(pixel) - qGray(background)) > 60; }

// The columns a widget's drawing inks, between its left and right margins: {first, last},
// or {-1, -1} when nothing is drawn there.
std::pair<int, int> InkColumns(const QImage& image, QRgb background, int margin) {
  int first = -1;
  int last = -1;
  for (int x = margin; x < image.width() - margin; ++x)
    for (int y = margin; y < image.height() - margin; ++y)
      if (IsInk(image.pixel(x, y), background)) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// The longest run of inked pixels in any one row: an underline is a row inked from end to
// end of its text, where the glyphs above it leave gaps.
int LongestInkRun(const QImage& image, QRgb background) {
  int longest = 0;
  for (int y = 0; y < image.height(); ++y) {
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
      run = IsInk(image.pixel(x, y), background) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

int PixelsOf(const QImage& image, QColor colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour.rgb()) ++count;
  return count;
}

QImage Grab(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class DrawingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { MDOTModule::Init(); }
  void init() {
    win_ = std::make_unique<TestWin>();
    win_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(win_.get()));
  }
  void cleanup() { win_.reset(); }

  void headingsShowTheirUnderline_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("Label18") << QStringLiteral("Label18");
    QTest::newRow("Label20") << QStringLiteral("Label20");
    QTest::newRow("Label19") << QStringLiteral("Label19");
  }
  void headingsShowTheirUnderline() {
    QFETCH(QString, name);
    auto* label = win_->centralWidget()->findChild<QLabel*>(name);
    QVERIFY(label);
    win_->PushButton2->hide();  // only the heading's own drawing
    const QImage image = Grab(label);
    QCOMPARE(image.height(), 20);
    const QRgb background = label->palette().color(QPalette::Window).rgb();
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
    QVERIFY2(LongestInkRun(image, background) >= textWidth * 9 / 10,
             qPrintable(QStringLiteral("longest run %1 of %2")
                            .arg(LongestInkRun(image, background))
                            .arg(textWidth)));
  }

  // The heading's last character, 例, is drawn left of the button laid out on it.
  void webPageHeadingEndsLeftOfItsButton() {
    win_->PushButton2->hide();
    const QImage image = Grab(win_->Label18);
    const QRgb background = win_->Label18->palette().color(QPalette::Window).rgb();
    const auto [first, last] = InkColumns(image, background, 0);
    QVERIFY(first >= 0);
    QVERIFY2(last < win_->PushButton2->x(), qPrintable(QString::number(last)));
  }

  // Drawn whole, the hint inks the same columns as in a field wide enough for any text.
  void codeHintIsDrawnWhole() {
    QLineEdit wide;
    wide.setFont(win_->TextField1->font());
    wide.setPlaceholderText(win_->TextField1->placeholderText());
    wide.resize(400, win_->TextField1->height());
    wide.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wide));
    const QRgb background = wide.palette().color(QPalette::Base).rgb();
    const int margin = 3;  // the frame
    const auto [wideFirst, wideLast] = InkColumns(Grab(&wide), background, margin);
    const auto [first, last] = InkColumns(Grab(win_->TextField1), background, margin);
    QVERIFY(wideFirst >= 0);
    QCOMPARE(first, wideFirst);
    QCOMPARE(last, wideLast);
  }

  void selectionShowsOnlyInTheFocusedArea() {
    QPlainTextEdit* area = win_->TextArea1;
    const QColor highlight = area->palette().color(QPalette::Active, QPalette::Highlight);
    area->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), area);
    win_->EditSelectAll()->trigger();
    const QTextCursor selected = area->textCursor();
    QVERIFY(selected.hasSelection());
    QVERIFY(PixelsOf(Grab(area->viewport()), highlight) > 1000);

    win_->TextArea6->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), win_->TextArea6);
    QCOMPARE(PixelsOf(Grab(area->viewport()), highlight), 0);
    QCOMPARE(area->textCursor(), selected);

    area->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), area);
    QCOMPARE(area->textCursor(), selected);
    QVERIFY(PixelsOf(Grab(area->viewport()), highlight) > 1000);
  }

  // Every area, not just the working one; a field that never had the focus shows none.
  void everyAreaHidesItsSelection() {
    const auto areas = win_->centralWidget()->findChildren<QPlainTextEdit*>();
    QCOMPARE(areas.size(), 6);
    win_->TextField1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), win_->TextField1);
    for (QPlainTextEdit* area : areas) {
      area->setPlainText(QStringLiteral("abc abc abc"));
      area->selectAll();
      const QColor highlight = area->palette().color(QPalette::Active, QPalette::Highlight);
      QVERIFY2(PixelsOf(Grab(area->viewport()), highlight) == 0, qPrintable(area->objectName()));
    }
  }

  // The user is choosing what to do with the selection while a context menu is open.
  void selectionStaysInViewUnderAContextMenu() {
    QPlainTextEdit* area = win_->TextArea3;
    const QColor highlight = area->palette().color(QPalette::Active, QPalette::Highlight);
    area->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), area);
    area->selectAll();
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(area->mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QVERIFY(PixelsOf(Grab(area->viewport()), highlight) > 1000);
    menu.close();
    QTRY_COMPARE(QApplication::focusWidget(), area);
    QVERIFY(PixelsOf(Grab(area->viewport()), highlight) > 1000);
  }

 private:
  std::unique_ptr<TestWin> win_;
};

QTEST_MAIN(DrawingTest)
#include "test_app_drawing.moc"
