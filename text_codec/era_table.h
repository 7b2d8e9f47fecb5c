// Reading the era's tables (opencc/era_words.txt, era_places.txt and
// names.txt), for the programs that build the mappings' dictionaries from
// them at build time.
#pragma once

#include <string>
#include <vector>

namespace s13pk {

struct EraEntry {
  std::string simplified;
  std::string traditional;
};

// The entries of the table at path, in its order. A line is a simplified
// form, a tab and its traditional form, with as many characters; blank lines
// and lines starting with "#" are comments. Throws std::runtime_error naming
// the file and line of the first line that is none of these, and of a
// simplified form the table already gave.
std::vector<EraEntry> ReadEraTable(const std::string& path);

// Whether a form of the tables is a single character (a character's
// default, where longer forms are words and names).
bool IsOneCharacter(const std::string& form);

// Whether Big5 (Windows code page 950, as the codec has it) stores the
// text. Throws std::runtime_error when ICU lacks the table.
bool Big5Stores(const std::string& utf8);

}  // namespace s13pk
