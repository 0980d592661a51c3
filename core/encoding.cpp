#include "encoding.h"

#include <cstdint>
#include <string>

#include "code_tables.h"
#include "utf8.h"

namespace MDOTModule {

mdot::Utf16Text U8toMDOT(const mdot::Utf8Text& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.bytes().data());
  const auto* end = p + text.size();
  const auto& index = detail::gEncodeIndex;

  // Every input byte gives at most one unit: ASCII one per byte, a two-byte character
  // one, a three-byte kana at most two, a four-byte character none.
  std::string out;
  out.resize(2 + 2 * text.size());
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  auto* const start = o;
  *o++ = 0xFF;
  *o++ = 0xFE;

  while (p < end) {
    const unsigned b = *p;
    std::uint32_t entry;
    if (b < 0x80) {
      if (b == '\n' || b == '\r') {
        *o++ = 0x0A;
        *o++ = 0x00;
        p += (b == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        continue;
      }
      entry = index[b];
      ++p;
    } else {
      const mdot::utf8::Step step = mdot::utf8::Read(p, end);
      p += step.length;
      if (!step.valid || step.codePoint >= index.size()) continue;
      entry = index[step.codePoint];
    }
    const unsigned count = (entry >> 16) & 3;
    if (count >= 1) { *o++ = static_cast<unsigned char>(entry); *o++ = 0x01; }
    if (count == 2) { *o++ = static_cast<unsigned char>(entry >> 8); *o++ = 0x01; }
  }
  out.resize(static_cast<std::size_t>(o - start));
  return mdot::Utf16Text(std::move(out));
}

}  // namespace MDOTModule
