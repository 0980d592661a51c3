#include <random>

#include "core/cpu_features.h"
#include "core/transforms.h"
#include "tests/test_util.h"

using namespace mamedot::testutil;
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
  EXPECT_EQ(Hex(U16toU8(U16({0xFF, 0xFE, 0x0D, 0x00, 0x0D, 0x00}), false).bytes()),
            "EF BB BF 0A 0A");
  EXPECT_EQ(U16toU8(U16({}), true).bytes(), "");
  // Ordinary characters pass; a surrogate pair joins; lone surrogates become U+FFFD.
  EXPECT_EQ(U16toU8(U16({0xFF, 0xFE, 0x42, 0x30}), false).bytes(), Str(u8"\uFEFFあ"));
  EXPECT_EQ(U16toU8(U16({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), false).bytes(), Str(u8"\uFEFF😀"));
  EXPECT_EQ(U16toU8(U16({0xFF, 0xFE, 0x3D, 0xD8, 0x41, 0x01}), false).bytes(),
            Str(u8"\uFEFF\uFFFDŁ"));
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

TEST_F(Transforms, NeedsNoConverterObject) {
  auto converter = std::move(MDOTModule::gU16toU8);
  EXPECT_EQ(Hex(U16toU8(U16({0xFF, 0xFE, 0x41, 0x01}), false).bytes()), "EF BB BF C5 81");
  EXPECT_FALSE(MDOTModule::gU16toU8);
  MDOTModule::gU16toU8 = std::move(converter);
}

TEST_F(Transforms, Converters) {
  using MDOTModule::gU16toU8;
  using MDOTModule::gU8toU16;
  // No mark of its own, little-endian, so it can follow display-form units directly.
  EXPECT_EQ(Hex(gU8toU16->Convert(U8(u8"濁A😀")).bytes()), "C1 6F 41 00 3D D8 00 DE");
  EXPECT_EQ(Hex(gU8toU16->Convert(mamedot::Utf8Text(Bytes({0xE3, 0x41}))).bytes()), "FD FF 41 00");
  // No line-end change and no space change.
  EXPECT_EQ(gU16toU8->Convert(U16({0xFF, 0xFE, 0x0D, 0x00, 0x0A, 0x00, 0x20, 0x01})).bytes(),
            Str(u8"\uFEFF\r\nĠ"));
}

}  // namespace

namespace {

// The transforms step by step, one unit at a time: the reference for the word-at-a-time
// paths, over long display forms with spaces, line ends, CR units and ordinary characters.
std::string ReferenceU16toU8(const std::string& form, bool asciiSpace) {
  std::u32string chars;
  const std::size_t units = form.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    char32_t u = static_cast<unsigned char>(form[2 * i]) |
                 (static_cast<unsigned char>(form[2 * i + 1]) << 8);
    if (asciiSpace && u == 0x0120) u = 0x20;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const char32_t low = static_cast<unsigned char>(form[2 * i + 2]) |
                           (static_cast<unsigned char>(form[2 * i + 3]) << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        chars += 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        ++i;
        continue;
      }
    }
    chars += (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u;
  }
  std::string utf8;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == '\r') {
      utf8 += '\n';
      if (i + 1 < chars.size() && chars[i + 1] == '\n') ++i;
    } else {
      utf8 += Utf8Of(chars[i]);
    }
  }
  return utf8;
}

std::string ReferenceU16toASCII(const std::string& form, bool crlf) {
  std::string out;
  for (std::size_t i = 2; i + 1 < form.size(); i += 2) {
    if (crlf && form[i] == 0x0A && form[i + 1] == 0x00) {
      out.push_back('\r');
      out.push_back('\n');
    } else {
      out.push_back(form[i]);
    }
  }
  return out;
}

TEST_F(Transforms, WordPathsEqualTheUnitByUnitReference) {
  std::mt19937 rng(3);
  const unsigned extra[] = {0x0120, 0x0120, 0x000A, 0x000D, 0x0020, 0x3042, 0xD83D, 0xDE00, 0x0041};
  for (int i = 0; i < 300; ++i) {
    std::string form =
        MDOTModule::U8toMDOT(mamedot::Utf8Text(RandomText(rng, 40 + i, true))).bytes();
    // Ordinary units, lone surrogates and CRs, as a UTF-16 file may hold them.
    for (int k = 0; k < i % 7; ++k) {
      const std::size_t at = 2 + 2 * (rng() % ((form.size() - 2) / 2 + 1));
      const unsigned u = extra[rng() % std::size(extra)];
      form = form.substr(0, at) + Bytes({u & 0xFF, u >> 8}) + form.substr(at);
    }
    if (i % 5 == 0) form += '\x41';  // odd length
    const mamedot::Utf16Text t(form);
    for (bool flag : {false, true}) {
      ASSERT_EQ(Hex(U16toU8(t, flag).bytes()), Hex(ReferenceU16toU8(form, flag))) << Hex(form);
      ASSERT_EQ(Hex(U16toASCII(t, flag).bytes()), Hex(ReferenceU16toASCII(form, flag)));
    }
  }
}

// The byte form straight into UTF-8, along every path, equals its display form (built
// here unit by unit) through U16toU8: every code, spaces, line ends of both kinds and the
// CR and LF that are none, around every window's edges.
TEST_F(Transforms, ByteFormToU8EqualsTheDisplayFormsText) {
  std::mt19937 rng(26);
  const unsigned char often[] = {' ', '\n', '\r', 'A', 0x80, 0xFF, 0x20, 0x0A};
  for (int i = 0; i < 300; ++i) {
    std::string bytes;
    const std::size_t size = static_cast<std::size_t>(i < 200 ? i : 200 + (i - 200) * 37);
    while (bytes.size() < size) {
      bytes += static_cast<char>(rng() % 3 == 0 ? often[rng() % std::size(often)] : rng() % 256);
    }
    for (const bool crLf : {false, true}) {
      std::string units = "\xFF\xFE";
      for (std::size_t j = 0; j < bytes.size(); ++j) {
        const bool pair = crLf && bytes[j] == '\r' && j + 1 < bytes.size() && bytes[j + 1] == '\n';
        if (pair || (!crLf && bytes[j] == '\n')) {
          units += std::string("\x0A\x00", 2);
          j += pair ? 1 : 0;
        } else {
          units += std::string(1, bytes[j]) + "\x01";
        }
      }
      const std::string expected = U16toU8(mamedot::Utf16Text(units), true).bytes().substr(3);
      for (const mamedot::cpu::Isa isa : mamedot::cpu::kAllIsas) {
        if (!mamedot::cpu::Has(isa)) continue;
        std::string out = "x";
        MDOTModule::AppendByteFormToU8(bytes, crLf, out, isa);
        ASSERT_EQ(Hex(out), Hex("x" + expected))
            << "path " << mamedot::cpu::NameOf(isa) << (crLf ? ", CR LF file" : "") << ", bytes "
            << Hex(bytes);
      }
    }
  }
}

TEST_F(Transforms, IntoOverloadsReuseTheResult) {
  mamedot::Utf8Text u8("old text that is longer than the result");
  U16toU8(U16({0xFF, 0xFE, 0x41, 0x01}), false, u8);
  EXPECT_EQ(Hex(u8.bytes()), "EF BB BF C5 81");
  mamedot::AsciiText ascii("old");
  U16toASCII(U16({0xFF, 0xFE}), true, ascii);
  EXPECT_EQ(ascii.bytes(), "");
  mamedot::Utf16Text form("stale");
  MDOTModule::U8toMDOT(U8(u8"A"), form);
  EXPECT_EQ(Hex(form.bytes()), "FF FE 41 01");
}

}  // namespace
