// The glyph and grid pictures, checked pixel by pixel against the glyph rows.
#include <QtTest>

#include <string>

#include "data/glyph_data.h"
#include "picker/char_module.h"
#include "picker/chr_win.h"
#include "picker/ij_char_panel.h"
#include "picker/picture_canvas.h"
#include "picker/pref.h"
#include "picker_fixture.h"

using namespace mamedot::pickertest;
using CharModule::gCPic;
using CharModule::gCSel;

namespace {

// The number of pixels of a glyph picture that differ from the given rows.
int GlyphMismatches(int mode, int code, const std::array<std::uint8_t, 8>& rows) {
  const QImage& pic = gCPic(mode, code);
  if (pic.size() != QSize(8, 8)) return 64;
  int wrong = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool black = Ink(rows, x, y) == (mode == CharModule::kNormal);
      if (pic.pixel(x, y) != (black ? kBlack : kWhite)) ++wrong;
    }
  return wrong;
}

// Compares every glyph picture of both modes with the fixture rows.
void ExpectFixturePictures() {
  for (int mode : {0, 1})
    for (int code = 0; code < 256; ++code)
      QVERIFY2(GlyphMismatches(mode, code, RowsOf(code)) == 0,
               qPrintable(QStringLiteral("mode %1 code %2").arg(mode).arg(code)));
}

}  // namespace

class TestCharModule : public QObject {
  Q_OBJECT

 private slots:
  // Runs first, before any InitChar: no pictures yet, so a panel shows no grid and a hover
  // does nothing.
  void beforeInitChar() {
    QCOMPARE(gPref.mChrBW, 1);
    QCOMPARE(gPref.mChrSelFrm, QColor(0x0000FF));
    QVERIFY(!gPref.gCw);
    QVERIFY(gCPic(1, 0).isNull());
    QVERIFY(gCSel(1).isNull());
    IJCharPanel panel;
    auto* grid = panel.findChild<mamedot::picker::PictureCanvas*>(QStringLiteral("CharCV"));
    QVERIFY(grid->Backdrop().isNull());
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), QPointF(40, 40), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &move);
    QCOMPARE(panel.HoveredCode(), -1);
  }

  void tellingGlyphs_data() {
    QTest::addColumn<int>("code");
    for (const Glyph& g : TellingGlyphs()) QTest::addRow("code %d", g.code) << g.code;
  }
  void tellingGlyphs() {
    QFETCH(int, code);
    CharModule::InitChar(FixtureText());
    QCOMPARE(GlyphMismatches(CharModule::kNormal, code, RowsOf(code)), 0);
    QCOMPARE(GlyphMismatches(CharModule::kInverted, code, RowsOf(code)), 0);
    QCOMPARE(gCPic(1, code).format(), QImage::Format_RGB32);
  }

  // Every pixel of both grids: glyph areas show their glyph twice as large, the rest is
  // the frame colour (border, lines at x = 18 and 19 and so on).
  void gridPictures() {
    CharModule::InitChar(FixtureText());
    for (int mode : {0, 1}) {
      const QImage& grid = gCSel(mode);
      QCOMPARE(grid.size(), QSize(290, 290));
      QCOMPARE(grid.format(), QImage::Format_RGB32);
      int wrong = 0;
      for (int y = 0; y < 290; ++y)
        for (int x = 0; x < 290; ++x) {
          const int cx = x % 18, cy = y % 18;
          QRgb expected = kFrame;
          if (cx >= 2 && cy >= 2 && x < 288 && y < 288) {
            const int code = (y / 18) * 16 + x / 18;
            expected = gCPic(mode, code).pixel((cx - 2) / 2, (cy - 2) / 2);
          }
          if (grid.pixel(x, y) != expected) ++wrong;
        }
      QCOMPARE(wrong, 0);
    }
    // Code 17's glyph area starts at (20, 20): code 1 is solid, so look at code 1's corner
    // and at the lines beside it.
    QCOMPARE(gCSel(1).pixel(20, 2), kBlack);
    QCOMPARE(gCSel(1).pixel(19, 2), kFrame);
    QCOMPARE(gCSel(1).pixel(35, 17), kBlack);
    QCOMPARE(gCSel(1).pixel(36, 17), kFrame);
    QCOMPARE(gCSel(1).pixel(20, 20), kWhite);  // code 17, empty
    QCOMPARE(gCSel(0).pixel(20, 20), kBlack);
  }

  void lineEnds_data() {
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("CR LF") << QStringLiteral("\r\n");
    QTest::newRow("CR") << QStringLiteral("\r");
    QTest::newRow("LF and a last line end") << QStringLiteral("\n");
  }
  void lineEnds() {
    QFETCH(QString, lineEnd);
    std::string text = FixtureText(lineEnd.toStdString());
    if (lineEnd == QLatin1String("\n")) text += "\n";
    CharModule::InitChar(text);
    ExpectFixturePictures();
  }

  void shortText() {
    CharModule::InitChar("85\n170\n85\n170\n85\n170\n85\n170");
    QCOMPARE(GlyphMismatches(1, 0, RowsOf(2)), 0);
    for (int code = 1; code < 256; ++code) QCOMPARE(GlyphMismatches(1, code, {}), 0);
    CharModule::InitChar("");
    for (int code = 0; code < 256; ++code) QCOMPARE(GlyphMismatches(0, code, {}), 0);
  }

  // Unreadable entries read as 0 and only the low eight bits of a value count.
  void entryValues_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("row");
    QTest::newRow("plain") << "170" << 170;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("256") << "256" << 0;
    QTest::newRow("300") << "300" << 44;
    QTest::newRow("-1") << "-1" << 255;
    QTest::newRow("blanks and a tail") << " 12x" << 12;
    QTest::newRow("too long for any integer") << "99999999999999999999999" << 255;  // mod 256
  }
  void entryValues() {
    QFETCH(QString, entry);
    QFETCH(int, row);
    CharModule::InitChar(entry.toStdString() + "\n255");
    QCOMPARE(GlyphMismatches(1, 0, {static_cast<std::uint8_t>(row), 255, 0, 0, 0, 0, 0, 0}), 0);
  }

  // The built-in table is the device's current one; these codes look the same in every
  // edition.
  void builtInTable_data() {
    QTest::addColumn<int>("code");
    for (int code : {0, 1, 32, 129, 224}) QTest::addRow("code %d", code) << code;
  }
  void builtInTable() {
    QFETCH(int, code);
    CharModule::InitChar(mamedot::data::GlyphDataText(mamedot::data::GlyphTable::Japanese));
    QCOMPARE(GlyphMismatches(1, code, RowsOf(code)), 0);
    QCOMPARE(GlyphMismatches(0, code, RowsOf(code)), 0);
  }

  void outOfRangeGivesNullPicture() {
    CharModule::InitChar(FixtureText());
    QVERIFY(gCPic(2, 0).isNull());
    QVERIFY(gCPic(1, 256).isNull());
    QVERIFY(gCPic(-1, 0).isNull());
    QVERIFY(gCSel(2).isNull());
  }
};

QTEST_MAIN(TestCharModule)
#include "test_char_module.moc"
