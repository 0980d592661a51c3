// The display fonts as Qt shows them: registered when the system lacks them, and drawn
// in a text area pixel for pixel as the device draws its glyphs.
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QtTest>

#include <vector>

#include "core/mdot_module.h"
#include "data/glyph_bitmaps.h"
#include "fonts/family.h"
#include "fonts/qt/register_fonts.h"
#include "fonts/truetype.h"

namespace {

using mamedot::fonts::FamilyMember;
using mamedot::fonts::FamilyMembers;

QString NameOf(const FamilyMember& m) {
  return QString::fromUtf8(m.familyName.data(), static_cast<qsizetype>(m.familyName.size()));
}

// What a text area of the program draws: the text in the family at a pixel size, black on
// white, seen through the viewport. Margins and frame are off so that cell (column, row)
// starts at (column, row) times the pixel size.
QImage RenderInTextArea(const QString& family, int pixelSize, const QString& text, int columns,
                        int rows) {
  QPlainTextEdit edit;
  QFont font(family);
  font.setPixelSize(pixelSize);
  edit.setFont(font);
  edit.setReadOnly(true);  // no cursor in the picture
  edit.setFrameShape(QFrame::NoFrame);
  edit.document()->setDocumentMargin(0);
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = edit.palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  edit.setPalette(palette);
  edit.setPlainText(text);
  edit.resize(columns * pixelSize + pixelSize, rows * pixelSize + pixelSize);
  edit.show();
  if (!QTest::qWaitForWindowExposed(&edit)) return {};
  QImage image(edit.viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::red);
  edit.viewport()->render(&image);
  if (const QByteArray dir = qgetenv("MAMEDOT_FONT_SHOTS"); !dir.isEmpty()) {
    image.save(
        QStringLiteral("%1/%2-%3-%4.png")
            .arg(QString::fromUtf8(dir), QString::fromLatin1(QTest::currentTestFunction()), family)
            .arg(pixelSize));
  }
  return image;
}

// Pixels where the picture differs from the glyphs of codes laid out in rows of cells,
// each device pixel scale by scale screen pixels, ink black and paper white.
int Mismatches(const QImage& image, const mamedot::data::GlyphBitmaps& glyphs,
               const std::vector<std::vector<int>>& codeRows, int scale, QString& first) {
  int bad = 0;
  const int cell = 8 * scale;
  for (int r = 0; r < static_cast<int>(codeRows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(codeRows[r].size()); ++c) {
      const int code = codeRows[r][c];
      for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
          const bool ink = (glyphs[code][y / scale] >> (7 - x / scale)) & 1;
          const QRgb want = ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
          const QRgb got = image.pixel(c * cell + x, r * cell + y) | 0xFF000000u;
          if (got == want) continue;
          if (bad++ == 0) {
            first = QStringLiteral("code %1 pixel (%2, %3): %4")
                        .arg(code)
                        .arg(x)
                        .arg(y)
                        .arg(got, 8, 16, QLatin1Char('0'));
          }
        }
      }
    }
  }
  return bad;
}

}  // namespace

class RegisterFontsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void registersOnlyTheMissingMembers();
  void everyCodeDrawsThePixelsOfItsGlyph_data();
  void everyCodeDrawsThePixelsOfItsGlyph();
  void foldedCharactersDrawWhatSavingWrites_data();
  void foldedCharactersDrawWhatSavingWrites();
  void secondCallRegistersNothing();

 private:
  QStringList missing_;     // the members neither the system nor the test provides
  QStringList registered_;  // what the first call registered
};

// A member already present (installed on the system, or registered beforehand here as an
// installed font would be) is left alone; the others are built and registered under their
// names. Every member is then found by name, whoever provides it, so the drawing tests
// below check installed fonts as well as built ones.
void RegisterFontsTest::initTestCase() {
  MDOTModule::Init();
  const QStringList families = QFontDatabase::families();
  const FamilyMember& standIn = FamilyMembers()[4];
  if (!families.contains(NameOf(standIn))) {
    const std::string ttf = mamedot::fonts::BuildTrueType(standIn);
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray(ttf.data(), static_cast<qsizetype>(ttf.size())));
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{NameOf(standIn)});
  }
  for (const FamilyMember& m : FamilyMembers()) {
    if (&m != &standIn && !families.contains(NameOf(m))) missing_ << NameOf(m);
  }

  registered_ = mamedot::fonts::RegisterMissingFamilyMembers();
  for (const FamilyMember& m : FamilyMembers()) {
    QFont font(NameOf(m));
    QCOMPARE(QFontInfo(font).family(), NameOf(m));
  }
}

void RegisterFontsTest::registersOnlyTheMissingMembers() {
  if (missing_.isEmpty()) {
    QSKIP("every member of the family is installed on this system: none is left to build");
  }
  QCOMPARE(registered_, missing_);
}

void RegisterFontsTest::everyCodeDrawsThePixelsOfItsGlyph_data() {
  QTest::addColumn<int>("member");
  QTest::addColumn<int>("pixelSize");
  for (int i = 0; i < static_cast<int>(FamilyMembers().size()); ++i) {
    for (int size : {16, 32}) {
      QTest::newRow(qPrintable(NameOf(FamilyMembers()[i]) + " " + QString::number(size)))
          << i << size;
    }
  }
}

void RegisterFontsTest::everyCodeDrawsThePixelsOfItsGlyph() {
  QFETCH(int, member);
  QFETCH(int, pixelSize);
  const FamilyMember& m = FamilyMembers()[member];
  QString text;
  std::vector<std::vector<int>> codes(16);
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      text += QChar(0x100 + 16 * r + c);
      codes[r].push_back(16 * r + c);
    }
    if (r < 15) text += '\n';
  }
  const QImage image = RenderInTextArea(NameOf(m), pixelSize, text, 16, 16);
  QVERIFY(!image.isNull());
  QString first;
  const int bad =
      Mismatches(image, mamedot::data::ParseGlyphText(mamedot::data::GlyphDataText(m.table)), codes,
                 pixelSize / 8, first);
  QVERIFY2(bad == 0, qPrintable(QString::number(bad) + " pixels differ, first " + first));
}

void RegisterFontsTest::foldedCharactersDrawWhatSavingWrites_data() {
  QTest::addColumn<int>("member");
  for (int i = 0; i < static_cast<int>(FamilyMembers().size()); ++i) {
    QTest::newRow(qPrintable(NameOf(FamilyMembers()[i]))) << i;
  }
}

// が パ ゔ take two cells, the base letter and the sound mark; Ａ ー 。 ゛ take one.
void RegisterFontsTest::foldedCharactersDrawWhatSavingWrites() {
  QFETCH(int, member);
  const FamilyMember& m = FamilyMembers()[member];
  const QString text = QString::fromUtf8("がパゔＡー。゛A");
  const std::vector<std::vector<int>> codes = {
      {0xB6, 0xDE, 0xCA, 0xDF, 0xB3, 0xDE, 0x41, 0x2D, 0xA1, 0xDE, 0x41}};
  const QImage image = RenderInTextArea(NameOf(m), 16, text, 11, 1);
  QVERIFY(!image.isNull());
  QString first;
  const int bad = Mismatches(
      image, mamedot::data::ParseGlyphText(mamedot::data::GlyphDataText(m.table)), codes, 2, first);
  QVERIFY2(bad == 0, qPrintable(QString::number(bad) + " pixels differ, first " + first));
}

void RegisterFontsTest::secondCallRegistersNothing() {
  QCOMPARE(mamedot::fonts::RegisterMissingFamilyMembers(), QStringList{});
}

QTEST_MAIN(RegisterFontsTest)
#include "test_register_fonts.moc"
