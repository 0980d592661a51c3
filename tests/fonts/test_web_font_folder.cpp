/*
 * Builds the web font folder as a set of named byte strings and checks its file names, the font
 * bytes and the sample page, whose markup is matched as exact text. The folder is built once for
 * the suite and shared through a static pointer that the tests only read. Separate cases cover the
 * escaping and link helpers the page depends on, and redraw the application icon from its SVG
 * squares. Between walks through repeated markup by moving a position forward, while Count proves
 * that a piece occurs exactly as often as it should.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "data/glyph_data.h"
#include "fonts/app_icon.h"
#include "fonts/font_builder.h"
#include "fonts/web_font_folder.h"
#include "mamedot/settings.h"

namespace {

using mamedot::fonts::FamilyMembers;
using mamedot::fonts::HtmlEscape;

// The text between the first `before` at or after `at` and the next `after`; moves at past it.
// Empty optional when there is no such pair left.
std::optional<std::string> Between(const std::string& text, std::size_t& at,
                                   const std::string& before, const std::string& after) {
  const std::size_t start = text.find(before, at);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t end = text.find(after, start + before.size());
  if (end == std::string::npos) return std::nullopt;
  // Moved only once both marks are found; a failed search leaves the position as it was.
  at = end + after.size();
  return text.substr(start + before.size(), end - start - before.size());
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Steps on by one character rather than by the length of the match, so overlapping matches
  // count: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class WebFontFolder : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The fixture has the same name as the function, so the call needs its full namespace.
    files_ = new mamedot::fonts::WebFiles(mamedot::fonts::WebFontFolder());
  }
  static void TearDownTestSuite() { delete files_; }
  static const std::string& Page() { return files_->at("ij/font/index.html"); }
  static mamedot::fonts::WebFiles* files_;
};
// Null until SetUpTestSuite has run, so Page() may be used only from within the suite's tests.
mamedot::fonts::WebFiles* WebFontFolder::files_ = nullptr;

// The names are the ones the sample page templates load.
TEST_F(WebFontFolder, HoldsBothFormsOfEveryMemberAndThePage) {
  std::set<std::string> expected = {"ij/font/index.html"};
  for (const auto& member : FamilyMembers()) {
    const std::string base = "ij/font/" + std::string(member.familyName);
    expected.insert(base + ".ttf");
    expected.insert(base + ".woff");
    const std::string ttf = mamedot::fonts::BuildTrueType(member);
    EXPECT_EQ(files_->at(base + ".ttf"), ttf);
    EXPECT_EQ(files_->at(base + ".woff"), mamedot::fonts::TrueTypeToWoff(ttf));
    // An upper limit of 40960 bytes for each uncompressed font.
    EXPECT_LT(ttf.size(), 40u * 1024) << base;
  }
  std::set<std::string> names;
  for (const auto& [name, bytes] : *files_) names.insert(name);
  // Comparing whole sets catches a surplus file as well as a missing one.
  EXPECT_EQ(names, expected);
  // A second build must give the same bytes.
  EXPECT_EQ(mamedot::fonts::WebFontFolder(), *files_);
}

TEST_F(WebFontFolder, PageLoadsEachMemberFromTheFilesBesideIt) {
  for (std::size_t i = 0; i < FamilyMembers().size(); ++i) {
    const std::string name(FamilyMembers()[i].familyName);
    // Line breaks and indentation are part of the match, so reformatting the style sheet breaks
    // this test. WOFF stands first because a browser takes the first format it supports. The quote
    // closing the name keeps Mamedot from also matching Mamedot-MN.
    EXPECT_EQ(Count(Page(), "font-family: '" + name + "';\n  src: url('" + name +
                                ".woff') format('woff'),\n       url('" + name +
                                ".ttf') format('truetype');"),
              1u)
        << name;
    EXPECT_EQ(Count(Page(), ".m" + std::to_string(i) + " td { font-family: '" + name + "'; }"), 1u);
    EXPECT_EQ(Count(Page(), "<table class=\"glyphs m" + std::to_string(i) + "\">"), 1u);
    EXPECT_EQ(Count(Page(), "<a href=\"" + name + ".woff\">"), 1u);
  }
}

// Every table has 16 rows of 16 cells, code 16r + c drawn as U+0100 + 16r + c.
TEST_F(WebFontFolder, EachTableShowsTheCodesInOrder) {
  // Both run on across all the tables; the code starts again at 0 after every 256 cells.
  std::size_t cells = 0, at = 0;
  while (const auto cell = Between(Page(), at, "<td title=\"0x", "</td>")) {
    const unsigned code = static_cast<unsigned>(cells++ % 256);
    const char32_t cp = 0x100 + code;
    // U+0100 to U+01FF always take two bytes in UTF-8: U+0141 gives C5 81.
    const std::string utf8 = {static_cast<char>(0xC0 | (cp >> 6)),
                              static_cast<char>(0x80 | (cp & 0x3F))};
    // Two hex digits, a quote, a closing bracket and the two-byte character. The fixed length also
    // guards the substr and stoul calls below.
    ASSERT_EQ(cell->size(), 6u);
    EXPECT_EQ(std::stoul(cell->substr(0, 2), nullptr, 16), code);
    EXPECT_EQ(cell->substr(2), "\">" + utf8) << code;
  }
  // Fails if the loop found no cells or stopped early.
  EXPECT_EQ(cells, 256 * FamilyMembers().size());
  EXPECT_EQ(Count(Page(), "<tr><th>F_</th>"), FamilyMembers().size());
}

TEST_F(WebFontFolder, PageCarriesTheCreditsAndTheGlyphLicence) {
  using namespace mamedot::settings;
  // The address is first made relative to the page's folder and then escaped, and the page must
  // apply both steps too.
  EXPECT_EQ(Count(Page(), "<a href=\"" + HtmlEscape(mamedot::fonts::FontPageLink(DeviceSiteUrl)) +
                              "\">" + HtmlEscape(DeviceCreditText) + "</a>"),
            1u);
  EXPECT_EQ(
      Count(Page(), "<a href=\"" + HtmlEscape(mamedot::fonts::FontPageLink(FontMakerSiteUrl)) +
                        "\">" + HtmlEscape(FontMakerCreditText) + "</a>"),
      1u);
  EXPECT_EQ(Count(Page(), "<pre>" + HtmlEscape(mamedot::data::GlyphLicence()) + "</pre>"), 1u);
}

TEST(HtmlEscape, MarkupCharactersBecomeReferences) {
  // The ampersands of the new references must not be escaped again, or &lt; would turn into
  // &amp;lt;.
  EXPECT_EQ(HtmlEscape(R"(<a href="x">'T&C'</a>)"),
            "&lt;a href=&quot;x&quot;&gt;&#39;T&amp;C&#39;&lt;/a&gt;");
  EXPECT_EQ(HtmlEscape("© 2014 ﾏﾒ"), "© 2014 ﾏﾒ");
  EXPECT_EQ(HtmlEscape(""), "");
}

TEST(FontPageLink, RelativeAddressesClimbToTheSamplePagesFolder) {
  // The page lies two folders deep, in ij/font, so a relative address gains two steps up.
  // Addresses with a scheme, a leading slash or only a fragment stay as they are, and so does an
  // empty one.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"./ij/font/index.html", "../.././ij/font/index.html"},
      {"index.html", "../../index.html"},
      {"https://ichigojam.net/", "https://ichigojam.net/"},
      {"mailto:a@b", "mailto:a@b"},
      {"/abs/page.html", "/abs/page.html"},
      {"#credits", "#credits"},
      {"a/b:c", "../../a/b:c"},  // a colon after a slash is no scheme
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(mamedot::fonts::FontPageLink(in), out) << in;
}

// The icon's squares, put back together, are the glyphs of ﾏ ﾒ over ﾄ ﾞ.
TEST(AppIcon, SquaresAreTheDeviceGlyphs) {
  const std::string svg = mamedot::fonts::AppIconSvg();
  const auto glyphs = mamedot::fonts::ParseGlyphText(
      mamedot::data::GlyphDataText(mamedot::data::GlyphTable::Japanese));
  // Sixteen by sixteen glyph pixels with a margin of two on every side.
  bool ink[20][20] = {};
  // Starts at the group, so a rectangle drawn before it is not taken for ink.
  std::size_t at = svg.find("<g ");
  ASSERT_NE(at, std::string::npos);
  while (const auto square = Between(svg, at, "<rect x=\"", "\" height=\"1\"/>")) {
    // x" y="Y" width="W
    int x = 0, y = 0, w = 0;
    ASSERT_EQ(std::sscanf(square->c_str(), "%d\" y=\"%d\" width=\"%d", &x, &y, &w), 3) << *square;
    // The upper bounds are checked before the loop below writes into the array.
    ASSERT_LE(x + w, 20);
    ASSERT_LT(y, 20);
    for (int i = x; i < x + w; ++i) ink[y][i] = true;
  }
  const unsigned codes[2][2] = {{0xCF, 0xD2}, {0xC4, 0xDE}};
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      bool expected = false;
      if (x >= 2 && x < 18 && y >= 2 && y < 18) {
        // Pixel (11, 3) lies at (9, 1) inside the margin: the upper right glyph 0xD2, row 1,
        // column 1, which is bit 6.
        const auto& rows = glyphs[codes[(y - 2) / 8][(x - 2) / 8]];
        expected = (rows[(y - 2) % 8] >> (7 - (x - 2) % 8)) & 1;
      }
      // Blank pixels are compared too, so a stray square in the margin fails.
      EXPECT_EQ(ink[y][x], expected) << x << "," << y;
    }
  }
  // Searching backwards from position 0 can match only at the very start.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 20 20\""), std::string::npos);
}

}  // namespace
