// Full-width to half-width folding: Japanese and full-width text into characters the
// device code tables know.
#pragma once

#include <span>
#include <string_view>

#include "labelled_text.h"

namespace MDOTModule {

struct FoldPair {
  char32_t search;                  // always one character
  std::u32string_view replacement;  // one or two characters
};

// The folding list, all 258 pairs in their fixed order.
std::span<const FoldPair> FoldingList();

// The pair whose search text is cp, or nullptr.
const FoldPair* FindFoldPair(char32_t cp);

// Replaces every character of the folding list by its replacement and copies everything
// else, malformed bytes included, as it stands. One pass over the text.
mamedot::Utf8Text ZenToHanU8(const mamedot::Utf8Text& text);

}  // namespace MDOTModule
