#include "converters.h"

#include <cstdint>
#include <string>

#include "utf8.h"

namespace MDOTModule {

std::unique_ptr<const Utf16ToUtf8Converter> gU16toU8;
std::unique_ptr<const Utf8ToUtf16Converter> gU8toU16;

namespace {
inline unsigned UnitAt(const unsigned char* p) { return p[0] | (p[1] << 8); }
}  // namespace

std::string detail::Utf16LeToUtf8(std::string_view utf16le, bool asciiSpace,
                                  bool normaliseLineEnds) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf16le.data());
  // A lone last byte is half a unit; it has no character to give.
  const std::size_t units = utf16le.size() / 2;
  std::string out;
  out.resize(units * 3);  // at most three bytes per unit (a surrogate pair gives four for two)
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  auto* const start = o;
  for (std::size_t i = 0; i < units; ++i, p += 2) {
    char32_t u = UnitAt(p);
    if (u == 0x0120 && asciiSpace) u = 0x20;
    if (u == 0x0D && normaliseLineEnds) {
      *o++ = 0x0A;
      if (i + 1 < units && UnitAt(p + 2) == 0x0A) { ++i; p += 2; }
      continue;
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      if (u <= 0xDBFF && i + 1 < units) {
        const unsigned low = UnitAt(p + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          o += mdot::utf8::Write(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), o);
          ++i; p += 2;
          continue;
        }
      }
      u = 0xFFFD;
    }
    o += mdot::utf8::Write(u, o);
  }
  out.resize(static_cast<std::size_t>(o - start));
  return out;
}

mdot::Utf8Text Utf16ToUtf8Converter::Convert(const mdot::Utf16Text& text) const {
  return mdot::Utf8Text(detail::Utf16LeToUtf8(text.view(), false, false));
}

mdot::Utf16Text Utf8ToUtf16Converter::Convert(const mdot::Utf8Text& text) const {
  const auto* p = reinterpret_cast<const unsigned char*>(text.bytes().data());
  const auto* end = p + text.size();
  std::string out;
  out.reserve(text.size() * 2);
  auto unit = [&out](unsigned u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  };
  while (p < end) {
    const mdot::utf8::Step step = mdot::utf8::Read(p, end);
    const char32_t cp = step.valid ? step.codePoint : 0xFFFD;
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
    p += step.length;
  }
  return mdot::Utf16Text(std::move(out));
}

}  // namespace MDOTModule
