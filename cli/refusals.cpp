#include "cli/refusals.h"

#include "cli/error_text.h"
#include "cli/field_texts.h"
#include "cli/reporter.h"

namespace s13pk {

std::string OtherRefusals(const std::string& where, const std::string& file,
                          const FieldEdits& edits, const Error& first, TextView view) {
  if (!first.field) return "";
  std::string messages;
  SaveOptions options;
  options.view = view;
  options.dry_run = true;
  for (const FieldId field : kAllFields) {
    // The save checked the fields before the first refused one already.
    if (FieldIndex(field) <= FieldIndex(*first.field) || !edits[FieldIndex(field)]) continue;
    FieldEdits alone;
    alone[FieldIndex(field)] = edits[FieldIndex(field)];
    const Result<SaveSummary> checked = SaveOfficerFile(file, alone, nullptr, options);
    if (!checked.ok() && checked.error().field == field) {
      messages += MessageLine(where, ErrorText(checked.error()));
    }
  }
  return messages;
}

}  // namespace s13pk
