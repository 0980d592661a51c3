/*
 * Turns a form's specification into the words the encoders store whole, and maps an instruction
 * set to its kernels, with the scalar ones as the fallback.
 */
#include "kernels.h"

#include <algorithm>
#include <cstring>

namespace mamedot::kernels {

Tokens TokensOf(const MDOTModule::FormSpec& formSpec) {
  Tokens t;
  const std::size_t length = std::min<std::size_t>(formSpec.lineEnd.size(), 8);
  std::memcpy(&t.lineEnd, formSpec.lineEnd.data(), length);
  t.lineEndLength = static_cast<unsigned>(length);
  t.asciiSpace = formSpec.asciiSpace && formSpec.width != MDOTModule::CodeWidth::kByte;
  t.crLf = formSpec.lineEnd == "\r\n";
  t.space = 0x20;
  // One word serves every width: stored low byte first it begins 20 00, of which UTF-16 takes both
  // bytes and the other widths one.
  t.spaceLength = formSpec.width == MDOTModule::CodeWidth::kUtf16 ? 2 : 1;
  return t;
}

const Kernels& KernelsOf(cpu::Isa isa) {
#if defined(__x86_64__)
  switch (isa) {
    case cpu::Isa::kScalar: break;
    case cpu::Isa::kSse2: return kSse2Kernels;
    case cpu::Isa::kAvx2: return kAvx2Kernels;
    case cpu::Isa::kAvx512: return kAvx512Kernels;
  }
#else
  (void)isa;
#endif
  return kScalarKernels;
}

}  // namespace mamedot::kernels
