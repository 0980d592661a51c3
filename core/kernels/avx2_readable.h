// The AVX2 path's steps of the byte form's readable text, which the AVX-512 path ends
// with. Not a header of its own, like avx2_steps.h: included inside a path's unnamed
// namespace and its region compiled for AVX2 or more, after the path's Path.

// Four codes' characters, one a 32-bit lane with 0 to 3 bytes, packed together by one
// byte shuffle. A lane's kind is two bits, one in each nibble of the index (the lane's bit
// of the low nibble, and of the high one): 00 two bytes (the display form), 01 one (ASCII
// and line ends), 10 three (katakana), 11 none (a CR before its LF). Each kind is then one
// compare's mask away, and the shuffles are apart from the lengths so that every shuffle
// is one aligned load.
struct CharacterPackings {
  alignas(16) std::array<std::array<unsigned char, 16>, 256> shuffle;
  std::array<unsigned char, 256> length;
};
constexpr CharacterPackings kCharacterPackings = [] {
  CharacterPackings table{};
  constexpr unsigned kLengthOfKind[4] = {2, 1, 3, 0};
  for (unsigned index = 0; index < 256; ++index) {
    unsigned at = 0;
    for (unsigned lane = 0; lane < 4; ++lane) {
      const unsigned kind = ((index >> lane) & 1) | (((index >> (4 + lane)) & 1) << 1);
      for (unsigned b = 0; b < kLengthOfKind[kind]; ++b)
        table.shuffle[index][at++] = static_cast<unsigned char>(4 * lane + b);
    }
    table.length[index] = static_cast<unsigned char>(at);
    for (; at < 16; ++at) table.shuffle[index][at] = 0x80;  // zero, and past the length
  }
  return table;
}();

// Eight codes from q, one a 32-bit lane.
inline __m256i CodeLanes(const Byte* q) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)));
}

// v as a value the compiler cannot see through: GCC rebuilds a constant it knows inside the
// loop, from a general register and through the shuffle port, rather than keep it in one
// of the free vector registers.
inline __m256i Opaque(__m256i v) {
  __asm__("" : "+x"(v));
  return v;
}

inline __m128i PackingShuffle(unsigned index) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(kCharacterPackings.shuffle[index].data()));
}

// Eight codes a step, as long as the eight after p and the one before it can be read: each
// code's character computed in its lane (printable ASCII and line ends as themselves, the
// display form as C4 + N / 64 and 80 + N % 64, the katakana as EF, the display form's
// first byte less 9, and the same last byte), line ends as the word steps choose them,
// then both halves packed by one shuffle of kCharacterPackings. Up to 16 bytes are stored
// past the end of what a step keeps.
// The shuffle port bounds these steps (it takes the widening loads and the shuffle, and on
// some processors every constant GCC rebuilds from a register), so the steps keep to one
// shuffle, few constants, and masks the table reads directly.
ReadableEnd ReadableEights(const Byte* p, const Byte* end, bool crlfLineEnds, Byte* o) {
  const __m256i lf = Opaque(_mm256_set1_epi32(0x0A)), cr = Opaque(_mm256_set1_epi32(0x0D));
  const __m256i low6 = Opaque(_mm256_set1_epi32(0x3F)),
                displayBase = Opaque(_mm256_set1_epi32(0x80C4));
  const __m256i kanaBase = Opaque(_mm256_set1_epi32(-0x811));
  const __m256i below20 = Opaque(_mm256_set1_epi32(0x1F)), at7F = Opaque(_mm256_set1_epi32(0x7F));
  const __m256i belowA1 = Opaque(_mm256_set1_epi32(0xA0)), atE0 = Opaque(_mm256_set1_epi32(0xE0));
  for (; end - p >= 9; p += 8) {
    if (mamedot::swar::AllPrintableAscii(mamedot::swar::Load(p))) {
      std::memcpy(o, p, 8);
      o += 8;
      continue;
    }
    const __m256i c = CodeLanes(p);
    const __m256i display = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_srli_epi32(c, 6), _mm256_slli_epi32(_mm256_and_si256(c, low6), 8)),
        displayBase);
    const __m256i kana3 = _mm256_add_epi32(_mm256_slli_epi32(display, 8), kanaBase);
    __m256i one = _mm256_and_si256(_mm256_cmpgt_epi32(c, below20), _mm256_cmpgt_epi32(at7F, c));
    const __m256i kana =
        _mm256_and_si256(_mm256_cmpgt_epi32(c, belowA1), _mm256_cmpgt_epi32(atE0, c));
    __m256i none = _mm256_setzero_si256();
    if (crlfLineEnds) {
      none = _mm256_and_si256(_mm256_cmpeq_epi32(c, cr), _mm256_cmpeq_epi32(CodeLanes(p + 1), lf));
      one = _mm256_or_si256(one, _mm256_and_si256(_mm256_cmpeq_epi32(c, lf),
                                                  _mm256_cmpeq_epi32(CodeLanes(p - 1), cr)));
    } else {
      one = _mm256_or_si256(one, _mm256_cmpeq_epi32(c, lf));
    }
    const __m256i character = _mm256_blendv_epi8(_mm256_blendv_epi8(display, kana3, kana), c, one);
    const auto low =
        static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(one, none))));
    const auto high =
        static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(kana, none))));
    const unsigned first = (low & 0xF) | ((high & 0xF) << 4), second = (low >> 4) | (high & 0xF0);
    const __m256i packed = _mm256_shuffle_epi8(
        character, _mm256_inserti128_si256(_mm256_castsi128_si256(PackingShuffle(first)),
                                           PackingShuffle(second), 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(packed));
    o += kCharacterPackings.length[first];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_extracti128_si256(packed, 1));
    o += kCharacterPackings.length[second];
  }
  return {p, o};
}
