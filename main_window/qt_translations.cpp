#include "main_window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace s13pk {

bool InstallQtTranslations() {
  const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
  QLocale::setDefault(taiwan);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // "qt_" is a catalog of the modules' catalogs; where a distribution ships
  // only the modules' own, qtbase holds every text the window shows.
  for (const QString& catalog : {QStringLiteral("qt_zh_TW"), QStringLiteral("qtbase_zh_TW")}) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(catalog, folder) && QCoreApplication::installTranslator(translator)) {
      return true;
    }
    delete translator;
  }
  return false;
}

}  // namespace s13pk
