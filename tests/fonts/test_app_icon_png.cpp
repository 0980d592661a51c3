// The PNG icons: well-formed files of the asked size that show the same glyph pixels as the
// SVG, on the same rounded screen.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/glyph_bitmaps.h"
#include "data/glyph_data.h"
#include "fonts/app_icon.h"

namespace {

std::uint32_t U32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

struct Decoded {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Reads back what EncodePngRgba writes (8-bit RGBA, filter 0), checking every chunk's CRC.
Decoded Decode(const std::string& png) {
  Decoded out;
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n"));
  std::string packed, header, last;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = U32(png, at);
    const std::string typed = png.substr(at + 4, 4 + length);
    const auto crc =
        crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    EXPECT_EQ(U32(png, at + 8 + length), crc) << typed.substr(0, 4);
    last = typed.substr(0, 4);
    if (last == "IHDR") header = typed.substr(4);
    if (last == "IDAT") packed += typed.substr(4);
    at += 12 + length;
  }
  EXPECT_EQ(last, "IEND");
  if (header.size() != 13) return out;
  out.width = U32(header, 0);
  out.height = U32(header, 4);
  EXPECT_EQ(header.substr(8), std::string("\x08\x06\0\0\0", 5));
  const std::size_t rowBytes = 4 * out.width + 1;
  std::vector<std::uint8_t> raw(rowBytes * out.height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  EXPECT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                       static_cast<uLong>(packed.size())),
            Z_OK);
  EXPECT_EQ(rawSize, raw.size());
  for (std::uint32_t y = 0; y < out.height; ++y) {
    EXPECT_EQ(raw[y * rowBytes], 0) << "filter of row " << y;
    out.rgba.insert(out.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * rowBytes + 1),
                    raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
  }
  return out;
}

TEST(AppIconPng, EverySizeIsAWellFormedSquare) {
  for (int size : mamedot::fonts::kAppIconPngSizes) {
    const Decoded png = Decode(mamedot::fonts::AppIconPng(size));
    EXPECT_EQ(png.width, static_cast<std::uint32_t>(size));
    EXPECT_EQ(png.height, static_cast<std::uint32_t>(size));
    ASSERT_EQ(png.rgba.size(), 4u * static_cast<std::size_t>(size * size));
    EXPECT_LT(png.rgba[3], 255) << size << ": the rounded corner lets the background through";
    const std::size_t middle = 4 * static_cast<std::size_t>(size * (size / 2) + size / 2);
    EXPECT_EQ(png.rgba[middle + 3], 255) << size << ": the screen is opaque";
  }
  EXPECT_EQ(mamedot::fonts::AppIconPng(48), mamedot::fonts::AppIconPng(48));
}

// At 256 pixels a glyph pixel is 12.8 pixels wide: the pixel at its centre has its colour.
TEST(AppIconPng, GlyphPixelsAreTheSvgsSquares) {
  const Decoded png = Decode(mamedot::fonts::AppIconPng(256));
  ASSERT_EQ(png.rgba.size(), 4u * 256 * 256);
  const auto glyphs = mamedot::data::ParseGlyphText(
      mamedot::data::GlyphDataText(mamedot::data::GlyphTable::Japanese));
  const unsigned codes[2][2] = {{0xCF, 0xD2}, {0xC4, 0xDE}};
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      bool ink = false;
      if (x >= 2 && x < 18 && y >= 2 && y < 18) {
        const auto& rows = glyphs[codes[(y - 2) / 8][(x - 2) / 8]];
        ink = (rows[(y - 2) % 8] >> (7 - (x - 2) % 8)) & 1;
      }
      const auto px = static_cast<std::size_t>((x + 0.5) * 12.8);
      const auto py = static_cast<std::size_t>((y + 0.5) * 12.8);
      const std::uint8_t* pixel = &png.rgba[4 * (py * 256 + px)];
      if (pixel[3] != 255) continue;  // the rounded corners
      EXPECT_EQ(pixel[0], ink ? 0xf4 : 0x1d) << x << "," << y;
      EXPECT_EQ(pixel[2], ink ? 0xe8 : 0x30) << x << "," << y;
    }
  }
}

}  // namespace
