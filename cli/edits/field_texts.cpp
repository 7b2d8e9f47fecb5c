/*
 * Turns field texts from display form to exported form and back, gathers the given ones into one
 * set of edits, and maps error kinds to exit statuses.
 */
#include "cli/edits/field_texts.h"

#include <algorithm>

#include "cli/cli.h"
#include "officer_file/field_text.h"

namespace s13pk {

std::string JsonKey(FieldId field) {
  return Field(field).key;
}

std::string ExportedText(FieldId field, std::string_view display) {
  return StoredLineBreaks(field, display);
}

std::string DisplayText(FieldId field, std::string_view exported) {
  if (field != FieldId::kBiography) return std::string(exported);
  std::string display;
  display.reserve(exported.size() + exported.size() / 16);
  for (const char c : exported) {
    // Existing carriage returns are kept, so "a\nb" becomes "a\r\nb" and "a\r\nb" becomes
    // "a\r\r\nb".
    if (c == '\n') display += '\r';
    display += c;
  }
  return display;
}

std::string TypedText(FieldId field, std::string_view typed) {
  // Exporting first keeps a typed CR LF from gaining a second carriage return.
  return DisplayText(field, ExportedText(field, typed));
}

FieldEdits FieldEditsOf(const PerField<std::optional<std::string>>& texts,
                        std::string (*as_display)(FieldId, std::string_view)) {
  FieldEdits edits;
  for (const FieldId field : kAllFields) {
    const auto& given = texts[FieldIndex(field)];
    // An empty string still counts as given, since the test is on the optional, not its length.
    if (given) edits[FieldIndex(field)] = as_display(field, *given);
  }
  return edits;
}

int ExitStatusOf(const Error& error) {
  // Without a default label, compilers can warn when a new kind is left out.
  switch (error.kind()) {
    case ErrorKind::kUsage:
      return kExitUsage;
    case ErrorKind::kNotOfficerFile:
      return kExitNotOfficerFile;
    case ErrorKind::kTextTooLong:
    case ErrorKind::kUnencodable:
    case ErrorKind::kInvalidText:
      return kExitTextRefused;
    case ErrorKind::kFileAccess:
    case ErrorKind::kNotRegularFile:
    case ErrorKind::kConflict:
    case ErrorKind::kNoMapping:
      break;
  }
  return kExitFileAccess;
}

}  // namespace s13pk
