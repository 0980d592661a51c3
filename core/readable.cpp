#include "readable.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "converters.h"
#include "swar.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace MDOTModule {
namespace {

// Every device code's readable character as UTF-8: its bytes in the low bytes of a word,
// first byte lowest, and their count in the top byte, so that one load and one four-byte
// store write any of them.
constexpr std::array<std::uint32_t, 256> kReadableUtf8 = [] {
  std::array<std::uint32_t, 256> table{};
  for (unsigned code = 0; code < 256; ++code) {
    const char32_t c = ReadableUnit(code);
    std::uint32_t bytes = 0, count = 0;
    if (c < 0x80) {
      bytes = c;
      count = 1;
    } else if (c < 0x800) {
      bytes = (0xC0 | (c >> 6)) | ((0x80 | (c & 0x3F)) << 8);
      count = 2;
    } else {
      bytes = (0xE0 | (c >> 12)) | ((0x80 | ((c >> 6) & 0x3F)) << 8) | ((0x80 | (c & 0x3F)) << 16);
      count = 3;
    }
    table[code] = bytes | (count << 24);
  }
  return table;
}();

// True when all eight bytes of x are printable ASCII (0x20 to 0x7E), which readable text
// keeps as they are. No borrow or carry crosses into a byte unless one before it already
// failed, so there are no false answers of true.
inline bool AllPrintableAscii(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  return ((x | (x + kOnes) | (x - 0x20 * kOnes)) & (0x80 * kOnes)) == 0;
}

// 0x80 in each byte of x that equals b, and nothing elsewhere (no carries between bytes).
inline std::uint64_t BytesEqual(std::uint64_t x, unsigned char b) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t t = x ^ (0x0101010101010101ull * b);
  return ~(((t & kLow7) + kLow7) | t | kLow7);
}

// Where a word of program text with CR LF line ends is printable ASCII but for one CR LF
// inside it, the CR's place (0 to 6); else -1. Such a word is written as it is, without
// the CR: most words of a program with short lines hold a line end.
inline int OnlyCrLfInside(std::uint64_t x) {
  const std::uint64_t cr = BytesEqual(x, 0x0D), lf = BytesEqual(x, 0x0A);
  // One CR, and its LF in the word too (a CR in the last byte has its LF shifted out).
  if (cr == 0 || (cr & (cr - 1)) != 0 || lf == 0 || lf != cr << 8) return -1;
  // Both as 'A', then the rest must be printable.
  const std::uint64_t both = ((cr | lf) >> 7) * 0xFF;
  if (!AllPrintableAscii((x & ~both) | (both & 0x4141414141414141ull))) return -1;
  return std::countr_zero(cr) / 8;
}

#if defined(__x86_64__)
// Four codes' characters, one a 32-bit lane with 0 to 3 bytes, packed together by one
// byte shuffle: the shuffle of each combination of the four lengths (two bits a lane: the
// low bits in the index's low nibble, the high bits in its high nibble) and what it keeps.
struct Packing {
  std::array<unsigned char, 16> shuffle;
  unsigned char length;
};
constexpr std::array<Packing, 256> kPackings = [] {
  std::array<Packing, 256> table{};
  for (unsigned index = 0; index < 256; ++index) {
    unsigned at = 0;
    for (unsigned lane = 0; lane < 4; ++lane) {
      const unsigned length = ((index >> lane) & 1) | (((index >> (4 + lane)) & 1) << 1);
      for (unsigned b = 0; b < length; ++b)
        table[index].shuffle[at++] = static_cast<unsigned char>(4 * lane + b);
    }
    table[index].length = static_cast<unsigned char>(at);
    for (; at < 16; ++at) table[index].shuffle[at] = 0x80;  // zero, and past the length
  }
  return table;
}();

// Eight bytes from q, one a 32-bit lane.
__attribute__((target("avx2"))) inline __m256i Lanes(const unsigned char* q) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)));
}

// Four characters of lanes packed at o, which moves past them.
__attribute__((target("avx2"))) inline void Pack(__m128i characters, unsigned index,
                                                 unsigned char*& o) {
  const Packing& packing = kPackings[index];
  const __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(packing.shuffle.data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(characters, shuffle));
  o += packing.length;
}

// Eight codes a step with AVX2, as long as the eight after p and the one before it can be
// read (p > the first byte): each code's character computed in its lane (printable ASCII
// as itself, the katakana as EF BD/BE 80+, the rest as the display form), line ends as the
// scalar code chooses them, then packed by kPackings. Up to 16 bytes are stored past the
// end of what a step keeps.
__attribute__((target("avx2"))) void ReadableEightsAvx2(const unsigned char*& p,
                                                        const unsigned char* end, bool crlfLineEnds,
                                                        unsigned char*& o) {
  const __m256i one = _mm256_set1_epi32(1), two = _mm256_set1_epi32(2);
  const __m256i lf = _mm256_set1_epi32(0x0A), cr = _mm256_set1_epi32(0x0D);
  for (; end - p >= 9; p += 8) {
    if (AllPrintableAscii(mamedot::swar::Load(p))) {
      std::memcpy(o, p, 8);
      o += 8;
      continue;
    }
    const __m256i c = Lanes(p);
    const __m256i trail =
        _mm256_or_si256(_mm256_and_si256(c, _mm256_set1_epi32(0x3F)), _mm256_set1_epi32(0x80));
    const __m256i top = _mm256_srli_epi32(c, 6);
    const __m256i display = _mm256_or_si256(_mm256_add_epi32(top, _mm256_set1_epi32(0xC4)),
                                            _mm256_slli_epi32(trail, 8));
    const __m256i kanaMiddle =
        _mm256_add_epi32(_mm256_and_si256(top, one), _mm256_set1_epi32(0xBD));
    const __m256i kana3 =
        _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi32(0xEF), _mm256_slli_epi32(kanaMiddle, 8)),
                        _mm256_slli_epi32(trail, 16));
    const __m256i ascii = _mm256_and_si256(_mm256_cmpgt_epi32(c, _mm256_set1_epi32(0x1F)),
                                           _mm256_cmpgt_epi32(_mm256_set1_epi32(0x7F), c));
    const __m256i kana = _mm256_and_si256(_mm256_cmpgt_epi32(c, _mm256_set1_epi32(0xA0)),
                                          _mm256_cmpgt_epi32(_mm256_set1_epi32(0xE0), c));
    __m256i character = _mm256_blendv_epi8(_mm256_blendv_epi8(display, kana3, kana), c, ascii);
    __m256i length = _mm256_sub_epi32(_mm256_add_epi32(two, ascii), kana);  // masks are -1
    const __m256i isLf = _mm256_cmpeq_epi32(c, lf);
    if (crlfLineEnds) {
      const __m256i crBeforeLf =
          _mm256_and_si256(_mm256_cmpeq_epi32(c, cr), _mm256_cmpeq_epi32(Lanes(p + 1), lf));
      const __m256i lfAfterCr = _mm256_and_si256(isLf, _mm256_cmpeq_epi32(Lanes(p - 1), cr));
      character = _mm256_andnot_si256(crBeforeLf, _mm256_blendv_epi8(character, lf, lfAfterCr));
      length = _mm256_andnot_si256(crBeforeLf, _mm256_blendv_epi8(length, one, lfAfterCr));
    } else {
      character = _mm256_blendv_epi8(character, lf, isLf);
      length = _mm256_blendv_epi8(length, one, isLf);
    }
    const auto low = static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(length, 31))));
    const auto high = static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(length, 30))));
    Pack(_mm256_castsi256_si128(character), (low & 0xF) | ((high & 0xF) << 4), o);
    Pack(_mm256_extracti128_si256(character, 1), (low >> 4) | ((high >> 4) << 4), o);
  }
}

#define MAMEDOT_AVX512_TARGET \
  __attribute__((target("avx2,bmi,bmi2,popcnt,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2")))

// Sixteen bytes from q, one a 32-bit lane.
MAMEDOT_AVX512_TARGET inline __m512i Lanes16(const unsigned char* q) {
  return _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
}

// (The masked forms throughout: GCC's plain ones start from an undefined vector, and its
// warnings would stop the build.)
// Sixteen codes a step with AVX-512 and byte compression (VBMI2), as long as the sixteen
// after p and the one before it can be read: the characters computed as the AVX2 steps do,
// then the bytes each keeps compressed together in one instruction. Stores 64 bytes, of
// which it keeps up to 48.
MAMEDOT_AVX512_TARGET void ReadableSixteensAvx512(const unsigned char*& p, const unsigned char* end,
                                                  bool crlfLineEnds, unsigned char*& o) {
  const __m512i one = _mm512_set1_epi32(1), two = _mm512_set1_epi32(2);
  const __m512i lf = _mm512_set1_epi32(0x0A), cr = _mm512_set1_epi32(0x0D);
  // Each byte's place in its lane, to compare with the lane's length.
  const __m512i place = _mm512_set1_epi32(0x03020100);
  for (; end - p >= 17; p += 16) {
    const __m512i c = Lanes16(p);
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
          _mm512_cmpeq_epi32_mask(c, cr) & _mm512_cmpeq_epi32_mask(Lanes16(p + 1), lf);
      const __mmask16 lfAfterCr = isLf & _mm512_cmpeq_epi32_mask(Lanes16(p - 1), cr);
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
}
#undef MAMEDOT_AVX512_TARGET
#endif
}  // namespace

std::size_t ReadableOfByteFormInto(std::string_view bytes, bool crlfLineEnds, char* out) {
  return ReadableOfByteFormInto(bytes, crlfLineEnds, out, mamedot::cpu::ForBytes(bytes.size()));
}

std::size_t ReadableOfByteFormInto(std::string_view bytes, bool crlfLineEnds, char* out,
                                   mamedot::cpu::Isa isa) {
  constexpr unsigned char kCR = 0x0D, kLF = 0x0A;
  constexpr std::uint32_t kLineEnd = kLF | (1u << 24);
  auto* o = reinterpret_cast<unsigned char*>(out);
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = begin + bytes.size();
  // The code at q: its character from the table, four bytes stored and as many kept as it
  // has. Line ends are chosen without a branch: LF alone where the file has no CR LF;
  // otherwise a CR before an LF writes nothing and that LF the line end, and a lone CR or
  // LF is a code like any other. A piece never ends between the two.
  const auto put = [&](const unsigned char* q) {
    const unsigned char b = *q;
    std::uint32_t entry = kReadableUtf8[b];
    if (crlfLineEnds) {
      const bool crBeforeLf = b == kCR && q + 1 < end && q[1] == kLF;
      const bool lfAfterCr = b == kLF && q > begin && q[-1] == kCR;
      entry = crBeforeLf ? 0 : entry;
      entry = lfAfterCr ? kLineEnd : entry;
    } else {
      entry = b == kLF ? kLineEnd : entry;
    }
    if constexpr (mamedot::swar::kEnabled) {
      std::memcpy(o, &entry, 4);  // little-endian: the character's bytes first
    } else {
      for (int i = 0; i < 3; ++i) o[i] = static_cast<unsigned char>(entry >> (8 * i));
    }
    o += entry >> 24;
  };
  const auto* p = begin;
#if defined(__x86_64__)
  if (static_cast<unsigned>(isa) >= static_cast<unsigned>(mamedot::cpu::Isa::kAvx2) &&
      bytes.size() >= 32) {
    for (; p < begin + 8; ++p) put(p);  // the vector steps read the byte before theirs
    if (isa == mamedot::cpu::Isa::kAvx512) ReadableSixteensAvx512(p, end, crlfLineEnds, o);
    ReadableEightsAvx2(p, end, crlfLineEnds, o);
  }
#else
  (void)isa;
#endif
  if constexpr (mamedot::swar::kEnabled) {
    for (; end - p >= 8; p += 8) {
      // Program text is mostly printable ASCII, which stays as it is.
      const std::uint64_t x = mamedot::swar::Load(p);
      if (AllPrintableAscii(x)) {
        std::memcpy(o, p, 8);
        o += 8;
        continue;
      }
      if (crlfLineEnds) {
        if (const int cr = OnlyCrLfInside(x); cr >= 0) {
          const auto at = static_cast<std::size_t>(cr);
          std::memcpy(o, p, at);
          std::memcpy(o + at, p + at + 1, 7 - at);
          o += 7;
          continue;
        }
      }
      if ((BytesEqual(x, 0x0D) | BytesEqual(x, 0x0A)) == 0) {
        // No line end in the word: every code by the table alone.
        for (int i = 0; i < 8; ++i) {
          const std::uint32_t entry = kReadableUtf8[p[i]];
          std::memcpy(o, &entry, 4);  // little-endian: the character's bytes first
          o += entry >> 24;
        }
        continue;
      }
      for (int i = 0; i < 8; ++i) put(p + i);
    }
  }
  for (; p < end; ++p) put(p);
  return static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out));
}

void AppendReadableOfByteForm(std::string_view bytes, bool crlfLineEnds, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + ReadableBound(bytes.size()));
  out.resize(start + ReadableOfByteFormInto(bytes, crlfLineEnds, out.data() + start));
}

mamedot::Utf8Text U16toReadable(const mamedot::Utf16Text& text) {
  std::string units = text.size() > 2 ? text.bytes().substr(2) : std::string();
  for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
    if (units[i + 1] != 0x01) continue;  // only device-code units 0x0100 + N change
    const char16_t unit = ReadableUnit(static_cast<unsigned char>(units[i]));
    units[i] = static_cast<char>(unit & 0xFF);
    units[i + 1] = static_cast<char>(unit >> 8);
  }
  mamedot::Utf8Text result;
  detail::Utf16LeToUtf8(units, false, true, result.buffer());
  return result;
}

}  // namespace MDOTModule
