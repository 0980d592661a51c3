// The path of 64-bit words, on any machine: eight bytes a step.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/code_tables.h"
#include "core/kernels/kernels.h"
#include "core/kernels/window.h"
#include "core/utf8.h"
#include "core/utf8_windows.h"

namespace mamedot::kernels {
namespace {

// The steps that the loops of generic.h take from this path. That header is included further down,
// inside this unnamed namespace, so the Path of another file does not clash with this one.
struct Path {
  static constexpr cpu::Isa kIsa = cpu::Isa::kScalar;
  static constexpr bool kCrLfRuns = false;
  static constexpr bool kKanaWindows = false;
  static constexpr bool kDecodeWindows = false;

  static constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  static constexpr std::uint64_t kLanes = 0x0001000100010001ull;

  static std::uint64_t Load(const Byte* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
  }
  // 0x80 in every byte equal to b.
  static std::uint64_t Equal(std::uint64_t x, unsigned b) {
    const std::uint64_t t = x ^ (kOnes * b);
    // Adding 0x7F to the low seven bits sets bit 7 unless they are all zero, and the sum stays
    // below 0x100, so no carry reaches the next byte. For a match t is 0x00, the sum 0x7F, and the
    // inverse leaves 0x80; for t = 0x01 the sum is 0x80 and the result 0.
    return ~(((t & (kOnes * 0x7F)) + kOnes * 0x7F) | t) & (kOnes * 0x80);
  }
  // The 0x80 bits of the eight bytes as eight bits.
  static std::uint64_t Gather(std::uint64_t highs) {
    // The multiplier moves the flag of byte j from bit 8j to bit 56 + j, and no two partial
    // products meet, so nothing carries. Byte 3's flag goes from bit 24 to bit 59, which is bit 3
    // of the result.
    return ((highs >> 7) * 0x0102040810204080ull) >> 56;
  }
  static Masks Classify(const Byte* p) {
    Masks m;
    for (unsigned k = 0; k < 8; ++k) {
      const std::uint64_t x = Load(p + 8 * k);
      const std::uint64_t high = x & (kOnes * 0x80);
      m.other |= Gather(high | Equal(x, '\r')) << (8 * k);
      m.high |= Gather(high) << (8 * k);
      m.lineEnds |= Gather(Equal(x, '\n')) << (8 * k);
      m.spaces |= Gather(Equal(x, ' ')) << (8 * k);
      // The shift puts each byte's bit 6 under its bit 7, so this keeps 10xxxxxx; what crosses
      // into the next byte lands in bit 0, which high masks off.
      m.continuations |= Gather(high & ~(x << 1)) << (8 * k);
    }
    return m;
  }
  static Claims Claimed(const Byte* p) {
    std::uint64_t two = 0, three = 0, four = 0;
    for (unsigned k = 0; k < 8; ++k) {
      const std::uint64_t x = Load(p + 8 * k);
      const std::uint64_t c0 = x & (x << 1) & (kOnes * 0x80);
      // Each further shift tests one more leading bit. 0xE3 (11100011) counts in two and three but
      // not in four, so ClaimsOf gives it the two bytes after it.
      const std::uint64_t e0 = c0 & (x << 2);
      two |= Gather(c0) << (8 * k);
      three |= Gather(e0) << (8 * k);
      four |= Gather(e0 & (x << 3)) << (8 * k);
    }
    return ClaimsOf(two, three, four);
  }
  // Four bytes of x into the low bytes of four 16-bit lanes.
  static std::uint64_t Spread(std::uint64_t x) {
    std::uint64_t t = x & 0xFFFFFFFFull;
    t = (t | (t << 16)) & 0x0000FFFF0000FFFFull;
    // For example, 0x44434241 becomes 0x0044004300420041.
    return (t | (t << 8)) & 0x00FF00FF00FF00FFull;
  }
  template <MDOTModule::CodeWidth K>
  static Byte* Copy(const Byte* p, unsigned n, Byte* o) {
    // Goes in whole steps of eight, so it may read up to 7 bytes past n and write up to 7 (14 in
    // the two-byte forms) past the returned end; the next write overlaps them.
    for (unsigned i = 0; i < n; i += 8) {
      const std::uint64_t x = Load(p + i);
      if constexpr (K == MDOTModule::CodeWidth::kByte) {
        std::memcpy(o + i, &x, 8);
      } else {
        for (unsigned half = 0; half < 2; ++half) {
          const std::uint64_t low = Spread(x >> (32 * half));
          const std::uint64_t y = K == MDOTModule::CodeWidth::kUtf16
                                      ? low | (kLanes * 0x0100)
                                      : (((low >> 6) & (kLanes * 0x03)) + kLanes * 0xC4) |
                                            ((low & (kLanes * 0x3F)) << 8) | (kLanes * 0x8000);
          // Code 0x41 becomes 0x0141 in UTF-16 (bytes 41 01), and in UTF-8 the lane 0x81C5 (bytes
          // C5 81), the same character.
          std::memcpy(o + 2 * i + 8 * half, &y, 8);
        }
      }
    }
    return o + n * (K == MDOTModule::CodeWidth::kByte ? 1 : 2);
  }
};

// Readable text goes word by word, as readable.cpp does it without a path's help.
constexpr ReadableSteps kReadableSteps = nullptr;

#include "core/kernels/generic.h"

}  // namespace

// The extern declaration in kernels.h gives this const external linkage, which KernelsOf needs to
// refer to it.
const Kernels kScalarKernels = kPathKernels;

const Byte* EncodeOneByOne(const Byte* p, const Byte* stop, const Byte* begin, const Byte* end,
                           Byte*& out, const Tokens& tokens, Dropped& dropped, CodeWidth width) {
  const EncodeIndex& index = MDOTModule::detail::gEncodeIndex;
  Byte* o = out;
  while (p < stop) {
    switch (width) {
      case CodeWidth::kByte:
        p = EncodeOne<CodeWidth::kByte>(p, begin, end, o, index, tokens, dropped);
        break;
      case CodeWidth::kUtf16:
        p = EncodeOne<CodeWidth::kUtf16>(p, begin, end, o, index, tokens, dropped);
        break;
      case CodeWidth::kUtf8:
        p = EncodeOne<CodeWidth::kUtf8>(p, begin, end, o, index, tokens, dropped);
        break;
    }
  }
  out = o;
  return p;
}

}  // namespace mamedot::kernels
