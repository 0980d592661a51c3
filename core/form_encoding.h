// The output forms straight from UTF-8 text: folding, lookup and the form's own bytes in
// one pass, with no display form in between. The same bytes as encoding into the display
// form and transforming that, without its mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cpu_features.h"

namespace MDOTModule {

// How a form writes device code N.
enum class CodeWidth : std::uint8_t {
  kByte,   // the byte N (U16toASCII)
  kUtf16,  // the unit 0x0100 + N, low byte first (the display form)
  kUtf8,   // U+0100 + N as UTF-8: 0xC4 + N / 64, 0x80 + N % 64 (U16toU8)
};

struct FormSpec {
  CodeWidth width = CodeWidth::kUtf16;
  // Device code 32 as the ordinary space, U+0020, in the two Unicode widths; the byte
  // width writes 0x20 for it either way.
  bool asciiSpace = false;
  std::string_view lineEnd = std::string_view("\x0A\x00", 2);  // 1 to 8 bytes
};

// What an encoding dropped.
struct Dropped {
  // Well-formed characters without a device code, a byte-order mark among them.
  std::uint64_t characters = 0;
  bool malformed = false;  // bytes that are no well-formed character
  bool any() const { return characters > 0 || malformed; }
  void Add(const Dropped& next) {
    characters += next.characters;
    malformed = malformed || next.malformed;
  }
};

// The most bytes the form of utf8Bytes bytes of text can take.
std::size_t FormBound(std::size_t utf8Bytes, const FormSpec& formSpec);
// Bytes past the bound that U8toFormInto may scribble on.
inline constexpr std::size_t kFormSlack = 128;

// Writes the form of a text to out, which holds FormBound(text.size()) + kFormSlack
// bytes, and returns how many it wrote. Line ends (CR LF, lone CR, lone LF) become
// formSpec.lineEnd; characters the device cannot show and malformed pieces are dropped, as
// U8toMDOT drops them. Reads only the module's tables (after MDOTModule::Init). Where
// dropped is given, it tells what was dropped, so that a caller need not search a text
// that lost nothing.
std::size_t U8toFormInto(std::string_view utf8, const FormSpec& formSpec, char* out,
                         Dropped* dropped = nullptr);

// The same, appended to out.
void AppendU8toForm(std::string_view utf8, const FormSpec& formSpec, std::string& out,
                    Dropped* dropped = nullptr);

namespace detail {
// U8toFormInto along one path (which the processor must have), for the tests that hold
// every path to the same bytes.
std::size_t U8toFormInto(std::string_view utf8, const FormSpec& formSpec, char* out,
                         mamedot::cpu::Isa isa, Dropped* dropped = nullptr);
}  // namespace detail

}  // namespace MDOTModule
