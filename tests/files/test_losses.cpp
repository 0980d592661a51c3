// What a conversion loses, found beside it, and the words that tell it.
#include <random>

#include "core/left_out.h"
#include "core/readable.h"
#include "core/text_cuts.h"
#include "core/utf8.h"
#include "files/left_out_words.h"
#include "files/load_forms.h"
#include "files/save_forms.h"
#include "tests/test_util.h"

using namespace mamedot::testutil;
using namespace mamedot::files;
using MDOTModule::AddLosses;
using MDOTModule::FindLosses;
using MDOTModule::Losses;
using MDOTModule::LossesOfDropped;

namespace {

class LossesTest : public FilesTest {};

// What the losses come to from what the encoder counts as it drops them, against the
// search.
void ExpectSameFromDropped(const std::string& text, const Losses& found) {
  const FormEncoder encoder({kFormBytesCrLf, false, 0});
  std::string out(encoder.PieceBound(text.size()), '\0');
  MDOTModule::Dropped dropped;
  encoder.PieceInto(text, out.data(), &dropped);
  const Losses fromDropped = LossesOfDropped(text, dropped);
  ASSERT_EQ(fromDropped.leftOut.count, found.leftOut.count);
  ASSERT_EQ(fromDropped.leftOut.first, found.leftOut.first);
  ASSERT_EQ(fromDropped.malformedBytes, found.malformedBytes);
  ASSERT_EQ(fromDropped.firstMalformed, found.firstMalformed);
}

TEST_F(LossesTest, EncodingLossesByKind) {
  struct Case {
    std::string text;
    std::uint64_t leftOut;
    std::vector<char32_t> listed;
    std::uint64_t malformed, firstMalformed;
  };
  const Case cases[] = {
      {Str(u8"\uFEFFAガ\r\n ｱ¥Ā\n"), 0, {}, 0, 0},
      {Str(u8"漢A字\r\n😀\u200B"), 4, {U'漢', U'字', U'😀', 0x200B}, 0, 0},
      // A mark is left out only away from the start.
      {Str(u8"A\uFEFF"), 1, {0xFEFF}, 0, 0},
      // Each kind of malformed piece: a byte that never starts a character, an overlong
      // form, an encoded surrogate, a character cut short at the end.
      {"A\xFF"
       "B",
       0,
       {},
       1,
       1},
      {"AB\xC0\xAF", 0, {}, 2, 2},
      {"\xED\xA0\x80"
       "A",
       0,
       {},
       3,
       0},
      {Str(u8"漢") + "\xE6\xBC", 1, {U'漢'}, 2, 3},
      {"\xEF\xBB"
       "A",
       0,
       {},
       2,
       0},
      {"A\x80\x80"
       "B\xFF\xF5",
       0,
       {},
       4,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Losses found = FindLosses(c.text);
    EXPECT_EQ(found.leftOut.count, c.leftOut);
    EXPECT_EQ(found.leftOut.first, c.listed);
    EXPECT_EQ(found.malformedBytes, c.malformed);
    EXPECT_EQ(found.firstMalformed, c.firstMalformed);
    EXPECT_FALSE(found.cutShort);
    EXPECT_EQ(found.any(), c.leftOut + c.malformed > 0);
    ExpectSameFromDropped(c.text, found);
  }
}

// Searched in pieces cut where NextCut allows and added up, a text loses what it loses
// whole.
TEST_F(LossesTest, PiecesAddUpToTheWhole) {
  const std::string pool[] = {
      "A",    "\r\n",     Str(u8"ガ"),    Str(u8"漢"), Str(u8"😀"), Str(u8"\uFEFF"),
      "\xFF", "\xE6\xBC", "\xED\xA0\x80", "\x80"};
  std::mt19937 rng(5);
  for (int round = 0; round < 50; ++round) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += pool[rng() % std::size(pool)];
    const Losses whole = FindLosses(text, 3);
    Losses sum;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t next = MDOTModule::NextCut(text, at + 1 + rng() % 40);
      AddLosses(sum, FindLosses(text, at, next, 3), 3);
      at = next;
    }
    ASSERT_EQ(sum.leftOut.count, whole.leftOut.count);
    ASSERT_EQ(sum.leftOut.first, whole.leftOut.first);
    ASSERT_EQ(sum.malformedBytes, whole.malformedBytes);
    ASSERT_EQ(sum.firstMalformed, whole.firstMalformed);
  }
}

// The window search finds what a search one character at a time finds, wherever the
// losses fall among the windows: mostly showable text, now and then a loss.
TEST_F(LossesTest, WindowsFindWhatOneByOneFinds) {
  const std::string shown[] = {"10 PRINT ", "A",        "\r\n",      "\n",      Str(u8"ｱ"),
                               Str(u8"ガ"), Str(u8"¥"), Str(u8"ー"), Str(u8"Ā")};
  const std::string lost[] = {Str(u8"漢"), Str(u8"é"),     Str(u8"😀"), Str(u8"\uFEFF"), "\xFF",
                              "\xE6\xBC",  "\xED\xA0\x80", "\x80",     "\xC0\xAF",      "\xF0\x9F"};
  auto oneByOne = [](std::string_view text) {
    Losses r;
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    for (const auto* p = begin + (text.starts_with("\xEF\xBB\xBF") ? 3 : 0); p < end;) {
      const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
      if (!step.valid) {
        if (r.malformedBytes == 0) r.firstMalformed = static_cast<std::uint64_t>(p - begin);
        r.malformedBytes += step.length;
      } else if (step.codePoint >= 0x80 && MDOTModule::DeviceCodesOf(step.codePoint).count == 0) {
        if (r.leftOut.count++ < MDOTModule::kLeftOutListed)
          r.leftOut.first.push_back(step.codePoint);
      }
      p += step.length;
    }
    return r;
  };
  std::mt19937 rng(17);
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const std::uint64_t rare = 2 + rng() % 60;
    while (text.size() < 600) {
      text += rng() % rare == 0 ? lost[rng() % std::size(lost)] : shown[rng() % std::size(shown)];
    }
    const Losses want = oneByOne(text), got = FindLosses(text);
    ASSERT_EQ(got.leftOut.count, want.leftOut.count) << round;
    ASSERT_EQ(got.leftOut.first, want.leftOut.first) << round;
    ASSERT_EQ(got.malformedBytes, want.malformedBytes) << round;
    ASSERT_EQ(got.firstMalformed, want.firstMalformed) << round;
    ExpectSameFromDropped(text, got);
    // The core's count takes a malformed piece as one character.
    std::uint64_t pieces = 0;
    for (const auto *p = reinterpret_cast<const unsigned char*>(text.data()),
                    *end = p + text.size();
         p < end;) {
      const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
      pieces += step.valid ? 0 : 1;
      p += step.length;
    }
    ASSERT_EQ(MDOTModule::FindLeftOut(text).count, want.leftOut.count + pieces) << round;
    // What a save reports from the encoder's count, in every form, is what the search
    // finds.
    const MDOTModule::LeftOut searched = MDOTModule::FindLeftOut(text);
    for (int form = 0; form <= 4; ++form) {
      MDOTModule::Dropped dropped;
      (void)FormBytes(mamedot::Utf8Text(text), {form, round % 2 == 0, 0}, &dropped);
      const MDOTModule::LeftOut saved = MDOTModule::LeftOutOfDropped(text, dropped);
      ASSERT_EQ(saved.count, searched.count) << round << " form " << form;
      ASSERT_EQ(saved.first, searched.first) << round << " form " << form;
    }
  }
}

TEST_F(LossesTest, LoadingLossesByKind) {
  struct Case {
    std::string file;
    std::uint64_t leftOut, malformed, firstMalformed;
    bool cutShort;
  };
  const Case cases[] = {
      {"AB\xFF\x80", 0, 0, 0, false},                            // byte form: nothing
      {"\xEF\xBB\xBF" + Str(u8"A漢") + "\xFF", 1, 1, 7, false},  // UTF-8: as encoding
      {Bytes({0xFF, 0xFE, 0x41, 0x01, 0x42}), 0, 0, 0, true},    // half a unit
      {Bytes({0xFE, 0xFF, 0x01, 0x41, 0x00}), 0, 0, 0, true},
      {Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xDC, 0x3D, 0xD8}), 0, 4, 6, false},
      {Bytes({0xFE, 0xFF, 0xD8, 0x3D, 0x01, 0x41}), 0, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Losses found = FindLoadLosses(c.file);
    EXPECT_EQ(found.leftOut.count, c.leftOut);
    EXPECT_EQ(found.malformedBytes, c.malformed);
    EXPECT_EQ(found.firstMalformed, c.firstMalformed);
    EXPECT_EQ(found.cutShort, c.cutShort);
  }
}

TEST_F(LossesTest, LooksLikeUtf8) {
  EXPECT_TRUE(LooksLikeUtf8(Str(u8"10 PRINT \"ｱｲｳ\"\n")));
  EXPECT_TRUE(LooksLikeUtf8(Str(u8"漢")));
  EXPECT_FALSE(LooksLikeUtf8("10 PRINT 1\r\n"));           // ASCII is the byte form too
  EXPECT_FALSE(LooksLikeUtf8(Bytes({0xB1, 0xB2, 0xB3})));  // katakana codes
  EXPECT_FALSE(LooksLikeUtf8(Str(u8"漢") + "\xFF"));
  EXPECT_FALSE(LooksLikeUtf8("\xEF\xBB\xBF" + Str(u8"漢")));  // read as UTF-8 anyway
  EXPECT_FALSE(LooksLikeUtf8(""));
}

TEST_F(LossesTest, LeftOutSentence) {
  const std::vector<char32_t> three = {U'漢', U'字', U'😀'};
  EXPECT_EQ(LeftOutSentence(3, three),
            Str(u8"3 characters the device cannot show were left out: 漢 字 😀"));
  EXPECT_EQ(LeftOutSentence(10, three),
            Str(u8"10 characters the device cannot show were left out: 漢 字 😀 …"));
  const std::vector<char32_t> invisible = {0x200B};
  EXPECT_EQ(LeftOutSentence(1, invisible),
            "1 character the device cannot show was left out: U+200B");
  for (char32_t c : {U'\t', U'\u00A0', U'\u3000', U'\uFEFF', U'\uFE0F', U'\uE000', U'\U000E0041',
                     U'\U0004ABCD'}) {
    EXPECT_FALSE(HasVisibleShape(c)) << static_cast<unsigned>(c);
  }
  for (char32_t c : {U'!', U'é', U'漢', U'\uFFFD', U'😀', U'\U00020000', U'\u0301'}) {
    EXPECT_TRUE(HasVisibleShape(c)) << static_cast<unsigned>(c);
  }
  EXPECT_EQ(ListedCharacter(0x1F), "U+001F");
  EXPECT_EQ(ListedCharacter(0xE0041), "U+E0041");
}

// Every byte form file, read back as readable text, encodes to the very same bytes in the
// save form of its line ends.
TEST_F(LossesTest, ReadableTextEncodesBackToTheSameBytes) {
  std::mt19937 rng(14);
  for (int round = 0; round < 2000; ++round) {
    std::string file(rng() % 64, '\0');
    // Line-end bytes often, so that CR LF files, LF files and lone CR and LF all come up.
    for (char& b : file) b = static_cast<char>(rng() % 4 == 0 ? "\r\n"[rng() % 2] : rng() % 256);
    if (KindOf(file) != FileKind::ByteForm) continue;
    const mamedot::Utf8Text text = MDOTModule::U16toReadable(DisplayFormOf(file));
    SaveOptions options;
    options.formType = file.find("\r\n") != std::string::npos ? kFormBytesCrLf : kFormBytesLf;
    ASSERT_EQ(FormBytes(text, options), file) << round;
    ASSERT_FALSE(FindLosses(text.view()).any());
  }
}

}  // namespace
