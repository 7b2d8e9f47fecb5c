// Form1's save dialogue: writing the edited fields, asking about fields
// changed on disk, and saying why a save failed.
#include "main_window/failure_reason.h"
#include "main_window/file_dialog.h"
#include "main_window/form1.h"
#include "main_window/form1_text.h"

namespace s13pk {
namespace {

const char kChangedOnDisk[] =
    "文件读取之后，%1已被其他程序修改。\n\n"
    "是：用这里的文字覆盖文件中的%1\n"
    "否：保持文件原样，这次不保存";

// The fields' captions as the window shows them, for messages about a field.
constexpr PerField<const char*> kFieldCaptions = {"姓", "名", "字", "传"};

const char* FieldCaption(FieldId field) {
  return kFieldCaptions[FieldIndex(field)];
}

QString FieldCaptions(const std::vector<FieldId>& fields) {
  QString captions;
  for (const FieldId field : fields) {
    captions += QStringLiteral("「%1」").arg(QString::fromUtf8(FieldCaption(field)));
  }
  return captions;
}

}  // namespace

// Only the fields the user changed are written. The save compares them with
// the file and, once written, updates the read buffers with what the file holds for
// them; the other fields keep the bytes of the last read, so a later edit
// of one that changed on disk meanwhile is still caught. False when nothing
// was written.
bool Form1::SaveEdits(const FieldEdits& edits) {
  SaveOptions options;
  options.view = view_;
  // Each round either ends or allows overwriting at least one more field.
  for (size_t round = 0; round <= std::size(kAllFields); ++round) {
    const Result<SaveSummary> saved =
        SaveOfficerFile(NativePath(CurrentFilePath), edits, &fields_, options, files_);
    if (saved.ok()) {
      RebuildEncoders();
      return true;
    }
    if (saved.error().kind != ErrorKind::kConflict) {
      ReportSaveFailure(saved.error());
      return false;
    }
    if (!AllowOverwriting(saved.error().conflicts)) return false;  // the file stays as it is
    for (const FieldId field : saved.error().conflicts) {
      options.overwrite_changes_on_disk[FieldIndex(field)] = true;
    }
  }
  return false;
}

// Asks whether the user's text may replace fields that another program
// changed in the file since the read.
bool Form1::AllowOverwriting(const std::vector<FieldId>& fields) {
  const QString prompt = Traditional(QString::fromUtf8(kChangedOnDisk).arg(FieldCaptions(fields)));
  return ShowMessageBox(this, prompt, kStyleYesNo + kStyleQuestion,
                        Traditional(QStringLiteral("保存"))) == kAnswerYes;
}

// Why a save is refused while a caption is red: the characters the file
// cannot store, where a field has any (the caption alone does not say
// which), else the text that is too long.
void Form1::ReportRedCaptions() {
  for (const FieldId field : kAllFields) {
    if (!encoders_[FieldIndex(field)]) break;
    const Result<std::vector<uint8_t>> encoded = EncodeForFile(field, FieldText(field));
    if (!encoded.ok() && encoded.error().kind == ErrorKind::kUnencodable) {
      ReportSaveFailure(encoded.error());
      return;
    }
  }
  ShowErrorMessage(QString::fromUtf8(kOverLimit));
}

void Form1::ReportSaveFailure(const Error& error) {
  const QString reason = FailureReasonText(error);
  const FieldId field = error.field.value_or(FieldId::kSurname);
  switch (error.kind) {
    case ErrorKind::kUnencodable:
      ShowErrorMessage(QStringLiteral("「%1」中以下字符无法存入游戏文件，未保存：")
                           .arg(QString::fromUtf8(FieldCaption(field))),
                       CharacterList(error.characters));
      return;
    case ErrorKind::kInvalidText:
      ShowErrorMessage(QStringLiteral("「%1」中有无法存入游戏文件的字符，未保存。")
                           .arg(QString::fromUtf8(FieldCaption(field))));
      return;
    case ErrorKind::kTextTooLong:
      ShowErrorMessage(QString::fromUtf8(kOverLimit));
      return;
    case ErrorKind::kNotOfficerFile:
      ShowErrorMessage(QStringLiteral("文件已不是《三国志13》新武将文件，未保存："),
                       CurrentFilePath);
      return;
    case ErrorKind::kConflict:
      ShowErrorMessage(QStringLiteral("文件在读取后已被其他程序修改，未保存："), CurrentFilePath);
      return;
    case ErrorKind::kNoMapping:
      ShowErrorMessage(QStringLiteral("无法载入简繁转换词典，未保存："), reason);
      return;
    case ErrorKind::kFileAccess:
    case ErrorKind::kNotRegularFile:
    case ErrorKind::kUsage:  // the command line's alone
      ShowErrorMessage(QStringLiteral("无法保存文件："),
                       CurrentFilePath + QStringLiteral("\n") + reason);
      return;
  }
}

}  // namespace s13pk
