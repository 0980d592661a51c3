#include "core_test_util.h"

using namespace coretest;
using MDOTModule::toASCspace;
using MDOTModule::U16toASCII;
using MDOTModule::U16toU8;

namespace {

class Transforms : public CoreTest {};

TEST_F(Transforms, U16toASCII) {
  const auto ab = U16({0xFF, 0xFE, 0x41, 0x01, 0x0A, 0x00, 0x42, 0x01});
  EXPECT_EQ(Hex(U16toASCII(ab, true).bytes()), "41 0D 0A 42");
  EXPECT_EQ(Hex(U16toASCII(ab, false).bytes()), "41 0A 42");
  // Device codes 10 and 13 stay single bytes; only the line-end unit becomes CR LF.
  EXPECT_EQ(Hex(U16toASCII(U16({0xFF, 0xFE, 0x0A, 0x01, 0x0D, 0x01}), true).bytes()), "0A 0D");
  EXPECT_EQ(Hex(U16toASCII(U16({0xFF, 0xFE, 0x20, 0x01, 0x20, 0x00}), true).bytes()), "20 20");
  EXPECT_EQ(Hex(U16toASCII(U16({0xFF, 0xFE, 0xFF, 0x01, 0x42, 0x30}), false).bytes()), "FF 42");
  EXPECT_EQ(U16toASCII(U16({0xFF, 0xFE}), true).bytes(), "");
  EXPECT_EQ(U16toASCII(U16({0xFF}), true).bytes(), "");
  EXPECT_EQ(U16toASCII(U16({}), false).bytes(), "");
  // Odd length: the lone last byte is half a unit and is left out.
  EXPECT_EQ(Hex(U16toASCII(U16({0xFF, 0xFE, 0x41, 0x01, 0x42}), true).bytes()), "41");
}

TEST_F(Transforms, U16toU8) {
  const auto space = U16({0xFF, 0xFE, 0x20, 0x01});
  EXPECT_EQ(Hex(U16toU8(space, false).bytes()), "EF BB BF C4 A0");
  EXPECT_EQ(Hex(U16toU8(space, true).bytes()), "EF BB BF 20");
  EXPECT_EQ(Hex(U16toU8(U16({0xFF, 0xFE, 0x41, 0x01}), false).bytes()), "EF BB BF C5 81");
  EXPECT_EQ(Hex(U16toU8(U16({0xFF, 0xFE, 0xFF, 0x01}), false).bytes()), "EF BB BF C7 BF");
  EXPECT_EQ(Hex(U16toU8(U16({0xFF, 0xFE, 0x0D, 0x00, 0x0A, 0x00}), false).bytes()), "EF BB BF 0A");
  EXPECT_EQ(Hex(U16toU8(U16({0xFF, 0xFE, 0x0D, 0x00, 0x0D, 0x00}), false).bytes()), "EF BB BF 0A 0A");
  EXPECT_EQ(U16toU8(U16({}), true).bytes(), "");
  // Ordinary characters pass; a surrogate pair joins; lone surrogates become U+FFFD.
  EXPECT_EQ(U16toU8(U16({0xFF, 0xFE, 0x42, 0x30}), false).bytes(), Str(u8"\uFEFFあ"));
  EXPECT_EQ(U16toU8(U16({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), false).bytes(), Str(u8"\uFEFF😀"));
  EXPECT_EQ(U16toU8(U16({0xFF, 0xFE, 0x3D, 0xD8, 0x41, 0x01}), false).bytes(), Str(u8"\uFEFF\uFFFDŁ"));
  EXPECT_EQ(U16toU8(U16({0xFF, 0xFE, 0x00, 0xDE}), false).bytes(), Str(u8"\uFEFF\uFFFD"));
  EXPECT_EQ(U16toU8(U16({0xFF, 0xFE, 0x3D, 0xD8}), false).bytes(), Str(u8"\uFEFF\uFFFD"));
  // Odd length: the lone last byte is ignored.
  EXPECT_EQ(U16toU8(U16({0xFF, 0xFE, 0x41, 0x01, 0x42}), false).bytes(), Str(u8"\uFEFFŁ"));
  EXPECT_EQ(U16toU8(U16({0x41}), false).bytes(), "");
}

TEST_F(Transforms, SpaceReplacementComparesWholeUnitsOnly) {
  EXPECT_EQ(Hex(toASCspace(U16({0xFF, 0xFE, 0x20, 0x01, 0x41, 0x01})).bytes()),
            "FF FE 20 00 41 01");
  // U+2026 U+3001: bytes 26 20 01 30 hold "20 01" across two units, which is no match.
  const auto across = U16({0xFF, 0xFE, 0x26, 0x20, 0x01, 0x30});
  EXPECT_EQ(toASCspace(across), across);
  EXPECT_EQ(U16toU8(across, true).bytes(), Str(u8"\uFEFF…、"));
  EXPECT_EQ(Hex(toASCspace(U16({0xFF, 0xFE, 0x20})).bytes()), "FF FE 20");
}

TEST_F(Transforms, MissingConverterIsCreated) {
  MDOTModule::gU16toU8.reset();
  EXPECT_EQ(Hex(U16toU8(U16({0xFF, 0xFE, 0x41, 0x01}), false).bytes()), "EF BB BF C5 81");
  EXPECT_TRUE(MDOTModule::gU16toU8);
}

TEST_F(Transforms, Converters) {
  using MDOTModule::gU16toU8;
  using MDOTModule::gU8toU16;
  // No mark of its own, little-endian, so it can follow display-form units directly.
  EXPECT_EQ(Hex(gU8toU16->Convert(U8(u8"濁A😀")).bytes()), "C1 6F 41 00 3D D8 00 DE");
  EXPECT_EQ(Hex(gU8toU16->Convert(mdot::Utf8Text(Bytes({0xE3, 0x41}))).bytes()), "FD FF 41 00");
  // No line-end change and no space change.
  EXPECT_EQ(gU16toU8->Convert(U16({0xFF, 0xFE, 0x0D, 0x00, 0x0A, 0x00, 0x20, 0x01})).bytes(),
            Str(u8"\uFEFF\r\nĠ"));
}

}  // namespace
