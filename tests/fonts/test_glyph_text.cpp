#include <gtest/gtest.h>

#include <string>

#include "fonts/glyph_bitmaps.h"

namespace {

using mamedot::fonts::GlyphRows;
using mamedot::fonts::ParseGlyphText;

struct Case {
  const char* name;
  std::string text;
  GlyphRows glyph0;
  GlyphRows glyph1;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GlyphTextTest : public testing::TestWithParam<Case> {};

TEST_P(GlyphTextTest, ReadsRowsLikeTheGlyphPictures) {
  const auto glyphs = ParseGlyphText(GetParam().text);
  EXPECT_EQ(glyphs[0], GetParam().glyph0);
  EXPECT_EQ(glyphs[1], GetParam().glyph1);
  for (int c = 2; c < 256; ++c) EXPECT_EQ(glyphs[c], GlyphRows{}) << c;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GlyphTextTest,
    testing::Values(
        Case{"LF", "1\n2\n3\n4\n5\n6\n7\n8\n9", {1, 2, 3, 4, 5, 6, 7, 8}, {9}},
        Case{"CRLF", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9", {1, 2, 3, 4, 5, 6, 7, 8}, {9}},
        Case{"CR", "1\r2\r3\r4\r5\r6\r7\r8\r9", {1, 2, 3, 4, 5, 6, 7, 8}, {9}},
        Case{"MixedEnds", "1\r\n2\n3\r4\n\n6", {1, 2, 3, 4, 0, 6}, {}},
        Case{"LowEightBits",
             "256\n257\n-1\n511\n99999999999999999999\n+7",
             {0, 1, 255, 255, 255, 7},
             {}},
        Case{"UnreadableIsZero", "x\n\n 12abc\n1.9\n--3\n\t5", {0, 0, 12, 1, 0, 5}, {}},
        Case{"Empty", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphText, EntriesAfterTheLastGlyphAreIgnored) {
  std::string text;
  for (int i = 0; i < 2048; ++i) text += "0\n";
  text += "255\n255";
  const auto glyphs = ParseGlyphText(text);
  for (const GlyphRows& g : glyphs) EXPECT_EQ(g, GlyphRows{});
}

}  // namespace
