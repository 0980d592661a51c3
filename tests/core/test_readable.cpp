#include "core/readable.h"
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

}  // namespace
