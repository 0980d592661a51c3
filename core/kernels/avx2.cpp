// Thirty-two bytes a step, where the processor has AVX2 (chosen at run time; only this
// file's region is compiled for it), and windows of ASCII and kana in the byte form taken
// whole, as far as they go.
#include "core/kernels/kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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
  static constexpr bool kKanaWindows = true;
  // The window goes up to the first character it cannot take; where that is the first,
  // the loop may step it alone.
  static constexpr bool kKanaCuts = true;
  using KanaTables = MDOTModule::detail::KanaTables;

  // Pack for the byte form with CR LF: each packed step gets a CR before each of its LF
  // at once, by a second shuffle (the kana's codes are no LF, so every LF there is a line
  // end). Where the LF are is found in the input at p, packed alike (the codes of q stand
  // only where p has continuation bytes): the output's end then never waits for the
  // single stores of the codes into q. Writes up to 16 bytes past the end it returns.
  static Byte* PackCrLf(const Byte* p, const Byte* q, std::uint64_t keep, Byte* o) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set_epi64x(0x0D0D0D0D0D0D0D0D, 0);
    for (unsigned c = 0; c < 8; ++c) {
      const unsigned bits = (keep >> (8 * c)) & 0xFF;
      const __m128i in = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + 8 * c));
      const __m128i order = _mm_cvtsi64_si128(static_cast<long long>(kPackSteps[bits]));
      const __m128i packed = _mm_move_epi64(_mm_shuffle_epi8(in, order));
      const __m128i source = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8 * c));
      const auto n = static_cast<unsigned>(std::popcount(bits));
      const unsigned lineEnds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                                    _mm_move_epi64(_mm_shuffle_epi8(source, order)), lf))) &
                                ((1u << n) - 1);
      const CrLfStep& step = kCrLfSteps[lineEnds];
      const __m128i with =
          _mm_shuffle_epi8(_mm_or_si128(packed, cr),
                           _mm_load_si128(reinterpret_cast<const __m128i*>(step.shuffle.data())));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), with);
      o += n + static_cast<unsigned>(std::popcount(lineEnds));
    }
    return o;
  }

  // The 32 bytes before each byte of x, one and two back, prev holding the 32 before x.
  static __m256i Back(__m256i x, __m256i prev, int n) {
    const __m256i across = _mm256_permute2x128_si256(prev, x, 0x21);
    return n == 1 ? _mm256_alignr_epi8(x, across, 15) : _mm256_alignr_epi8(x, across, 14);
  }

  // The window at p (classified in m) in the byte form, from its start up to the first
  // character that is neither ASCII (without CR) nor a three-byte character of the kana
  // tables' blocks, nor reaches past the window; nullptr where that is the first. Sets
  // taken to the bytes it encoded. Which bytes are leads and whether their second bytes
  // are in the blocks is found by shuffles; a half-width katakana's code is a sum of its
  // last byte, put in its place by the same shuffles; the other codes are looked up one
  // kana at a time and put in place of the second and third bytes, and the bytes kept
  // are packed by shuffles from a table. lineEndMask
  // says whether an LF becomes the form's own line end, which expand writes.
  template <class ExpandRun>
  [[gnu::always_inline]] static Byte* KanaWindow(const Byte* p, const Masks& m,
                                                 std::uint64_t lineEndMask, Byte* o,
                                                 const KanaTables& k, MDOTModule::Dropped& dropped,
                                                 unsigned& taken, const ExpandRun& expand) {
    const __m256i e3 = _mm256_set1_epi8(static_cast<char>(0xE3));
    const __m256i ef = _mm256_set1_epi8(static_cast<char>(0xEF));
    const __m256i top6 = _mm256_set1_epi8(static_cast<char>(0xFC));
    // The window's bytes, with each half-width katakana's code (a sum of its last byte)
    // in place of that last byte, where the tables allow it (halfThirds).
    alignas(32) Byte bytes[64];
    const __m256i bySum = _mm256_set1_epi8(k.halfWidthBySum ? -1 : 0);
    const __m256i bd = _mm256_set1_epi8(static_cast<char>(0xBD));
    const __m256i be = _mm256_set1_epi8(static_cast<char>(0xBE));
    std::uint64_t leads = 0, inBlocks = 0, halfThirds = 0;
    __m256i prev = _mm256_setzero_si256();
    for (unsigned h = 0; h < 2; ++h) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * h));
      leads |= Bits(_mm256_or_si256(_mm256_cmpeq_epi8(x, e3), _mm256_cmpeq_epi8(x, ef)), h);
      // At a third byte: the second is 0x80 to 0x83 after E3, 0xBC to 0xBF after EF.
      const __m256i second = Back(x, prev, 1);
      const __m256i block = _mm256_and_si256(second, top6);
      const __m256i afterEf = _mm256_cmpeq_epi8(Back(x, prev, 2), ef);
      const __m256i want = _mm256_blendv_epi8(_mm256_set1_epi8(static_cast<char>(0x80)),
                                              _mm256_set1_epi8(static_cast<char>(0xBC)), afterEf);
      inBlocks |= Bits(_mm256_cmpeq_epi8(block, want), h);
      // EF BD A1-BF and EF BE 80-9F (the continuation bytes are checked below, with the
      // rest of the window).
      const __m256i upper = _mm256_and_si256(
          _mm256_cmpeq_epi8(second, bd),
          _mm256_cmpeq_epi8(_mm256_max_epu8(x, _mm256_set1_epi8(static_cast<char>(0xA1))), x));
      const __m256i lower = _mm256_and_si256(
          _mm256_cmpeq_epi8(second, be),
          _mm256_cmpeq_epi8(_mm256_min_epu8(x, _mm256_set1_epi8(static_cast<char>(0x9F))), x));
      const __m256i half =
          _mm256_and_si256(_mm256_and_si256(afterEf, bySum), _mm256_or_si256(upper, lower));
      halfThirds |= Bits(half, h);
      const __m256i code = _mm256_add_epi8(x, _mm256_and_si256(lower, _mm256_set1_epi8(0x40)));
      _mm256_store_si256(reinterpret_cast<__m256i*>(bytes + 32 * h),
                         _mm256_blendv_epi8(x, code, half));
      prev = x;
    }
    // Where the leads' continuation bytes must be, and what is wrong: a CR (or an LF that
    // belongs to a CR before the window), any other byte of 0x80 and up, a lead without
    // its continuations, a character reaching past the window, one of another block.
    const std::uint64_t expected = (leads << 1) | (leads << 2);
    const std::uint64_t wrong = (m.other & ~m.high) | (m.high & ~leads & ~expected) |
                                (expected & ~m.continuations) | (leads >> 62 << 62) |
                                (leads & ~(inBlocks >> 2));
    unsigned cut = 64;
    if (wrong != 0) {
      // The start of the character the first wrong byte belongs to.
      const auto j = static_cast<unsigned>(std::countr_zero(wrong));
      cut = ((leads << 1) >> j) & 1 ? j - 1 : ((leads << 2) >> j) & 1 ? j - 2 : j;
    }
    if (cut == 0) return nullptr;
    taken = cut;
    const std::uint64_t inside = LowBits(cut);
    // The half-width katakana have their codes at their last bytes already; the others'
    // codes are looked up one kana at a time (the tables have 128 entries, too many for
    // shuffles), stores that do not wait on one another. A character without a code gets
    // 0 (no code of the tables is 0).
    const std::uint64_t halves = (halfThirds >> 2) & leads & inside;
    const std::uint64_t mine = leads & inside & ~halves;
    // Which of their places get a code is kept in registers: the output's end must not
    // wait for the stores to the bytes (no load of them can take its value from single
    // byte stores), or every window would wait on the one before.
    std::uint64_t codes = halves << 2;
    unsigned none = 0;
    for (std::uint64_t rest = mine; rest != 0; rest &= rest - 1) {
      const auto i = static_cast<unsigned>(std::countr_zero(rest));
      std::uint32_t w;
      std::memcpy(&w, p + i, 4);
      // The table (lead E3 or EF, second byte's bit 1) and the entry in it, at once.
      const std::uint32_t at = ((w & 0x08) << 5) | ((w >> 2) & 0xC0) | ((w >> 16) & 0x3F);
      const std::uint32_t e = k.entries[at];
      std::memcpy(bytes + i + 1, &e, 2);
      codes |= std::uint64_t{e >> 16} << (i + 1);
      none += e == 0 ? 1u : 0u;
    }
    const std::uint64_t keep = (~m.high | codes) & inside;
    dropped.characters += none;
    std::uint64_t lineEnds = m.lineEnds & lineEndMask & inside;
    if (lineEnds == 0) return Pack(bytes, keep, o);
    if (expand.t.crLf) return PackCrLf(p, bytes, keep, o);
    // The LF where they are once packed: after as many kept bytes as come before them.
    std::uint64_t packedLineEnds = 0;
    for (; lineEnds != 0; lineEnds &= lineEnds - 1) {
      const auto j = static_cast<unsigned>(std::countr_zero(lineEnds));
      packedLineEnds |= 1ull << std::popcount(keep & LowBits(j));
    }
    alignas(32) Byte packed[64 + 8];
    const auto n = static_cast<unsigned>(Pack(bytes, keep, packed) - packed);
    return expand(packed, n, packedLineEnds, o);
  }
};

#include "core/kernels/generic.h"

}  // namespace

const Kernels kAvx2Kernels = kPathKernels;

}  // namespace mamedot::kernels

MAMEDOT_TARGET_REGION_END
#endif
