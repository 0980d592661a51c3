// The firmware editions of the device, in the order of the main window's edition popup:
// the popup's label, the member of the display font family that shows the edition's glyphs,
// and the glyph table that member is drawn from.
#pragma once

#include <array>
#include <string_view>

#include "data/glyph_data.h"

namespace mamedot::data {

struct FirmwareEdition {
  std::string_view popupLabel;
  std::string_view familyName;
  GlyphTable table;
};

// There are three glyph tables: the v1.1 and v1.2 editions of a language share one, and
// their members keep their own names so that a text shows under the firmware it was
// written for.
inline constexpr std::array<FirmwareEdition, 5> kFirmwareEditions = {{
    {"Japanese v1.1 firm", "Mamedot", GlyphTable::Japanese},
    {"Mongolian v1.1 firm", "Mamedot-MN", GlyphTable::Mongolian},
    {"Japanese v1.2 firm", "Mamedot-1.2", GlyphTable::Japanese},
    {"Mongolian v1.2 firm", "Mamedot-MN-1.2", GlyphTable::Mongolian},
    {"Vietnamese v1.2 firm", "Mamedot-VI-1.2", GlyphTable::Vietnamese},
}};

}  // namespace mamedot::data
