/*
 * Checks the mapping between one-byte codes and UTF-8 characters both ways: table entries against
 * computed code points, LookupChar against chosen cases and a reference search, and the global
 * tables against copies of themselves after another Init.
 */
#include "tests/test_util.h"

using namespace mamedot::testutil;
using MDOTModule::gIJKana;
using MDOTModule::gMDOTU8;
using MDOTModule::LookupChar;

namespace {

class CodeTables : public CoreTest {};

TEST_F(CodeTables, EveryCodeBothWays) {
  int plain = 0;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(gMDOTU8[code], Utf8Of(0x100 + code));
    EXPECT_EQ(LookupChar(gMDOTU8[code]), code);
    // Plain forms cover 00-7F and A0-DF, 128 + 64 = 192 codes; the other entries must be empty.
    const bool hasPlain = code < 0x80 || (code >= 0xA0 && code <= 0xDF);
    EXPECT_EQ(!gIJKana[code].empty(), hasPlain);
    if (!hasPlain) continue;
    ++plain;
    // A0 is the yen sign; A1 to DF shift onto the half-width forms, as FEC0 + B1 = FF71, ｱ.
    const char32_t expected = code < 0x80 ? code : code == 0xA0 ? 0xA5 : 0xFEC0 + code;
    EXPECT_EQ(gIJKana[code], Utf8Of(expected));
    EXPECT_EQ(LookupChar(gIJKana[code]), code);
  }
  EXPECT_EQ(plain, 192);
}

struct LookupCase {
  const char8_t* ch;
  int code;  // -1: none
};

TEST_F(CodeTables, LookupCases) {
  const LookupCase cases[] = {
      {u8"A", 0x41}, {u8"a", 0x61}, {u8"\\", 0x5C},   {u8"¥", 0xA0},    {u8"￥", -1},
      {u8"ｰ", 0xB0}, {u8"ﾟ", 0xDF}, {u8"ー", -1},     {u8"\t", 0x09},   {u8"\u0100", 0x00},
      {u8"Ł", 0x41}, {u8"ǿ", 0xFF}, {u8"\u0080", -1}, {u8"\u00A0", -1}, {u8"\u0200", -1},
      {u8"｡", 0xA1}, {u8"ｱ", 0xB1}, {u8"あ", -1},     {u8"", -1},       {u8"AB", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Str(c.ch));
    const auto found = LookupChar(Str(c.ch));
    EXPECT_EQ(found ? int(*found) : -1, c.code);
  }
  // Built with an explicit length, since a NUL in a C string literal would read as the empty case,
  // which expects -1.
  EXPECT_EQ(LookupChar(std::string(1, '\0')), 0);
}

TEST_F(CodeTables, LookupEqualsLinearSearchForEveryBmpCharacter) {
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    // Surrogates have no valid UTF-8 form.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string ch = Utf8Of(cp);
    const auto found = LookupChar(ch);
    ASSERT_EQ(found ? int(*found) : -1, ReferenceLookup(ch))
        << std::hex << static_cast<unsigned>(cp);
  }
}

TEST_F(CodeTables, SecondInitRebuildsTheSameContent) {
  const auto kana = gIJKana;
  const auto display = gMDOTU8;
  const auto index = MDOTModule::detail::gEncodeIndex;  // copy
  // The copies must precede this call, or there would be nothing earlier to compare with.
  MDOTModule::Init();
  EXPECT_EQ(gIJKana, kana);
  EXPECT_EQ(gMDOTU8, display);
  EXPECT_EQ(MDOTModule::detail::gEncodeIndex, index);
}

}  // namespace
