// The four texts as the command line shows and takes them, and the exit
// status of each kind of failure.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "officer_file/field_layout.h"
#include "officer_file/officer_file.h"

namespace s13pk {

// The field's key in a JSON line: "surname", "given_name", ...
std::string JsonKey(FieldId field);

// Display text breaks a biography's lines with a carriage return and line
// feed; JSON and terminals with a line feed. These two map one to the other
// exactly (a carriage return byte of the file stays a carriage return), so
// that apply of what show --json printed gives back the texts as read.
std::string ExportedText(FieldId field, std::string_view display);
std::string DisplayText(FieldId field, std::string_view exported);

// A biography typed or read from a file: a line feed, a carriage return and
// line feed, or a lone carriage return is one line break. The lone carriage
// return stays in the display text: a save stores it as a line feed unless
// it stands where the file stores a 0x0D, which it then keeps.
std::string TypedText(FieldId field, std::string_view typed);

// The edits of the texts given, each made display text by as_display
// (DisplayText, TypedText); a field not given is left alone.
FieldEdits FieldEditsOf(const PerField<std::optional<std::string>>& texts,
                        std::string (*as_display)(FieldId, std::string_view));

int ExitStatusOf(const Error& error);

}  // namespace s13pk
