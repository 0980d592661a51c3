// Where the processor has AVX-512 with byte compression (VBMI2), a window of ASCII and
// kana in the byte form goes whole, the byte form's CR LF runs by compression, and its
// readable text sixteen codes a step; the rest are the AVX2 path's steps.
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

MAMEDOT_TARGET_REGION("avx2,bmi,bmi2,popcnt,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2")

namespace mamedot::kernels {
namespace {

#include "core/kernels/avx2_steps.h"

struct Path : Avx2Steps {
  static constexpr cpu::Isa kIsa = cpu::Isa::kAvx512;
  static constexpr bool kKanaWindows = true;
  static constexpr bool kKanaCuts = false;  // a window of kana is taken whole or not at all
  static constexpr unsigned kWindow = mamedot::utf8::kWindow;
  using KanaTables = MDOTModule::detail::KanaTables;

  // A run of the byte form with its LF as CR LF: each byte gets a CR before it, which
  // stays only before an LF, and the two halves of the window are compressed. Writes
  // up to 128 bytes.
  static Byte* ExpandCrLf(const Byte* p, unsigned count, std::uint64_t lineEnds, Byte* o) {
    const __m512i x = _mm512_loadu_si512(p);
    const __m512i cr = _mm512_set1_epi8('\r');
    // Slot 2i is a CR, slot 2i + 1 byte i, in the first half and in the second.
    const __m512i low = _mm512_set_epi64(0x1F401E401D401C40, 0x1B401A4019401840, 0x1740164015401440,
                                         0x1340124011401040, 0x0F400E400D400C40, 0x0B400A4009400840,
                                         0x0740064005400440, 0x0340024001400040);
    const __m512i high = _mm512_add_epi8(low, _mm512_set1_epi16(0x2000));
    const std::uint64_t inRun = LowBits(count);
    lineEnds &= inRun;
    constexpr std::uint64_t kEven = 0x5555555555555555ull, kOdd = ~kEven;
    const std::uint64_t first = _pdep_u64(lineEnds, kEven) | _pdep_u64(inRun, kOdd);
    const std::uint64_t second = _pdep_u64(lineEnds >> 32, kEven) | _pdep_u64(inRun >> 32, kOdd);
    _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(first, _mm512_permutex2var_epi8(x, low, cr)));
    o += std::popcount(first);
    _mm512_storeu_si512(o,
                        _mm512_maskz_compress_epi8(second, _mm512_permutex2var_epi8(x, high, cr)));
    return o + std::popcount(second);
  }

  // The entries of a table for the characters whose third bytes are at `upper` (the
  // second byte's bit 1) and afterEf (the lead EF), by `at`.
  static __m512i Look(const KanaTables::Table& table, __m512i at, std::uint64_t upper,
                      std::uint64_t afterEf) {
    __m512i halves[4];
    for (unsigned n = 0; n < 4; ++n) {
      halves[n] = _mm512_permutex2var_epi8(_mm512_load_si512(table[n].data()), at,
                                           _mm512_load_si512(table[n].data() + 64));
    }
    const __m512i e3 = _mm512_mask_blend_epi8(upper, halves[0], halves[1]);
    const __m512i ef = _mm512_mask_blend_epi8(upper, halves[2], halves[3]);
    return _mm512_mask_blend_epi8(afterEf, e3, ef);
  }

  // The window at p (classified in m) in the byte form, where it holds nothing but ASCII
  // without CR and three-byte characters of the tables' blocks; otherwise nullptr, and
  // the window goes the common way. Sets taken to the bytes it encoded. lineEndMask says
  // whether an LF becomes the form's own line end, which expand writes.
  template <class ExpandRun>
  [[gnu::always_inline]] static Byte* KanaWindow(const Byte* p, const Masks& m,
                                                 std::uint64_t lineEndMask, Byte* o,
                                                 const KanaTables& k, MDOTModule::Dropped& dropped,
                                                 unsigned& taken, const ExpandRun& expand) {
    const __m512i x = _mm512_loadu_si512(p);
    const std::uint64_t high = _mm512_movepi8_mask(x);
    const std::uint64_t leads =
        _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(static_cast<char>(0xE3))) |
        _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(static_cast<char>(0xEF)));
    // A character reaching past the window is left for the next one, which starts at
    // its lead.
    const std::uint64_t reaching = leads >> 62;
    taken = reaching != 0 ? 62 + static_cast<unsigned>(std::countr_zero(reaching)) : 64;
    const std::uint64_t inside = LowBits(taken);
    const std::uint64_t mine = leads & inside;
    const std::uint64_t thirds = mine << 2;
    // CR (or an LF after a CR before the window) is in `other` but not high.
    if ((m.other & ~high & inside) != 0) return nullptr;
    if ((m.continuations & inside) != ((mine << 1) | thirds) ||
        (high & inside) != (mine | (m.continuations & inside)))
      return nullptr;
    // At each byte, the one and the two before it. (The masked permutes: GCC's plain one
    // starts from an undefined vector, and its warnings would stop the build.)
    const __m512i step = _mm512_set_epi64(
        0x3F3E3D3C3B3A3938, 0x3736353433323130, 0x2F2E2D2C2B2A2928, 0x2726252423222120,
        0x1F1E1D1C1B1A1918, 0x1716151413121110, 0x0F0E0D0C0B0A0908, 0x0706050403020100);
    const __m512i one = _mm512_set1_epi8(1);
    const __m512i before1 = _mm512_maskz_permutexvar_epi8(~0ull, _mm512_sub_epi8(step, one), x);
    const __m512i before2 =
        _mm512_maskz_permutexvar_epi8(~0ull, _mm512_sub_epi8(step, _mm512_add_epi8(one, one)), x);
    // The second byte must be 0x80 to 0x83 after E3, 0xBC to 0xBF after EF.
    const __m512i block = _mm512_and_si512(before1, _mm512_set1_epi8(static_cast<char>(0xFC)));
    const std::uint64_t afterEf =
        _mm512_cmpeq_epi8_mask(before2, _mm512_set1_epi8(static_cast<char>(0xEF))) & thirds;
    const std::uint64_t inBlocks =
        (_mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8(static_cast<char>(0x80))) & ~afterEf) |
        (_mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8(static_cast<char>(0xBC))) & afterEf);
    if ((thirds & ~inBlocks) != 0) return nullptr;
    // The character at its third byte: the index in a table of 128, and which table.
    const __m512i at =
        _mm512_or_si512(_mm512_and_si512(x, _mm512_set1_epi8(0x3F)),
                        _mm512_and_si512(_mm512_slli_epi16(before1, 6), _mm512_set1_epi8(0x40)));
    const std::uint64_t upper = _mm512_test_epi8_mask(before1, _mm512_set1_epi8(0x02));
    const __m512i count = Look(k.count, at, upper, afterEf);
    const std::uint64_t some = _mm512_test_epi8_mask(count, count) & thirds;
    const std::uint64_t two = _mm512_cmpeq_epi8_mask(count, _mm512_set1_epi8(2)) & thirds;
    // The first code goes to the second byte's place, the second to the third's.
    const __m512i first = _mm512_maskz_permutexvar_epi8(~0ull, _mm512_add_epi8(step, one),
                                                        Look(k.first, at, upper, afterEf));
    __m512i y = _mm512_mask_blend_epi8(thirds >> 1, x, first);
    y = _mm512_mask_blend_epi8(thirds, y, Look(k.second, at, upper, afterEf));
    const std::uint64_t keep = (~high & inside) | (some >> 1) | two;
    dropped.characters += static_cast<std::uint64_t>(std::popcount(thirds & ~some));
    const auto n = static_cast<unsigned>(std::popcount(keep));
    const std::uint64_t lineEnds = _pext_u64(m.lineEnds & lineEndMask & inside, keep);
    if (lineEnds == 0) {
      _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keep, y));
      return o + n;
    }
    alignas(64) Byte packed[kWindow + 64];
    _mm512_store_si512(packed, _mm512_maskz_compress_epi8(keep, y));
    return expand(packed, n, lineEnds, o);
  }
};

// The AVX2 path's readable steps, for the codes the sixteens leave.
#include "core/kernels/avx2_readable.h"

// Sixteen codes from q, one a 32-bit lane.
inline __m512i CodeLanes16(const Byte* q) {
  return _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
}

// The byte form's readable text sixteen codes a step, as long as the sixteen after p and
// the one before it can be read: the characters computed as the AVX2 steps do, then the
// bytes each keeps compressed together in one instruction; the AVX2 steps take what is
// left. Stores 64 bytes a step, of which it keeps up to 48.
// (The masked forms throughout: GCC's plain ones start from an undefined vector, and its
// warnings would stop the build.)
ReadableEnd ReadableSixteens(const Byte* p, const Byte* end, bool crlfLineEnds, Byte* o) {
  const __m512i one = _mm512_set1_epi32(1), two = _mm512_set1_epi32(2);
  const __m512i lf = _mm512_set1_epi32(0x0A), cr = _mm512_set1_epi32(0x0D);
  // Each byte's place in its lane, to compare with the lane's length.
  const __m512i place = _mm512_set1_epi32(0x03020100);
  for (; end - p >= 17; p += 16) {
    const __m512i c = CodeLanes16(p);
    const __m512i trail =
        _mm512_or_si512(_mm512_and_si512(c, _mm512_set1_epi32(0x3F)), _mm512_set1_epi32(0x80));
    const __m512i top = _mm512_maskz_srli_epi32(0xFFFF, c, 6);
    const __m512i display = _mm512_or_si512(_mm512_add_epi32(top, _mm512_set1_epi32(0xC4)),
                                            _mm512_maskz_slli_epi32(0xFFFF, trail, 8));
    const __m512i kanaMiddle =
        _mm512_add_epi32(_mm512_and_si512(top, one), _mm512_set1_epi32(0xBD));
    const __m512i kana3 = _mm512_or_si512(
        _mm512_or_si512(_mm512_set1_epi32(0xEF), _mm512_maskz_slli_epi32(0xFFFF, kanaMiddle, 8)),
        _mm512_maskz_slli_epi32(0xFFFF, trail, 16));
    const __mmask16 ascii = _mm512_cmpgt_epi32_mask(c, _mm512_set1_epi32(0x1F)) &
                            _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(0x7F), c);
    const __mmask16 kana = _mm512_cmpgt_epi32_mask(c, _mm512_set1_epi32(0xA0)) &
                           _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(0xE0), c);
    __m512i character =
        _mm512_mask_mov_epi32(_mm512_mask_mov_epi32(display, kana, kana3), ascii, c);
    __m512i length =
        _mm512_mask_mov_epi32(_mm512_mask_mov_epi32(two, kana, _mm512_set1_epi32(3)), ascii, one);
    const __mmask16 isLf = _mm512_cmpeq_epi32_mask(c, lf);
    if (crlfLineEnds) {
      const __mmask16 crBeforeLf =
          _mm512_cmpeq_epi32_mask(c, cr) & _mm512_cmpeq_epi32_mask(CodeLanes16(p + 1), lf);
      const __mmask16 lfAfterCr = isLf & _mm512_cmpeq_epi32_mask(CodeLanes16(p - 1), cr);
      character = _mm512_mask_mov_epi32(character, lfAfterCr, lf);
      length = _mm512_mask_mov_epi32(length, lfAfterCr, one);
      length = _mm512_mask_mov_epi32(length, crBeforeLf, _mm512_setzero_si512());
    } else {
      character = _mm512_mask_mov_epi32(character, isLf, lf);
      length = _mm512_mask_mov_epi32(length, isLf, one);
    }
    // The length in every byte of its lane; a byte is kept where its place is below it.
    const __m512i lengths = _mm512_maskz_mullo_epi32(0xFFFF, length, _mm512_set1_epi32(0x01010101));
    const __mmask64 keep = _mm512_cmplt_epu8_mask(place, lengths);
    _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keep, character));
    o += std::popcount(static_cast<std::uint64_t>(keep));
  }
  return ReadableEights(p, end, crlfLineEnds, o);
}
constexpr ReadableSteps kReadableSteps = ReadableSixteens;

#include "core/kernels/generic.h"

}  // namespace

const Kernels kAvx512Kernels = kPathKernels;

}  // namespace mamedot::kernels

MAMEDOT_TARGET_REGION_END
#endif
