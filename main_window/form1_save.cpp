// Form1's save dialogue: writing the edited fields, asking about fields
// changed on disk and before discarding unsaved edits, and saying why a save
// failed.
#include "main_window/busy_wait.h"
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
const char kDiscardEdits[] =
    "%1的修改还没有保存。\n\n"
    "是：放弃这些修改，读取另一个文件\n"
    "否：保留这里的修改";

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

// Only the fields the user changed are written, each as typed in its view.
// The save compares them with the file and, once done, the read buffers
// follow the file. Empty when the save failed or the user kept the file as
// it is.
std::optional<SaveSummary> Form1::SaveEdits() {
  FieldEdits edits;
  SaveOptions options;
  options.view = view_;
  for (const FieldId field : kAllFields) {
    if (const std::optional<TypedText> edit = EditOf(field)) {
      edits[FieldIndex(field)] = edit->text;
      options.typed_in[FieldIndex(field)] = edit->view;
    }
  }
  // Each round either ends or allows overwriting at least one more field.
  for (size_t round = 0; round <= std::size(kAllFields); ++round) {
    // Off this thread: the save waits while another program holds the lock.
    const Result<SaveSummary> saved =
        RunWhileBusy([this, path = NativePath(CurrentFilePath), &edits, &options] {
          return SaveOfficerFile(path, edits, &fields_, options, files_);
        });
    if (saved.ok()) return saved.value();
    if (saved.error().kind != ErrorKind::kConflict) {
      ReportSaveFailure(saved.error());
      return std::nullopt;
    }
    if (!AllowOverwriting(saved.error().conflicts)) return std::nullopt;  // the file stays as it is
    for (const FieldId field : saved.error().conflicts) {
      options.overwrite_changes_on_disk[FieldIndex(field)] = true;
    }
  }
  return std::nullopt;
}

// Asks whether the unsaved edits may be thrown away for another file.
bool Form1::AllowDiscardingEdits() {
  if (!HasUnsavedEdits()) return true;
  std::vector<FieldId> edited;
  for (const FieldId field : kAllFields) {
    if (EditOf(field)) edited.push_back(field);
  }
  const QString prompt = Traditional(QString::fromUtf8(kDiscardEdits).arg(FieldCaptions(edited)));
  return ShowMessageBox(this, prompt, kStyleYesNo + kStyleQuestion,
                        Traditional(QStringLiteral("读取文件"))) == kAnswerYes;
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
    const TypedText checked = CheckedText(field);
    const Result<std::vector<uint8_t>> encoded = Encoder(field, checked.view).Encode(checked.text);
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
