// One line of the edits `apply` takes: a JSON object as `show --json`
// prints it, {"file":...} and any of "surname", "given_name",
// "courtesy_name" and "biography", and the "exported" stamp show adds. A
// key left out (or null) leaves that field alone.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "officer_file/field_layout.h"

namespace s13pk {

struct EditLine {
  std::string file;
  // Indexed by FieldId.
  PerField<std::optional<std::string>> texts;
  // The "exported" stamp show printed with the texts (see export_stamp.h);
  // nothing for a line written by hand.
  std::optional<std::string> exported;
};

// Errors: kUsage for a line that is not such an object, kInvalidText (with
// the byte offset) for one that is not UTF-8 text.
Result<EditLine> ParseEditLine(std::string_view line);

// Refuses (kExitUsage) a "file" no file can have: empty, or holding a NUL,
// which the system would take as the name's end and so save another file.
std::optional<Error> CheckEditedFileName(const std::string& file);

}  // namespace s13pk
