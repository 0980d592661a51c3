// Display form encoding: any text into the device's codes, held as UTF-16 units.
#pragma once

#include "labelled_text.h"

namespace MDOTModule {

// The display form of a text: 0xFF 0xFE, then the unit 0x0100 + N for every character that
// folds to device code N, and 0x000A for every line end (CR LF, lone CR, lone LF).
// Characters the device cannot show are dropped. One pass, linear in the text.
// Malformed UTF-8 is cut into maximal ill-formed pieces, each one dropped character.
mamedot::Utf16Text U8toMDOT(const mamedot::Utf8Text& text);
// The same into result, reusing its capacity (result must not be text).
void U8toMDOT(const mamedot::Utf8Text& text, mamedot::Utf16Text& result);

namespace detail {
// The same result, one character after the other: the reference the fast path is tested
// against.
mamedot::Utf16Text U8toMDOTOneByOne(const mamedot::Utf8Text& text);
}  // namespace detail

}  // namespace MDOTModule
