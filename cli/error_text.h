// How the command line words a failure of the core, in the user's language,
// from the data the Error carries. Where a language has no wording for a
// kind, the Error's English reason stands.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace s13pk {

std::string ErrorText(const Error& error);

// The system's reason for errno system_error, in the user's language (in
// UTF-8 whatever the locale's character set).
std::string SystemErrorText(int system_error);

// The field as messages name it: "surname", "given name", ... translated.
std::string FieldLabel(FieldId field);

// The characters, space-separated, each with its code point and any
// stand-in: "坂 (U+5742, try 阪)"; one that cannot be seen (a space other
// than U+0020, a control or a formatting character such as U+202E) by its
// code point alone, U+00A0.
std::string CharacterNames(const std::vector<UnstorableCharacter>& characters);

}  // namespace s13pk
