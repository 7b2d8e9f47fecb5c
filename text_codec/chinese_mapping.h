// Simplified/traditional character mapping, backed by OpenCC and the
// dictionaries Debian installs, plus a small surname table of our own.
//
// Every mapping keeps one character for one: the field checks count bytes of
// the display text and expect the file text to hold the same characters.
// Where a phrase conversion would change the number of characters, the text
// is converted character by character instead.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace s13pk {

enum class Mapping {
  kToTraditional,         // simplified -> Taiwan traditional, forms Big5 has
  kToTraditionalSurname,  // as above, but surnames keep their surname forms
  kToSimplified,          // Taiwan traditional -> simplified
};

// One of the names of the officer a text speaks of (the surname, the given
// name, the courtesy name), as shown in simplified characters and as its
// field stores it, one character for one.
struct OfficerName {
  std::string shown;
  std::string stored;
  friend bool operator==(const OfficerName&, const OfficerName&) = default;
};

// Maps UTF-8 text. Never throws; if the dictionaries cannot be loaded the
// text comes back unchanged and LoadMapping() says why.
// In the mapping to traditional characters, the officer's own names come
// before words, the tables and the context model: wherever a name's
// sequence stands in the text (a name of one character where it stands
// alone, in no word of the tables or phrase), each of its
// characters that has more than one traditional form takes the form the
// name's field stores (趙雲's 云 is 雲, not 云 "says"), where it shows as typed.
std::string MapChinese(Mapping mapping, std::string_view utf8,
                       std::span<const OfficerName> officer_names = {});

// Loads the mapping now if it has not been loaded yet: Ok when it is
// usable, else kNoMapping with the reason. Each mapping is loaded once a
// process, at its first use.
Status LoadMapping(Mapping mapping);

// The traditional forms OpenCC's character table gives one simplified
// character, in the table's order (the first is the one a mapping takes);
// empty when the table has none or cannot be loaded.
std::vector<std::string> TraditionalFormsOf(std::string_view character);

// The folder holding our OpenCC configurations and the surname table: the
// "opencc" folder beside the running program, else the installed data folder
// "../share/s13pk/opencc" relative to it.
std::string MappingDataDirectory();

}  // namespace s13pk
