// The core's kernels, one set per instruction set: the same generic loops (generic.h)
// instantiated in one file per path (scalar.cpp, sse2.cpp, avx2.cpp, avx512.cpp), each
// holding only the steps that path does its own way. The encoder, the display-form
// encoder, the search for losses, the byte form's decoding and its readable text take the
// set of the path chosen by mamedot::cpu.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/cpu_features.h"
#include "core/form_encoding.h"

namespace mamedot::kernels {

using Byte = unsigned char;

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
Tokens TokensOf(const MDOTModule::FormSpec& formSpec);

// Encodes the characters that start in [p, stop) (the last may end past stop) of the
// text [begin, end) into the form's bytes at out, which it advances; returns where the
// next character starts. Counts in dropped what it leaves out. Writes up to
// MDOTModule::kFormSlack bytes past what it reports.
using EncodeRange = const Byte* (*)(const Byte* p, const Byte* stop, const Byte* begin,
                                    const Byte* end, Byte*& out, const Tokens& tokens,
                                    MDOTModule::Dropped& dropped);

// The first character at or after p (which starts one) that is malformed or that the
// device cannot show, or end.
using SkipShowable = const Byte* (*)(const Byte* p, const Byte* end);

// The byte form [p, end) of a file (begin its first byte) as the UTF-8 text a text field
// shows: device code N as U+0100 + N, code 32 as the space, a line end as LF (every LF, or
// in a file with CR LF, every CR LF pair). Writes to o, up to 2 bytes for each byte and
// kDecodeSlack past them; returns the end.
using DecodeBytes = Byte* (*)(const Byte* p, const Byte* end, const Byte* begin, bool crLfFile,
                              Byte* o);
inline constexpr std::size_t kDecodeSlack = 64;

// The byte form's readable text (MDOTModule::ReadableOfByteFormInto, which does the rest
// word by word) from p, as far as the path's vector steps go while a step's codes, the
// byte after them and the byte before p can be read. Returns the code it stopped at and
// the end of the text it wrote to o (by value: the caller's pointers, were their addresses
// taken, would go to memory and back for each byte its own steps store). Writes up to 64
// bytes past that end (MDOTModule::ReadableBound leaves room for them).
struct ReadableEnd {
  const Byte* p;
  Byte* o;
};
using ReadableSteps = ReadableEnd (*)(const Byte* p, const Byte* end, bool crlfLineEnds, Byte* o);

struct Kernels {
  cpu::Isa isa;
  std::array<EncodeRange, 3> encode;  // by MDOTModule::CodeWidth
  SkipShowable skipShowable;
  DecodeBytes decodeBytes;
  ReadableSteps readable;  // nullptr where the path has no steps of its own for it
};

// The set of a path this build has (on a processor without it, it must not be run).
const Kernels& KernelsOf(cpu::Isa isa);

// The one-by-one encoder alone, without windows: the reference the paths are tested
// against, and the display-form encoder's own reference.
const Byte* EncodeOneByOne(const Byte* p, const Byte* stop, const Byte* begin, const Byte* end,
                           Byte*& out, const Tokens& tokens, MDOTModule::Dropped& dropped,
                           MDOTModule::CodeWidth width);

// Each path's set, defined in its own file; the x86 ones only on x86-64.
extern const Kernels kScalarKernels;
extern const Kernels kSse2Kernels;
extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;

}  // namespace mamedot::kernels
