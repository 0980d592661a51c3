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

struct Avx2Steps {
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
};
