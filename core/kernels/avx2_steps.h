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

// Decoding takes eight codes a step from a vector of their first bytes (eight) and their
// second bytes (eight): a code is two bytes, or one where it stands for itself (a space,
// a line end's LF: its second byte is then the byte itself), or none (the CR of a CR LF
// pair). Eight codes without a CR to drop, by the bits of those that are one byte: the
// shuffle that gives their bytes in order, and how many they are.
struct DecodeSteps {
  alignas(16) std::array<std::array<std::uint8_t, 16>, 256> shuffle{};
  std::array<std::uint8_t, 256> length{};
};
constexpr DecodeSteps kOneByteSteps = [] {
  DecodeSteps steps{};
  for (unsigned ones = 0; ones < 256; ++ones) {
    auto& order = steps.shuffle[ones];
    unsigned n = 0;
    for (std::uint8_t i = 0; i < 8; ++i) {
      if (!((ones >> i) & 1)) order[n++] = i;
      order[n++] = static_cast<std::uint8_t>(8 + i);
    }
    steps.length[ones] = static_cast<std::uint8_t>(n);
    while (n < 16) order[n++] = 0x80;
  }
  return steps;
}();

// Four codes, by the bits of those that are one byte (low four) and of those that are
// none (high four): the shuffle for the first four of the eight (low) and for the last
// four (high), and how many bytes they give. Four codes, not eight, keep the table small.
struct PairSteps {
  std::array<std::uint64_t, 256> low{}, high{};
  std::array<std::uint8_t, 256> length{};
};
constexpr PairSteps kPairSteps = [] {
  PairSteps steps{};
  for (unsigned index = 0; index < 256; ++index) {
    const unsigned ones = index & 15, none = index >> 4;
    std::uint64_t low = 0x8080808080808080ull, high = low;  // 0x80: a zero byte
    unsigned n = 0;
    const auto put = [&](unsigned at) {
      low = (low & ~(0xFFull << (8 * n))) | (std::uint64_t{at} << (8 * n));
      high = (high & ~(0xFFull << (8 * n))) | (std::uint64_t{at + 4} << (8 * n));
      ++n;
    };
    for (unsigned i = 0; i < 4; ++i) {
      if ((none >> i) & 1) continue;
      if (!((ones >> i) & 1)) put(i);
      put(8 + i);
    }
    steps.low[index] = low;
    steps.high[index] = high;
    steps.length[index] = static_cast<std::uint8_t>(n);
  }
  return steps;
}();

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
  // The byte form's windows of 64 codes as UTF-8 (kernels.h, DecodeBytes), while a window
  // and the byte after it can be read, and in a file with CR LF the byte before it too.
  // Returns where it stopped and the end of its text, past which it writes up to 8 bytes.
  struct DecodeEnd {
    const Byte* p;
    Byte* o;
  };
  static DecodeEnd DecodeWindows(const Byte* p, const Byte* end, bool crLf, Byte* o) {
    return crLf ? DecodeWindowsOf<true>(p, end, o) : DecodeWindowsOf<false>(p, end, o);
  }
  template <bool kCrLf>
  static DecodeEnd DecodeWindowsOf(const Byte* p, const Byte* end, Byte* o) {
    constexpr std::ptrdiff_t kWindow = mamedot::utf8::kWindow;
    const __m256i sp = _mm256_set1_epi8(' '), lf = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    // (Counted down: end - p again each window would take two more instructions.)
    for (std::ptrdiff_t windows = (end - p - 1) / kWindow; windows > 0; --windows) {
      // The codes that are one byte (a space, a line end's LF) as bytes of 0xFF, and as
      // bits; in a file with CR LF, an LF is a line end after a CR, whose CR is none.
      __m256i x[2], one[2];
      std::uint64_t ones = 0, lineEnds = 0;
      for (unsigned k = 0; k < 2; ++k) {
        x[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        __m256i lineEnd = _mm256_cmpeq_epi8(x[k], lf);
        if constexpr (kCrLf) {
          const __m256i before =
              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k - 1));
          lineEnd = _mm256_and_si256(lineEnd, _mm256_cmpeq_epi8(before, cr));
          lineEnds |= Bits(lineEnd, k);
        }
        one[k] = _mm256_or_si256(_mm256_cmpeq_epi8(x[k], sp), lineEnd);
        ones |= Bits(one[k], k);
      }
      std::uint64_t none = 0;
      if constexpr (kCrLf) {
        // The last CR, with the next window's first byte: the two as one word, not to branch.
        std::uint16_t last = 0;
        std::memcpy(&last, p + kWindow - 1, 2);
        none = (lineEnds >> 1) | (static_cast<std::uint64_t>(last == ('\r' | '\n' << 8)) << 63);
      }
      if ((ones | none) == 0) {
        o = Copy<MDOTModule::CodeWidth::kUtf8>(p, kWindow, o);
      } else if (none == 0) {
        o = DecodeCodes<false>(x, one, ones, none, o);
      } else {
        o = DecodeCodes<true>(x, one, ones, none, o);
      }
      p += kWindow;
    }
    return {p, o};
  }
  // The 64 codes x as UTF-8, each the two bytes of U+0100 + code, except where `ones` has
  // a bit (`one` a byte of 0xFF: a space, a line end's LF, the byte itself) and where
  // `none` has one (the CR of a CR LF pair: nothing). Eight codes a step, shuffled by a
  // table entry that the masks' bits index as they are: spreading them to a bit for each
  // output byte would cost more than the shuffles. Writes up to 8 bytes past the end it
  // returns.
  template <bool kNone>
  static Byte* DecodeCodes(const __m256i (&x)[2], const __m256i (&one)[2], std::uint64_t ones,
                           std::uint64_t none, Byte* o) {
    // Byte j of these indexes the steps of the codes 8j to 8j + 3 (first) and 8j + 4 to
    // 8j + 7 (second). Stored as a vector and read a byte at a time: kept as two words,
    // each index would take a shift and a mask of its own.
    constexpr std::uint64_t kLow = 0x0F0F0F0F0F0F0F0Full;
    alignas(16) Byte index[2][8];
    const std::uint64_t first = (ones & kLow) | ((none & kLow) << 4);
    const std::uint64_t second = ((ones >> 4) & kLow) | (none & ~kLow);
    _mm_store_si128(reinterpret_cast<__m128i*>(index),
                    _mm_set_epi64x(static_cast<long long>(second),
                                   static_cast<long long>(kNone ? first : ones)));
    const __m256i low6 = _mm256_set1_epi8(0x3F);
    for (unsigned k = 0; k < 2; ++k) {
      const __m256i lead = _mm256_or_si256(_mm256_srli_epi16(_mm256_andnot_si256(low6, x[k]), 6),
                                           _mm256_set1_epi8(static_cast<char>(0xC4)));
      // The byte itself, where the code is one byte: those codes are below 64.
      const __m256i trail =
          _mm256_or_si256(_mm256_and_si256(x[k], low6),
                          _mm256_andnot_si256(one[k], _mm256_set1_epi8(static_cast<char>(0x80))));
      // The first and second bytes of the codes 8j to 8j + 7, for j from 4k to 4k + 3.
      const __m256i even = _mm256_unpacklo_epi64(lead, trail);
      const __m256i odd = _mm256_unpackhi_epi64(lead, trail);
      const __m128i codes[4] = {_mm256_castsi256_si128(even), _mm256_castsi256_si128(odd),
                                _mm256_extracti128_si256(even, 1),
                                _mm256_extracti128_si256(odd, 1)};
      for (unsigned j = 0; j < 4; ++j) {
        const unsigned a = index[0][4 * k + j];
        if constexpr (!kNone) {
          const __m128i order =
              _mm_load_si128(reinterpret_cast<const __m128i*>(kOneByteSteps.shuffle[a].data()));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(codes[j], order));
          o += kOneByteSteps.length[a];
        } else {
          const unsigned b = index[1][4 * k + j];
          const __m128i order = _mm_castps_si128(_mm_loadh_pi(
              _mm_castsi128_ps(
                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kPairSteps.low[a]))),
              reinterpret_cast<const __m64*>(&kPairSteps.high[b])));
          const __m128i bytes = _mm_shuffle_epi8(codes[j], order);
          _mm_storel_epi64(reinterpret_cast<__m128i*>(o), bytes);
          o += kPairSteps.length[a];
          _mm_storeh_pi(reinterpret_cast<__m64*>(o), _mm_castsi128_ps(bytes));
          o += kPairSteps.length[b];
        }
      }
    }
    return o;
  }
};
