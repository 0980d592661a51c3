// The loops every path shares, written once over a path's steps. Not a header of its own:
// each path's file includes it inside its own unnamed namespace, after its `Path`, and
// (where the path needs more than the baseline) inside the region compiled for its
// instructions, so that the loops and the steps are one function for that path.
//
// A path provides:
//   kIsa                         which path it is
//   Masks Classify(p)            the masks of the window at p
//   Claims Claimed(p)            what the window's lead bytes claim
//   Byte* Copy<K>(p, n, o)       n bytes of plain ASCII widened to the form's width; may
//                                write a whole vector past n
//   kCrLfRuns, kKanaWindows      whether it has the two steps below (and kKanaCuts,
//                                whether its kana windows may stop short):
//   Byte* ExpandCrLf(p, n, lineEnds, o)              the byte form's runs with CR LF
//   Byte* KanaWindow(p, m, lineEndMask, o, kana, dropped, taken, expand)
//                                                    a window of ASCII and kana in the
//                                                    byte form, whole, or nullptr
//   kDecodeWindows               whether it decodes the byte form's windows itself:
//   DecodeWindows(p, end, crLf, o)                   as many windows as it can read with
//                                                    the bytes either side, and where it
//                                                    stopped in both
// and, before this file, outside its Path:
//   ReadableSteps kReadableSteps  its steps of the byte form's readable text, or nullptr

using mamedot::utf8::kWindow;
using MDOTModule::CodeWidth;
using MDOTModule::Dropped;
using MDOTModule::detail::EncodeIndex;
using MDOTModule::detail::kLineEnd;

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

// One character at p, for any input and any state of the tables: a line end, a character
// looked up in the index, or a malformed piece that is dropped. Returns where the next
// character starts. An LF right after a CR belongs to that CR's line end; deciding it from
// the byte before lets any loop hand over to this one anywhere. Counts in dropped what it
// leaves out.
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
    const FormBytes bytes = BytesOf<K>(index.units[step.codePoint], length, t.asciiSpace);
    o = Put(o, bytes.word, bytes.length);
  } else {
    ++dropped.characters;
  }
  return p + step.length;
}

// The characters of a window that start where `starts` has a bit. Returns the new end of
// the output (kept in a local: through a reference, every byte stored might alias it, and
// it would go to memory and back for each character). Counts in dropped what it leaves
// out.
// (kAsciiSpace is t.asciiSpace, known at compile time: the test for the space would be
// a good part of the work for each character.)
template <CodeWidth K, bool kAsciiSpace>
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
    FormBytes b = BytesOf<K>(index.units[cp], length, kAsciiSpace);
    const bool lineEnd = length == kLineEnd;
    const bool endsLine = cp == '\r' || q[-static_cast<std::ptrdiff_t>(q != begin)] != '\r';
    b.word = lineEnd ? t.lineEnd : b.word;
    b.length = lineEnd ? (endsLine ? t.lineEndLength : 0u) : b.length;
    none += length == 0 ? 1u : 0u;
    o = Put(o, b.word, b.length);
  }
  dropped.characters += none;
  return o;
}

// A run of plain ASCII (every byte below 0x80, no CR) is device codes one to one, apart
// from LF and the space, which some forms write otherwise: count bytes at p widened into
// the form, with the form's own bytes where `special` has a bit. Stores whole vectors, so
// it may write up to 72 bytes past what it reports.
// (kCrLf is t.crLf, known at compile time; P is the path, as a parameter so that the
// steps a path lacks are never looked for.)
template <CodeWidth K, bool kCrLf, class P = Path>
inline Byte* Expand(const Byte* p, unsigned count, std::uint64_t special, Byte* o,
                    const Tokens& t) {
  if constexpr (K == CodeWidth::kByte && P::kCrLfRuns && kCrLf) {
    if (special != 0) return P::ExpandCrLf(p, count, special, o);
  }
  unsigned at = 0;
  for (; special != 0; special &= special - 1) {
    const auto j = static_cast<unsigned>(std::countr_zero(special));
    o = P::template Copy<K>(p + at, j - at, o);
    o = p[j] == '\n' ? Put(o, t.lineEnd, t.lineEndLength) : Put(o, t.space, t.spaceLength);
    at = j + 1;
  }
  return P::template Copy<K>(p + at, count - at, o);
}

// Expand for the byte form, for a path's step that has packed a window into codes and
// leaves their line ends to it.
template <bool kCrLfForm>
struct ExpandBytes {
  static constexpr bool kCrLf = kCrLfForm;
  const Tokens& t;
  Byte* operator()(const Byte* p, unsigned count, std::uint64_t lineEnds, Byte* o) const {
    return Expand<CodeWidth::kByte, kCrLf>(p, count, lineEnds, o, t);
  }
};

// Encodes the characters that start in [p, stop) (the last may end past stop) and
// returns where the next one starts. Windows of plain ASCII go through the path whole;
// a window with anything else has its leading ASCII expanded, its characters up to the
// last one that is not plain ASCII encoded one by one from the index, and the next
// window starts after that character, so that a kana string in a program line costs the
// line no more than its own characters.
// (kCrLf is t.crLf, known at compile time: the byte form with CR LF takes other steps.)
template <CodeWidth K, bool kCrLf, class P = Path>
const Byte* EncodeWindows(const Byte* p, const Byte* stop, const Byte* begin, const Byte* end,
                          Byte*& out, const Tokens& t, Dropped& droppedAll) {
  const EncodeIndex& index = MDOTModule::detail::gEncodeIndex;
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
  const std::uint64_t lineEndMask = kCrLf || !plainLineEnds ? ~0ull : 0;
  const std::uint64_t spaceMask = K != CodeWidth::kByte && t.asciiSpace ? ~0ull : 0;
  // The window before was one of kana (for the paths whose kana windows may stop short).
  bool afterKana = false;
  if (kFast && index.built && stop - p >= static_cast<std::ptrdiff_t>(kWindow) &&
      end - p >= kReach) {
    // The last place a window may start, as a number: one test a window.
    const std::uintptr_t lastStart =
        reinterpret_cast<std::uintptr_t>(p) +
        static_cast<std::uintptr_t>(
            std::min(stop - p - static_cast<std::ptrdiff_t>(kWindow), end - p - kReach));
    while (reinterpret_cast<std::uintptr_t>(p) <= lastStart) {
      // The processor's own prefetch stops at each page's end, and a page's first window
      // would wait for memory; a window with kana is quick enough now to feel it.
      __builtin_prefetch(p + 1024);
      Masks m = P::Classify(p);
      // An LF that ends a CR LF pair begun before the window is no line end of its own.
      if ((m.lineEnds & 1) != 0 && p != begin && p[-1] == '\r') m.other |= 1;
      const std::uint64_t special = (m.lineEnds & lineEndMask) | (m.spaces & spaceMask);
      if (m.other == 0) {
        o = Expand<K, kCrLf>(p, kWindow, special, o, t);
        p += kWindow;
        carried = 0;
        continue;
      }
      if constexpr (K == CodeWidth::kByte && P::kKanaWindows) {
        if (index.kana.usable) {
          unsigned taken = 0;
          if (Byte* next = P::KanaWindow(p, m, lineEndMask, o, index.kana, dropped, taken,
                                         ExpandBytes<kCrLf>{t})) {
            o = next;
            p += taken;
            carried = 0;
            afterKana = true;
            continue;
          }
          // A character the window cannot take among kana (a CR, a malformed byte, one of
          // another block that has a code): alone, and the kana go on in the next window;
          // a second one in a row goes the common way, as a text of them would.
          if constexpr (P::kKanaCuts) {
            if (afterKana && carried == 0) {
              p = EncodeOne<K>(p, begin, end, o, index, t, dropped);
              afterKana = false;
              continue;
            }
          }
        }
        afterKana = false;
      }
      const auto ascii = static_cast<unsigned>(std::countr_zero(m.other));
      if (ascii > 0) o = Expand<K, kCrLf>(p, ascii, special & LowBits(ascii), o, t);
      const auto last = static_cast<unsigned>(63 - std::countl_zero(m.other));
      const std::uint64_t starts = ~m.continuations & ~LowBits(ascii);
      const std::uint64_t mine = starts & LowBits(last + 1);
      o = t.asciiSpace ? EncodeStarts<K, true>(p, mine, begin, end, o, index, t, dropped)
                       : EncodeStarts<K, false>(p, mine, begin, end, o, index, t, dropped);
      // A continuation byte that no lead byte before it claims starts nothing: a stray
      // one, dropped unseen. (One that a malformed lead claims was counted with it.)
      const Claims claims = P::Claimed(p);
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

template <CodeWidth K, class P = Path>
const Byte* Encode(const Byte* p, const Byte* stop, const Byte* begin, const Byte* end, Byte*& out,
                   const Tokens& t, Dropped& dropped) {
  // (Only the byte form writes its CR LF by steps of its own.)
  if constexpr (K == CodeWidth::kByte) {
    if (t.crLf) return EncodeWindows<K, true, P>(p, stop, begin, end, out, t, dropped);
  }
  return EncodeWindows<K, false, P>(p, stop, begin, end, out, t, dropped);
}

// The search for what the device cannot show: windows of text go at once, their
// multi-byte characters decoded side by side; the steps one by one go only through what
// it reports.
const Byte* SkipShowable(const Byte* p, const Byte* end) {
  const auto& length = MDOTModule::detail::gEncodeIndex.length;
  // A window's last character may reach three bytes past it, read as a word of four; the
  // vectors read the window alone.
  while (end - p >= static_cast<std::ptrdiff_t>(kWindow + 4)) {
    const Masks m = Path::Classify(p);
    if (m.high == 0) {
      p += kWindow;
      continue;
    }
    std::uint64_t covered = 0;
    unsigned reach = kWindow;  // where the last character ends
    // Up to the first character that is not shown: a text with many of them then decodes
    // each character about once, whichever window it is in.
    unsigned stop = kWindow;
    for (std::uint64_t leads = m.high & ~m.continuations; leads != 0; leads &= leads - 1) {
      const auto i = static_cast<unsigned>(std::countr_zero(leads));
      const auto [cp, wellFormed] = mamedot::utf8::DecodeAt(p + i);
      if (!wellFormed || length[cp] == 0) {
        stop = i;
        break;
      }
      // Only characters of two and three bytes decode well-formed here.
      const bool three = p[i] >= 0xE0;
      covered |= std::uint64_t{three ? 6u : 2u} << i;
      reach = i + (three ? 3 : 2);
    }
    // A continuation byte that no well-formed character before it covers is malformed.
    const std::uint64_t stray = m.continuations & ~covered & LowBits(stop);
    if (stray != 0) return p + std::countr_zero(stray);
    if (stop < kWindow) return p + stop;
    p += std::max<unsigned>(reach, kWindow);
  }
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    if (!step.valid || MDOTModule::DeviceCodesOf(step.codePoint).count == 0) return p;
    p += step.length;
  }
  return end;
}

// What decoding writes for each byte: the two bytes of U+0100 + code, low first, with
// their count above them; the space as itself.
constexpr std::array<std::uint32_t, 256> kDecodeEntries = [] {
  std::array<std::uint32_t, 256> entries{};
  for (unsigned b = 0; b < 256; ++b) {
    entries[b] = (0xC4 + (b >> 6)) | ((0x80 + (b & 0x3F)) << 8) | (2u << 16);
  }
  entries[' '] = ' ' | (1u << 16);
  return entries;
}();

// One byte of the byte form as the text a field shows, anywhere in [begin, end).
inline Byte* DecodeOne(const Byte* p, const Byte* end, const Byte* begin, bool crLf, Byte* o) {
  std::uint32_t e = kDecodeEntries[*p];
  if (*p == '\n' && (!crLf || (p != begin && p[-1] == '\r'))) e = '\n' | (1u << 16);
  if (*p == '\r' && crLf && p + 1 < end && p[1] == '\n') e = 0;
  return Put(o, e, e >> 16);
}

// The byte form as the text a field shows (kernels.h, DecodeBytes). (P as in Expand.)
template <class P = Path>
Byte* Decode(const Byte* p, const Byte* end, const Byte* begin, bool crLf, Byte* o) {
  if constexpr (P::kDecodeWindows) {
    // The windows read the byte before each in a file with CR LF; the file's first byte
    // has none, and goes alone.
    if (crLf && p == begin && p < end) o = DecodeOne(p++, end, begin, crLf, o);
    const auto stopped = P::DecodeWindows(p, end, crLf, o);
    p = stopped.p;
    o = stopped.o;
  } else {
    constexpr std::uint32_t kLf = '\n' | (1u << 16);
    // A window, and the byte after it, which says whether its last CR is a pair's.
    while (end - p > static_cast<std::ptrdiff_t>(kWindow)) {
      const Masks m = P::Classify(p);
      std::uint64_t lineEnds = m.lineEnds, pairCrs = 0;
      if (crLf) {
        const std::uint64_t crs = m.other & ~m.high;
        lineEnds &= (crs << 1) | std::uint64_t{p != begin && p[-1] == '\r'};
        pairCrs = crs & ((m.lineEnds >> 1) | (std::uint64_t{p[kWindow] == '\n'} << 63));
      }
      const std::uint64_t ones = lineEnds | m.spaces;
      if ((ones | pairCrs) == 0) {
        o = P::template Copy<CodeWidth::kUtf8>(p, kWindow, o);
      } else {
        for (unsigned i = 0; i < kWindow; ++i) {
          std::uint32_t e = kDecodeEntries[p[i]];
          e = (lineEnds >> i) & 1 ? kLf : e;
          e = (pairCrs >> i) & 1 ? 0 : e;
          o = Put(o, e, e >> 16);
        }
      }
      p += kWindow;
    }
  }
  for (; p < end; ++p) o = DecodeOne(p, end, begin, crLf, o);
  return o;
}

constexpr Kernels kPathKernels = {
    .isa = Path::kIsa,
    .encode = {Encode<CodeWidth::kByte>, Encode<CodeWidth::kUtf16>, Encode<CodeWidth::kUtf8>},
    .skipShowable = SkipShowable,
    .decodeBytes = Decode,
    .readable = kReadableSteps,
};
