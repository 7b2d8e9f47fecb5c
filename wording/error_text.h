// How the programs word a failure of the core, in the user's language,
// from the data the Error carries. Where a language has no wording for a
// kind, the Error's English reason stands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"

namespace s13pk {

std::string ErrorText(const Error& error);

// The cause of a failure to read or save a file without what could not be
// done ("the disk is full; positions 23-27 had already been written"), for
// the window, which names what failed and the file above it; any other
// failure as ErrorText words it.
std::string FailureCauseText(const Error& error);

// The system's reason for errno system_error, in the user's language (in
// UTF-8 whatever the locale's character set); on Windows, Windows' own
// wording of windows_error (GetLastError's) where our catalogue has none.
std::string SystemErrorText(int system_error, uint32_t windows_error = 0);

// The field as messages name it: "surname", "given name", ... translated.
std::string FieldLabel(FieldId field);

// The characters, space-separated, each with its code point and any
// stand-in: "坂 (U+5742, try 阪)"; one that cannot be seen (a space other
// than U+0020, a control or a formatting character such as U+202E) by its
// code point alone, U+00A0.
std::string CharacterNames(const std::vector<UnstorableCharacter>& characters);

}  // namespace s13pk
