// The desktop program's language: the program's own texts and Qt's (file dialogs, message
// box buttons) in the first of the user's languages that has a translation, English where
// none has.
#pragma once

#include <QLocale>
#include <QString>

namespace mamedot {

// Installs the translators for locale's languages, replacing any installed before, and
// gives the language chosen ("ja"), or an empty text for English. Widgets built before
// the call keep their texts.
QString InstallTranslations(const QLocale& locale);

}  // namespace mamedot
