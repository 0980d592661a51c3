#include <array>

#include "fonts/font_builder.h"

namespace mamedot::fonts {
namespace {

using mamedot::data::GlyphTable;

// There are three glyph tables: the v1.1 and v1.2 members of an edition share one, and
// keep their own names so that a text shows under the firmware it was written for.
constexpr std::array<FamilyMember, 5> kMembers = {{
    {"Mamedot", GlyphTable::Japanese},
    {"Mamedot-MN", GlyphTable::Mongolian},
    {"Mamedot-1.2", GlyphTable::Japanese},
    {"Mamedot-MN-1.2", GlyphTable::Mongolian},
    {"Mamedot-VI-1.2", GlyphTable::Vietnamese},
}};

}  // namespace

std::span<const FamilyMember> FamilyMembers() { return kMembers; }

std::string BuildTrueType(const FamilyMember& member) {
  return BuildTrueType(mamedot::data::GlyphDataText(member.table), member.familyName);
}

}  // namespace mamedot::fonts
