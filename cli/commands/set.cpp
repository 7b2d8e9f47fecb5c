// set: saves the texts given into one file, and nothing else. The save
// reads the fields under the file's lock and encodes against those bytes,
// so no read before it is needed, and none could go stale.
#include "cli/commands/backup_choice.h"
#include "cli/commands/commands.h"
#include "cli/edits/field_texts.h"
#include "cli/edits/input_encoding.h"
#include "cli/edits/text_input.h"
#include "wording/error_text.h"

namespace s13pk {

int Set(const Reporter& report, SetRequest request) {
  auto& biography = request.texts[FieldIndex(FieldId::kBiography)];
  if (request.biography_file) {
    const Result<std::optional<InputEncoding>> encoding = EncodingOption(request.encoding);
    if (!encoding.ok()) return report.Usage("set", encoding.error().reason);
    Result<std::string> input = ReadBiographyInput(*request.biography_file, encoding.value());
    if (!input.ok()) {
      return report.Fail(ExitStatusOf(input.error()), InputName(*request.biography_file),
                         input.error().reason);
    }
    biography = std::move(input).value();
  }
  const FieldEdits edits = FieldEditsOf(request.texts, TypedText);
  SaveOptions options;
  options.view = request.view;
  options.empty_text_clears = true;
  // GNU style: the file as it was before this run's change, beside it.
  // The backup is named and made under the file's lock, so that two runs
  // at once never pick one name.
  const Result<BackupRequest> backup = ChooseBackup(request.backup, request.suffix);
  if (!backup.ok()) return report.Usage("set", backup.error().reason);
  options.backup = backup.value();
  const Result<SaveSummary> saved = SaveOfficerFile(request.file, edits, nullptr, options);
  if (!saved.ok()) {
    const int status =
        report.Fail(ExitStatusOf(saved.error()), request.file, ErrorText(saved.error()));
    report.err << OtherRefusals(request.file, saved.error());
    return status;
  }
  return kExitDone;
}

}  // namespace s13pk
