// Display form encoding: any text into the device's codes, held as UTF-16 units.
#pragma once

#include "labelled_text.h"

namespace MDOTModule {

// The display form of a text: 0xFF 0xFE, then the unit 0x0100 + N for every character that
// folds to device code N, and 0x000A for every line end (CR LF, lone CR, lone LF).
// Characters the device cannot show are dropped. One pass, linear in the text.
// Malformed UTF-8 is cut into maximal ill-formed pieces, each one dropped character.
mdot::Utf16Text U8toMDOT(const mdot::Utf8Text& text);

}  // namespace MDOTModule
