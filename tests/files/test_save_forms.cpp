#include <random>

#include "core/left_out.h"
#include "core/text_cuts.h"
#include "files/page_templates.h"
#include "files/save_forms.h"
#include "mamedot/settings.h"
#include "tests/test_util.h"

using namespace mamedot::testutil;
using namespace mamedot::files;
using MDOTModule::FindLeftOut;
using MDOTModule::LeftOut;
using MDOTModule::NextCut;

namespace {

class SaveForms : public FilesTest {};

// The save algorithm step by step, straight over the core's functions.
std::string Reference(const std::string& text, const SaveOptions& o) {
  using namespace MDOTModule;
  const mamedot::Utf16Text form = U8toMDOT(mamedot::Utf8Text(text));
  switch (o.formType) {
    case 0: return U16toASCII(form, true).bytes();
    case 1: return (o.asciiSpace ? toASCspace(form) : form).bytes();
    case 2: return U16toU8(form, o.asciiSpace).bytes();
    case 3: return U16toASCII(form, false).bytes();
    case 4: {
      const std::string block = "<p class=\"mdot\">\n" +
                                LineEndsToBreaks(U16toU8(form, o.asciiSpace).view()) +
                                "</p>\n<BR />\n";
      auto page = PageTemplate(o.fontIndex);
      if (!page) return block;
      return page->replace(page->find("<--CONTENTS-->"), 14, block);
    }
    default: return form.bytes();
  }
}

std::string RandomText(std::mt19937& rng, std::size_t chars) {
  static const std::string pool[] = {"A",         " ",         "\r",        "\n",
                                     "\r\n",      Str(u8"ガ"), Str(u8"ぱ"), Str(u8"ｱ"),
                                     Str(u8"Ａ"), Str(u8"漢"), Str(u8"😀"),  Str(u8"Ā"),
                                     Str(u8"ǿ"),  Str(u8"¥"),  "\xE3\x81",  "\xFF"};
  std::string s;
  for (std::size_t i = 0; i < chars; ++i) s += pool[rng() % std::size(pool)];
  return s;
}

TEST_F(SaveForms, GoldenFiles) {
  const mamedot::Utf8Text text(ReadAll(Fixture("sample.txt")));
  for (int form = 0; form <= 3; ++form) {
    SCOPED_TRACE(form);
    SaveOptions options;
    options.formType = form;
    EXPECT_EQ(FormBytes(text, options),
              ReadAll(Fixture("sample.form" + std::to_string(form) + ".bin")));
  }
}

TEST_F(SaveForms, GoldenPageWithDefaultSettings) {
  const std::string golden = ReadAll(Fixture("sample.form4.html"));
  namespace s = mamedot::settings;
  for (const char* value : {s::FontServerUrl, s::FontDownloadUrl, s::DeviceSiteUrl,
                            s::DeviceCreditText, s::FontMakerSiteUrl, s::FontMakerCreditText}) {
    if (golden.find(std::string("\"") + value) == std::string::npos &&
        golden.find(std::string("'") + value) == std::string::npos &&
        golden.find(std::string(">") + value + "<") == std::string::npos) {
      GTEST_SKIP() << "the web page settings are not the defaults of the golden page";
    }
  }
  SaveOptions options;
  options.formType = kFormWebPage;
  EXPECT_EQ(FormBytes(mamedot::Utf8Text(ReadAll(Fixture("sample.txt"))), options), golden);
}

TEST_F(SaveForms, PageTemplatesLineByLine) {
  namespace s = mamedot::settings;
  for (const auto& [index, font] : {std::pair{0, "Mamedot"}, std::pair{1, "Mamedot-MN"}}) {
    const auto page = PageTemplate(index);
    ASSERT_TRUE(page);
    const std::string f = font;
    const std::string server = s::FontServerUrl;
    EXPECT_TRUE(
        page->starts_with("<html>\n<head>\n\t<meta http-equiv=\"Content-Type\" "
                          "content=\"text/html; charset=utf-8\" />\n"
                          "\t<style type=\"text/css\">  \n\t\t@font-face {\n"));
    EXPECT_NE(
        page->find("\t\t\tfont-family: '" + f + "';\n\t\t\tsrc: url('" + server + "/ij/font/" + f +
                   ".ttf') format('truetype'),\n\t\t\t\t url('" + server + "/ij/font/" + f +
                   ".woff') format('woff')\n\t\t}\n"
                   "\t\t.mdot {\n\t\t\tfont-family: " +
                   f +
                   ";\n\t\t}\n"
                   "\t</style>  \n</head>\n\n<body>\n<--CONTENTS-->\n\n"),
        std::string::npos);
    EXPECT_TRUE(page->ends_with(std::string("\n<a href=\"") + s::FontDownloadUrl +
                                "\">Font download...</a><BR />\n"
                                "--------------<BR />\n<a href=\"" +
                                s::DeviceSiteUrl + "\" />" + s::DeviceCreditText +
                                "</a><BR />\n<a href=\"" + s::FontMakerSiteUrl + "\" />" +
                                s::FontMakerCreditText + "</A><BR />\n\n</body>\n</html>"));
    EXPECT_EQ(std::count(page->begin(), page->end(), '\n'), 24);
  }
  for (int index : {-1, 2, 3, 4}) EXPECT_FALSE(PageTemplate(index));
}

TEST_F(SaveForms, EdgeCases) {
  struct Case {
    std::string text;
    SaveOptions options;
    std::string bytes;
  };
  const Case cases[] = {
      {"", {0, false, 0}, ""},
      {"", {3, false, 0}, ""},
      {"", {1, false, 0}, Bytes({0xFF, 0xFE})},
      {"A\r\nB\rC\nD", {0, false, 0}, "A\r\nB\r\nC\r\nD"},
      {"A\r\nB\rC\nD", {3, false, 0}, "A\nB\nC\nD"},
      {" ", {1, false, 0}, Bytes({0xFF, 0xFE, 0x20, 0x01})},
      {" ", {1, true, 0}, Bytes({0xFF, 0xFE, 0x20, 0x00})},
      {" ", {2, false, 0}, Bytes({0xEF, 0xBB, 0xBF, 0xC4, 0xA0})},
      {" ", {2, true, 0}, Bytes({0xEF, 0xBB, 0xBF, 0x20})},
      {"A", {4, false, 2}, "<p class=\"mdot\">\n\xEF\xBB\xBF\xC5\x81</p>\n<BR />\n"},
      {"A", {7, false, 0}, Bytes({0xFF, 0xFE, 0x41, 0x01})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " form " + std::to_string(c.options.formType));
    EXPECT_EQ(FormBytes(mamedot::Utf8Text(c.text), c.options), c.bytes);
  }
}

// Whole or in pieces, every form gives what the save algorithm gives.
TEST_F(SaveForms, PiecesEqualTheWholeAndTheReference) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const std::string text = RandomText(rng, rng() % 60);
    for (int form = 0; form <= 5; ++form) {
      const SaveOptions options{form, round % 2 == 1, static_cast<int>(round % 5)};
      const std::string whole = FormBytes(mamedot::Utf8Text(text), options);
      ASSERT_EQ(whole, Reference(text, options)) << "form " << form;
      const FormEncoder encoder(options);
      std::string joined = encoder.Head();
      const std::size_t step = 1 + rng() % 5;
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = NextCut(text, at + step);
        joined += encoder.Piece(std::string_view(text).substr(at, next - at));
        at = next;
      }
      joined += encoder.Tail();
      ASSERT_EQ(joined, whole) << "form " << form << " step " << step;
    }
  }
}

TEST_F(SaveForms, LeftOutCharacters) {
  const LeftOut none = FindLeftOut(Str(u8"\uFEFFAガ\r\n ｱ¥Ā\n"));
  EXPECT_EQ(none.count, 0u);
  const LeftOut some = FindLeftOut(Str(u8"漢A字\r\n😀") + "\xFF" + Str(u8"ｱ漢"), 4);
  EXPECT_EQ(some.count, 5u);
  EXPECT_EQ(some.first, (std::vector<char32_t>{U'漢', U'字', U'😀', 0xFFFD}));
}

}  // namespace
