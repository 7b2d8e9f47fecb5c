/*
 * Words the pieces of the window's messages: captions, lists of characters, paths and a field's
 * problems. Fixed wording goes through the simplified-to-traditional conversion on its own, and
 * the user's characters and the numbers are put in afterwards, so a character that is complained
 * about is shown exactly as typed. FieldCaption alone leaves its result simplified, for the caller
 * to convert with the sentence around it.
 */
#include "main_window/form1_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>

#include "officer_file/field_layout.h"
#include "text_codec/gb2big.h"

namespace s13pk {
namespace {

// Narrower than the text a message box shows on one line before it wraps.
constexpr int kPathWidthPixels = 420;

}  // namespace

QString Traditional(const QString& text) {
  return QString::fromStdString(ToTraditional(text.toStdString(), TextRole::kInterface));
}

QString CharacterList(const std::vector<UnstorableCharacter>& characters) {
  QStringList list;
  for (const UnstorableCharacter& c : characters) {
    const QString character = QString::fromStdString(c.character);
    // At least four hex digits, padded with zeros: 0xE9 gives U+00E9, and 0x20000 keeps its five
    // digits.
    const QString code_point = QStringLiteral("U+%1")
                                   .arg(static_cast<uint>(c.code_point), 4, 16, QLatin1Char('0'))
                                   .toUpper();
    list << (c.stand_in.empty()
                 ? QStringLiteral("%1（%2）").arg(character, code_point)
                 : QStringLiteral("%1（%2，可改用 %3）")
                       .arg(character, code_point, QString::fromStdString(c.stand_in)));
  }
  return list.join(QLatin1Char(' '));
}

QString ElidedPath(const QString& path) {
  // Measured in the font message boxes use, which may differ from the application's default.
  const QFontMetrics metrics(QApplication::font("QMessageBox"));
  return metrics.elidedText(path, Qt::ElideMiddle, kPathWidthPixels);
}

QString FieldCaption(FieldId field) {
  return QStringLiteral("「%1」").arg(QString::fromUtf8(Field(field).caption));
}

QString UnstorableCharactersText(const std::vector<UnstorableCharacter>& characters) {
  return Traditional(QStringLiteral("以下字符无法存入游戏文件：")) + CharacterList(characters);
}

QString FieldProblem(const FieldCheck& check) {
  QStringList problems;
  // Both problems can hold at once and then take a line each.
  if (check.bytes_over > 0) {
    problems << Traditional(check.over_at_least ? QStringLiteral("超出规定至少 %1 个字节")
                                                : QStringLiteral("超出规定 %1 个字节"))
                    .arg(check.bytes_over);
  }
  if (!check.unstorable.empty()) problems << UnstorableCharactersText(check.unstorable);
  return problems.join(QLatin1Char('\n'));
}

}  // namespace s13pk
