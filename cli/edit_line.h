// One line of the edits `apply` takes: a JSON object as `show --json`
// prints it, {"file":...} and any of "surname", "given_name",
// "courtesy_name" and "biography". A key left out (or null) leaves that
// field alone.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "officer_file/field_layout.h"

namespace s13pk {

struct EditLine {
  std::string file;
  // Indexed by FieldId.
  PerField<std::optional<std::string>> texts;
};

struct LineProblem {
  int status = 0;  // kExitUsage for a line that is not such an object,
                   // kExitTextRefused for one that is not UTF-8 text
  std::string reason;
};

std::variant<EditLine, LineProblem> ParseEditLine(std::string_view line);

}  // namespace s13pk
