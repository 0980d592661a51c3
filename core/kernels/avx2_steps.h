// The steps of the AVX2 path, 32 bytes at a time, which the AVX-512 path shares. Not a
// header of its own, like generic.h: included inside a path's unnamed namespace and its
// region compiled for AVX2 or more.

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

// Eight bytes kept where the bits of an index are set, moved to the front: the shuffle
// that packs them.
constexpr std::array<std::uint64_t, 256> kPackSteps = [] {
  std::array<std::uint64_t, 256> steps{};
  for (unsigned keep = 0; keep < 256; ++keep) {
    std::uint64_t order = 0x8080808080808080ull;  // 0x80: a zero byte
    unsigned n = 0;
    for (unsigned i = 0; i < 8; ++i) {
      if ((keep >> i) & 1) {
        order &= ~(0xFFull << (8 * n));
        order |= std::uint64_t{i} << (8 * n);
        ++n;
      }
    }
    steps[keep] = order;
  }
  return steps;
}();

// Bits 0 to 31 of x at the even bits of the result.
inline std::uint64_t SpreadBits(std::uint64_t x) {
  x &= 0xFFFFFFFFull;
  x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
  x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
  x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
  x = (x | (x << 2)) & 0x3333333333333333ull;
  return (x | (x << 1)) & 0x5555555555555555ull;
}

struct Avx2Steps {
  static constexpr bool kDecodeWindows = true;
  static constexpr bool kCrLfRuns = true;

  static std::uint64_t Bits(__m256i x, unsigned k) {
    return std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(x))} << (32 * k);
  }
  static Masks Classify(const Byte* p) {
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    const __m256i sp = _mm256_set1_epi8(' '), below = _mm256_set1_epi8(-64);
    Masks m;
    for (unsigned k = 0; k < 2; ++k) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
      m.other |= Bits(_mm256_or_si256(x, _mm256_cmpeq_epi8(x, cr)), k);
      m.high |= Bits(x, k);
      m.lineEnds |= Bits(_mm256_cmpeq_epi8(x, lf), k);
      m.spaces |= Bits(_mm256_cmpeq_epi8(x, sp), k);
      m.continuations |= Bits(_mm256_cmpgt_epi8(below, x), k);
    }
    return m;
  }
  static Claims Claimed(const Byte* p) {
    std::uint64_t two = 0, three = 0, four = 0;
    for (unsigned k = 0; k < 2; ++k) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
      two |= Bits(_mm256_cmpeq_epi8(_mm256_max_epu8(x, _mm256_set1_epi8(-64)), x), k);
      three |= Bits(_mm256_cmpeq_epi8(_mm256_max_epu8(x, _mm256_set1_epi8(-32)), x), k);
      four |= Bits(_mm256_cmpeq_epi8(_mm256_max_epu8(x, _mm256_set1_epi8(-16)), x), k);
    }
    return ClaimsOf(two, three, four);
  }
  template <MDOTModule::CodeWidth K>
  static Byte* Copy(const Byte* p, unsigned n, Byte* o) {
    for (unsigned i = 0; i < n; i += 32) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      if constexpr (K == MDOTModule::CodeWidth::kByte) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i), x);
      } else {
        // Unpacking works within each 16-byte lane; the quarters are put in the order
        // 0 2 1 3 first, so that the two results are the first and second 16 bytes.
        x = _mm256_permute4x64_epi64(x, 0xD8);
        __m256i first = x, second = _mm256_set1_epi8(0x01);
        if constexpr (K == MDOTModule::CodeWidth::kUtf8) {
          first = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(x, 6), _mm256_set1_epi8(0x03)),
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
    return o + n * (K == MDOTModule::CodeWidth::kByte ? 1 : 2);
  }
  // A run of the byte form with its LF as CR LF, eight bytes a step by a shuffle instead
  // of a branch for each line, which short program lines would take at random.
  static Byte* ExpandCrLf(const Byte* p, unsigned count, std::uint64_t lineEnds, Byte* o) {
    // Always the whole window, so that the loop never ends at a varying step; what the
    // bytes past count give is left past the end, for what comes next to overwrite.
    lineEnds &= LowBits(count);
    const __m128i cr = _mm_set_epi64x(0x0D0D0D0D0D0D0D0D, 0);
    for (unsigned i = 0; i < mamedot::utf8::kWindow; i += 8) {
      const CrLfStep& step = kCrLfSteps[(lineEnds >> i) & 0xFF];
      const __m128i in = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i)), cr);
      const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(step.shuffle.data()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(in, order));
      o += step.length;
    }
    return o - (mamedot::utf8::kWindow - count);
  }
  // The 64 codes at p as UTF-8, each the two bytes of U+0100 + code, except where `ones`
  // has a bit (a space, a line end's LF: the byte itself) and where `none` has one (the CR
  // of a CR LF pair: nothing). Sixteen codes a step become 32 bytes, packed by shuffles
  // from a table. Writes up to 8 bytes past the end it returns.
  static Byte* DecodeWindow(const Byte* p, std::uint64_t ones, std::uint64_t none, Byte* o) {
    const std::uint64_t leads = ~none, trails = ~(ones | none);
    const std::uint64_t keep[2] = {SpreadBits(leads) | (SpreadBits(trails) << 1),
                                   SpreadBits(leads >> 32) | (SpreadBits(trails >> 32) << 1)};
    const __m128i select = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
    const __m128i bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
    for (unsigned q = 0; q < 4; ++q) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
      const __m128i lead = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 6), _mm_set1_epi8(0x03)),
                                        _mm_set1_epi8(static_cast<char>(0xC4)));
      const __m128i trail = _mm_or_si128(_mm_and_si128(x, _mm_set1_epi8(0x3F)),
                                         _mm_set1_epi8(static_cast<char>(0x80)));
      // The bits of `ones` for these sixteen codes as bytes of 0xFF.
      const __m128i bits = _mm_shuffle_epi8(
          _mm_cvtsi32_si128(static_cast<int>((ones >> (16 * q)) & 0xFFFF)), select);
      const __m128i one = _mm_cmpeq_epi8(_mm_and_si128(bits, bit), bit);
      const __m128i first = _mm_blendv_epi8(lead, x, one);
      const __m128i halves[2] = {_mm_unpacklo_epi8(first, trail), _mm_unpackhi_epi8(first, trail)};
      const std::uint64_t kept = keep[q / 2] >> (32 * (q % 2));
      for (unsigned h = 0; h < 2; ++h) {
        for (unsigned c = 0; c < 2; ++c) {
          const unsigned b = (kept >> (16 * h + 8 * c)) & 0xFF;
          const __m128i order =
              _mm_add_epi8(_mm_cvtsi64_si128(static_cast<long long>(kPackSteps[b])),
                           _mm_set1_epi8(static_cast<char>(8 * c)));
          _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(halves[h], order));
          o += std::popcount(b);
        }
      }
    }
    return o;
  }
};
