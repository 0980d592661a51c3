#include "left_out.h"

#include "code_tables.h"
#include "cpu_features.h"
#include "kernels/kernels.h"
#include "utf8.h"

namespace MDOTModule {

const unsigned char* SkipShowable(const unsigned char* p, const unsigned char* end) {
  const auto isa = mamedot::cpu::ForBytes(static_cast<std::size_t>(end - p));
  return mamedot::kernels::KernelsOf(isa).skipShowable(p, end);
}

LeftOut FindLeftOut(std::string_view text, std::size_t maxListed) {
  LeftOut result;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  if (text.starts_with("\xEF\xBB\xBF")) p += 3;
  // Every ASCII character is a device code or a line end.
  while ((p = SkipShowable(p, end)) < end) {
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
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
