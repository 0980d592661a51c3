/*
 * Checks the folding of full-width characters and kana to half-width ones from three sides: the
 * shape of the pair list, fixed examples, and random text held against ReferenceFold. The list
 * test carries the others, since folding in one pass relies on what it proves.
 */
#include "tests/test_util.h"

#include <set>

using namespace mamedot::testutil;
using MDOTModule::ZenToHanU8;

namespace {

class Folding : public CoreTest {};

TEST_F(Folding, ListIsWellFormed) {
  const auto list = MDOTModule::FoldingList();
  ASSERT_EQ(list.size(), 258u);
  // The set drops duplicates, so its size matches the list's only if no search character appears
  // twice.
  std::set<char32_t> searches;
  for (const auto& pair : list) searches.insert(pair.search);
  EXPECT_EQ(searches.size(), 258u);
  for (const auto& pair : list) {
    SCOPED_TRACE(Utf8Of(pair.search));
    ASSERT_GE(pair.replacement.size(), 1u);
    ASSERT_LE(pair.replacement.size(), 2u);
    for (char32_t c : pair.replacement) {
      EXPECT_FALSE(searches.count(c));  // folding never folds its own output
      EXPECT_TRUE(
          MDOTModule::LookupChar(Utf8Of(c)));  // and its output is always a device character
    }
  }
}

// A voiced kana gives two characters, as ガ gives ｶﾞ; full-width signs without a pair, such as ＂
// and －, stay unchanged.
TEST_F(Folding, Cases) {
  const std::pair<const char8_t*, const char8_t*> cases[] = {
      {u8"ＡＢＣａｂｃ１２３", u8"ABCabc123"},
      {u8"ＯｄＺｚ", u8"OdZz"},
      {u8"ラーメン", u8"ﾗ-ﾒﾝ"},
      {u8"ｰ", u8"ｰ"},
      {u8"ガが", u8"ｶﾞｶﾞ"},
      {u8"ぼボぽポ", u8"ﾎﾞﾎﾞﾎﾟﾎﾟ"},
      {u8"ヂヅデ", u8"ﾁﾞﾂﾞﾃﾞ"},
      {u8"ゔヴ", u8"ｳﾞｳﾞ"},
      {u8"〜＾", u8"~^"},
      {u8"　", u8" "},
      {u8"”’", u8"\"'"},
      {u8"。「」、・", u8"｡｢｣､･"},
      {u8"をヲぁァっッ", u8"ｦｦｧｧｯｯ"},
      {u8"゛゜", u8"ﾞﾟ"},
      {u8"A｡ｶ濁", u8"A｡ｶ濁"},
      {u8"＂＇－［＼］｛｜｝～", u8"＂＇－［＼］｛｜｝～"},
      {u8"", u8""},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(ZenToHanU8(U8(in)).bytes(), Str(out)) << Str(in);
  }
}

TEST_F(Folding, MalformedBytesAreCopiedAsTheyStand) {
  // あ is E3 81 82, so the fold must start afresh at the second E3.
  const std::string in = Bytes({0xE3, 0x81}) + Str(u8"あ") + Bytes({0x80, 0xFF});
  EXPECT_EQ(ZenToHanU8(mamedot::Utf8Text(in)).bytes(),
            Bytes({0xE3, 0x81}) + Str(u8"ｱ") + Bytes({0x80, 0xFF}));
}

// A replacement that was also a search character would be folded again by a later pass, and the
// two results would differ.
TEST_F(Folding, OnePassEqualsAPassPerPair) {
  std::mt19937 rng(7);
  for (int i = 0; i < 200; ++i) {
    const std::string text = RandomText(rng, 200, false);
    ASSERT_EQ(ZenToHanU8(mamedot::Utf8Text(text)).bytes(), ReferenceFold(text)) << Hex(text);
  }
}

}  // namespace
