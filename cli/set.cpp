// set: saves the texts given into one file, and nothing else. The save
// reads the fields under the file's lock and encodes against those bytes,
// so no read before it is needed, and none could go stale.
#include "cli/commands.h"
#include "cli/field_texts.h"
#include "cli/text_input.h"

namespace s13pk {

int Set(const Reporter& report, SetRequest request) {
  auto& biography = request.texts[FieldIndex(FieldId::kBiography)];
  if (request.biography_file) {
    Result<std::string> input = ReadBiographyInput(*request.biography_file);
    if (!input.ok()) {
      return report.Fail(ExitStatusOf(input.error()), InputName(*request.biography_file),
                         input.error().reason);
    }
    biography = std::move(input).value();
  }
  FieldEdits edits;
  for (const FieldId field : kAllFields) {
    const auto& given = request.texts[FieldIndex(field)];
    if (given) edits[FieldIndex(field)] = TypedText(field, *given);
  }
  SaveOptions options;
  options.view = request.view;
  const Result<SaveSummary> saved = SaveOfficerFile(request.file, edits, nullptr, options);
  if (!saved.ok())
    return report.Fail(ExitStatusOf(saved.error()), request.file, saved.error().reason);
  return kExitDone;
}

}  // namespace s13pk
