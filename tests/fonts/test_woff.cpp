/*
 * Converts a built TrueType font to WOFF and reads the header and table directory back by byte
 * offset, unpacking each table to compare it with the original. Input that is not a complete font
 * must give an empty string.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "core/mdot_module.h"
#include "fonts/family.h"
#include "fonts/truetype.h"
#include "fonts/woff.h"
#include "sfnt_reader.h"

namespace {

using mamedot::fonttest::ReadU16;
using mamedot::fonttest::ReadU32;

TEST(Woff, HoldsEveryTableOfTheTrueTypeFont) {
  MDOTModule::Init();
  const mamedot::fonttest::Sfnt ttf(
      mamedot::fonts::BuildTrueType(mamedot::fonts::FamilyMembers()[1]));
  const std::string woff = mamedot::fonts::TrueTypeToWoff(ttf.bytes());
  // The header takes 44 bytes, so the fixed offsets below can be read.
  ASSERT_GE(woff.size(), 44u);
  EXPECT_EQ(woff.substr(0, 4), "wOFF");
  EXPECT_EQ(ReadU32(woff, 4), 0x00010000u);
  EXPECT_EQ(ReadU32(woff, 8), woff.size());
  const unsigned n = ReadU16(woff, 12);
  ASSERT_EQ(n, ttf.tags().size());
  EXPECT_EQ(ReadU32(woff, 16), ttf.bytes().size());  // totalSfntSize
  EXPECT_LT(woff.size(), ttf.bytes().size() / 2);

  for (unsigned i = 0; i < n; ++i) {
    // Directory entries of 20 bytes follow the header: the second starts at 64.
    const std::size_t at = 44 + 20 * i;
    const std::string tag = woff.substr(at, 4);
    EXPECT_EQ(tag, ttf.tags()[i]);
    const std::uint32_t offset = ReadU32(woff, at + 4), compLength = ReadU32(woff, at + 8),
                        origLength = ReadU32(woff, at + 12);
    EXPECT_EQ(offset % 4, 0u);
    EXPECT_EQ(ReadU32(woff, at + 16), ttf.entries().at(tag).checksum);
    std::string table(origLength, '\0');
    // A shorter stored length marks a zlib-compressed table; equal lengths mean it was stored as
    // it is.
    if (compLength < origLength) {
      uLongf size = origLength;
      ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(table.data()), &size,
                           reinterpret_cast<const Bytef*>(woff.data() + offset), compLength),
                Z_OK);
      EXPECT_EQ(size, origLength);
    } else {
      EXPECT_EQ(compLength, origLength);
      table = woff.substr(offset, origLength);
    }
    EXPECT_EQ(table, ttf.Table(tag)) << tag;
  }
}

TEST(Woff, RefusesWhatIsNoFont) {
  EXPECT_EQ(mamedot::fonts::TrueTypeToWoff(""), "");
  EXPECT_EQ(mamedot::fonts::TrueTypeToWoff(std::string(12, '\0')), "");
  // Ten tables need a directory of 12 + 16 * 10 = 172 bytes, so a cut at 200 keeps the directory
  // but loses table data.
  std::string truncated = mamedot::fonts::BuildTrueType("", "X").substr(0, 200);
  EXPECT_EQ(mamedot::fonts::TrueTypeToWoff(truncated), "");
}

}  // namespace
