#include <vector>

#include "core/kernels/kernels.h"
#include "core/utf8.h"
#include "form_reference.h"
#include "tests/test_util.h"

using namespace mamedot::testutil;
using mamedot::cpu::Isa;
using MDOTModule::CodeWidth;
using MDOTModule::FormSpec;

namespace {

class FormEncoding : public CoreTest {};

// Every form the save step writes, named as the display-form path makes it.
struct NamedForm {
  const char* name;
  FormSpec formSpec;
};
constexpr std::string_view kBreak = "<BR />\n";
const NamedForm kForms[] = {
    {"bytes CR LF", {CodeWidth::kByte, false, "\r\n"}},
    {"bytes LF", {CodeWidth::kByte, false, "\n"}},
    {"bytes LF, ASCII space", {CodeWidth::kByte, true, "\n"}},
    {"UTF-16", {CodeWidth::kUtf16, false, std::string_view("\x0A\x00", 2)}},
    {"UTF-16, ASCII space", {CodeWidth::kUtf16, true, std::string_view("\x0A\x00", 2)}},
    {"UTF-8", {CodeWidth::kUtf8, false, "\n"}},
    {"UTF-8, ASCII space", {CodeWidth::kUtf8, true, "\n"}},
    {"page", {CodeWidth::kUtf8, false, kBreak}},
    {"page, ASCII space", {CodeWidth::kUtf8, true, kBreak}},
};

// The reference: the display form, then the transform.
std::string ViaDisplayForm(const std::string& text, const FormSpec& formSpec) {
  return mamedot::formref::ViaDisplayForm(MDOTModule::U8toMDOT(mamedot::Utf8Text(text)), formSpec);
}

std::string Direct(const std::string& text, const FormSpec& formSpec, Isa path,
                   MDOTModule::Dropped* dropped = nullptr) {
  std::string out(MDOTModule::FormBound(text.size(), formSpec) + MDOTModule::kFormSlack, '\x5A');
  out.resize(MDOTModule::detail::U8toFormInto(text, formSpec, out.data(), path, dropped));
  return out;
}

// Each form, along each path, equals the display-form path on this text, and tells what
// it dropped.
void ExpectSameAsDisplayForm(const std::string& text) {
  const MDOTModule::Dropped drops = mamedot::formref::DroppedOneByOne(text);
  for (const NamedForm& form : kForms) {
    const std::string expected = ViaDisplayForm(text, form.formSpec);
    for (Isa path : mamedot::formref::AvailablePaths()) {
      MDOTModule::Dropped dropped{7, !drops.malformed};
      ASSERT_EQ(Hex(Direct(text, form.formSpec, path, &dropped)), Hex(expected))
          << form.name << ", path " << mamedot::cpu::NameOf(path) << ", text " << Hex(text);
      ASSERT_EQ(dropped.characters, drops.characters)
          << form.name << ", path " << mamedot::cpu::NameOf(path) << ", text " << Hex(text);
      ASSERT_EQ(dropped.malformed, drops.malformed)
          << form.name << ", path " << mamedot::cpu::NameOf(path) << ", text " << Hex(text);
    }
    std::string appended = "head";
    MDOTModule::AppendU8toForm(text, form.formSpec, appended);
    ASSERT_EQ(appended, "head" + expected) << form.name << ", text " << Hex(text);
  }
}

TEST_F(FormEncoding, Cases) {
  const std::string cases[] = {
      "",
      "A",
      "A\r\nB",
      "\r",
      "\r\r\n\n",
      " ",
      "\t\x7F",
      Str(u8"が ﾊﾟ　Ａ¥"),
      Str(u8"濁😀ǿĠ"),
      Bytes({0xE3, 0x81, 0x41, 0xC4, 0x0D, 0x0A, 0xFF}),
  };
  for (const auto& text : cases) ExpectSameAsDisplayForm(text);
  // A few by value, to show what the forms are.
  const FormSpec page{CodeWidth::kUtf8, true, kBreak};
  EXPECT_EQ(Direct(Str(u8"Aが \r\n"), page, Isa::kScalar),
            Bytes({0xC5, 0x81, 0xC6, 0xB6, 0xC7, 0x9E, 0x20}) + "<BR />\n");
  EXPECT_EQ(
      Hex(Direct("A\n", {CodeWidth::kUtf16, false, std::string_view("\x0A\x00", 2)}, Isa::kScalar)),
      "41 01 0A 00");
}

// Plain ASCII goes through the vector paths a window at a time: what breaks a run (a
// kana, a CR, a malformed piece, an LF after a CR in the window before) at every offset
// around the window edges, in short program lines, in every form.
TEST_F(FormEncoding, BreaksInAsciiRunsAtEveryOffset) {
  const std::string pieces[] = {"\r\n",
                                "\r",
                                "\n",
                                " ",
                                Str(u8"ｺﾝﾆﾁﾊ"),
                                Str(u8"が"),
                                Bytes({0xE3, 0x81}),
                                Bytes({0xF0, 0x9F, 0x98, 0x80}),
                                Bytes({0x80}),
                                Bytes({0xE3, 0x81, 0x82, 0x80, 0xBF}),
                                Str(u8"Ġ")};
  for (const auto& piece : pieces) {
    for (std::size_t at = 0; at < 200; at += (at < 140 ? 1 : 7)) {
      std::string text;
      for (std::size_t i = 0; i < at; ++i) {
        text += i % 23 == 22 ? '\n' : static_cast<char>('0' + i % 10);
      }
      text += piece + "PRINT \"A\"\n" + std::string(150, 'y') + piece + std::string(100, 'z');
      ExpectSameAsDisplayForm(text);
    }
  }
}

TEST_F(FormEncoding, RandomTextAndBasicLikeText) {
  std::mt19937 rng(17);
  for (int i = 0; i < 200; ++i) ExpectSameAsDisplayForm(RandomText(rng, 20 + i * 5, i % 2 == 0));
  // Well-formed text against the textbook model too, the display form's own units.
  const FormSpec units{CodeWidth::kUtf16, false, std::string_view("\x0A\x00", 2)};
  for (int i = 0; i < 50; ++i) {
    const std::string text = RandomText(rng, 100 + i * 11, false);
    ASSERT_EQ(Hex(Direct(text, units, mamedot::cpu::Best())), Hex(ReferenceEncode(text).substr(2)))
        << Hex(text);
  }
  // Program lines with now and then a kana string, in pieces of every length.
  const std::string words[] = {"10 ", "PRINT ", "\"",      Str(u8"ｱｲｳ"), Str(u8"こんにちは"),
                               "\n",  "\r\n",   "GOTO 10", "  ",         "A=A+1:"};
  for (int i = 0; i < 200; ++i) {
    std::string text;
    while (text.size() < static_cast<std::size_t>(30 + i * 7)) {
      text += words[rng() % std::size(words)];
    }
    ExpectSameAsDisplayForm(text);
  }
}

// Windows of ASCII and three-byte characters: half-width katakana, kana that fold (some
// to two codes), full-width signs, characters of the same blocks without a code, others
// without a code that such a window drops itself (a kanji, an emoji, a byte-order mark),
// and what must leave it to the common way (CR, a character of another block that has a
// code, malformed and stray bytes), with characters across every window end.
TEST_F(FormEncoding, KanaWindows) {
  const std::string pieces[] = {Str(u8"ｺﾝﾆﾁﾊ"),
                                Str(u8"ｶﾞﾊﾟｰ｡｢｣､･ｦﾝﾟｿﾀ\uFFA0"),
                                Str(u8"こんにちは"),
                                Str(u8"ゲーム オーバー"),
                                Str(u8"ヴァぱゐゑヶヿ゛゜"),
                                Str(u8"「、。」〜　〆"),
                                Str(u8"ＡＢ１！～｟｠"),
                                Str(u8"￠￥￦\uFFFD"),
                                Bytes({0xEF, 0xBF, 0xBE, 0xEF, 0xBF, 0xBF}),
                                Bytes({0xE3, 0x84, 0x85}),
                                Str(u8"\uFEFF"),
                                Str(u8"漢字"),
                                Str(u8"😀𠀋"),
                                Str(u8"\u2019\u201D"),
                                Str(u8"\u0100\u01FF¥"),
                                Bytes({0xF0, 0x9F, 0x98}),
                                Bytes({0xED, 0xA0, 0x80}),
                                Bytes({0xF4, 0x90, 0x80, 0x80}),
                                Bytes({0xE3, 0x81}),
                                Bytes({0xEF, 0xBE}),
                                Bytes({0xBE, 0xA1}),
                                "\n",
                                "\r\n",
                                "\r",
                                " ",
                                "10 PRINT \"",
                                "A=A+1:GOTO 10"};
  std::mt19937 rng(64);
  for (int i = 0; i < 400; ++i) {
    std::string text(static_cast<std::size_t>(i % 67), 'x');
    while (text.size() < 200 + static_cast<std::size_t>(i % 5) * 40) {
      // Mostly the pieces a kana window takes, now and then one that it must not.
      const std::size_t n = rng() % 4 == 0 ? std::size(pieces) : 8;
      text += pieces[rng() % n];
      if (rng() % 3 == 0) text += pieces[std::size(pieces) - 6 + rng() % 6];
    }
    ExpectSameAsDisplayForm(text);
  }
}

// The paths by the names MAMEDOT_ISA takes; the best one is one the processor has, and
// the paths for any text too.
TEST(Paths, NamesAndChoice) {
  for (const Isa isa : mamedot::cpu::kAllIsas) {
    EXPECT_EQ(mamedot::cpu::IsaNamed(mamedot::cpu::NameOf(isa)), isa);
  }
  EXPECT_EQ(mamedot::cpu::NameOf(Isa::kAvx512), "avx512");
  EXPECT_EQ(mamedot::cpu::IsaNamed("AVX2"), std::nullopt);
  EXPECT_EQ(mamedot::cpu::IsaNamed(""), std::nullopt);
  EXPECT_TRUE(mamedot::cpu::Has(Isa::kScalar));
  EXPECT_TRUE(mamedot::cpu::Has(mamedot::cpu::Best()));
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{100}, std::size_t{1} << 20}) {
    EXPECT_TRUE(mamedot::cpu::Has(mamedot::cpu::ForBytes(bytes))) << bytes;
  }
}

// The search for what the device cannot show stops at the same places along every path:
// each character that is malformed or has no code, and nowhere else.
TEST_F(FormEncoding, SearchForLossesOnEveryPath) {
  std::mt19937 rng(41);
  for (int i = 0; i < 300; ++i) {
    const std::string text = RandomText(rng, 20 + static_cast<std::size_t>(i) * 3, i % 2 == 0);
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    std::vector<std::size_t> expected;
    for (const unsigned char* p = begin; p < end;) {
      const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
      if (!step.valid ||
          (step.codePoint >= 0x80 && MDOTModule::DeviceCodesOf(step.codePoint).count == 0))
        expected.push_back(static_cast<std::size_t>(p - begin));
      p += step.length;
    }
    for (const Isa path : mamedot::formref::AvailablePaths()) {
      std::vector<std::size_t> stops;
      const auto skip = mamedot::kernels::KernelsOf(path).skipShowable;
      for (const unsigned char* p = begin; (p = skip(p, end)) < end;) {
        stops.push_back(static_cast<std::size_t>(p - begin));
        p += mamedot::utf8::Read(p, end).length;
      }
      ASSERT_EQ(stops, expected) << "path " << mamedot::cpu::NameOf(path) << ", text " << Hex(text);
    }
  }
}

// The appending form works block by block; characters and CR LF pairs across a block's
// end belong to it as to any other place.
TEST_F(FormEncoding, AcrossBlocks) {
  std::mt19937 rng(3);
  const std::string edges[] = {"\r\n", Str(u8"ガ"), Bytes({0xE3, 0x81}), " "};
  for (const std::string& edge : edges) {
    for (std::size_t shift = 0; shift < 4; ++shift) {
      std::string text(64 * 1024 - 1 - shift, 'x');
      text += edge + RandomText(rng, 300, true);
      ExpectSameAsDisplayForm(text);
    }
  }
}

}  // namespace
