/*
 * Presents the firmware edition table as the font family and builds a member's font from its glyph
 * text.
 */
#include "fonts/family.h"

#include "fonts/truetype.h"

namespace mamedot::fonts {

std::span<const FamilyMember> FamilyMembers() { return data::kFirmwareEditions; }

std::string BuildTrueType(const FamilyMember& member) {
  return BuildTrueType(data::GlyphDataText(member.table), member.familyName);
}

}  // namespace mamedot::fonts
