// The display form as the text people type and share: plain ASCII and half-width
// katakana wherever a device code has one, the display form only where it has none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "code_tables.h"
#include "cpu_features.h"
#include "labelled_text.h"

namespace MDOTModule {

// UTF-8 text with LF line ends and no byte-order mark. Device codes 0x20 to 0x7E become
// the ASCII characters of the same value and 0xA1 to 0xDF the half-width katakana
// U+FF61 to U+FF9F; every other code (controls, DEL, 0x80 to 0xA0, 0xE0 to 0xFF) stays
// U+0100 + N, so that encoding the result gives back the same device codes. The first
// two bytes, the mark, are skipped unexamined; other units go as U16toU8 takes them.
mamedot::Utf8Text U16toReadable(const mamedot::Utf16Text& text);

// The same text straight from the byte form, in one pass, appended to out (UTF-8): what
// U16toReadable gives for the display form of those bytes. A line end is CR LF where
// crlfLineEnds (the file has CR LF somewhere, and a lone CR or LF is then a device code),
// else LF. bytes must not end between a CR and its LF.
void AppendReadableOfByteForm(std::string_view bytes, bool crlfLineEnds, std::string& out);
// The same into out, which holds at least ReadableBound(bytes.size()) bytes (nothing
// cleared first); the length written.
std::size_t ReadableOfByteFormInto(std::string_view bytes, bool crlfLineEnds, char* out);
// The same on the path given (which the processor must have), for the tests of every path;
// the one above takes the path mamedot::cpu chooses for the length.
std::size_t ReadableOfByteFormInto(std::string_view bytes, bool crlfLineEnds, char* out,
                                   mamedot::cpu::Isa isa);
// At most three bytes a code, and room for the vector steps' stores of up to 64 bytes.
constexpr std::size_t ReadableBound(std::size_t codes) { return 3 * codes + 64; }

// The unit a device code is written as in readable text.
constexpr char16_t ReadableUnit(unsigned code) {
  if (code >= 0x20 && code <= 0x7E) return static_cast<char16_t>(code);
  if (code >= 0xA1 && code <= 0xDF) return static_cast<char16_t>(0xFEC0 + code);
  return static_cast<char16_t>(kDisplayFormBase + code);
}

}  // namespace MDOTModule
