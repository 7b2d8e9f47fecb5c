/*
 * Loads a table of paired forms strictly, giving up at the first malformed or repeated line rather
 * than skipping it, and offers two tests on a form: its length and whether code page 950 can
 * encode it. The tests keep no state between calls.
 */
#include "text_codec/era_table.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>

#include "text_codec/utf8.h"

namespace s13pk {

std::vector<EraEntry> ReadEraTable(const std::string& path) {
  std::ifstream input(path, std::ios::binary);
  if (!input) throw std::runtime_error("cannot read " + path);
  std::vector<EraEntry> entries;
  std::set<std::string> seen;
  std::string line;
  // Comments and blank lines are counted too, so the number in an error matches the line in an
  // editor.
  for (size_t number = 1; std::getline(input, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const auto where = [&] { return path + ":" + std::to_string(number) + ": "; };
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos) {
      throw std::runtime_error(where() + "not a simplified form, a tab and a traditional form");
    }
    EraEntry entry{line.substr(0, tab), line.substr(tab + 1)};
    // A line holding only a tab has equal counts, 0 and 0, so emptiness is tested apart.
    if (entry.simplified.empty() ||
        CountCharacters(entry.simplified) != CountCharacters(entry.traditional)) {
      throw std::runtime_error(where() + "the two forms differ in their number of characters");
    }
    if (!seen.insert(entry.simplified).second) {
      throw std::runtime_error(where() + entry.simplified + " is in the table already");
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool IsOneCharacter(const std::string& form) {
  return CountCharacters(form) == 1;
}

bool Big5Stores(const std::string& utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UConverter, void (*)(UConverter*)> converter(
      ucnv_open("windows-950-2000", &status), ucnv_close);
  // By default ICU writes a substitute for a character it cannot encode and reports success;
  // stopping turns that into an error. If opening failed, status makes this call do nothing, so
  // one check covers both.
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU has no table of code page 950");
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
  char bytes[256];
  // Output beyond 256 bytes is an error as well and gives false, so this suits short forms.
  ucnv_fromUChars(converter.get(), bytes, sizeof bytes, text.getBuffer(), text.length(), &status);
  return U_SUCCESS(status);
}

}  // namespace s13pk
