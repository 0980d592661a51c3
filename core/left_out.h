// Which characters of a text the device cannot show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace MDOTModule {

// The characters an encoding drops because the device cannot show them. Line ends are
// never left out, nor a byte-order mark at the very start (the working field carries one
// through from a load); a malformed byte sequence counts as one U+FFFD.
struct LeftOut {
  std::uint64_t count = 0;
  std::vector<char32_t> first;  // the first few, in text order
};
inline constexpr std::size_t kLeftOutListed = 8;
// Reads the code tables: after Init.
LeftOut FindLeftOut(std::string_view utf8Text, std::size_t maxListed = kLeftOutListed);

// The first character at or after p (which starts one) that is malformed or that the
// device cannot show, or end: everything skipped is well-formed text the device shows, so
// a search for losses steps one by one only through what it reports. Windows of text go
// at once, their multi-byte characters decoded side by side. Reads the code tables.
const unsigned char* SkipShowable(const unsigned char* p, const unsigned char* end);

}  // namespace MDOTModule
