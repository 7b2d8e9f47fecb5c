#include "main_window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

#include "base/embedded_files.h"

namespace s13pk {
namespace {

// Qt 6 moved the file dialog's type names to a context that the translations
// made for Qt 5 (still those Debian ships) do not hold: the dialog called a
// folder "Folder" among Chinese texts. Those few are filled in here; Qt's
// own catalogs, installed after this one, are asked first.
class MissingQtTexts final : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (std::strcmp(context, "QAbstractFileIconProvider") != 0) return QString();
    struct Text {
      const char* source;
      const char* translation;
    };
    static constexpr Text kTexts[] = {
        {"Folder", "資料夾"},
        {"Drive", "磁碟機"},
        {"File", "檔案"},
        {"%1 File", "%1 檔案"},
    };
    for (const Text& text : kTexts) {
      if (std::strcmp(source, text.source) == 0) {
        return QString::fromUtf8(text.translation);
      }
    }
    return QString();
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallQtTranslations() {
  const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
  QLocale::setDefault(taiwan);
  QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
#ifdef S13PK_EMBED_DATA
  // The program carries qtbase's catalog: read where it lies in memory.
  if (const EmbeddedFile* catalog = FindEmbeddedFile(QtTranslationFiles(), "qtbase_zh_TW.qm")) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(reinterpret_cast<const uchar*>(catalog->bytes.data()),
                         static_cast<int>(catalog->bytes.size())) &&
        QCoreApplication::installTranslator(translator)) {
      return true;
    }
    delete translator;
  }
#endif
  // Qt's own folder on a system that has one; on Windows, where Qt travels
  // with the program, the program's translations folder.
  const QString folders[] = {
      QLibraryInfo::path(QLibraryInfo::TranslationsPath),
      QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
  for (const QString& folder : folders) {
    // qtbase holds every text the window shows. "qt_" is a catalog of the
    // modules' catalogs, which loads several files at start-up: only where
    // qtbase's own is missing.
    for (const QString& catalog : {QStringLiteral("qtbase_zh_TW"), QStringLiteral("qt_zh_TW")}) {
      auto* translator = new QTranslator(QCoreApplication::instance());
      if (translator->load(catalog, folder) && QCoreApplication::installTranslator(translator)) {
        return true;
      }
      delete translator;
    }
  }
  return false;
}

}  // namespace s13pk
