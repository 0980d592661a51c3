// The two text converters of the core, between UTF-16 little-endian and UTF-8.
#pragma once

#include <memory>

#include "labelled_text.h"

namespace MDOTModule {

// UTF-16 little-endian (the display form's order) to UTF-8. A leading 0xFF 0xFE is the
// byte-order mark; it is carried through as U+FEFF, so that text saved as UTF-8 begins
// with EF BB BF and is read back as UTF-8 rather than as one code per byte.
// A lone surrogate becomes U+FFFD; a lone last byte (odd length) is ignored.
class Utf16ToUtf8Converter {
 public:
  mamedot::Utf8Text Convert(const mamedot::Utf16Text& text) const;
};

// UTF-8 to UTF-16 code units, little-endian, with no byte-order mark, so that the
// result can follow other display-form units directly. A malformed sequence becomes
// U+FFFD.
class Utf8ToUtf16Converter {
 public:
  mamedot::Utf16Text Convert(const mamedot::Utf8Text& text) const;
};

extern std::unique_ptr<const Utf16ToUtf8Converter> gU16toU8;
extern std::unique_ptr<const Utf8ToUtf16Converter> gU8toU16;

namespace detail {
// The UTF-16 to UTF-8 loop behind gU16toU8 and U16toU8: optionally turns the unit
// 0x0120 (device space) into 0x0020, and CR LF or lone CR into LF, in the same pass.
void Utf16LeToUtf8(std::string_view utf16le, bool asciiSpace, bool normaliseLineEnds,
                   std::string& out);
}  // namespace detail

}  // namespace MDOTModule
