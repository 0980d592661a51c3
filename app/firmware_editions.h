// The firmware editions as the main window shows them: the popup's items and the member of
// the display font family each one is shown in.
#pragma once

#include <QString>

#include <string_view>

#include "data/editions.h"

namespace mamedot::app {

inline QString Latin1String(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString PopupLabelOf(const mamedot::data::FirmwareEdition& edition) {
  return Latin1String(edition.popupLabel);
}

inline QString FamilyOf(const mamedot::data::FirmwareEdition& edition) {
  return Latin1String(edition.familyName);
}

// Every display field starts in the first member; a load goes back to it.
inline QString DisplayFamily() { return FamilyOf(mamedot::data::kFirmwareEditions[0]); }

}  // namespace mamedot::app
