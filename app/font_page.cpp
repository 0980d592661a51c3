/*
 * Picks the page's address in a fixed order: the setting, the installed page if that file exists,
 * then the build tree's page, which is returned without a check that it exists.
 */
#include "app/font_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "mamedot/settings.h"

namespace mamedot::app {

QUrl FontPageAddress(const QString& programDir) {
  const QString setting = QString::fromUtf8(mamedot::settings::FontPageUrl);
  if (!setting.isEmpty()) return QUrl(setting);

  const QDir dir(programDir);
  const QString installed =
      dir.absoluteFilePath(QStringLiteral("../share/mamedot/ij/font/index.html"));
  // cleanPath folds the step upwards: /usr/bin/../share/mamedot becomes /usr/share/mamedot.
  if (QFileInfo::exists(installed)) return QUrl::fromLocalFile(QDir::cleanPath(installed));
  // build/<preset>/app/mamedot: the page is under build/<preset>/fonts/web.
  return QUrl::fromLocalFile(
      QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("../fonts/web/ij/font/index.html"))));
}

QUrl FontPageAddress() { return FontPageAddress(QCoreApplication::applicationDirPath()); }

}  // namespace mamedot::app
