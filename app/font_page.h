// Where the display font's information page is.
#pragma once

#include <QString>
#include <QUrl>

namespace mamedot::app {

// The FontPageUrl setting when it is set. Otherwise the page installed beside the
// program (<prefix>/share/mamedot/ij/font/index.html for <prefix>/bin/mamedot), or, for a
// program run from its build tree, the page the build writes (<build>/fonts/web/...).
QUrl FontPageAddress(const QString& programDir);
QUrl FontPageAddress();

}  // namespace mamedot::app
