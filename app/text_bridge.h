// Labelled texts of the core into and out of the text controls' QString.
#pragma once

#include <QString>

#include "core/labelled_text.h"

// UTF-8 to QString, keeping a leading U+FEFF as a character: the converters carry the
// display form's byte-order mark through, and the fields show what they were given.
QString ToQString(const mdot::Utf8Text& text);
// Bytes labelled ASCII are 7-bit here (the demonstration texts); each byte is one character.
QString ToQString(const mdot::AsciiText& text);
mdot::Utf8Text ToUtf8Text(const QString& text);
