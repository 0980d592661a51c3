// Display form encoding: any text into the device's codes, held as UTF-16 units.
#pragma once

#include "labelled_text.h"

namespace MDOTModule {

// The display form of a text: 0xFF 0xFE, then the unit 0x0100 + N for every character that
// folds to device code N, and 0x000A for every line end (CR LF, lone CR, lone LF).
// Characters the device cannot show are dropped. One pass, linear in the text.
// Malformed UTF-8 is cut into maximal ill-formed pieces, each one dropped character.
mdot::Utf16Text U8toMDOT(const mdot::Utf8Text& text);
// The same into result, reusing its capacity (result must not be text).
void U8toMDOT(const mdot::Utf8Text& text, mdot::Utf16Text& result);

namespace detail {
// The same result, one character after the other: the reference the fast path is tested
// against.
mdot::Utf16Text U8toMDOTOneByOne(const mdot::Utf8Text& text);
}  // namespace detail

}  // namespace MDOTModule
