// Sixteen bytes a step; every x86-64 processor has SSE2, so nothing here asks for more
// than the baseline.
#include "core/kernels/kernels.h"

#if defined(__x86_64__)
#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/code_tables.h"
#include "core/kernels/window.h"
#include "core/utf8.h"
#include "core/utf8_windows.h"

namespace mamedot::kernels {
namespace {

// The same set of steps as the scalar Path, on 16-byte registers: four to a window of 64 bytes,
// where step k supplies bits 16k to 16k + 15 of each mask.
struct Path {
  static constexpr cpu::Isa kIsa = cpu::Isa::kSse2;
  static constexpr bool kCrLfRuns = false;
  static constexpr bool kKanaWindows = false;
  static constexpr bool kDecodeWindows = false;

  static std::uint64_t Bits(__m128i x, unsigned k) {
    // Widened to 64 bits before the shift, which reaches 48 for the last step.
    return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(x))} << (16 * k);
  }
  static Masks Classify(const Byte* p) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), sp = _mm_set1_epi8(' ');
    const __m128i below = _mm_set1_epi8(-64);  // 0x80 to 0xBF are the signed bytes below -64
    Masks m;
    for (unsigned k = 0; k < 4; ++k) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      // Only the top bit of each byte reaches the mask, so x itself marks 0x80 and up without a
      // comparison, and the OR adds the CR bytes.
      m.other |= Bits(_mm_or_si128(x, _mm_cmpeq_epi8(x, cr)), k);
      m.high |= Bits(x, k);
      m.lineEnds |= Bits(_mm_cmpeq_epi8(x, lf), k);
      m.spaces |= Bits(_mm_cmpeq_epi8(x, sp), k);
      m.continuations |= Bits(_mm_cmplt_epi8(x, below), k);
    }
    return m;
  }
  static Claims Claimed(const Byte* p) {
    std::uint64_t two = 0, three = 0, four = 0;
    for (unsigned k = 0; k < 4; ++k) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      auto atLeast = [x, k](int b) {
        const __m128i bound = _mm_set1_epi8(static_cast<char>(b));
        // SSE2 compares bytes only as signed, so unsigned x >= b is tested as max(x, b) == x. 0xE3
        // passes for 0xC0 and 0xE0, but against 0xF0 the maximum is 0xF0 and the bit stays clear.
        return Bits(_mm_cmpeq_epi8(_mm_max_epu8(x, bound), x), k);
      };
      two |= atLeast(0xC0);
      three |= atLeast(0xE0);
      four |= atLeast(0xF0);
    }
    return ClaimsOf(two, three, four);
  }
  template <MDOTModule::CodeWidth K>
  static Byte* Copy(const Byte* p, unsigned n, Byte* o) {
    // Whole steps of 16: may read up to 15 bytes past n and write up to 15 (30 in the two-byte
    // forms) past the returned end, so both buffers need that room.
    for (unsigned i = 0; i < n; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      if constexpr (K == MDOTModule::CodeWidth::kByte) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), x);
      } else {
        __m128i first = x, second = _mm_set1_epi8(0x01);  // the display form's units
        if constexpr (K == MDOTModule::CodeWidth::kUtf8) {
          // There is no shift for single bytes, so 16-bit lanes are shifted and the mask 0x03
          // drops the bits that came from the neighbouring byte. Code 0xE9 gives 0xC7 here and
          // 0xA9 in second, the UTF-8 of U+01E9.
          first = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 6), _mm_set1_epi8(0x03)),
                               _mm_set1_epi8(static_cast<char>(0xC4)));
          second = _mm_or_si128(_mm_and_si128(x, _mm_set1_epi8(0x3F)),
                                _mm_set1_epi8(static_cast<char>(0x80)));
        }
        // Interleaving puts each first byte before its second: the low half yields codes 0 to 7 of
        // the step, the high half codes 8 to 15, so the order is kept.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 2 * i), _mm_unpacklo_epi8(first, second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 2 * i + 16),
                         _mm_unpackhi_epi8(first, second));
      }
    }
    return o + n * (K == MDOTModule::CodeWidth::kByte ? 1 : 2);
  }
};

// Readable text goes word by word, as readable.cpp does it without a path's help.
constexpr ReadableSteps kReadableSteps = nullptr;

#include "core/kernels/generic.h"

}  // namespace

// Exists only under the same __x86_64__ condition that guards its use in KernelsOf.
const Kernels kSse2Kernels = kPathKernels;

}  // namespace mamedot::kernels
#endif
