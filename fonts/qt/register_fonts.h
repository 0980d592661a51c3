// Makes the display font family available to Qt.
#pragma once

#include <QStringList>

namespace mamedot::fonts {

// Builds every member of the display font family that the system does not have and
// registers it with Qt as an application font under its family name; installed members
// are left to the system. Returns the names registered. Call it once the application
// object exists and before any window shows text in the family; a second call finds all
// members present and registers nothing.
QStringList RegisterMissingFamilyMembers();

}  // namespace mamedot::fonts
