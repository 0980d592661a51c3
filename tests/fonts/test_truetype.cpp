/*
 * Builds TrueType fonts in memory and reads the bytes back through the Sfnt helper, so tables,
 * character map and outlines are judged from the finished font. The MemberFont cases run for each
 * family member on a font built by the fixture; the other cases pick members by index or pass
 * glyph text of their own. Expected pictures come from the glyph table a member refers to and are
 * compared with the rasterised outlines. Each build here comes after MDOTModule::Init.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/mdot_module.h"
#include "fonts/character_map.h"
#include "fonts/family.h"
#include "fonts/truetype.h"
#include "sfnt_reader.h"

namespace mamedot::data {
// Test names show the family, not the parameter's bytes.
void PrintTo(const FirmwareEdition& m, std::ostream* os) { *os << m.familyName; }
}  // namespace mamedot::data

namespace {

using mamedot::fonts::FamilyMember;
using mamedot::fonts::FamilyMembers;

// The expected side of the raster comparisons: parsed straight from the member's glyph text,
// without passing through the font builder.
mamedot::data::GlyphBitmaps BitmapsOf(const FamilyMember& m) {
  return mamedot::data::ParseGlyphText(mamedot::data::GlyphDataText(m.table));
}

// Puts the high byte of each unit first, as the name table stores its strings, so the result can
// be searched for in the raw table: U+0141 becomes 01 41.
std::string Utf16BE(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
  }
  return out;
}

TEST(FamilyMembers, InEditionOrderWithTheirTables) {
  using mamedot::data::GlyphTable;
  const auto members = FamilyMembers();
  // Stops here on a wrong count, since the loop below indexes members up to 4.
  ASSERT_EQ(members.size(), 5u);
  // The order counts as well as the content: other tests pick members by index and rely on the
  // table found there.
  const std::pair<std::string_view, GlyphTable> expected[] = {
      {"Mamedot", GlyphTable::Japanese},
      {"Mamedot-MN", GlyphTable::Mongolian},
      {"Mamedot-1.2", GlyphTable::Japanese},
      {"Mamedot-MN-1.2", GlyphTable::Mongolian},
      {"Mamedot-VI-1.2", GlyphTable::Vietnamese}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(members[i].familyName, expected[i].first);
    EXPECT_EQ(members[i].table, expected[i].second);
  }
}

class MemberFont : public testing::TestWithParam<FamilyMember> {
 protected:
  // Runs before the first fixture object exists, and so before font_ builds its font.
  static void SetUpTestSuite() { MDOTModule::Init(); }
  mamedot::fonttest::Sfnt font_{mamedot::fonts::BuildTrueType(GetParam())};
};

TEST_P(MemberFont, TablesAndChecksumsAreSound) {
  const std::vector<std::string> expected = {"OS/2", "cmap", "glyf", "head", "hhea",
                                             "hmtx", "loca", "maxp", "name", "post"};
  // Byte order puts capitals before small letters, hence OS/2 ahead of cmap.
  EXPECT_EQ(font_.tags(), expected);  // sorted by tag
  for (const auto& [tag, entry] : font_.entries()) {
    EXPECT_EQ(entry.offset % 4, 0u) << tag;
    std::string data(font_.Table(tag));
    // Bytes 8 to 11 of head hold the adjustment for the whole file's checksum. The table's own
    // checksum is taken with that field at zero, because the adjustment can only be worked out
    // once all the tables are summed.
    if (tag == "head") data.replace(8, 4, 4, '\0');
    EXPECT_EQ(entry.checksum, mamedot::fonts::TableChecksum(data)) << tag;
  }
  // The adjustment in head is chosen so that the sum over the whole file comes to this constant; a
  // byte altered afterwards would normally show here.
  EXPECT_EQ(mamedot::fonts::TableChecksum(font_.bytes()), 0xB1B0AFBAu);
  const std::pair<std::string, std::size_t> fixedSizes[] = {
      {"head", 54}, {"hhea", 36}, {"maxp", 32}, {"OS/2", 96}, {"post", 32}};
  for (const auto& [tag, size] : fixedSizes) EXPECT_EQ(font_.Table(tag).size(), size) << tag;
  EXPECT_EQ(mamedot::fonttest::ReadU32(font_.Table("head"), 12), 0x5F0F3CF5u);
  EXPECT_EQ(mamedot::fonttest::ReadU16(font_.Table("head"), 18), 1024u);  // unitsPerEm
  // The descender is stored as a negative number, so the difference is the full line height: one
  // em, the same as the width of a cell.
  EXPECT_EQ(mamedot::fonttest::ReadI16(font_.Table("hhea"), 4) -
                mamedot::fonttest::ReadI16(font_.Table("hhea"), 6),
            1024);
  EXPECT_EQ(font_.bytes(), mamedot::fonts::BuildTrueType(GetParam()));  // reproducible
}

TEST_P(MemberFont, NameTableCarriesFamilyAndLicence) {
  const std::string_view name = font_.Table("name");
  // Widens byte by byte, which is right only while family names are plain ASCII.
  std::u16string family(GetParam().familyName.begin(), GetParam().familyName.end());
  EXPECT_NE(name.find(Utf16BE(family)), std::string_view::npos);
  EXPECT_NE(name.find(Utf16BE(u"Permission is hereby granted")), std::string_view::npos);
  EXPECT_NE(name.find(Utf16BE(u"Copyright (c) 2014-2024")), std::string_view::npos);
}

// Every character the font maps draws exactly the device pixels of the codes that saving
// writes for it, one cell or two, filled by the non-zero rule with clockwise contours.
TEST_P(MemberFont, EveryMappedCharacterDrawsItsDeviceCodes) {
  const auto bitmaps = BitmapsOf(GetParam());
  // A set, because several characters may share one glyph.
  std::set<unsigned> mappedGlyphs;
  for (const auto& ch : mamedot::fonts::DisplayCharacters()) {
    const unsigned glyph = font_.GlyphOf(ch.codePoint);
    ASSERT_NE(glyph, 0u) << std::hex << static_cast<unsigned>(ch.codePoint);
    const int cells = ch.codes.count;
    EXPECT_EQ(font_.Advance(glyph), 1024u * static_cast<unsigned>(cells));
    // Starts as true for each character, so that a result from one glyph cannot carry over to the
    // next.
    bool onCurve = true;
    // The second code is read only when the character takes two cells.
    const auto expected =
        cells == 1 ? mamedot::fonttest::Expected(bitmaps, {ch.codes.code[0]})
                   : mamedot::fonttest::Expected(bitmaps, {ch.codes.code[0], ch.codes.code[1]});
    EXPECT_EQ(font_.Raster(glyph, cells, onCurve), expected)
        << std::hex << static_cast<unsigned>(ch.codePoint);
    EXPECT_TRUE(onCurve);
    mappedGlyphs.insert(glyph);
  }
  // No glyph may be left that no character reaches. Glyph 0 was ruled out above and never enters
  // the set, so it is added to match the glyph count in maxp.
  EXPECT_EQ(mappedGlyphs.size() + 1,
            mamedot::fonttest::ReadU16(font_.Table("maxp"), 4));  // + .notdef
}

INSTANTIATE_TEST_SUITE_P(Family, MemberFont, testing::ValuesIn(FamilyMembers()),
                         [](const auto& testCase) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and wants them distinct: Mamedot-MN-1.2 becomes Mamedot_MN_1_2.
                           std::string n(testCase.param.familyName);
                           for (char& c : n)
                             if (c == '-' || c == '.') c = '_';
                           return n;
                         });

TEST(CharacterMap, TellingCharacters) {
  MDOTModule::Init();
  const mamedot::fonttest::Sfnt font(mamedot::fonts::BuildTrueType(FamilyMembers()[0]));
  // Glyph 0 is .notdef, so device code 0x41 is glyph 66. U+0141 reaches it as 0x100 + 0x41, while
  // A and its full-width form fold onto it. An expected 0 means the font does not map the
  // character.
  const struct {
    char32_t cp;
    unsigned glyph;  // 1 + device code for one cell
  } cases[] = {{U'\u0141', 1 + 0x41}, {U'\uFF71', 1 + 0xB1}, {U'A', 1 + 0x41},
               {U'\uFF21', 1 + 0x41}, {U'\u3042', 1 + 0xB1}, {U'\u30A2', 1 + 0xB1},
               {U'\u30FC', 1 + 0x2D}, {U'\u3002', 1 + 0xA1}, {U'\u309B', 1 + 0xDE},
               {U'\u309C', 1 + 0xDF}, {U'\u00A5', 1 + 0xA0}, {U'\u01FF', 1 + 0xFF},
               {U'\u007F', 1 + 0x7F}, {U'\u0080', 0},        {U'\u6FC1', 0},
               {U'\uFFE5', 0},        {U'\u0200', 0}};
  for (const auto& c : cases)
    EXPECT_EQ(font.GlyphOf(c.cp), c.glyph) << std::hex << static_cast<unsigned>(c.cp);

  // The voiced kana: one glyph two cells wide, the base letter and the sound mark.
  const unsigned ga = font.GlyphOf(U'\u304C');
  // Glyphs 1 to 256 stand for the single device codes, so two-cell glyphs are numbered after them.
  EXPECT_GT(ga, 256u);
  EXPECT_EQ(font.GlyphOf(U'\u30AC'), ga);  // ガ shares が's glyph
  EXPECT_EQ(font.Advance(ga), 2048u);
  bool onCurve = true;
  const auto bitmaps = BitmapsOf(FamilyMembers()[0]);
  EXPECT_EQ(font.Raster(ga, 2, onCurve), mamedot::fonttest::Expected(bitmaps, {0xB6, 0xDE}));
  EXPECT_NE(font.GlyphOf(U'\u30D1'), ga);  // パ
  EXPECT_EQ(font.Raster(font.GlyphOf(U'\u30D1'), 2, onCurve),
            mamedot::fonttest::Expected(bitmaps, {0xCA, 0xDF}));
  EXPECT_EQ(font.Raster(font.GlyphOf(U'\u3094'), 2, onCurve),
            mamedot::fonttest::Expected(bitmaps, {0xB3, 0xDE}));
}

TEST(BuildTrueType, AnyGlyphTextGivesAWholeFont) {
  MDOTModule::Init();
  // Two glyphs only: code 0 solid, code 1 a diagonal pair, which must stay two squares.
  const mamedot::fonttest::Sfnt font(
      mamedot::fonts::BuildTrueType("255\n255\n255\n255\n255\n255\n255\n255\n"
                                    "128\n64",
                                    "Odd name [x]"));
  EXPECT_EQ(mamedot::fonts::TableChecksum(font.bytes()), 0xB1B0AFBAu);
  bool onCurve = true;
  // Glyph 2 is code 1. Its rows 128 and 64 set the leftmost bit and the one beside it, so the two
  // pixels meet only at a corner.
  const auto diagonal = font.Raster(2, 1, onCurve);
  EXPECT_EQ(diagonal[0], "#.......");
  EXPECT_EQ(diagonal[1], ".#......");
  EXPECT_EQ(font.Contours(2, onCurve).size(), 2u);
  // The 64 pixels must merge into a single outline with just its four corner points.
  EXPECT_EQ(font.Contours(1, onCurve).size(), 1u);  // the solid cell is one square
  EXPECT_EQ(font.Contours(1, onCurve)[0].size(), 4u);
  EXPECT_NE(font.Table("name").find(Utf16BE(u"Oddnamex")), std::string_view::npos);  // PostScript
}

// The bytes of the real glyph tables' fonts, pinned: a change meant only to make the
// builder faster must leave them as they are. The name table and head's revision and
// checksum adjustment follow the program version, so they stay out of the hash.
TEST(BuildTrueType, RealTablesGiveThePinnedBytes) {
  MDOTModule::Init();
  // Members 0, 1 and 4 cover the Japanese, Mongolian and Vietnamese tables once each; members 2
  // and 3 reuse the first two.
  const struct {
    std::size_t member;
    std::size_t glyfSize;
    std::uint64_t hash;  // FNV-1a over every table but name, in tag order
  } cases[] = {{0, 20488, 0xe47d2ed7cb3f4cea},
               {1, 21752, 0x139a56b58d14e9dd},
               {4, 16420, 0x5e351d5104c80ad1}};
  for (const auto& c : cases) {
    const FamilyMember& member = FamilyMembers()[c.member];
    const mamedot::fonttest::Sfnt font(mamedot::fonts::BuildTrueType(member));
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const std::string& tag : font.tags()) {
      if (tag == "name") continue;
      std::string data(font.Table(tag));
      // Blanks bytes 4 to 11, the revision and the checksum adjustment together.
      if (tag == "head") data.replace(4, 8, 8, '\0');
      // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
      // would change the upper bits of the hash.
      for (const char byte : data) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
    }
    EXPECT_EQ(font.Table("glyf").size(), c.glyfSize) << member.familyName;
    EXPECT_EQ(hash, c.hash) << member.familyName;
  }
}

// The name table's 16-bit offsets hold whatever family name a caller passes.
TEST(BuildTrueType, OverlongFamilyNameIsCut) {
  MDOTModule::Init();
  // The glyph text is empty too, and the font must still be whole.
  const mamedot::fonttest::Sfnt font(mamedot::fonts::BuildTrueType("", std::string(100000, 'x')));
  EXPECT_EQ(mamedot::fonts::TableChecksum(font.bytes()), 0xB1B0AFBAu);
  const std::string_view name = font.Table("name");
  EXPECT_LT(name.size(), 6000u);
  EXPECT_NE(name.find(Utf16BE(std::u16string(255, u'x'))), std::string_view::npos);
  // A run of 255 is present but not one of 256, so the cut falls exactly at 255. Two such names
  // stored back to back would also fail here, as they would read as one longer run.
  EXPECT_EQ(name.find(Utf16BE(std::u16string(256, u'x'))), std::string_view::npos);
}

}  // namespace
