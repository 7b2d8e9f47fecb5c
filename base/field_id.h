// The four texts of an officer file, named below every layer: the core's
// errors name the field they refuse.
#pragma once

namespace s13pk {

enum class FieldId { kSurname, kGivenName, kCourtesyName, kBiography };
// How many values FieldId has: officer_file/field_layout.h has a row each.
inline constexpr unsigned kFieldIdCount = 4;

}  // namespace s13pk
