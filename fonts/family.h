// The display font family: one member per firmware edition. Standard C++.
#pragma once

#include <span>
#include <string>

#include "data/editions.h"

namespace mamedot::fonts {

// A member is named and drawn as its edition says.
using FamilyMember = data::FirmwareEdition;

// The five members in firmware edition order (the index of the edition popup):
// 0 Mamedot, 1 Mamedot-MN, 2 Mamedot-1.2, 3 Mamedot-MN-1.2, 4 Mamedot-VI-1.2.
std::span<const FamilyMember> FamilyMembers();

// BuildTrueType of the member's built-in glyph table under its name.
std::string BuildTrueType(const FamilyMember& member);

}  // namespace mamedot::fonts
