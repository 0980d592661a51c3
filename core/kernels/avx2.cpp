// Thirty-two bytes a step, where the processor has AVX2 (chosen at run time; only this
// file's region is compiled for it), and windows of ASCII and kana in the byte form taken
// whole, as far as they go, with the characters among them that have no code.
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
#include "core/swar.h"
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

  // The 32 bytes before each byte of x, one and two back, prev holding the 32 before x.
  static __m256i Back(__m256i x, __m256i prev, int n) {
    const __m256i across = _mm256_permute2x128_si256(prev, x, 0x21);
    return n == 1 ? _mm256_alignr_epi8(x, across, 15) : _mm256_alignr_epi8(x, across, 14);
  }

  // The shuffles that put a CR before each LF of two packed steps, one in each lane, with
  // their LF at the bits of first and second.
  static __m256i CrLfOrder(unsigned first, unsigned second) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i*>(kCrLfSteps[first].shuffle.data()))),
        _mm_load_si128(reinterpret_cast<const __m128i*>(kCrLfSteps[second].shuffle.data())), 1);
  }

  // How many bits are set, as a width an address is advanced by: std::popcount's int
  // would be widened again before each step of the output.
  static std::size_t Count(unsigned bits) { return static_cast<std::size_t>(_mm_popcnt_u64(bits)); }

  // The bytes of y (64, in two halves) where keep has a bit, packed to o, with a CR before
  // each LF where kCrLf is set; returns the end. Four eight-byte steps a shuffle, from
  // registers: a window's bytes are loaded once after its lookups have stored their codes,
  // as two vectors, where a load for each step would wait on those stores once more.
  // Writes up to 16 bytes past the end.
  template <bool kCrLf>
  static Byte* PackWindow(const __m256i (&y)[2], std::uint64_t keep, Byte* o) {
    // The second step of each 16-byte lane packs into the lane's high half.
    const __m256i second = _mm256_set_epi64x(0x0808080808080808, 0, 0x0808080808080808, 0);
    for (unsigned h = 0; h < 2; ++h) {
      const auto bits = static_cast<std::uint32_t>(keep >> (32 * h));
      const unsigned b[4] = {bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF, bits >> 24};
      // Its zero places stay 0x80 and up, zeros.
      const __m256i order = _mm256_add_epi64(
          _mm256_set_epi64x(
              static_cast<long long>(kPackSteps[b[3]]), static_cast<long long>(kPackSteps[b[2]]),
              static_cast<long long>(kPackSteps[b[1]]), static_cast<long long>(kPackSteps[b[0]])),
          second);
      // Steps 0 and 1 in the low lane, 2 and 3 in the high one.
      const __m256i packed = _mm256_shuffle_epi8(y[h], order);
      if constexpr (kCrLf) {
        // The kana's codes are no LF, and the places past each step's bytes are zeros,
        // so every LF in the packed bytes is a line end. Each step with a CR beside it
        // (byte 8) is shuffled once more, a CR before each LF: steps 0 and 2 at once,
        // then 1 and 3.
        const __m256i cr = _mm256_set1_epi8('\r');
        const auto lineEnds = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(packed, _mm256_set1_epi8('\n'))));
        const unsigned l[4] = {lineEnds & 0xFF, (lineEnds >> 8) & 0xFF, (lineEnds >> 16) & 0xFF,
                               lineEnds >> 24};
        const __m256i even =
            _mm256_shuffle_epi8(_mm256_unpacklo_epi64(packed, cr), CrLfOrder(l[0], l[2]));
        const __m256i odd =
            _mm256_shuffle_epi8(_mm256_unpackhi_epi64(packed, cr), CrLfOrder(l[1], l[3]));
        const __m128i out[4] = {_mm256_castsi256_si128(even), _mm256_castsi256_si128(odd),
                                _mm256_extracti128_si256(even, 1),
                                _mm256_extracti128_si256(odd, 1)};
        for (unsigned c = 0; c < 4; ++c) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(o), out[c]);
          o += Count(b[c]) + Count(l[c]);
        }
      } else {
        const __m128i low = _mm256_castsi256_si128(packed);
        const __m128i high = _mm256_extracti128_si256(packed, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), low);
        o += Count(b[0]);
        _mm_storeh_pi(reinterpret_cast<__m64*>(o), _mm_castsi128_ps(low));
        o += Count(b[1]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), high);
        o += Count(b[2]);
        _mm_storeh_pi(reinterpret_cast<__m64*>(o), _mm_castsi128_ps(high));
        o += Count(b[3]);
      }
    }
    return o;
  }

  // The window at p (classified in m) in the byte form, from its start up to the first
  // character that is neither ASCII (without CR), nor a three-byte character of the kana
  // tables' blocks, nor a well-formed character without a code, or that reaches past the
  // window; nullptr where that is the first. Sets
  // taken to the bytes it encoded. Which bytes are leads, whether their second bytes are
  // in the blocks and where each character's entry is in the tables is found by
  // shuffles; the codes are looked up one kana at a time (the tables have 512 entries,
  // too many for shuffles, and gathers are slow on many processors) and put in place of
  // the second and third bytes; the bytes kept are packed by shuffles from a table.
  // lineEndMask says whether an LF becomes the form's own line end, which expand writes.
  template <class ExpandRun>
  [[gnu::always_inline]] static Byte* KanaWindow(const Byte* p, const Masks& m,
                                                 std::uint64_t lineEndMask, Byte* o,
                                                 const KanaTables& k, MDOTModule::Dropped& dropped,
                                                 unsigned& taken, const ExpandRun& expand) {
    const __m256i e3 = _mm256_set1_epi8(static_cast<char>(0xE3));
    const __m256i ef = _mm256_set1_epi8(static_cast<char>(0xEF));
    const __m256i top6 = _mm256_set1_epi8(static_cast<char>(0xFC));
    const __m256i zero = _mm256_setzero_si256();
    // The window's bytes with every byte of 0x80 and up cleared, for the codes to go in.
    alignas(32) Byte bytes[64];
    // For each third byte, its character's entry in the tables: the lead's bit 3 (E3 or
    // EF), the second byte's last two bits and the third's last six.
    alignas(32) std::uint16_t entryAt[64];
    std::uint64_t leads = 0, inBlocks = 0;
    __m256i prev = zero;
    for (unsigned h = 0; h < 2; ++h) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * h));
      leads |= Bits(_mm256_or_si256(_mm256_cmpeq_epi8(x, e3), _mm256_cmpeq_epi8(x, ef)), h);
      // At a third byte: the second is 0x80 to 0x83 after E3, 0xBC to 0xBF after EF.
      const __m256i second = Back(x, prev, 1);
      const __m256i afterEf = _mm256_cmpeq_epi8(Back(x, prev, 2), ef);
      const __m256i want = _mm256_or_si256(_mm256_set1_epi8(static_cast<char>(0x80)),
                                           _mm256_and_si256(afterEf, _mm256_set1_epi8(0x3C)));
      inBlocks |= Bits(_mm256_cmpeq_epi8(_mm256_and_si256(second, top6), want), h);
      _mm256_store_si256(reinterpret_cast<__m256i*>(bytes + 32 * h),
                         _mm256_blendv_epi8(x, zero, x));
      const __m256i low = _mm256_or_si256(
          _mm256_and_si256(_mm256_slli_epi16(second, 6), _mm256_set1_epi8(static_cast<char>(0xC0))),
          _mm256_and_si256(x, _mm256_set1_epi8(0x3F)));
      const __m256i table = _mm256_and_si256(afterEf, _mm256_set1_epi8(1));
      // Unpacking works within each 16-byte lane: the quarters in the order 0 2 1 3 first.
      const __m256i lowOrdered = _mm256_permute4x64_epi64(low, 0xD8);
      const __m256i tableOrdered = _mm256_permute4x64_epi64(table, 0xD8);
      _mm256_store_si256(reinterpret_cast<__m256i*>(entryAt + 32 * h),
                         _mm256_unpacklo_epi8(lowOrdered, tableOrdered));
      _mm256_store_si256(reinterpret_cast<__m256i*>(entryAt + 32 * h + 16),
                         _mm256_unpackhi_epi8(lowOrdered, tableOrdered));
      prev = x;
    }
    // The leads of the kana in the tables' blocks, whose codes are looked up below.
    const std::uint64_t kana = leads & (inBlocks >> 2);
    // Any other character that has no code (a kanji, an emoji among kana) is dropped here,
    // as the index would drop it, by leaving its bytes out of the pack: read one by one,
    // being few, up to the first that has a code, is malformed or reaches past the window,
    // which ends the window there. Each would otherwise end a window and start another.
    const auto& index = MDOTModule::detail::gEncodeIndex;
    std::uint64_t others = 0, otherBytes = 0;
    for (std::uint64_t rest = m.high & ~m.continuations & ~kana; rest != 0; rest &= rest - 1) {
      const auto i = static_cast<unsigned>(std::countr_zero(rest));
      const mamedot::utf8::Step step = mamedot::utf8::Read(p + i, p + mamedot::utf8::kWindow);
      if (!step.valid ||
          (step.codePoint < index.units.size() && index.length[step.codePoint] != 0)) {
        break;
      }
      others |= 1ull << i;
      otherBytes |= LowBits(step.length) << i;
    }
    // Where the leads' continuation bytes must be, and what is wrong: a CR (or an LF that
    // belongs to a CR before the window), any other byte of 0x80 and up, a lead without
    // its continuations (a kana's lead at the window's last two bytes has none there).
    const std::uint64_t expected = (kana << 1) | (kana << 2) | (otherBytes & ~others);
    const std::uint64_t wrong = (m.other & ~m.high) | (m.high & ~(kana | others) & ~expected) |
                                (expected & ~m.continuations);
    unsigned cut = 64;
    if (wrong != 0) {
      // The start of the character the first wrong byte belongs to (the others' bytes are
      // never wrong: they were read whole).
      const auto j = static_cast<unsigned>(std::countr_zero(wrong));
      cut = ((kana << 1) >> j) & 1 ? j - 1 : ((kana << 2) >> j) & 1 ? j - 2 : j;
    }
    if (cut == 0) return nullptr;
    taken = cut;
    const std::uint64_t inside = LowBits(cut);
    // The codes are looked up one kana at a time and stored in place of their second and
    // third bytes, stores that do not wait on one another. A character without a code
    // gets 0 at both (no code of the tables is 0).
    const std::uint64_t mine = kana & inside;
    // (i as wide as an address, so that the +1 and +2 go into the load's and the store's
    // offsets: two instructions fewer for each kana.)
    for (std::uint64_t rest = mine; rest != 0; rest &= rest - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(rest));
      const std::uint32_t e = k.entries[entryAt[i + 2]];
      std::memcpy(bytes + i + 1, &e, 2);
    }
    const __m256i y[2] = {_mm256_load_si256(reinterpret_cast<const __m256i*>(bytes)),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes + 32))};
    const std::uint64_t zeros =
        Bits(_mm256_cmpeq_epi8(y[0], zero), 0) | Bits(_mm256_cmpeq_epi8(y[1], zero), 1);
    dropped.characters += static_cast<unsigned>(std::popcount(mine << 2 & zeros & (zeros << 1)) +
                                                std::popcount(others & inside));
    // Every byte below 0x80, and every byte of 0x80 and up that now holds a code.
    const std::uint64_t keep = ~(m.high & zeros) & inside;
    if constexpr (ExpandRun::kCrLf) return PackWindow<true>(y, keep, o);
    std::uint64_t lineEnds = m.lineEnds & lineEndMask & inside;
    if (lineEnds == 0) return PackWindow<false>(y, keep, o);
    // The LF where they are once packed: after as many kept bytes as come before them.
    std::uint64_t packedLineEnds = 0;
    for (; lineEnds != 0; lineEnds &= lineEnds - 1) {
      const auto j = static_cast<unsigned>(std::countr_zero(lineEnds));
      packedLineEnds |= 1ull << std::popcount(keep & LowBits(j));
    }
    alignas(32) Byte packed[64 + 16];
    const auto n = static_cast<unsigned>(PackWindow<false>(y, keep, packed) - packed);
    return expand(packed, n, packedLineEnds, o);
  }
};

// The byte form's readable text, eight codes a step.
#include "core/kernels/avx2_readable.h"
constexpr ReadableSteps kReadableSteps = ReadableEights;

#include "core/kernels/generic.h"

}  // namespace

const Kernels kAvx2Kernels = kPathKernels;

}  // namespace mamedot::kernels

MAMEDOT_TARGET_REGION_END
#endif
