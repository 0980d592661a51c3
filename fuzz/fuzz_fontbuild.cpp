// The font builder on any glyph data text (and, after a NUL byte, any family name): a
// sound TrueType file every time, whose display-form characters are empty exactly where
// the text's glyphs have no ink; the same bytes for the same glyphs whatever the line
// ends; a WOFF file that unpacks to the same tables. TrueTypeToWoff also gets the raw bytes.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/glyph_bitmaps.h"
#include "fonts/truetype.h"
#include "fonts/woff.h"
#include "fuzz_check.h"
#include "sfnt_check.h"

namespace {

using mamedot::fuzz::sfnt::U16;
using mamedot::fuzz::sfnt::U32;

void CheckInk(const mamedot::fuzz::sfnt::CheckedFont& font,
              const mamedot::data::GlyphBitmaps& bitmaps) {
  const mamedot::fuzz::sfnt::GlyphLocations glyphs(font.tables);
  for (std::uint32_t code = 0; code < 256; ++code) {
    static_assert(sizeof(mamedot::data::GlyphRows) == sizeof(std::uint64_t));
    std::uint64_t rows = 0;  // all eight rows at once
    std::memcpy(&rows, bitmaps[code].data(), sizeof rows);
    FUZZ_CHECK(glyphs.Of(font.displayGlyph[code]).empty() == (rows == 0));
  }
}

void CheckWoff(std::string_view woff, std::string_view ttf) {
  FUZZ_CHECK(woff.size() >= 44 && woff.substr(0, 4) == "wOFF");
  FUZZ_CHECK(U32(woff, 4) == U32(ttf, 0));
  FUZZ_CHECK(U32(woff, 8) == woff.size());
  const mamedot::fuzz::sfnt::Tables tables = mamedot::fuzz::sfnt::Directory(ttf);
  const std::uint32_t n = U16(woff, 12);
  FUZZ_CHECK(n == tables.size());
  std::uint32_t total = 12 + 16 * n;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::size_t at = 44 + 20 * static_cast<std::size_t>(i);
    const mamedot::fuzz::sfnt::Table& table = tables.at(woff.substr(at, 4));
    const std::uint32_t offset = U32(woff, at + 4), stored = U32(woff, at + 8),
                        length = U32(woff, at + 12);
    FUZZ_CHECK(offset % 4 == 0 && offset <= woff.size() && stored <= woff.size() - offset);
    FUZZ_CHECK(length == table.data.size() && stored <= length);
    FUZZ_CHECK(U32(woff, at + 16) == table.checksum);
    std::string data(woff.substr(offset, stored));
    if (stored < length) {
      std::string unpacked(length, '\0');
      uLongf size = length;
      FUZZ_CHECK(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &size,
                            reinterpret_cast<const Bytef*>(data.data()), stored) == Z_OK);
      FUZZ_CHECK(size == length);
      data = std::move(unpacked);
    }
    FUZZ_CHECK(data == table.data);
    total += (length + 3) & ~3u;
  }
  FUZZ_CHECK(U32(woff, 16) == total);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = mamedot::fuzz::Bytes(data, size);
  const std::size_t nul = input.find('\0');
  const std::string_view glyphText = input.substr(0, nul);
  const std::string_view family =
      nul == std::string_view::npos ? std::string_view("Mamedot") : input.substr(nul + 1);

  // The text is read once, for the font and for the glyphs it must show; the text form of
  // the builder is taken below, with other line ends.
  const mamedot::data::GlyphBitmaps bitmaps = mamedot::data::ParseGlyphText(glyphText);
  const std::string ttf = mamedot::fonts::BuildTrueType(bitmaps, family);
  CheckInk(mamedot::fuzz::sfnt::CheckTrueType(ttf), bitmaps);

  const std::string raw = mamedot::fonts::TrueTypeToWoff(input);
  FUZZ_CHECK(raw.empty() || (raw.substr(0, 4) == "wOFF" && U32(raw, 8) == raw.size()));

  if (mamedot::fuzz::Sampled(input, 16)) {
    std::string crlf;
    for (std::size_t i = 0; i < glyphText.size(); ++i) {
      if (glyphText[i] == '\r' && i + 1 < glyphText.size() && glyphText[i + 1] == '\n') ++i;
      if (glyphText[i] == '\r' || glyphText[i] == '\n')
        crlf += "\r\n";
      else
        crlf += glyphText[i];
    }
    FUZZ_CHECK(mamedot::fonts::BuildTrueType(crlf, family) == ttf);
    CheckWoff(mamedot::fonts::TrueTypeToWoff(ttf), ttf);
  }
  return 0;
}
