#include "transforms.h"

#include <string>

#include "converters.h"

namespace MDOTModule {

mdot::Utf8Text U16toU8(const mdot::Utf16Text& text, bool asciiSpace) {
  if (!gU16toU8) gU16toU8 = std::make_unique<const Utf16ToUtf8Converter>();
  // Space replacement, conversion and line-end normalisation in one pass.
  return mdot::Utf8Text(detail::Utf16LeToUtf8(text.view(), asciiSpace, true));
}

mdot::AsciiText U16toASCII(const mdot::Utf16Text& text, bool crlf) {
  const std::string& in = text.bytes();
  if (in.size() <= 2) return {};
  const std::size_t units = (in.size() - 2) / 2;
  std::string out;
  out.resize(units * (crlf ? 2 : 1));
  auto* o = out.data();
  auto* const start = o;
  const char* p = in.data() + 2;
  for (std::size_t i = 0; i < units; ++i, p += 2) {
    if (crlf && p[0] == 0x0A && p[1] == 0x00) {
      *o++ = 0x0D;
      *o++ = 0x0A;
    } else {
      *o++ = p[0];
    }
  }
  out.resize(static_cast<std::size_t>(o - start));
  return mdot::AsciiText(std::move(out));
}

mdot::Utf16Text toASCspace(const mdot::Utf16Text& text) {
  std::string out = text.bytes();
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    if (out[i] == 0x20 && out[i + 1] == 0x01) out[i + 1] = 0x00;
  }
  return mdot::Utf16Text(std::move(out));
}

}  // namespace MDOTModule
