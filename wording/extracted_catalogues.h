// The message catalogues of a program that carries them inside itself:
// GNU libintl reads catalogues only from a folder, so they are written out
// once, into the user's local application data, never beside the program.
#pragma once

#include <filesystem>

namespace s13pk {

// The folder holding LANGUAGE/LC_MESSAGES/s13pk.mo for each catalogue the
// program carries: s13pk\<hash of the catalogues> in the local application
// data folder (%LOCALAPPDATA% on Windows, $XDG_CACHE_HOME or ~/.cache
// elsewhere), written there at the first run of this build's catalogues
// and only read afterwards. Empty when it cannot be written: the messages
// are then English.
std::filesystem::path ExtractedCatalogues();

}  // namespace s13pk
