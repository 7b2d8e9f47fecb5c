// The four texts of an officer file, named below every layer: the core's
// errors name the field they refuse.
#pragma once

namespace s13pk {

enum class FieldId { kSurname, kGivenName, kCourtesyName, kBiography };

}  // namespace s13pk
