// Thirty-two bytes a step, where the processor has AVX2 (chosen at run time; only this
// file's region is compiled for it).
#include "core/kernels/kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "core/code_tables.h"
#include "core/kernels/target.h"
#include "core/kernels/window.h"
#include "core/utf8.h"
#include "core/utf8_windows.h"

MAMEDOT_TARGET_REGION("avx2")

namespace mamedot::kernels {
namespace {

#include "core/kernels/avx2_steps.h"

struct Path : Avx2Steps {
  static constexpr cpu::Isa kIsa = cpu::Isa::kAvx2;
  static constexpr bool kKanaWindows = false;
};

#include "core/kernels/generic.h"

}  // namespace

const Kernels kAvx2Kernels = kPathKernels;

}  // namespace mamedot::kernels

MAMEDOT_TARGET_REGION_END
#endif
