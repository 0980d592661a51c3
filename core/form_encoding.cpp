#include "form_encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define MDOT_FORM_X86 1
#endif

#include "code_tables.h"
#include "utf8.h"
#include "utf8_windows.h"

namespace MDOTModule {
namespace {

using Byte = unsigned char;
using detail::AsciiPath;
using detail::EncodeIndex;
using mamedot::utf8::kWindow;

// The line end and the ordinary space of one form, each stored as a whole word and
// advanced by its length.
struct Tokens {
  std::uint64_t lineEnd = 0;
  unsigned lineEndLength = 0;
  std::uint64_t space = 0;
  unsigned spaceLength = 0;
  bool asciiSpace = false;
  bool crLf = false;  // the line end is CR LF
};

inline Byte* Put(Byte* o, std::uint64_t word, unsigned length) {
  std::memcpy(o, &word, 8);
  return o + length;
}

inline std::uint64_t LowBits(unsigned n) { return n >= 64 ? ~0ull : (1ull << n) - 1; }

// One entry of the encoder's index (the display-form units of a folded character, none,
// one or two of them) in the form's width: the bytes, low first, and how many they are.
struct FormBytes {
  std::uint64_t word;
  unsigned length;
};
template <CodeWidth K>
inline FormBytes BytesOf(std::uint32_t units, unsigned length, bool asciiSpace) {
  if constexpr (K == CodeWidth::kByte) {
    return {(units & 0xFF) | ((units >> 8) & 0xFF00), length / 2};
  } else if constexpr (K == CodeWidth::kUtf16) {
    if (asciiSpace && units == 0x0120) units = 0x0020;
    return {units, length};
  } else {
    const std::uint32_t low = units & 0x00FF00FF;
    std::uint32_t bytes =
        (((low >> 6) & 0x00030003) + 0x00C400C4) | ((low & 0x003F003F) << 8) | 0x80008000;
    const bool space = asciiSpace && units == 0x0120;
    if (space) bytes = 0x20;
    return {bytes, length - (space ? 1u : 0u)};
  }
}

template <CodeWidth K>
inline Byte* PutUnits(Byte* o, std::uint32_t units, unsigned length, bool asciiSpace) {
  const FormBytes b = BytesOf<K>(units, length, asciiSpace);
  return Put(o, b.word, b.length);
}

// One character at p, for any input and any state of the tables, as U8toMDOT's own
// one-by-one step decides it; the form's bytes instead of the display form's.
// Counts in dropped what it leaves out.
template <CodeWidth K>
inline const Byte* EncodeOne(const Byte* p, const Byte* begin, const Byte* end, Byte*& o,
                             const EncodeIndex& index, const Tokens& t, Dropped& dropped) {
  const unsigned b = *p;
  if (b == '\n' || b == '\r') {
    if (b == '\r' || p == begin || p[-1] != '\r') o = Put(o, t.lineEnd, t.lineEndLength);
    return p + 1;
  }
  const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
  if (!step.valid) {
    dropped.malformed = true;
  } else if (step.codePoint < index.units.size()) {
    const unsigned length = index.length[step.codePoint];
    dropped.characters += length == 0 ? 1 : 0;
    o = PutUnits<K>(o, index.units[step.codePoint], length, t.asciiSpace);
  } else {
    ++dropped.characters;
  }
  return p + step.length;
}

// The characters of a window that start where `starts` has a bit. Returns the new end of
// the output (kept in a local: through a reference, every byte stored might alias it, and
// it would go to memory and back for each character). Counts in dropped what it leaves
// out.
template <CodeWidth K>
inline Byte* EncodeStarts(const Byte* p, std::uint64_t starts, const Byte* begin, const Byte* end,
                          Byte* o, const EncodeIndex& index, const Tokens& t, Dropped& dropped) {
  unsigned none = 0;
  for (; starts != 0; starts &= starts - 1) {
    const Byte* q = p + std::countr_zero(starts);
    const auto [cp, wellFormed] = mamedot::utf8::DecodeAt(q);
    if (!wellFormed) {
      EncodeOne<K>(q, begin, end, o, index, t, dropped);
      continue;
    }
    // Line ends without a branch, which lines of random length would mispredict: a CR
    // always ends a line, an LF unless it follows a CR (at the very start the byte read
    // is the LF itself).
    const unsigned length = index.length[cp];
    FormBytes b = BytesOf<K>(index.units[cp], length, t.asciiSpace);
    const bool lineEnd = length == detail::kLineEnd;
    const bool endsLine = cp == '\r' || q[-static_cast<std::ptrdiff_t>(q != begin)] != '\r';
    b.word = lineEnd ? t.lineEnd : b.word;
    b.length = lineEnd ? (endsLine ? t.lineEndLength : 0u) : b.length;
    none += length == 0 ? 1u : 0u;
    o = Put(o, b.word, b.length);
  }
  dropped.characters += none;
  return o;
}

// The bytes that lead bytes claim as their continuation (one after each of 0xC0 and up,
// two after 0xE0 and up, three after 0xF0 and up): in the window, and at the start of the
// next one.
struct Claims {
  std::uint64_t inWindow;
  std::uint64_t carried;
};
inline Claims ClaimsOf(std::uint64_t two, std::uint64_t three, std::uint64_t four) {
  return {(two << 1) | (three << 2) | (four << 3), (two >> 63) | (three >> 62) | (four >> 61)};
}

// What one window of 64 bytes holds: bit i of each mask stands for byte i.
struct Masks {
  std::uint64_t other = 0;          // anything but plain ASCII: 0x80 and up, and CR
  std::uint64_t lineEnds = 0;       // LF
  std::uint64_t spaces = 0;         // 0x20
  std::uint64_t continuations = 0;  // 0x80 to 0xBF, which start no character
};

// A run of plain ASCII (every byte below 0x80, no CR) is device codes one to one, apart
// from LF and the space, which some forms write otherwise; each path expands count bytes
// at p into the form's width and writes the form's own bytes where `special` has a bit.
// The paths store whole vectors, so they may write up to 72 bytes past what they report.

// Eight bytes in a 64-bit word, on any machine.
struct WordPath {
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
    return ~(((t & (kOnes * 0x7F)) + kOnes * 0x7F) | t) & (kOnes * 0x80);
  }
  // The 0x80 bits of the eight bytes as eight bits.
  static std::uint64_t Gather(std::uint64_t highs) {
    return ((highs >> 7) * 0x0102040810204080ull) >> 56;
  }
  static Masks Classify(const Byte* p) {
    Masks m;
    for (unsigned k = 0; k < kWindow / 8; ++k) {
      const std::uint64_t x = Load(p + 8 * k);
      m.other |= Gather((x & (kOnes * 0x80)) | Equal(x, '\r')) << (8 * k);
      m.lineEnds |= Gather(Equal(x, '\n')) << (8 * k);
      m.spaces |= Gather(Equal(x, ' ')) << (8 * k);
      m.continuations |= Gather(x & ~(x << 1) & (kOnes * 0x80)) << (8 * k);
    }
    return m;
  }
  static Claims Claimed(const Byte* p) {
    std::uint64_t two = 0, three = 0, four = 0;
    for (unsigned k = 0; k < kWindow / 8; ++k) {
      const std::uint64_t x = Load(p + 8 * k);
      const std::uint64_t c0 = x & (x << 1) & (kOnes * 0x80);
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
    return (t | (t << 8)) & 0x00FF00FF00FF00FFull;
  }
  template <CodeWidth K>
  static Byte* Copy(const Byte* p, unsigned n, Byte* o) {
    for (unsigned i = 0; i < n; i += 8) {
      const std::uint64_t x = Load(p + i);
      if constexpr (K == CodeWidth::kByte) {
        std::memcpy(o + i, &x, 8);
      } else {
        for (unsigned half = 0; half < 2; ++half) {
          const std::uint64_t low = Spread(x >> (32 * half));
          const std::uint64_t y = K == CodeWidth::kUtf16
                                      ? low | (kLanes * 0x0100)
                                      : (((low >> 6) & (kLanes * 0x03)) + kLanes * 0xC4) |
                                            ((low & (kLanes * 0x3F)) << 8) | (kLanes * 0x8000);
          std::memcpy(o + 2 * i + 8 * half, &y, 8);
        }
      }
    }
    return o + n * (K == CodeWidth::kByte ? 1 : 2);
  }
  template <CodeWidth K>
  static Byte* Expand(const Byte* p, unsigned count, std::uint64_t special, Byte* o,
                      const Tokens& t) {
    unsigned at = 0;
    for (; special != 0; special &= special - 1) {
      const auto j = static_cast<unsigned>(std::countr_zero(special));
      o = Copy<K>(p + at, j - at, o);
      o = p[j] == '\n' ? Put(o, t.lineEnd, t.lineEndLength) : Put(o, t.space, t.spaceLength);
      at = j + 1;
    }
    return Copy<K>(p + at, count - at, o);
  }
};

// The device codes of the three-byte characters E3 80 xx to E3 83 xx (U+3000 to U+30FF)
// and EF BC xx to EF BF xx (U+FF00 to U+FFFF), from the index: the first code, the second
// (for a kana with a sound mark) and how many, 0 to 2, in four tables of 128 characters
// each, by the third byte and the low bit of the second. Usable only where every such
// character has at most two codes and ASCII is its own code.
struct KanaTables {
  alignas(64) std::array<std::array<std::uint8_t, 128>, 4> first{}, second{}, count{};
  bool usable = false;
};

inline KanaTables MakeKanaTables(const EncodeIndex& index) {
  KanaTables k;
  for (unsigned b = 0; b < 0x80; ++b) {
    if (b == '\n' || b == '\r') continue;
    if (index.length[b] != 2 || index.units[b] != 0x0100 + b) return k;
  }
  static constexpr std::array<std::uint32_t, 4> kBases = {0x3000, 0x3080, 0xFF00, 0xFF80};
  for (unsigned t = 0; t < 4; ++t) {
    for (unsigned i = 0; i < 128; ++i) {
      const std::uint32_t cp = kBases[t] + i;
      if (cp >= index.units.size()) return k;
      const unsigned length = index.length[cp];
      if (length != 0 && length != 2 && length != 4) return k;
      const std::uint32_t units = index.units[cp];
      k.first[t][i] = static_cast<std::uint8_t>(units & 0xFF);
      k.second[t][i] = static_cast<std::uint8_t>((units >> 16) & 0xFF);
      k.count[t][i] = static_cast<std::uint8_t>(length / 2);
    }
  }
  k.usable = true;
  return k;
}

#ifdef MDOT_FORM_X86
// Sixteen bytes at a time; every x86-64 processor has SSE2.
struct Sse2Path {
  static Masks Classify(const Byte* p) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), sp = _mm_set1_epi8(' ');
    const __m128i below = _mm_set1_epi8(-64);
    Masks m;
    for (unsigned k = 0; k < kWindow / 16; ++k) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const auto other =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(x, _mm_cmpeq_epi8(x, cr))));
      m.other |= std::uint64_t{other} << (16 * k);
      m.lineEnds |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lf)))}
                    << (16 * k);
      m.spaces |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, sp)))}
                  << (16 * k);
      // 0x80 to 0xBF are the signed bytes below -64.
      m.continuations |=
          std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(x, below)))}
          << (16 * k);
    }
    return m;
  }
  static Claims Claimed(const Byte* p) {
    std::uint64_t two = 0, three = 0, four = 0;
    for (unsigned k = 0; k < kWindow / 16; ++k) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      auto atLeast = [x](int b) {
        const __m128i bound = _mm_set1_epi8(static_cast<char>(b));
        return std::uint64_t{
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(x, bound), x)))};
      };
      two |= atLeast(0xC0) << (16 * k);
      three |= atLeast(0xE0) << (16 * k);
      four |= atLeast(0xF0) << (16 * k);
    }
    return ClaimsOf(two, three, four);
  }
  template <CodeWidth K>
  static Byte* Copy(const Byte* p, unsigned n, Byte* o) {
    for (unsigned i = 0; i < n; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      if constexpr (K == CodeWidth::kByte) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), x);
      } else {
        __m128i first = x, second = _mm_set1_epi8(0x01);  // the display form's units
        if constexpr (K == CodeWidth::kUtf8) {
          first = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 6), _mm_set1_epi8(0x01)),
                               _mm_set1_epi8(static_cast<char>(0xC4)));
          second = _mm_or_si128(_mm_and_si128(x, _mm_set1_epi8(0x3F)),
                                _mm_set1_epi8(static_cast<char>(0x80)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 2 * i), _mm_unpacklo_epi8(first, second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 2 * i + 16),
                         _mm_unpackhi_epi8(first, second));
      }
    }
    return o + n * (K == CodeWidth::kByte ? 1 : 2);
  }
  template <CodeWidth K>
  static Byte* Expand(const Byte* p, unsigned count, std::uint64_t special, Byte* o,
                      const Tokens& t) {
    unsigned at = 0;
    for (; special != 0; special &= special - 1) {
      const auto j = static_cast<unsigned>(std::countr_zero(special));
      o = Copy<K>(p + at, j - at, o);
      o = p[j] == '\n' ? Put(o, t.lineEnd, t.lineEndLength) : Put(o, t.space, t.spaceLength);
      at = j + 1;
    }
    return Copy<K>(p + at, count - at, o);
  }
};

// The byte form with CR LF line ends: eight bytes with the LF among them at the bits of
// an index become these sixteen, a CR (byte 8) before each LF, and are this many.
struct CrLfStep {
  alignas(16) std::array<std::uint8_t, 16> shuffle{};
  std::uint8_t length = 0;
};
constexpr std::array<CrLfStep, 256> kCrLfSteps = [] {
  std::array<CrLfStep, 256> steps{};
  for (unsigned lineEnds = 0; lineEnds < 256; ++lineEnds) {
    CrLfStep& s = steps[lineEnds];
    for (std::uint8_t i = 0; i < 8; ++i) {
      if ((lineEnds >> i) & 1) s.shuffle[s.length++] = 8;
      s.shuffle[s.length++] = i;
    }
  }
  return steps;
}();

// Thirty-two bytes at a time, where the processor has AVX2 (chosen at run time; only
// these functions are compiled for it).
struct Avx2Path {
  [[gnu::target("avx2")]] static inline Masks Classify(const Byte* p) {
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    const __m256i sp = _mm256_set1_epi8(' '), below = _mm256_set1_epi8(-64);
    Masks m;
    for (unsigned k = 0; k < kWindow / 32; ++k) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
      const auto other =
          static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(x, _mm256_cmpeq_epi8(x, cr))));
      m.other |= std::uint64_t{other} << (32 * k);
      m.lineEnds |=
          std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, lf)))}
          << (32 * k);
      m.spaces |=
          std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, sp)))}
          << (32 * k);
      m.continuations |=
          std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(below, x)))}
          << (32 * k);
    }
    return m;
  }
  [[gnu::target("avx2")]] static inline Claims Claimed(const Byte* p) {
    std::uint64_t two = 0, three = 0, four = 0;
    for (unsigned k = 0; k < kWindow / 32; ++k) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
      const __m256i c0 = _mm256_cmpeq_epi8(_mm256_max_epu8(x, _mm256_set1_epi8(-64)), x);
      const __m256i e0 = _mm256_cmpeq_epi8(_mm256_max_epu8(x, _mm256_set1_epi8(-32)), x);
      const __m256i f0 = _mm256_cmpeq_epi8(_mm256_max_epu8(x, _mm256_set1_epi8(-16)), x);
      two |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(c0))} << (32 * k);
      three |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(e0))} << (32 * k);
      four |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(f0))} << (32 * k);
    }
    return ClaimsOf(two, three, four);
  }
  template <CodeWidth K>
  [[gnu::target("avx2"), gnu::always_inline]] static inline Byte* Copy(const Byte* p, unsigned n,
                                                                       Byte* o) {
    for (unsigned i = 0; i < n; i += 32) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      if constexpr (K == CodeWidth::kByte) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i), x);
      } else {
        // Unpacking works within each 16-byte lane; the quarters are put in the order
        // 0 2 1 3 first, so that the two results are the first and second 16 bytes.
        x = _mm256_permute4x64_epi64(x, 0xD8);
        __m256i first = x, second = _mm256_set1_epi8(0x01);
        if constexpr (K == CodeWidth::kUtf8) {
          first = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(x, 6), _mm256_set1_epi8(0x01)),
                                  _mm256_set1_epi8(static_cast<char>(0xC4)));
          second = _mm256_or_si256(_mm256_and_si256(x, _mm256_set1_epi8(0x3F)),
                                   _mm256_set1_epi8(static_cast<char>(0x80)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 2 * i),
                            _mm256_unpacklo_epi8(first, second));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 2 * i + 32),
                            _mm256_unpackhi_epi8(first, second));
      }
    }
    return o + n * (K == CodeWidth::kByte ? 1 : 2);
  }
  // A run of the byte form with its LF as CR LF, eight bytes a step by a shuffle instead
  // of a branch for each line, which short program lines would take at random.
  [[gnu::target("avx2")]] static inline Byte* ExpandCrLf(const Byte* p, unsigned count,
                                                         std::uint64_t lineEnds, Byte* o) {
    // Always the whole window, so that the loop never ends at a varying step; what the
    // bytes past count give is left past the end, for what comes next to overwrite.
    lineEnds &= LowBits(count);
    const __m128i cr = _mm_set_epi64x(0x0D0D0D0D0D0D0D0D, 0);
    for (unsigned i = 0; i < kWindow; i += 8) {
      const CrLfStep& step = kCrLfSteps[(lineEnds >> i) & 0xFF];
      const __m128i in = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i)), cr);
      const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(step.shuffle.data()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(in, order));
      o += step.length;
    }
    return o - (kWindow - count);
  }
  template <CodeWidth K>
  [[gnu::target("avx2")]] static inline Byte* Expand(const Byte* p, unsigned count,
                                                     std::uint64_t special, Byte* o,
                                                     const Tokens& t) {
    if constexpr (K == CodeWidth::kByte) {
      if (special != 0 && t.crLf) return ExpandCrLf(p, count, special, o);
    }
    unsigned at = 0;
    for (; special != 0; special &= special - 1) {
      const auto j = static_cast<unsigned>(std::countr_zero(special));
      o = Copy<K>(p + at, j - at, o);
      o = p[j] == '\n' ? Put(o, t.lineEnd, t.lineEndLength) : Put(o, t.space, t.spaceLength);
      at = j + 1;
    }
    return Copy<K>(p + at, count - at, o);
  }
};

// Where the processor has AVX-512 with byte compression (VBMI2), a window of ASCII and
// kana in the byte form goes whole: program lines hold kana strings often enough that
// one character at a time would cost most of the run. Only the kana windows are its own;
// everything else is the AVX2 path's.
#define MDOT_AVX512_TARGET "avx2,bmi,bmi2,popcnt,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2"

struct Avx512Path : Avx2Path {
  static constexpr bool kKanaWindows = true;

  // A run of the byte form with its LF as CR LF: each byte gets a CR before it, which
  // stays only before an LF, and the two halves of the window are compressed. Writes
  // up to 128 bytes.
  [[gnu::target(MDOT_AVX512_TARGET)]] static inline Byte* ExpandCrLf(const Byte* p, unsigned count,
                                                                     std::uint64_t lineEnds,
                                                                     Byte* o) {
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
  template <CodeWidth K>
  [[gnu::target(MDOT_AVX512_TARGET)]] static inline Byte* Expand(const Byte* p, unsigned count,
                                                                 std::uint64_t special, Byte* o,
                                                                 const Tokens& t) {
    if constexpr (K == CodeWidth::kByte) {
      if (special != 0 && t.crLf) return ExpandCrLf(p, count, special, o);
    }
    return Avx2Path::Expand<K>(p, count, special, o, t);
  }

  using Table = std::array<std::array<std::uint8_t, 128>, 4>;
  // The entries of a table for the characters whose third bytes are at `upper` (the
  // second byte's bit 1) and afterEf (the lead EF), by `at`.
  [[gnu::target(MDOT_AVX512_TARGET)]] static inline __m512i Look(const Table& table, __m512i at,
                                                                 std::uint64_t upper,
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
  // whether an LF becomes the form's own line end.
  [[gnu::target(MDOT_AVX512_TARGET)]] static inline Byte* KanaWindow(
      const Byte* p, const Masks& m, std::uint64_t lineEndMask, Byte* o, const KanaTables& k,
      const Tokens& t, Dropped& dropped, unsigned& taken) {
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
    return Expand<CodeWidth::kByte>(packed, n, lineEnds, o, t);
  }
};
#endif

// Encodes the characters that start in [p, stop) (the last may end past stop) and
// returns where the next one starts. Windows of plain ASCII go through the path whole;
// a window with anything else has its leading ASCII expanded, its characters up to the
// last one that is not plain ASCII encoded one by one from the index, and the next
// window starts after that character, so that a kana string in a program line costs the
// line no more than its own characters.
template <class Path, CodeWidth K>
[[gnu::always_inline]] inline const Byte* EncodeRange(const Byte* p, const Byte* stop,
                                                      const Byte* begin, const Byte* end,
                                                      Byte*& out, const Tokens& t,
                                                      Dropped& droppedAll) {
  const EncodeIndex& index = detail::gEncodeIndex;
  Byte* o = out;
  Dropped dropped;
  // The bytes at the start of this window that the last lead of the one before claims.
  std::uint64_t carried = 0;
  // The word loads read bytes in memory order as the low bits first.
  constexpr bool kFast = std::endian::native == std::endian::little;
  // A window's vectors may read 32 bytes past it, its last character three.
  constexpr std::ptrdiff_t kReach = kWindow + 32;
  // LF is a byte of its own in the byte form with LF line ends; the space changes only
  // in the Unicode widths.
  const bool plainLineEnds = K == CodeWidth::kByte && t.lineEndLength == 1 && t.lineEnd == '\n';
  const std::uint64_t lineEndMask = plainLineEnds ? 0 : ~0ull;
  const std::uint64_t spaceMask = K != CodeWidth::kByte && t.asciiSpace ? ~0ull : 0;
  // The kana tables, made at the first window that could use them.
  struct {
    KanaTables tables;
    bool built = false;
  } kana;
  if (kFast && index.built) {
    while (stop - p >= static_cast<std::ptrdiff_t>(kWindow) && end - p >= kReach) {
      // The processor's own prefetch stops at each page's end, and a page's first window
      // would wait for memory; a window with kana is quick enough now to feel it.
      __builtin_prefetch(p + 1024);
      Masks m = Path::Classify(p);
      // An LF that ends a CR LF pair begun before the window is no line end of its own.
      if (p[0] == '\n' && p != begin && p[-1] == '\r') m.other |= 1;
      const std::uint64_t special = (m.lineEnds & lineEndMask) | (m.spaces & spaceMask);
      if (m.other == 0) {
        o = Path::template Expand<K>(p, kWindow, special, o, t);
        p += kWindow;
        carried = 0;
        continue;
      }
      if constexpr (K == CodeWidth::kByte && requires { Path::kKanaWindows; }) {
        if (!kana.built) {
          kana.tables = MakeKanaTables(index);
          kana.built = true;
        }
        if (kana.tables.usable) {
          unsigned taken = 0;
          if (Byte* next = Path::KanaWindow(p, m, lineEndMask, o, kana.tables, t, dropped, taken)) {
            o = next;
            p += taken;
            carried = 0;
            continue;
          }
        }
      }
      const auto ascii = static_cast<unsigned>(std::countr_zero(m.other));
      if (ascii > 0) o = Path::template Expand<K>(p, ascii, special & LowBits(ascii), o, t);
      const auto last = static_cast<unsigned>(63 - std::countl_zero(m.other));
      const std::uint64_t starts = ~m.continuations & ~LowBits(ascii);
      o = EncodeStarts<K>(p, starts & LowBits(last + 1), begin, end, o, index, t, dropped);
      // A continuation byte that no lead byte before it claims starts nothing: a stray
      // one, dropped unseen. (One that a malformed lead claims was counted with it.)
      const Claims claims = Path::Claimed(p);
      if ((m.continuations & ~(claims.inWindow | carried)) != 0) dropped.malformed = true;
      const std::uint64_t after = starts & ~LowBits(last + 1);
      // The next window starts at the next character, or, where the last one may reach
      // past this window, at the next window's first byte: its continuation bytes there
      // start nothing (and the windows keep their alignment).
      p += after != 0 ? static_cast<unsigned>(std::countr_zero(after)) : kWindow;
      carried = after != 0 ? 0 : claims.carried;
    }
  }
  // The one-by-one steps would take the continuation bytes of a character begun in the
  // last window for stray ones; they give nothing either way.
  for (; (carried & 1) != 0 && p < stop && (*p & 0xC0) == 0x80; carried >>= 1) ++p;
  // What is left, from wherever the windows stopped, even inside a character.
  while (p < stop) p = EncodeOne<K>(p, begin, end, o, index, t, dropped);
  out = o;
  droppedAll.Add(dropped);
  return p;
}

using RangeFunction = const Byte* (*)(const Byte*, const Byte*, const Byte*, const Byte*, Byte*&,
                                      const Tokens&, Dropped&);

// The whole loop of each path is one function compiled for that path's instructions, so
// that the path's steps are inlined into it.
template <class Path, CodeWidth K>
const Byte* RangeOn(const Byte* p, const Byte* stop, const Byte* begin, const Byte* end, Byte*& out,
                    const Tokens& t, Dropped& dropped) {
  return EncodeRange<Path, K>(p, stop, begin, end, out, t, dropped);
}

template <class Path>
RangeFunction RangeFor(CodeWidth width) {
  switch (width) {
    case CodeWidth::kByte: return RangeOn<Path, CodeWidth::kByte>;
    case CodeWidth::kUtf8: return RangeOn<Path, CodeWidth::kUtf8>;
    case CodeWidth::kUtf16: break;
  }
  return RangeOn<Path, CodeWidth::kUtf16>;
}

#ifdef MDOT_FORM_X86
template <CodeWidth K>
[[gnu::target("avx2")]] const Byte* RangeOnAvx2(const Byte* p, const Byte* stop, const Byte* begin,
                                                const Byte* end, Byte*& out, const Tokens& t,
                                                Dropped& dropped) {
  return EncodeRange<Avx2Path, K>(p, stop, begin, end, out, t, dropped);
}

template <CodeWidth K>
[[gnu::target(MDOT_AVX512_TARGET)]] const Byte* RangeOnAvx512(const Byte* p, const Byte* stop,
                                                              const Byte* begin, const Byte* end,
                                                              Byte*& out, const Tokens& t,
                                                              Dropped& dropped) {
  return EncodeRange<Avx512Path, K>(p, stop, begin, end, out, t, dropped);
}

RangeFunction RangeForAvx2(CodeWidth width) {
  switch (width) {
    case CodeWidth::kByte: return RangeOnAvx2<CodeWidth::kByte>;
    case CodeWidth::kUtf8: return RangeOnAvx2<CodeWidth::kUtf8>;
    case CodeWidth::kUtf16: break;
  }
  return RangeOnAvx2<CodeWidth::kUtf16>;
}
#endif

RangeFunction Select(CodeWidth width, AsciiPath path) {
#ifdef MDOT_FORM_X86
  if (path == AsciiPath::kAvx512) {
    // Only the byte form has kana windows; the others are the AVX2 path's.
    if (width == CodeWidth::kByte) return RangeOnAvx512<CodeWidth::kByte>;
    return RangeForAvx2(width);
  }
  if (path == AsciiPath::kAvx2) return RangeForAvx2(width);
  if (path == AsciiPath::kSse2) return RangeFor<Sse2Path>(width);
#endif
  (void)path;
  return RangeFor<WordPath>(width);
}

Tokens TokensOf(const FormSpec& formSpec) {
  Tokens t;
  const std::size_t length = std::min<std::size_t>(formSpec.lineEnd.size(), 8);
  std::memcpy(&t.lineEnd, formSpec.lineEnd.data(), length);
  t.lineEndLength = static_cast<unsigned>(length);
  t.asciiSpace = formSpec.asciiSpace && formSpec.width != CodeWidth::kByte;
  t.crLf = formSpec.lineEnd == "\r\n";
  t.space = 0x20;
  t.spaceLength = formSpec.width == CodeWidth::kUtf16 ? 2 : 1;
  return t;
}

#ifdef MDOT_FORM_X86
// AVX2 in the processor and its registers saved by the system. Asked only when a text is
// long enough to gain from it: libgcc's own check asks the processor everything at every
// start, which under a hypervisor costs a small run more than its whole text.
bool HasAvx2() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  constexpr unsigned kOsXsave = 1u << 27, kAvx = 1u << 28;
  if ((c & (kOsXsave | kAvx)) != (kOsXsave | kAvx)) return false;
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 6u) != 6u) return false;  // the XMM and YMM state
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
  return (b & (1u << 5)) != 0;
}

// AVX-512 with byte permutes and compression, and the mask and ZMM state saved by the
// system, on top of AVX2.
bool HasAvx512() {
  if (!HasAvx2()) return false;
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 0xE0u) != 0xE0u) return false;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
  constexpr unsigned kBmi1 = 1u << 3, kBmi2 = 1u << 8, kF = 1u << 16, kBw = 1u << 30,
                     kVl = 1u << 31;
  constexpr unsigned kVbmi = 1u << 1, kVbmi2 = 1u << 6;
  return (b & (kBmi1 | kBmi2 | kF | kBw | kVl)) == (kBmi1 | kBmi2 | kF | kBw | kVl) &&
         (c & (kVbmi | kVbmi2)) == (kVbmi | kVbmi2);
}
#endif

// Below this a text gains nothing measurable from the wider path.
constexpr std::size_t kWideFrom = 64 * 1024;

AsciiPath PathFor(std::size_t bytes) {
#ifdef MDOT_FORM_X86
  if (bytes < kWideFrom) return AsciiPath::kSse2;
#else
  (void)bytes;
#endif
  return detail::BestPath();
}

}  // namespace

bool detail::PathAvailable(AsciiPath path) {
  switch (path) {
    case AsciiPath::kWords: return true;
#ifdef MDOT_FORM_X86
    case AsciiPath::kSse2: return true;
    case AsciiPath::kAvx2: {
      static const bool has = HasAvx2();
      return has;
    }
    case AsciiPath::kAvx512: {
      static const bool has = HasAvx512();
      return has;
    }
#else
    default: return false;
#endif
  }
  return false;
}

detail::AsciiPath detail::BestPath() {
  static const AsciiPath best = PathAvailable(AsciiPath::kAvx512) ? AsciiPath::kAvx512
                                : PathAvailable(AsciiPath::kAvx2) ? AsciiPath::kAvx2
                                : PathAvailable(AsciiPath::kSse2) ? AsciiPath::kSse2
                                                                  : AsciiPath::kWords;
  return best;
}

std::size_t FormBound(std::size_t utf8Bytes, const FormSpec& formSpec) {
  // A byte of ASCII is one code; two or three bytes are at most two codes; a line end
  // may be one byte (a lone CR).
  const std::size_t code = formSpec.width == CodeWidth::kByte ? 1 : 2;
  return utf8Bytes * std::max(code, formSpec.lineEnd.size());
}

std::size_t detail::U8toFormInto(std::string_view utf8, const FormSpec& formSpec, char* out,
                                 AsciiPath path, Dropped* dropped) {
  const auto* const begin = reinterpret_cast<const Byte*>(utf8.data());
  const auto* const end = begin + utf8.size();
  auto* const first = reinterpret_cast<Byte*>(out);
  Byte* o = first;
  Dropped all;
  Select(formSpec.width, path)(begin, end, begin, end, o, TokensOf(formSpec), all);
  if (dropped != nullptr) *dropped = all;
  return static_cast<std::size_t>(o - first);
}

std::size_t U8toFormInto(std::string_view utf8, const FormSpec& formSpec, char* out,
                         Dropped* dropped) {
  return detail::U8toFormInto(utf8, formSpec, out, PathFor(utf8.size()), dropped);
}

void AppendU8toForm(std::string_view utf8, const FormSpec& formSpec, std::string& out) {
  const auto* const begin = reinterpret_cast<const Byte*>(utf8.data());
  const auto* const end = begin + utf8.size();
  const RangeFunction range = Select(formSpec.width, PathFor(utf8.size()));
  const Tokens tokens = TokensOf(formSpec);
  Dropped dropped;
  // Block by block, so that only the pages the result uses are touched, and each block's
  // room is cleared while it is in the cache (std::string has no way to grow without
  // clearing before C++23).
  constexpr std::size_t kBlock = 64 * 1024;
  // The whole bound is reserved at once: pages that are never written cost nothing.
  out.reserve(out.size() + FormBound(utf8.size(), formSpec) + kFormSlack);
  for (const Byte* p = begin; p < end;) {
    const Byte* const stop = p + std::min<std::size_t>(kBlock, static_cast<std::size_t>(end - p));
    const std::size_t base = out.size();
    out.resize(base + FormBound(static_cast<std::size_t>(stop - p), formSpec) + kFormSlack);
    auto* const first = reinterpret_cast<Byte*>(out.data());
    Byte* o = first + base;
    p = range(p, stop, begin, end, o, tokens, dropped);
    out.resize(static_cast<std::size_t>(o - first));
  }
}

}  // namespace MDOTModule
