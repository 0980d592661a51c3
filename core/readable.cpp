#include "readable.h"

#include <string>

#include "converters.h"

namespace MDOTModule {

mamedot::Utf8Text U16toReadable(const mamedot::Utf16Text& text) {
  std::string units = text.size() > 2 ? text.bytes().substr(2) : std::string();
  for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
    if (units[i + 1] != 0x01) continue;  // only device-code units 0x0100 + N change
    const char16_t unit = ReadableUnit(static_cast<unsigned char>(units[i]));
    units[i] = static_cast<char>(unit & 0xFF);
    units[i + 1] = static_cast<char>(unit >> 8);
  }
  mamedot::Utf8Text result;
  detail::Utf16LeToUtf8(units, false, true, result.buffer());
  return result;
}

}  // namespace MDOTModule
