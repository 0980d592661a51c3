// The AVX2 path's steps of the byte form's readable text, which the AVX-512 path ends
// with. Not a header of its own, like avx2_steps.h: included inside a path's unnamed
// namespace and its region compiled for AVX2 or more, after the path's Path.

// Four codes' characters, one a 32-bit lane with 0 to 3 bytes, packed together by one
// byte shuffle: the shuffle of each combination of the four lengths (two bits a lane: the
// low bits in the index's low nibble, the high bits in its high nibble) and what it keeps.
struct CharacterPacking {
  std::array<unsigned char, 16> shuffle;
  unsigned char length;
};
constexpr std::array<CharacterPacking, 256> kCharacterPackings = [] {
  std::array<CharacterPacking, 256> table{};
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

// Eight codes from q, one a 32-bit lane.
inline __m256i CodeLanes(const Byte* q) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)));
}

// Four characters of lanes packed at o, which moves past them.
inline void PackCharacters(__m128i characters, unsigned index, Byte*& o) {
  const CharacterPacking& packing = kCharacterPackings[index];
  const __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(packing.shuffle.data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(characters, shuffle));
  o += packing.length;
}

// Eight codes a step, as long as the eight after p and the one before it can be read: each
// code's character computed in its lane (printable ASCII as itself, the katakana as EF
// BD/BE 80+, the rest as the display form), line ends as the word steps choose them, then
// packed by kCharacterPackings. Up to 16 bytes are stored past the end of what a step
// keeps.
ReadableEnd ReadableEights(const Byte* p, const Byte* end, bool crlfLineEnds, Byte* o) {
  const __m256i one = _mm256_set1_epi32(1), two = _mm256_set1_epi32(2);
  const __m256i lf = _mm256_set1_epi32(0x0A), cr = _mm256_set1_epi32(0x0D);
  for (; end - p >= 9; p += 8) {
    if (mamedot::swar::AllPrintableAscii(mamedot::swar::Load(p))) {
      std::memcpy(o, p, 8);
      o += 8;
      continue;
    }
    const __m256i c = CodeLanes(p);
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
          _mm256_and_si256(_mm256_cmpeq_epi32(c, cr), _mm256_cmpeq_epi32(CodeLanes(p + 1), lf));
      const __m256i lfAfterCr = _mm256_and_si256(isLf, _mm256_cmpeq_epi32(CodeLanes(p - 1), cr));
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
    PackCharacters(_mm256_castsi256_si128(character), (low & 0xF) | ((high & 0xF) << 4), o);
    PackCharacters(_mm256_extracti128_si256(character, 1), (low >> 4) | ((high >> 4) << 4), o);
  }
  return {p, o};
}
