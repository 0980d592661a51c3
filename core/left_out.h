// Which characters of a text the device cannot show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "form_encoding.h"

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

// The same for a text whose encoding dropped what `dropped` tells, searching no further
// than it must: nothing when nothing was dropped; when only characters were, their count,
// and a search only as far as the first maxListed of them; a full search where bytes were
// malformed (which encoding drops without counting them as characters).
LeftOut LeftOutOfDropped(std::string_view utf8Text, const Dropped& dropped,
                         std::size_t maxListed = kLeftOutListed);

// Everything a conversion loses, each kind apart: characters the device cannot show,
// bytes that are no well-formed text, and half a UTF-16 unit at the very end. Found
// beside the conversion, never by it, so the conversion's output stays what it is.
struct Losses {
  LeftOut leftOut;                   // well-formed characters without a device code
  std::uint64_t malformedBytes = 0;  // bytes that belong to no well-formed character
  std::uint64_t firstMalformed = 0;  // byte offset of the first of them
  bool cutShort = false;             // UTF-16 of odd length: the lone last byte is dropped
  bool any() const { return leftOut.count > 0 || malformedBytes > 0 || cutShort; }
};

// What encoding a UTF-8 text loses. Counts as FindLeftOut does, except that malformed
// pieces are not characters: their bytes go to malformedBytes (what encoding drops is
// exactly these bytes and the left-out characters). Offsets count from the text's start,
// its byte-order mark included.
Losses FindLosses(std::string_view utf8Text, std::size_t maxListed = kLeftOutListed);
// The same for the piece [begin, end) of a text cut where NextCut allows, so that pieces
// may be searched on several threads; offsets still count from the text's start.
Losses FindLosses(std::string_view utf8Text, std::size_t begin, std::size_t end,
                  std::size_t maxListed = kLeftOutListed);
// The losses of a whole text whose encoding dropped what `dropped` tells, without a
// search where it needs none: nothing when nothing was dropped; when only characters
// were, their count, and a search only as far as the first maxListed of them.
Losses LossesOfDropped(std::string_view utf8Text, const Dropped& dropped,
                       std::size_t maxListed = kLeftOutListed);
// Adds what the next piece lost to what the pieces before it lost.
void AddLosses(Losses& sum, const Losses& next, std::size_t maxListed = kLeftOutListed);

// The first character at or after p (which starts one) that is malformed or that the
// device cannot show, or end: everything skipped is well-formed text the device shows, so
// a search for losses steps one by one only through what it reports. Windows of text go
// at once, their multi-byte characters decoded side by side. Reads the code tables.
const unsigned char* SkipShowable(const unsigned char* p, const unsigned char* end);

}  // namespace MDOTModule
