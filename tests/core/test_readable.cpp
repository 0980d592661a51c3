#include <random>

#include "core/readable.h"
#include "form_reference.h"
#include "tests/test_util.h"

using namespace mamedot::testutil;
using MDOTModule::U16toReadable;

namespace {

class Readable : public CoreTest {};

// Every code in readable text, and back through the encoder to the same code.
TEST_F(Readable, EveryCodeAndBack) {
  for (unsigned code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const std::string text = U16toReadable(U16({0xFF, 0xFE, code, 0x01})).bytes();
    std::string expected;
    if (code >= 0x20 && code <= 0x7E)
      expected = std::string(1, static_cast<char>(code));
    else if (code >= 0xA1 && code <= 0xDF)
      expected = Utf8Of(0xFEC0 + code);
    else
      expected = Utf8Of(0x0100 + code);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(Hex(MDOTModule::U8toMDOT(mamedot::Utf8Text(text)).bytes()),
              Hex(Bytes({0xFF, 0xFE, code, 0x01})));
  }
}

TEST_F(Readable, LineEndsMarkAndOtherUnits) {
  struct Case {
    std::string form, text;
  };
  const Case cases[] = {
      {"", ""},
      {Bytes({0xFF, 0xFE}), ""},
      {Bytes({0xFF}), ""},
      // No mark in the result; the line-end unit is LF, a CR LF pair of units one LF.
      {Bytes({0xFF, 0xFE, 0x41, 0x01, 0x0A, 0x00, 0xB1, 0x01}), Str(u8"A\nｱ")},
      {Bytes({0xFF, 0xFE, 0x0D, 0x00, 0x0A, 0x00, 0x0D, 0x00}), "\n\n"},
      // Device codes 10 and 13 are no line ends; DEL and 0xA0 keep the display form.
      {Bytes({0xFF, 0xFE, 0x0A, 0x01, 0x0D, 0x01, 0x7F, 0x01, 0xA0, 0x01}), Str(u8"ĊčſƠ")},
      // Ordinary characters (a UTF-16 file may hold them) pass; a lone surrogate is U+FFFD.
      {Bytes({0xFF, 0xFE, 0x42, 0x30, 0x20, 0x00, 0x00, 0xDC}), Str(u8"あ \uFFFD")},
      // Whatever the first two bytes are, they are the mark's place.
      {Bytes({0x41, 0x01, 0x42, 0x01}), "B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(U16toReadable(mamedot::Utf16Text(c.form)).bytes()), Hex(c.text)) << Hex(c.form);
  }
}

// Every path this processor has writes the byte form's readable text as the scalar path
// does (which the files' tests hold to the display form's), for runs of every kind of
// code, every code in every place of a step, line ends of both files, and lengths that end
// anywhere in a step.
TEST_F(Readable, EveryPathOfTheByteFormAgrees) {
  std::mt19937 rng(17);
  std::string everyCode;
  for (unsigned code = 0; code < 256; ++code) everyCode += static_cast<char>(code);
  const std::string pool[] = {everyCode,
                              "10 PRINT ",
                              "\r\n",
                              "\n",
                              "\r",
                              "\xB1\xDE\xC0\xA1\xDF",
                              "\x80\xA0\xE0\xFF\x00\x1F\x7F",
                              "AB",
                              "\x0D\x0D\x0A\x0A"};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const std::size_t n = rng() % 60;
    for (std::size_t i = 0; i < n; ++i) bytes += pool[rng() % std::size(pool)];
    const bool crlf = round % 2 == 0;
    std::string reference(MDOTModule::ReadableBound(bytes.size()), '\0');
    reference.resize(MDOTModule::ReadableOfByteFormInto(bytes, crlf, reference.data(),
                                                        mamedot::cpu::Isa::kScalar));
    for (const mamedot::cpu::Isa path : mamedot::formref::AvailablePaths()) {
      std::string text(MDOTModule::ReadableBound(bytes.size()), '\0');
      text.resize(MDOTModule::ReadableOfByteFormInto(bytes, crlf, text.data(), path));
      ASSERT_EQ(Hex(text), Hex(reference))
          << "path " << mamedot::cpu::NameOf(path) << (crlf ? ", CR LF file" : "") << ", round "
          << round << ", bytes " << Hex(bytes);
    }
  }
}

}  // namespace
