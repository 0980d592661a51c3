#include "converters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "swar.h"
#include "utf16.h"
#include "utf8.h"

namespace MDOTModule {

std::unique_ptr<const Utf16ToUtf8Converter> gU16toU8;
std::unique_ptr<const Utf8ToUtf16Converter> gU8toU16;

namespace {
inline unsigned UnitAt(const unsigned char* p) { return p[0] | (p[1] << 8); }
}  // namespace

void detail::Utf16LeToUtf8(std::string_view utf16le, bool asciiSpace, bool normaliseLineEnds,
                           std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf16le.data());
  // A lone last byte is half a unit; it has no character to give.
  const std::size_t units = utf16le.size() / 2;
  // At most three bytes per unit (a surrogate pair gives four for two). Reserved once,
  // filled block by block, so only the pages the result uses are touched.
  constexpr std::size_t kBlock = 32 * 1024;
  out.clear();
  out.reserve(units * 3);
  std::size_t i = 0;
  std::size_t slowUntil = 0;  // after a word that failed the fast test, its units go one by one
  while (i < units) {
    const std::size_t blockEnd = std::min(units, i + kBlock);
    const std::size_t base = out.size();
    // One unit more: a surrogate pair may start at the block's last unit.
    out.resize(base + (blockEnd - i + 1) * 3);
    auto* const first = reinterpret_cast<unsigned char*>(out.data());
    auto* o = first + base;
    while (i < blockEnd) {
      // Four display-form units at once: U+0100 + N is always 0xC4 + N / 64, 0x80 + N % 64.
      if (mamedot::swar::kEnabled && i >= slowUntil && i + 4 <= blockEnd) {
        const std::uint64_t x = mamedot::swar::Load(p);
        if (!mamedot::swar::AllDeviceUnits(x)) {
          slowUntil = i + 4;
        } else {
          constexpr std::uint64_t L = mamedot::swar::kLanes;
          const std::uint64_t low = x & (L * 0x00FF);
          const std::uint64_t y =
              (((low >> 6) & (L * 0x03)) + L * 0xC4) | ((low & (L * 0x3F)) << 8) | (L * 0x8000);
          if (asciiSpace && mamedot::swar::HasUnit(x, 0x0120)) {
            // Spaces are common (the ideographic space folds to one): each lane in turn,
            // a space as one byte, without a branch per lane.
            for (unsigned lane = 0; lane < 4; ++lane) {
              const auto pair = static_cast<std::uint16_t>(y >> (16 * lane));
              const bool space = ((x >> (16 * lane)) & 0xFFFF) == 0x0120;
              const std::uint16_t bytes = space ? std::uint16_t(0x20) : pair;
              std::memcpy(o, &bytes, 2);
              o += 2 - space;
            }
          } else {
            std::memcpy(o, &y, 8);
            o += 8;
          }
          p += 8;
          i += 4;
          continue;
        }
      }
      char32_t u = UnitAt(p);
      if (u == 0x0120 && asciiSpace) u = 0x20;
      if (u == 0x0D && normaliseLineEnds) {
        *o++ = 0x0A;
        if (i + 1 < units && UnitAt(p + 2) == 0x0A) {
          ++i;
          p += 2;
        }
      } else if (u >= 0xD800 && u <= 0xDFFF) {
        const unsigned low = i + 1 < units ? UnitAt(p + 2) : 0;
        if (u <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
          o += mamedot::utf8::Write(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), o);
          ++i;
          p += 2;
        } else {
          o += mamedot::utf8::Write(0xFFFD, o);  // a lone surrogate
        }
      } else {
        o += mamedot::utf8::Write(u, o);
      }
      ++i;
      p += 2;
    }
    out.resize(static_cast<std::size_t>(o - first));
  }
}

mamedot::Utf8Text Utf16ToUtf8Converter::Convert(const mamedot::Utf16Text& text) const {
  mamedot::Utf8Text result;
  detail::Utf16LeToUtf8(text.view(), false, false, result.buffer());
  return result;
}

mamedot::Utf16Text Utf8ToUtf16Converter::Convert(const mamedot::Utf8Text& text) const {
  std::string out;
  out.reserve(text.size() * 2);
  mamedot::utf16::AppendUtf8(out, text.view(), mamedot::utf16::ByteOrder::LowFirst);
  return mamedot::Utf16Text(std::move(out));
}

}  // namespace MDOTModule
