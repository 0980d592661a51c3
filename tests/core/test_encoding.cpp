#include "tests/test_util.h"

using namespace mamedot::testutil;
using MDOTModule::U8toMDOT;

namespace {

class Encoding : public CoreTest {};

struct EncodeCase {
  std::string in;
  std::string out;  // after the mark FF FE
};

TEST_F(Encoding, Cases) {
  const EncodeCase cases[] = {
      {"", ""},
      {"A", Bytes({0x41, 0x01})},
      {"a", Bytes({0x61, 0x01})},
      {Str(u8"Ａ"), Bytes({0x41, 0x01})},
      {Str(u8"が"), Bytes({0xB6, 0x01, 0xDE, 0x01})},
      {Str(u8"ガ"), Bytes({0xB6, 0x01, 0xDE, 0x01})},
      {Str(u8"パ"), Bytes({0xCA, 0x01, 0xDF, 0x01})},
      {Str(u8"ー"), Bytes({0x2D, 0x01})},
      {Str(u8"ｰ"), Bytes({0xB0, 0x01})},
      {Str(u8"¥"), Bytes({0xA0, 0x01})},
      {Str(u8"￥"), ""},
      {Str(u8"濁A"), Bytes({0x41, 0x01})},
      {"A\r\nB", Bytes({0x41, 0x01, 0x0A, 0x00, 0x42, 0x01})},
      {"\r", Bytes({0x0A, 0x00})},
      {"\n", Bytes({0x0A, 0x00})},
      {"\r\r", Bytes({0x0A, 0x00, 0x0A, 0x00})},
      {"\n\r", Bytes({0x0A, 0x00, 0x0A, 0x00})},
      {" ", Bytes({0x20, 0x01})},
      {"\t", Bytes({0x09, 0x01})},
      {std::string(1, '\0'), Bytes({0x00, 0x01})},
      {Str(u8"Ł"), Bytes({0x41, 0x01})},
      {Str(u8"Ġ"), Bytes({0x20, 0x01})},
      {Str(u8"\uFEFFA"), Bytes({0x41, 0x01})},
      {Str(u8"　"), Bytes({0x20, 0x01})},
      {Str(u8"😀A"), Bytes({0x41, 0x01})},
      {Str(u8"\u0080\u00A0\u0200"), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(U8toMDOT(mamedot::Utf8Text(c.in)).bytes()), Hex(Bytes({0xFF, 0xFE}) + c.out))
        << Hex(c.in);
  }
}

// Each malformed piece is one dropped character; the good character after it survives.
TEST_F(Encoding, MalformedUtf8IsDroppedWithoutSwallowingTheNextCharacter) {
  const std::string A = "A";
  const std::string cases[] = {
      Bytes({0xE3, 0x81}) + A,        // truncated three-byte sequence
      Bytes({0xF0, 0x9F, 0x98}) + A,  // truncated four-byte sequence
      Bytes({0x80}) + A,              // stray continuation byte
      Bytes({0xBF, 0xBF}) + A,
      Bytes({0xC0, 0xAF}) + A,              // overlong '/'
      Bytes({0xC1, 0x81}) + A,              // overlong 'A'
      Bytes({0xE0, 0x80, 0xAF}) + A,        // overlong three-byte
      Bytes({0xF0, 0x80, 0x80, 0xAF}) + A,  // overlong four-byte
      Bytes({0xED, 0xA0, 0x80}) + A,        // encoded high surrogate
      Bytes({0xED, 0xBF, 0xBF}) + A,        // encoded low surrogate
      Bytes({0xF4, 0x90, 0x80, 0x80}) + A,  // above U+10FFFF
      Bytes({0xF5, 0x80, 0x80, 0x80}) + A,
      Bytes({0xFF, 0xFE}) + A,
      Bytes({0xC4}) + A,  // display-form lead byte alone
  };
  for (const auto& in : cases) {
    EXPECT_EQ(Hex(U8toMDOT(mamedot::Utf8Text(in)).bytes()), "FF FE 41 01") << Hex(in);
  }
  // A line end and a kana right after a broken lead byte survive too.
  EXPECT_EQ(Hex(U8toMDOT(mamedot::Utf8Text(Bytes({0xE3, 0x0D, 0x0A}) + Str(u8"が"))).bytes()),
            "FF FE 0A 00 B6 01 DE 01");
  // A truncated sequence at the very end reads no further than the text.
  for (const auto& tail : {Bytes({0xC5}), Bytes({0xE3, 0x81}), Bytes({0xF0, 0x9F, 0x98})}) {
    EXPECT_EQ(Hex(U8toMDOT(mamedot::Utf8Text("B" + tail)).bytes()), "FF FE 42 01") << Hex(tail);
  }
}

// The fast path reads whole windows of bytes; it must agree with the one-by-one loop on
// anything, wherever a window edge falls.
TEST_F(Encoding, WindowedPathEqualsOneByOne) {
  std::mt19937 rng(5);
  for (int i = 0; i < 400; ++i) {
    const std::string text = RandomText(rng, 50 + i * 3, i % 2 == 0);
    const mamedot::Utf8Text t(text);
    ASSERT_EQ(Hex(U8toMDOT(t).bytes()), Hex(MDOTModule::detail::U8toMDOTOneByOne(t).bytes()))
        << Hex(text);
  }
  // Malformed pieces and CR LF pairs at every offset around the window edges.
  const std::string pieces[] = {"\r\n",
                                Bytes({0xE3, 0x81}),
                                Bytes({0xF0, 0x9F, 0x98, 0x80}),
                                Bytes({0xED, 0xA0, 0x80}),
                                Bytes({0xE0, 0x80, 0xAF}),
                                Str(u8"が"),
                                Bytes({0x80}),
                                "\r"};
  for (const auto& piece : pieces) {
    for (std::size_t at = 50; at < 140; ++at) {
      const mamedot::Utf8Text t(std::string(at, 'x') + piece + "A" + std::string(80, 'y'));
      ASSERT_EQ(U8toMDOT(t), MDOTModule::detail::U8toMDOTOneByOne(t)) << Hex(piece) << at;
    }
  }
}

TEST_F(Encoding, EqualsTheReferenceAndItsLengthFormula) {
  std::mt19937 rng(11);
  for (int i = 0; i < 300; ++i) {
    const std::string text = RandomText(rng, 300, false);
    const std::string got = U8toMDOT(mamedot::Utf8Text(text)).bytes();
    ASSERT_EQ(Hex(got), Hex(ReferenceEncode(text))) << Hex(text);
  }
}

TEST_F(Encoding, DisplayFormTextEncodesBackToItself) {
  std::string all;
  for (char32_t cp = 0x100; cp <= 0x1FF; ++cp) all += Utf8Of(cp);
  const std::string form = U8toMDOT(mamedot::Utf8Text(all)).bytes();
  ASSERT_EQ(form.size(), 2u + 512u);
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(static_cast<unsigned char>(form[2 + 2 * code]), code);
    EXPECT_EQ(form[3 + 2 * code], 0x01);
  }
}

TEST_F(Encoding, DeviceCodesOfFollowsTheEncoder) {
  using MDOTModule::DeviceCodes;
  EXPECT_EQ(MDOTModule::DeviceCodesOf(U'A'), (DeviceCodes{1, {0x41, 0}}));
  EXPECT_EQ(MDOTModule::DeviceCodesOf(U'ぱ'), (DeviceCodes{2, {0xCA, 0xDF}}));
  EXPECT_EQ(MDOTModule::DeviceCodesOf(U'ー'), (DeviceCodes{1, {0x2D, 0}}));
  EXPECT_EQ(MDOTModule::DeviceCodesOf(U'濁'), (DeviceCodes{}));
  EXPECT_EQ(MDOTModule::DeviceCodesOf(U'\n'), (DeviceCodes{}));
  EXPECT_EQ(MDOTModule::DeviceCodesOf(0x1F600), (DeviceCodes{}));
}

}  // namespace
