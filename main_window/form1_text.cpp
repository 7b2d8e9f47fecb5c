#include "main_window/form1_text.h"

#include <QStringList>

#include "officer_file/field_layout.h"
#include "text_codec/gb2big.h"

namespace s13pk {
namespace {

// The fields' captions as the window shows them.
constexpr PerField<const char*> kFieldCaptions = {"姓", "名", "字", "传"};

}  // namespace

QString Traditional(const QString& text) {
  return QString::fromStdString(ToTraditional(text.toStdString(), TextRole::kInterface));
}

QString CharacterList(const std::vector<std::string>& characters) {
  QStringList list;
  for (const std::string& character : characters) list << QString::fromStdString(character);
  return list.join(QLatin1Char(' '));
}

QString FieldCaption(FieldId field) {
  return QStringLiteral("「%1」").arg(QString::fromUtf8(kFieldCaptions[FieldIndex(field)]));
}

QString UnstorableCharactersText(const std::vector<std::string>& characters) {
  return Traditional(QStringLiteral("以下字符无法存入游戏文件：")) + CharacterList(characters);
}

QString FieldProblem(const FieldCheck& check) {
  QStringList problems;
  if (check.bytes_over > 0) {
    problems << Traditional(check.over_at_least ? QStringLiteral("超出规定至少 %1 个字节")
                                                : QStringLiteral("超出规定 %1 个字节"))
                    .arg(check.bytes_over);
  }
  if (!check.unstorable.empty()) problems << UnstorableCharactersText(check.unstorable);
  return problems.join(QLatin1Char('\n'));
}

}  // namespace s13pk
