// CharModule::InitChar on any glyph data text: the pictures always exist at their sizes,
// every glyph pixel is black in exactly one of its two pictures, each grid shows its glyphs
// doubled in their cells on the frame colour, and the kind of line end does not matter.
#include <QImage>
#include <QPainter>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "picker/char_module.h"
#include "picker/pref.h"

using namespace CharModule;

namespace {

// The checks lean on Qt's own drawing and comparing, which the fuzzer does not trace, so
// that they cost about as much as InitChar itself.
void CheckPictures() {
  const QRgb frame = gPref.mChrSelFrm.rgb();
  // All normal glyphs side by side: only black and white, so they survive a round trip
  // through one bit per pixel.
  QImage atlas(kGlyphSide * kGridColumns, kGlyphSide * kGridColumns, QImage::Format_RGB32);
  QPainter atlasPainter(&atlas);
  for (const int mode : {kInverted, kNormal}) {
    const QImage& grid = gCSel(mode);
    // The grid drawn again from the glyph pictures, doubled in their cells on the frame
    // colour: nothing of a glyph may lie elsewhere, nor the lines show through a glyph.
    QImage expected(kGridSide, kGridSide, QImage::Format_RGB32);
    expected.fill(frame);
    QPainter painter(&expected);
    for (int code = 0; code < kCodeCount; ++code) {
      const QImage& glyph = gCPic(mode, code);
      painter.drawImage(QRect(GlyphOrigin(code), glyph.size() * kGridScale), glyph);
      if (mode == kNormal) {
        atlasPainter.drawImage(QPoint(code % kGridColumns, code / kGridColumns) * kGlyphSide,
                               glyph);
      }
    }
    painter.end();
    FUZZ_CHECK(grid.convertToFormat(QImage::Format_RGB32) == expected);
  }
  atlasPainter.end();
  FUZZ_CHECK(atlas.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
                 .convertToFormat(QImage::Format_RGB32) == atlas);
  // Each pixel black in exactly one of the two pictures of its glyph.
  for (int code = 0; code < kCodeCount; ++code) {
    QImage inverted = gCPic(kNormal, code).convertToFormat(QImage::Format_RGB32);
    inverted.invertPixels();
    FUZZ_CHECK(inverted == gCPic(kInverted, code).convertToFormat(QImage::Format_RGB32));
  }
}

std::array<QImage, 2 * kCodeCount> Glyphs() {
  std::array<QImage, 2 * kCodeCount> all;
  for (int code = 0; code < kCodeCount; ++code) {
    all[2 * code] = gCPic(kInverted, code);
    all[2 * code + 1] = gCPic(kNormal, code);
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = mamedot::fuzz::Bytes(data, size);
  InitChar(text);
  for (const int mode : {kInverted, kNormal}) {
    FUZZ_CHECK(gCSel(mode).size() == QSize(kGridSide, kGridSide));
    for (int code = 0; code < kCodeCount; ++code)
      FUZZ_CHECK(gCPic(mode, code).size() == QSize(kGlyphSide, kGlyphSide));
  }
  // The pictures in full for one input in four: InitChar alone is slow under the sanitizers
  // (512 pictures), and the fuzzer gets through more texts this way.
  if (mamedot::fuzz::Sampled(text, 4)) CheckPictures();

  if (mamedot::fuzz::Sampled(text, 2048)) {
    // Every LF and lone CR as CR LF: the same pictures.
    const auto before = Glyphs();
    std::string crlf;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (text[i] == '\r' || text[i] == '\n')
        crlf += "\r\n";
      else
        crlf += text[i];
    }
    InitChar(crlf);
    FUZZ_CHECK(Glyphs() == before);
  }
  return 0;
}
