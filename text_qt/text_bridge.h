// Labelled texts of the core into and out of the text controls' QString: the one place where
// text crosses between the two.
#pragma once

#include <QString>

#include "core/labelled_text.h"

namespace mamedot {

// UTF-8 to QString, keeping a leading U+FEFF as a character: the converters carry the
// display form's byte-order mark through, and the fields show what they were given.
QString ToQString(const Utf8Text& text);
// Bytes labelled ASCII are 7-bit here (the demonstration texts); each byte is one character.
QString ToQString(const AsciiText& text);
Utf8Text ToUtf8Text(const QString& text);

// A display form as a text field shows it, straight from its units: the leading 0xFF 0xFE
// is the character U+FEFF, as the converters carry it through; a lone surrogate becomes
// U+FFFD and a lone last byte is dropped. With asciiSpace the unit 0x0120 (device space)
// becomes U+0020; with lfLineEnds CR LF and a lone CR become LF. The longest line, in
// characters, comes with it; a leading U+FEFF takes no room.
struct FieldText {
  QString text;
  qsizetype longestLine = 0;
};
FieldText DisplayFormToQString(const Utf16Text& form, bool asciiSpace, bool lfLineEnds);

}  // namespace mamedot
