// The display form turned into the other forms the system shows and saves.
#pragma once

#include "labelled_text.h"

namespace MDOTModule {

// UTF-8 text with LF line ends. asciiSpace writes device code 32 (unit 0x0120) as U+0020.
// The leading byte-order mark comes through as U+FEFF (see Utf16ToUtf8Converter).
// Needs no module state.
mamedot::Utf8Text U16toU8(const mamedot::Utf16Text& text, bool asciiSpace);
// The same into result, reusing its capacity (result must not be text).
void U16toU8(const mamedot::Utf16Text& text, bool asciiSpace, mamedot::Utf8Text& result);

// The byte form: the low byte of every unit after the mark, the line-end unit 0x000A as
// CR LF when crlf is set. A lone last byte (odd length) is half a unit and is ignored.
mamedot::AsciiText U16toASCII(const mamedot::Utf16Text& text, bool crlf);
void U16toASCII(const mamedot::Utf16Text& text, bool crlf, mamedot::AsciiText& result);

// The same display form with every whole unit 0x0120 replaced by 0x0020.
mamedot::Utf16Text toASCspace(const mamedot::Utf16Text& text);

}  // namespace MDOTModule
