#include "left_out.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "code_tables.h"
#include "utf8.h"
#include "utf8_windows.h"

namespace MDOTModule {

namespace {

using mamedot::utf8::kWindow;

// Bit i of each mask stands for byte i of the 64 at p.
struct HighBytes {
  std::uint64_t high = 0;           // 0x80 and up
  std::uint64_t continuations = 0;  // 0x80 to 0xBF
};

inline HighBytes ClassifyHigh(const unsigned char* p) {
  HighBytes m;
#if defined(__x86_64__)
  // SSE2, which every x86-64 processor has: no run-time check for a search this short.
  const __m128i below = _mm_set1_epi8(-64);  // 0x80 to 0xBF are the signed bytes below -64
  for (unsigned k = 0; k < kWindow / 16; ++k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    m.high |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(x))} << (16 * k);
    m.continuations |=
        std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(x, below)))}
        << (16 * k);
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  for (unsigned k = 0; k < kWindow / 8; ++k) {
    std::uint64_t x;
    std::memcpy(&x, p + 8 * k, 8);
    const std::uint64_t high = x & (kOnes * 0x80);
    const std::uint64_t cont = high & ~(x << 1);
    m.high |= (((high >> 7) * 0x0102040810204080ull) >> 56) << (8 * k);
    m.continuations |= (((cont >> 7) * 0x0102040810204080ull) >> 56) << (8 * k);
  }
#endif
  return m;
}

inline std::uint64_t LowBits(unsigned n) { return n >= 64 ? ~0ull : (1ull << n) - 1; }

}  // namespace

const unsigned char* SkipShowable(const unsigned char* p, const unsigned char* end) {
  const auto& length = detail::gEncodeIndex.length;
  // A window's last character may reach three bytes past it, read as a word of four.
  while (end - p >= static_cast<std::ptrdiff_t>(kWindow + 4)) {
    const HighBytes m = ClassifyHigh(p);
    if (m.high == 0) {
      p += kWindow;
      continue;
    }
    std::uint64_t covered = 0;
    unsigned reach = kWindow;  // where the last character ends
    // Up to the first character that is not shown: a text with many of them then decodes
    // each character about once, whichever window it is in.
    unsigned stop = kWindow;
    for (std::uint64_t leads = m.high & ~m.continuations; leads != 0; leads &= leads - 1) {
      const auto i = static_cast<unsigned>(std::countr_zero(leads));
      const auto [cp, wellFormed] = mamedot::utf8::DecodeAt(p + i);
      if (!wellFormed || length[cp] == 0) {
        stop = i;
        break;
      }
      // Only characters of two and three bytes decode well-formed here.
      const bool three = p[i] >= 0xE0;
      covered |= std::uint64_t{three ? 6u : 2u} << i;
      reach = i + (three ? 3 : 2);
    }
    // A continuation byte that no well-formed character before it covers is malformed.
    const std::uint64_t stray = m.continuations & ~covered & LowBits(stop);
    if (stray != 0) return p + std::countr_zero(stray);
    if (stop < kWindow) return p + stop;
    p += std::max<unsigned>(reach, kWindow);
  }
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    if (!step.valid || DeviceCodesOf(step.codePoint).count == 0) return p;
    p += step.length;
  }
  return end;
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
