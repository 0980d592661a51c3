// The opening texts of the main window's demonstration fields, built from the device's
// code range. Standard C++ over the core; the window only puts them into its fields.
#pragma once

#include "core/labelled_text.h"

namespace mamedot::app::demotexts {

// The code table in display form: the mark 0xFF 0xFE, then 16 rows of the units
// 0x0100 + 16*r + c, each row ended by the line-end unit. 546 bytes.
mamedot::Utf16Text CodeTable();

// "&h20-&h7F", an empty line, then the codes 0x20 to 0x7F in six rows of 16, each row
// ended by LF. Plain 7-bit bytes, DEL included.
mamedot::AsciiText AsciiSample();

// The two sound marks with their names, an empty line and four rows of katakana, as
// UTF-16 units behind the mark 0xFF 0xFE. Needs gU8toU16 (MDOTModule::Init).
mamedot::Utf16Text KatakanaSample();

}  // namespace mamedot::app::demotexts
