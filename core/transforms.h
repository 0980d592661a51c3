// The display form turned into the other forms the system shows and saves.
#pragma once

#include <string>
#include <string_view>

#include "cpu_features.h"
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

// A file in the byte form (one device code a byte) straight into the UTF-8 text its
// display form gives with U16toU8(form, true), without the mark, appended to out: code N
// as U+0100 + N, code 32 as U+0020, a line end as LF, a line end being every LF or, in a
// file with CR LF (crLfFile), every CR LF pair. By vector steps on the processor's path.
void AppendByteFormToU8(std::string_view bytes, bool crLfFile, std::string& out);
// The same along one path (which the processor must have), for the tests.
void AppendByteFormToU8(std::string_view bytes, bool crLfFile, std::string& out,
                        mamedot::cpu::Isa isa);
// The same into out, which holds at least ByteFormToU8Bound(bytes.size()) bytes (nothing
// clears it first: a large piece's buffer would be written twice); returns how many bytes
// it wrote.
std::size_t ByteFormToU8Into(std::string_view bytes, bool crLfFile, char* out);
constexpr std::size_t ByteFormToU8Bound(std::size_t codes) { return 2 * codes + 64; }

// The same display form with every whole unit 0x0120 replaced by 0x0020.
mamedot::Utf16Text toASCspace(const mamedot::Utf16Text& text);

}  // namespace MDOTModule
