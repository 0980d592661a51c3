#include "left_out.h"

#include "code_tables.h"
#include "utf8.h"

namespace MDOTModule {

LeftOut FindLeftOut(std::string_view text, std::size_t maxListed) {
  LeftOut result;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  if (text.starts_with("\xEF\xBB\xBF")) p += 3;
  while (p < end) {
    if (*p < 0x80) {  // every ASCII character is a device code or a line end
      ++p;
      continue;
    }
    const mdot::utf8::Step step = mdot::utf8::Read(p, end);
    p += step.length;
    if (step.valid && DeviceCodesOf(step.codePoint).count > 0) continue;
    ++result.count;
    if (result.first.size() < maxListed) {
      result.first.push_back(step.valid ? step.codePoint : U'\uFFFD');
    }
  }
  return result;
}

}  // namespace MDOTModule
