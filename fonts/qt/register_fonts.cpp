/*
 * Compares the font family's members with the families Qt already lists, and builds and registers
 * in memory only those that are absent.
 */
#include "fonts/qt/register_fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QString>

#include "fonts/family.h"

namespace mamedot::fonts {

QStringList RegisterMissingFamilyMembers() {
  const QStringList present = QFontDatabase::families();
  QStringList registered;
  for (const FamilyMember& member : FamilyMembers()) {
    const QString name = QString::fromUtf8(member.familyName.data(),
                                           static_cast<qsizetype>(member.familyName.size()));
    if (present.contains(name)) continue;
    const std::string ttf = BuildTrueType(member);
    const QByteArray data(ttf.data(), static_cast<qsizetype>(ttf.size()));
    // Qt returns -1 when it cannot load the data; that member is then left out of the result and
    // the loop goes on.
    if (QFontDatabase::addApplicationFontFromData(data) >= 0) registered.push_back(name);
  }
  return registered;
}

}  // namespace mamedot::fonts
