// Form1's save dialogue: saving the edited fields, asking about fields
// changed on disk, before discarding unsaved edits and before closing with
// them, and saying why a save was refused or failed.
#include <QStringList>

#include "main_window/failure_reason.h"
#include "main_window/form1.h"
#include "main_window/form1_text.h"

namespace s13pk {
namespace {

const char kReadFirst[] = "请先读取新武将文件";
const char kUnstorable[] = "有无法存入游戏文件的字符，未保存，请检查红色部分";
const char kChangedOnDisk[] =
    "文件读取之后，%1已被其他程序修改。\n\n"
    "是：用这里的文字覆盖文件中的%1\n"
    "否：保持文件原样，这次不保存";
const char kReadWithEdits[] = "%1的修改还没有保存。要在读取另一个文件之前保存吗？";
const char kCloseWithEdits[] = "%1的修改还没有保存。要在关闭之前保存吗？";

QString FieldCaptions(const std::vector<FieldId>& fields) {
  QString captions;
  for (const FieldId field : fields) captions += FieldCaption(field);
  return captions;
}

}  // namespace

// Saves the edits, and says why a save was refused or failed. True once the
// file holds the texts.
bool Form1::Save() {
  const Result<SaveOutcome> saved = session_.Save(
      [this](const std::vector<FieldId>& fields) { return AllowOverwriting(fields); });
  if (!saved.ok()) {
    ReportSaveFailure(saved.error());
  } else if (saved.value() == SaveOutcome::kTextsDoNotFit) {
    ReportFieldsNotFitting();
  } else if (saved.value() == SaveOutcome::kNoFileOpen) {
    ShowErrorMessage(QString::fromUtf8(kReadFirst));
  }
  const bool done = saved.ok() && saved.value() == SaveOutcome::kSaved;
  SetStatusPicture(done ? StatusPicture::kSaved : StatusPicture::kIdle);
  return done;
}

// With unsaved edits, asks whether to save them before what comes next,
// go on without them, or stay: 保存 goes on only once the save succeeded.
// True when what comes next may go on.
bool Form1::MayLeaveEdits(NextStep next) {
  const std::vector<FieldId> edited = session_.UnsavedEdits();
  if (edited.empty()) return true;
  const bool closing = next == NextStep::kClose;
  const QString prompt = Traditional(
      QString::fromUtf8(closing ? kCloseWithEdits : kReadWithEdits).arg(FieldCaptions(edited)));
  const QStringList captions = {Traditional(QStringLiteral("保存")),
                                Traditional(QStringLiteral("不保存")),
                                Traditional(QStringLiteral("取消"))};
  switch (ShowMessageBox(this, prompt, kStyleYesNoCancel + kStyleQuestion,
                         Traditional(closing ? QStringLiteral("关闭") : QStringLiteral("读取文件")),
                         captions)) {
    case kAnswerYes:
      return Save();
    case kAnswerNo:
      return true;
    default:
      return false;
  }
}

bool Form1::MayClose() {
  if (session_.busy()) return false;  // a read or save is under way
  return MayLeaveEdits(NextStep::kClose);
}

// Asks whether the user's text may replace fields that another program
// changed in the file since the read.
bool Form1::AllowOverwriting(const std::vector<FieldId>& fields) {
  const QString prompt = Traditional(QString::fromUtf8(kChangedOnDisk).arg(FieldCaptions(fields)));
  return ShowMessageBox(this, prompt, kStyleYesNo + kStyleQuestion,
                        Traditional(QStringLiteral("保存"))) == kAnswerYes;
}

// Why a save is refused while a caption is red: each field that does not
// fit, and what does not fit in it.
void Form1::ReportFieldsNotFitting() {
  QStringList problems;
  bool too_long = false;
  for (const FieldId field : session_.FieldsNotFitting()) {
    const FieldCheck check = session_.Check(field);
    too_long = too_long || check.bytes_over > 0;
    problems << Traditional(FieldCaption(field) + QStringLiteral("：")) + FieldProblem(check);
  }
  // Clear of the captions it points at, and of the counter: beside the
  // window where the screen has room, else over the fields.
  QList<const QWidget*> captions = {Label4, Label5, Label6};
  for (const FieldControls& controls : controls_) captions << controls.name;
  ShowMessageBox(
      this,
      Traditional(too_long ? QString::fromUtf8(kOverLimit) : QString::fromUtf8(kUnstorable)) +
          QStringLiteral("\n\n") + problems.join(QLatin1Char('\n')),
      kStyleCritical + kStyleBesideOwner, Traditional(QStringLiteral("错误")), {}, {}, captions);
}

void Form1::ReportSaveFailure(const Error& error) {
  const QString reason = FailureReasonText(error);
  const QString path = session_.CurrentFilePath();
  const TextRefusal* refusal = error.Refusal();
  const FieldId field = refusal ? refusal->field.value_or(FieldId::kSurname) : FieldId::kSurname;
  switch (error.kind()) {
    case ErrorKind::kUnencodable:
      ShowErrorMessage(
          QStringLiteral("%1中以下字符无法存入游戏文件，未保存：").arg(FieldCaption(field)),
          CharacterList(error.Get<UnencodableError>().characters));
      return;
    case ErrorKind::kInvalidText:
      ShowErrorMessage(
          QStringLiteral("%1中有无法存入游戏文件的字符，未保存。").arg(FieldCaption(field)));
      return;
    case ErrorKind::kTextTooLong:
      ShowErrorMessage(QString::fromUtf8(kOverLimit));
      return;
    // Another program changed the file under the save.
    case ErrorKind::kNotOfficerFile:
    case ErrorKind::kConflict:
      ShowFileError(error.kind() == ErrorKind::kConflict
                        ? QStringLiteral("文件在读取后已被其他程序修改，未保存：")
                        : QStringLiteral("文件已不是《三国志13》新武将文件，未保存："),
                    path);
      return;
    case ErrorKind::kNoMapping:
      ShowErrorMessage(QStringLiteral("无法载入简繁转换词典，未保存："), reason);
      return;
    case ErrorKind::kFileAccess:
    case ErrorKind::kNotRegularFile:
    case ErrorKind::kUsage:  // the command line's alone
      ShowFileError(QStringLiteral("无法保存文件："), path, reason);
      return;
  }
}

}  // namespace s13pk
