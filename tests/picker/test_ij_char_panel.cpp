// The picker panel driven through its real widgets: pointer moves and presses on the grid,
// the B/W and Close buttons.
#include <QtTest>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <memory>

#include "picker/char_module.h"
#include "picker/chr_win.h"
#include "picker/ij_char_panel.h"
#include "picker/num_cv.h"
#include "picker/picture_canvas.h"
#include "picker/pref.h"
#include "picker_fixture.h"

using namespace mamedot::pickertest;

namespace {

// The middle of a cell's glyph area, in grid canvas coordinates.
QPoint CellCentre(int code) { return CharModule::GlyphOrigin(code) + QPoint(8, 8); }

// Counts the cells whose frame (the four lines around it) is entirely of a colour.
int FramesOf(const QImage& grid, QRgb colour) {
  int frames = 0;
  for (int code = 0; code < 256; ++code) {
    // Frames are 20 pixels wide but cells are only 18 apart, so neighbours share a two-pixel line.
    // Highlighting one cell therefore colours one side of the next cell too, and only a test of
    // all four sides tells them apart.
    const QRect r = CharModule::CellFrameRect(code);
    bool all = true;
    for (int y = r.top(); y <= r.bottom() && all; ++y)
      for (int x = r.left(); x <= r.right() && all; ++x) {
        const bool onLine =
            x < r.left() + 2 || x > r.right() - 2 || y < r.top() + 2 || y > r.bottom() - 2;
        if (onLine && grid.pixel(x, y) != colour) all = false;
      }
    if (all) ++frames;
  }
  return frames;
}

// Complements FramesOf, which overlooks a partly coloured frame: comparing this count with
// kFramePixels also catches stray highlight pixels. The colour needs its alpha byte, as
// QImage::pixel returns 0xFF in it for opaque pictures.
int PixelsOf(const QImage& picture, QRgb colour) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == colour) ++count;
  return count;
}

// A two-pixel line around a 16-pixel glyph area: 400 - 256 = 144 pixels.
constexpr int kFramePixels = 20 * 20 - 16 * 16;

// The text form of a code, moved up by 0x100, so 65 becomes U+0141 and 255 becomes U+01FF.
QString DisplayChar(int code) { return QString(QChar(0x100 + code)); }

}  // namespace

// Each test gets its own panel, with neither a host window nor a target text until the test
// supplies one. Input goes to the grid as mouse events, and results are read back from the labels,
// the grid's backdrop, HoveredCode() and the target's text.
class TestIJCharPanel : public QObject {
  Q_OBJECT

  std::unique_ptr<IJCharPanel> panel;
  // A child of panel, so it must be looked up again whenever init builds a new panel.
  mamedot::picker::PictureCanvas* grid = nullptr;

  // Finds the control by object name and gives null if there is none, so a renamed control makes
  // the calling test crash rather than fail a check.
  QLabel* Label(const char* name) { return panel->findChild<QLabel*>(QLatin1String(name)); }
  QPushButton* Button(const char* name) {
    return panel->findChild<QPushButton*>(QLatin1String(name));
  }
  // Aims at the middle of the glyph area, well away from the lines that neighbouring cells share.
  void Hover(int code) { MoveTo(CellCentre(code)); }
  // A move delivered straight to the grid (QTest takes the point (0, 0) for "the centre").
  void MoveTo(QPointF p, Qt::MouseButtons held = Qt::NoButton) {
    // A move has no button that caused it, so that argument is NoButton and a drag shows only in
    // the held buttons. sendEvent returns after delivery, so callers can check the panel at once.
    QMouseEvent move(QEvent::MouseMove, p, grid->mapToGlobal(p), Qt::NoButton, held,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &move);
  }
  // A press delivered straight to the grid, with no pointer move before it.
  void PressAt(QPoint p) {
    QMouseEvent press(QEvent::MouseButtonPress, p, grid->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &press);
  }
  QImage Enlarged() {
    // Converted to RGB32 so that pixels compare equal to opaque colour constants whatever format
    // the platform's pixmaps use. Before the first hover the pixmap is null, so call Hover first.
    return Label("CharIW")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  }

 private slots:
  void initTestCase() { CharModule::InitChar(FixtureText()); }

  void init() {
    // The mode is global and some tests switch it, so it is set before the panel is built.
    gPref.mChrBW = 1;
    panel = std::make_unique<IJCharPanel>();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    grid = panel->findChild<mamedot::picker::PictureCanvas*>(QStringLiteral("CharCV"));
    QVERIFY(grid);
  }
  void cleanup() { panel.reset(); }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // 290 is 16 cells of 18 pixels plus the closing two-pixel line. The grid starts at (20, 20) to
    // leave room for the 20-pixel rulers above and to the left, which have the same length and so
    // line up with its cells.
    QTest::newRow("CharCV") << "CharCV" << QRect(20, 20, 290, 290);
    QTest::newRow("CharIW") << "CharIW" << QRect(323, 20, 64, 64);
    QTest::newRow("AscLV") << "AscLV" << QRect(330, 85, 50, 20);
    QTest::newRow("NumCV0") << "NumCV0" << QRect(20, 0, 290, 20);
    QTest::newRow("NumCV1") << "NumCV1" << QRect(0, 20, 20, 290);
    QTest::newRow("HexLV") << "HexLV" << QRect(330, 100, 50, 20);
    QTest::newRow("Close") << "Close" << QRect(324, 277, 64, 20);
    QTest::newRow("BwPB") << "BwPB" << QRect(322, 156, 64, 20);
    QTest::newRow("Label1") << "Label1" << QRect(25, 306, 100, 20);
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto* control = panel->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
  }

  void looks() {
    QCOMPARE(panel->size(), QSize(400, 322));
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(0xCCCCCC));
    QCOMPARE(Label("AscLV")->text(), QStringLiteral("0"));
    // The starting text has two digits, unlike the "#0" that hovering code 0 gives.
    QCOMPARE(Label("HexLV")->text(), QStringLiteral("#00"));
    QVERIFY(!Label("Label1")->text().isEmpty());
    QCOMPARE(Label("Label1")->font().pixelSize(), 8);
    for (const char* name : {"AscLV", "HexLV"}) QCOMPARE(Label(name)->font().pixelSize(), 11);
    QCOMPARE(Button("Close")->text(), QStringLiteral("Close"));
    QCOMPARE(Button("BwPB")->text(), QStringLiteral("B/W"));
    QCOMPARE(Button("BwPB")->toolTip(), QStringLiteral("白黒反転"));
    for (const char* name : {"Close", "BwPB"}) {
      QCOMPARE(Button(name)->font().pixelSize(), 11);
      QVERIFY(!Button(name)->isDefault() && !Button(name)->autoDefault());
    }
    // Without a focus policy, a click on a canvas leaves the keyboard focus where it was.
    for (auto* canvas : panel->findChildren<mamedot::picker::PictureCanvas*>())
      QCOMPARE(canvas->focusPolicy(), Qt::NoFocus);
    // The enlarged view stays empty until a cell is hovered.
    QVERIFY(Label("CharIW")->pixmap().isNull());
    QCOMPARE(grid->Backdrop(), CharModule::gCSel(1));
  }

  void rulers() {
    const auto rulers = panel->findChildren<NumCV*>();
    QCOMPARE(rulers.size(), 2);
    for (NumCV* ruler : rulers) {
      const QImage& picture = ruler->Backdrop();
      QCOMPARE(picture.size(), ruler->size());
      QCOMPARE(picture, mamedot::picker::RulerPicture(ruler->Index()));
      QCOMPARE(picture.pixel(0, 0), 0xFFCCCCCCu);
      // Every one of the 16 slots holds some dark pixels of its digit.
      for (int i = 0; i < 16; ++i) {
        // The slots match the glyph areas of the grid: digit 3 starts at 3 * 18 + 2 = 56 and
        // covers 16 pixels. Index 0 is the horizontal ruler, the other one the vertical.
        const QRect slot =
            ruler->Index() == 0 ? QRect(i * 18 + 2, 0, 16, 20) : QRect(0, i * 18 + 2, 20, 16);
        // The background grey 0xCC is 204, far above the limit of 100, so only the digit's own
        // pixels can count as ink.
        bool ink = false;
        for (int y = slot.top(); y <= slot.bottom(); ++y)
          for (int x = slot.left(); x <= slot.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 100) ink = true;
        QVERIFY2(ink, qPrintable(QStringLiteral("ruler %1 digit %2").arg(ruler->Index()).arg(i)));
      }
    }
  }

  void pointToCode_data() {
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("code");
    QTest::newRow("0,0") << QPoint(0, 0) << 0;
    QTest::newRow("19,19") << QPoint(19, 19) << 0;
    // Column and row are both (20 - 2) / 18 = 1, so the code is 1 * 16 + 1 = 17.
    QTest::newRow("20,20") << QPoint(20, 20) << 17;
    QTest::newRow("288,0") << QPoint(288, 0) << 15;
    QTest::newRow("0,288") << QPoint(0, 288) << 240;
    QTest::newRow("289,289") << QPoint(289, 289) << 255;
    // The line shared by cells 1 and 2 covers x = 36 and 37 and belongs to the left cell, so 37
    // still gives 1 and 38 is the first pixel of cell 2.
    QTest::newRow("37,2") << QPoint(37, 2) << 1;
    QTest::newRow("38,2") << QPoint(38, 2) << 2;
  }
  void pointToCode() {
    QFETCH(QPoint, position);
    QFETCH(int, code);
    QCOMPARE(CharModule::CellAt(position), code);
    MoveTo(position);
    QCOMPARE(panel->HoveredCode(), code);
  }

  void hoverWithoutButton() {
    // Without mouse tracking, Qt reports moves only while a button is held. The point (40, 21)
    // lies in column 2 of row 1, hence code 18.
    QVERIFY(grid->hasMouseTracking());
    QTest::mouseMove(grid, QPoint(40, 21));
    QCOMPARE(panel->HoveredCode(), 18);
  }

  void offGridKeepsCode() {
    // Valid coordinates run from 0 to 289, so 290 is the first one outside on either axis.
    for (QPoint p : {QPoint(-1, 5), QPoint(290, 5), QPoint(5, 290), QPoint(300, 0)})
      QCOMPARE(CharModule::CellAt(p), -1);
    Hover(5);
    // The left button is held as in a drag, during which Qt goes on sending moves to the grid
    // after the pointer has left it.
    MoveTo(QPointF(300, 0), Qt::LeftButton);
    QCOMPARE(panel->HoveredCode(), 5);
    QCOMPARE(FramesOf(grid->Backdrop(), kYellow), 1);
    QCOMPARE(PixelsOf(grid->Backdrop(), kYellow), kFramePixels);
  }

  void codeLabels_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");
    QTest::newRow("65") << 65 << "65"
                        << "#41";
    // The hex form is upper case and has no leading zero.
    QTest::newRow("10") << 10 << "10"
                        << "#A";
    QTest::newRow("0") << 0 << "0"
                       << "#0";
    QTest::newRow("255") << 255 << "255"
                         << "#FF";
  }
  void codeLabels() {
    QFETCH(int, code);
    QFETCH(QString, decimal);
    QFETCH(QString, hex);
    if (code == 0) Hover(1);  // a first hover elsewhere, so that 0 is a change
    Hover(code);
    QCOMPARE(Label("AscLV")->text(), decimal);
    QCOMPARE(Label("HexLV")->text(), hex);
  }

  void enlargedView() {
    Hover(65);
    const QImage big = Enlarged();
    // The 8 by 8 glyph is drawn with five pixels to a dot, so x / 5 takes 0 to 39 back to columns
    // 0 to 7. In mode 1 ink is black on white.
    QCOMPARE(big.size(), QSize(40, 40));
    const auto rows = RowsOf(65);
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (big.pixel(x, y) != (Ink(rows, x / 5, y / 5) ? kBlack : kWhite)) ++wrong;
    QCOMPARE(wrong, 0);
  }

  void pressBeforeHoverSendsNothing() {
    QPlainTextEdit target(QStringLiteral("abc"));
    panel->SetTarget(&target);
    // No move has been made yet, so there is no hovered code to send, even though the press lands
    // on cell 65.
    PressAt(CellCentre(65));
    QCOMPARE(target.toPlainText(), QStringLiteral("abc"));
  }

  void pressAppendsAtEnd_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::newRow("caret at start") << 0 << 0;
    // Selects "b", which must be neither replaced nor deselected by a pick.
    QTest::newRow("middle selected") << 1 << 2;
  }
  void pressAppendsAtEnd() {
    QFETCH(int, anchor);
    QFETCH(int, position);
    QPlainTextEdit target(QStringLiteral("abc\ndef"));
    QTextCursor caret(target.document());
    caret.setPosition(anchor);
    caret.setPosition(position, QTextCursor::KeepAnchor);
    target.setTextCursor(caret);
    panel->SetTarget(&target);

    Hover(65);
    PressAt(CellCentre(3));  // the code sent is the hovered one, not the pressed cell's
    QCOMPARE(target.toPlainText(), QStringLiteral("abc\ndef") + DisplayChar(65));
    QCOMPARE(target.textCursor().anchor(), anchor);
    QCOMPARE(target.textCursor().position(), position);

    Hover(1);
    QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(1));
    QCOMPARE(target.toPlainText(), QStringLiteral("abc\ndef") + DisplayChar(65) + DisplayChar(1));

    // If both picks shared one undo step, this first undo would remove the two characters
    // together.
    target.undo();  // each pick is an edit of its own
    QCOMPARE(target.toPlainText(), QStringLiteral("abc\ndef") + DisplayChar(65));
    target.undo();
    QCOMPARE(target.toPlainText(), QStringLiteral("abc\ndef"));
  }

  void scrollPositionKept() {
    QPlainTextEdit target;
    // Small enough that 200 lines overflow the view and the scroll bar has a range to move in.
    target.resize(200, 100);
    for (int i = 0; i < 200; ++i) target.appendPlainText(QStringLiteral("line %1").arg(i));
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    // Puts the caret on the first line, far from the end where the pick is added. The scroll bar
    // of a QPlainTextEdit counts lines, so 10 leaves ten of them above the view, and the append
    // must not scroll down to the new text.
    target.moveCursor(QTextCursor::Start);
    target.verticalScrollBar()->setValue(10);
    panel->SetTarget(&target);
    Hover(2);
    PressAt(CellCentre(2));
    QCOMPARE(target.verticalScrollBar()->value(), 10);
    QVERIFY(target.toPlainText().endsWith(DisplayChar(2)));
  }

  void doubleClickSendsEachPress() {
    QPlainTextEdit target;
    panel->SetTarget(&target);
    Hover(7);
    // Qt reports the second press of a double click as a double-click event, which has to count as
    // a pick too.
    QTest::mouseDClick(grid, Qt::LeftButton, {}, CellCentre(7));
    QCOMPARE(target.toPlainText(), DisplayChar(7) + DisplayChar(7));
  }

  void doSendOutOfRangeOrWithoutTarget() {
    panel->DoSend(65);  // no target: nothing to do, nothing breaks
    QPlainTextEdit target(QStringLiteral("x"));
    panel->SetTarget(&target);
    // 256 and -1 lie just outside the valid codes 0 to 255 and must leave the text alone; 255
    // below is the last one accepted.
    panel->DoSend(256);
    panel->DoSend(-1);
    QCOMPARE(target.toPlainText(), QStringLiteral("x"));
    panel->DoSend(255);
    QCOMPARE(target.toPlainText(), QStringLiteral("x") + DisplayChar(255));
  }

  // One yellow frame, on the hovered cell, through moves, a return and two B/W switches;
  // the cell left behind goes back to the frame colour, and the shared pictures stay clean.
  void oneHighlightFrame() {
    // A QImage copy keeps its pixels when the grid is repainted, so shown has to be fetched again
    // after each change.
    QImage shown = grid->Backdrop();
    QCOMPARE(FramesOf(shown, kYellow), 0);
    Hover(5);
    Hover(6);
    Hover(5);
    shown = grid->Backdrop();
    QCOMPARE(FramesOf(shown, kYellow), 1);
    QCOMPARE(shown.pixel(CharModule::CellFrameRect(5).topLeft()), kYellow);
    // The bottom right corner of cell 6 is used because its left line is shared with cell 5 and is
    // yellow now.
    QCOMPARE(shown.pixel(CharModule::CellFrameRect(6).bottomRight()), kFrame);
    QCOMPARE(PixelsOf(shown, kYellow), kFramePixels);

    QTest::mouseClick(Button("BwPB"), Qt::LeftButton);
    QCOMPARE(gPref.mChrBW, 0);
    // Hovering in mode 0 moves the highlight while the mode 1 picture is off the screen. After
    // switching back, only cell 200 may be framed, with nothing left on cell 5.
    Hover(200);
    QTest::mouseClick(Button("BwPB"), Qt::LeftButton);
    QCOMPARE(gPref.mChrBW, 1);
    shown = grid->Backdrop();
    QCOMPARE(FramesOf(shown, kYellow), 1);
    QCOMPARE(shown.pixel(CharModule::CellFrameRect(200).topLeft()), kYellow);
    QCOMPARE(PixelsOf(shown, kYellow), kFramePixels);
    for (int mode : {0, 1}) QCOMPARE(FramesOf(CharModule::gCSel(mode), kYellow), 0);

    // A new panel starts from the shared pictures, so a highlight painted into them would show up
    // here.
    IJCharPanel later;
    QCOMPARE(
        FramesOf(
            later.findChild<mamedot::picker::PictureCanvas*>(QStringLiteral("CharCV"))->Backdrop(),
            kYellow),
        0);
  }

  void colourSwitch() {
    Hover(1);
    QTest::mouseClick(Button("BwPB"), Qt::LeftButton);
    QCOMPARE(gPref.mChrBW, 0);
    QCOMPARE(grid->Backdrop().pixel(CharModule::GlyphOrigin(1)), kWhite);  // solid block, inverted
    // The switch repaints the grid but not the enlarged view, which takes the new mode at the next
    // change of hover.
    QCOMPARE(Enlarged().pixel(0, 0), kBlack);  // still the previous mode
    QCOMPARE(Label("AscLV")->text(), QStringLiteral("1"));
    Hover(2);
    QCOMPARE(Enlarged().pixel(0, 0), kBlack);  // checkerboard's clear corner, inverted
    // x = 5 is the first pixel of the second dot, which is set in the checkerboard and so white in
    // mode 0.
    QCOMPARE(Enlarged().pixel(5, 0), kWhite);
    QTest::mouseClick(Button("BwPB"), Qt::LeftButton);
    QCOMPARE(gPref.mChrBW, 1);
    QCOMPARE(grid->Backdrop().pixel(CharModule::GlyphOrigin(1)), kBlack);
  }

  void closeButton() {
    QTest::mouseClick(Button("Close"), Qt::LeftButton);  // no host: nothing happens
    QVERIFY(panel->isVisible());

    // The window shows itself when constructed and deletes itself after closing, so nothing here
    // deletes it and the QPointer tells when it is gone.
    QPointer<ChrWin> host = new ChrWin;
    QVERIFY(host->isVisible());
    QCOMPARE(host->IJCharPcc()->Host(), host.data());
    QTest::mouseClick(host->IJCharPcc()->findChild<QPushButton*>(QStringLiteral("Close")),
                      Qt::LeftButton);
    // Accepts a window that is already deleted or merely hidden, since deletion may wait for the
    // event loop that QTRY_VERIFY runs.
    QVERIFY(!host || !host->isVisible());
    QTRY_VERIFY(!host);
  }
};

QTEST_MAIN(TestIJCharPanel)
#include "test_ij_char_panel.moc"
