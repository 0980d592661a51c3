// Checks for the fuzz targets: a broken invariant is a finding like a crash, so it prints
// what broke and aborts (libFuzzer then saves the input). Independent of NDEBUG.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_CHECK(cond)                                                                \
  do {                                                                                  \
    if (!(cond)) {                                                                      \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)

namespace mamedot::fuzz {

inline std::string_view Bytes(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline unsigned UnitAt(std::string_view s, std::size_t offset) {
  return static_cast<unsigned char>(s[offset]) | (static_cast<unsigned char>(s[offset + 1]) << 8);
}

}  // namespace mamedot::fuzz

namespace mamedot::fuzz {

// The fast paths of the core work through large inputs in blocks, and a character or unit
// that crosses from one block into the next is where they can go wrong; fuzz inputs are far
// smaller than a block. This places the input so that its middle lands on the byte offset
// boundary: head, then copies of filler, then the input. The filler must be neutral (whole
// characters or units that interact with nothing). Used for a small, fixed share of inputs
// (Sampled): a whole block under the fuzzer's comparison tracing costs as much as a few
// thousand ordinary inputs.
inline std::string AcrossBoundary(std::string_view input, std::size_t boundary,
                                  std::string_view head, std::string_view filler) {
  std::string out(head);
  const std::size_t lead = boundary - std::min(boundary, input.size() / 2);
  while (out.size() + filler.size() <= lead) out.append(filler);
  out.append(input);
  return out;
}

// About one input in share, chosen by content so that a finding reproduces from its file.
// Replaying the seeds outside libFuzzer, every input takes every check.
inline bool Sampled(std::string_view input, std::uint32_t share = 2048) {
#ifndef MAMEDOT_LIBFUZZER
  if (share) return true;
#endif
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (const char c : input) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h % share == 0;
}

}  // namespace mamedot::fuzz
