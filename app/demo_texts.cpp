#include "app/demo_texts.h"

#include <array>
#include <string>

#include "core/mdot_module.h"
#include "core/utf16.h"

namespace mamedot::app::demotexts {
namespace {

const std::string kByteOrderMark = "\xFF\xFE";
const std::string kLineEndUnit{'\x0A', '\x00'};

std::string Units(const char* utf8) {
  return MDOTModule::gU8toU16->Convert(mamedot::Utf8Text(utf8)).bytes();
}

std::string Unit(char16_t unit) {
  std::string bytes;
  mamedot::utf16::PutUnit(bytes, unit, mamedot::utf16::ByteOrder::LowFirst);
  return bytes;
}

// Kept exactly as written: the second row holds ス and ド where the usual syllabary
// order has ツ and ノ, and the sample has always shown it so.
constexpr std::array kKatakanaRows = {
    "アイウエオカキクケコサシスセソ",
    "タチステトナニヌネドハヒフヘホ",
    "マミムメモヤユヨラリルレロワン",
    "ヲァィゥェォャュョッ",
};

}  // namespace

mamedot::Utf16Text CodeTable() {
  std::string bytes = kByteOrderMark;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      bytes += static_cast<char>(16 * r + c);
      bytes += '\x01';
    }
    bytes += kLineEndUnit;
  }
  return mamedot::Utf16Text(std::move(bytes));
}

mamedot::AsciiText AsciiSample() {
  std::string bytes = "&h20-&h7F\n\n";
  for (int r = 2; r <= 7; ++r) {
    for (int c = 0; c < 16; ++c) bytes += static_cast<char>(16 * r + c);
    bytes += '\n';
  }
  return mamedot::AsciiText(std::move(bytes));
}

mamedot::Utf16Text KatakanaSample() {
  std::string bytes = kByteOrderMark;
  bytes += Units("濁点：") + Unit(0x309B) + kLineEndUnit;
  bytes += Units("半濁点：") + Unit(0x309C) + kLineEndUnit + kLineEndUnit;
  for (const char* row : kKatakanaRows) bytes += Units(row) + kLineEndUnit;
  return mamedot::Utf16Text(std::move(bytes));
}

}  // namespace mamedot::app::demotexts
