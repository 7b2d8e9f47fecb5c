#include "main_window/font_check.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include "main_window/forms_runtime.h"

namespace s13pk {
namespace {

// Characters of the captions and buttons, in both views: a font that lacks
// them draws boxes where the window most needs words.
const char kShownCharacters[] = "讀取文件保存姓名字傳简體繁體赵趙";

bool Covers(const QString& family, const QString& characters) {
  const QRawFont font = QRawFont::fromFont(QFont(family));
  if (!font.isValid()) return false;
  for (const uint code_point : characters.toUcs4()) {
    if (!font.supportsCharacter(code_point)) return false;
  }
  return true;
}

}  // namespace

bool ChineseFontInstalled() {
  const QString characters = QString::fromUtf8(kShownCharacters);
  // The font database knows which families claim Chinese; each is asked for
  // the characters themselves, as a claim can be wider than a font is.
  for (const QFontDatabase::WritingSystem system :
       {QFontDatabase::TraditionalChinese, QFontDatabase::SimplifiedChinese}) {
    for (const QString& family : QFontDatabase::families(system)) {
      if (Covers(family, characters)) return true;
    }
  }
  return false;
}

QString MissingChineseFontMessage() {
  return QStringLiteral(
      "No Chinese font is installed (mei you zhongwen ziti), so the editor's captions and "
      "the officer's texts show as boxes.\n\n"
      "Install one and start the editor again, for example:\n"
      "    sudo apt-get install fonts-wqy-microhei\n"
      "(or fonts-noto-cjk, or fonts-arphic-ukai).");
}

bool WarnIfNoChineseFont(QWidget* owner) {
  if (ChineseFontInstalled()) return false;
  ShowMessageBox(owner, MissingChineseFontMessage(), kStyleExclamation + kStyleEnglishButton,
                 QStringLiteral("s13pk-editor: no Chinese font"));
  return true;
}

}  // namespace s13pk
