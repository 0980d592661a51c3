#include "translations/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace mamedot {
namespace {

// The program's own translations are compiled in, so a build tree and an installed copy
// speak the same language; Qt's come with the system's Qt.
constexpr QLatin1String kOwnFolder(":/i18n");
constexpr QLatin1String kOwnName("mamedot");
// qtserialport: the system's reasons a port fails, shown in the sending window.
constexpr QLatin1String kQtNames[] = {QLatin1String("qtbase"), QLatin1String("qtserialport")};

std::vector<std::unique_ptr<QTranslator>>& Installed() {
  static std::vector<std::unique_ptr<QTranslator>> installed;
  return installed;
}

void Install(std::unique_ptr<QTranslator> translator) {
  QCoreApplication::installTranslator(translator.get());
  Installed().push_back(std::move(translator));
}

}  // namespace

QString InstallTranslations(const QLocale& locale) {
  for (const auto& translator : Installed()) QCoreApplication::removeTranslator(translator.get());
  Installed().clear();

  // The user's languages in their order of preference. English is the texts' own
  // language: met before any translated one, it wins, so that a user who prefers English
  // and reads Japanese second sees English, Qt's dialogs included.
  for (const QString& name : locale.uiLanguages()) {
    const QLocale language(name);
    if (language.language() == QLocale::English) return QString();
    auto own = std::make_unique<QTranslator>();
    if (!own->load(language, kOwnName, QStringLiteral("_"), kOwnFolder)) continue;
    Install(std::move(own));
    // Qt's dialogs follow the program's language; one that Qt lacks leaves them English.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (QLatin1String qtName : kQtNames) {
      auto qt = std::make_unique<QTranslator>();
      if (qt->load(language, qtName, QStringLiteral("_"), qtFolder)) Install(std::move(qt));
    }
    return QLocale::languageToCode(language.language());
  }
  return QString();
}

}  // namespace mamedot
