/*
 * Turns the display form into UTF-8 or the byte form, and the byte form straight into UTF-8. The
 * UTF-8 work goes to the shared converter or to the decoder of the chosen processor path, while
 * U16toASCII packs the units itself, four at a time where it can. Where a string is grown here, it
 * is first sized for the worst case and then cut to the length written.
 */
#include "transforms.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "converters.h"
#include "kernels/kernels.h"
#include "swar.h"

namespace MDOTModule {

mamedot::Utf8Text U16toU8(const mamedot::Utf16Text& text, bool asciiSpace) {
  mamedot::Utf8Text result;
  U16toU8(text, asciiSpace, result);
  return result;
}

void U16toU8(const mamedot::Utf16Text& text, bool asciiSpace, mamedot::Utf8Text& result) {
  // Space replacement, conversion and line-end normalisation in one pass.
  detail::Utf16LeToUtf8(text.view(), asciiSpace, true, result.buffer());
}

mamedot::AsciiText U16toASCII(const mamedot::Utf16Text& text, bool crlf) {
  mamedot::AsciiText result;
  U16toASCII(text, crlf, result);
  return result;
}

void U16toASCII(const mamedot::Utf16Text& text, bool crlf, mamedot::AsciiText& result) {
  const std::string& in = text.bytes();
  std::string& out = result.buffer();
  out.clear();
  if (in.size() <= 2) return;
  // The mark is skipped unexamined; a lone last byte is half a unit and is left out.
  const std::size_t units = (in.size() - 2) / 2;
  const auto* p = reinterpret_cast<const unsigned char*>(in.data()) + 2;
  constexpr std::size_t kBlock = 64 * 1024;
  out.reserve(units * (crlf ? 2 : 1));
  std::size_t i = 0;
  std::size_t slowUntil = 0;  // after a word that failed the fast test, its units go one by one
  while (i < units) {
    const std::size_t blockEnd = std::min(units, i + kBlock);
    const std::size_t base = out.size();
    // resize zeroes what it adds, so going by blocks clears at most 128 KiB ahead of the writes.
    out.resize(base + (blockEnd - i) * (crlf ? 2 : 1));
    auto* const first = reinterpret_cast<unsigned char*>(out.data());
    auto* o = first + base;
    while (i < blockEnd) {
      // Four low bytes at once, unless one of the units is a line end to widen.
      if (mamedot::swar::kEnabled && i >= slowUntil && i + 4 <= blockEnd) {
        const std::uint64_t x = mamedot::swar::Load(p);
        if (crlf && mamedot::swar::HasUnit(x, 0x000A)) {
          // Without this the same line end would fail the word test again at each unit before it.
          slowUntil = i + 4;
        } else {
          // Units 0141 0142 0143 0144 load as 0144014301420141; masking and folding give 44434241,
          // stored low byte first as 41 42 43 44.
          std::uint64_t t = x & (mamedot::swar::kLanes * 0x00FF);
          t = (t | (t >> 8)) & 0x0000FFFF0000FFFFull;
          const auto four = static_cast<std::uint32_t>(t | (t >> 16));
          std::memcpy(o, &four, 4);
          o += 4;
          p += 8;
          i += 4;
          continue;
        }
      }
      // Both bytes are tested because unit 0x010A is device code 0x0A, which stays one byte.
      if (crlf && p[0] == 0x0A && p[1] == 0x00) {
        *o++ = 0x0D;
        *o++ = 0x0A;
      } else {
        *o++ = p[0];
      }
      ++i;
      p += 2;
    }
    out.resize(static_cast<std::size_t>(o - first));
  }
}

void AppendByteFormToU8(std::string_view bytes, bool crLfFile, std::string& out) {
  AppendByteFormToU8(bytes, crLfFile, out, mamedot::cpu::ForBytes(bytes.size()));
}

namespace {

std::size_t ByteFormToU8Into(std::string_view bytes, bool crLfFile, char* out,
                             mamedot::cpu::Isa isa) {
  using mamedot::kernels::Byte;
  // The bound's fixed part must cover the decoder's slack even for empty input.
  static_assert(ByteFormToU8Bound(0) >= mamedot::kernels::kDecodeSlack);
  const auto* const p = reinterpret_cast<const Byte*>(bytes.data());
  auto* const first = reinterpret_cast<Byte*>(out);
  const Byte* const o =
      mamedot::kernels::KernelsOf(isa).decodeBytes(p, p + bytes.size(), p, crLfFile, first);
  return static_cast<std::size_t>(o - first);
}

}  // namespace

void AppendByteFormToU8(std::string_view bytes, bool crLfFile, std::string& out,
                        mamedot::cpu::Isa isa) {
  const std::size_t base = out.size();
  out.resize(base + ByteFormToU8Bound(bytes.size()));
  // The data pointer is taken after the first resize, which may have moved the buffer.
  out.resize(base + ByteFormToU8Into(bytes, crLfFile, out.data() + base, isa));
}

std::size_t ByteFormToU8Into(std::string_view bytes, bool crLfFile, char* out) {
  return ByteFormToU8Into(bytes, crLfFile, out, mamedot::cpu::ForBytes(bytes.size()));
}

mamedot::Utf16Text toASCspace(const mamedot::Utf16Text& text) {
  std::string out = text.bytes();
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    // Clearing the high byte alone makes 0x0120 into 0x0020; a lone last byte is never reached and
    // stays.
    if (out[i] == 0x20 && out[i + 1] == 0x01) out[i + 1] = 0x00;
  }
  return mamedot::Utf16Text(std::move(out));
}

}  // namespace MDOTModule
