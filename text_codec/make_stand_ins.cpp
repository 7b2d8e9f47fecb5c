// Builds the table of stand-ins: for each character Big5 cannot store, a
// variant of it that Big5 stores (坂 -> 阪, 幷 -> 並), from Unicode's Unihan
// variants, as C++ initialisers {character, stand-in} sorted by code point.
// The variants are taken in the order of their kinds below, from the same
// character in another shape to those that mean the same; within a kind, in
// the order the file lists them.
//
//   make_stand_ins UNIHAN_VARIANTS.txt OUTPUT.inc

#include <unicode/umachine.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/build_tool.h"
#include "text_codec/era_table.h"
#include "text_codec/utf8.h"

namespace {

constexpr std::array<const char*, 5> kKinds = {
    "kZVariant",                    // the same character, drawn otherwise
    "kTraditionalVariant",          // its traditional form
    "kSemanticVariant",             // another character of the same meaning
    "kSpecializedSemanticVariant",  // the same meaning in some uses
    "kSimplifiedVariant",           // its simplified form
};

// Whether Big5 (Windows code page 950, as the codec has it) stores the
// character.
bool Big5Stores(UChar32 character) {
  return s13pk::Big5Stores(s13pk::Utf8Of(static_cast<char32_t>(character)));
}

// "U+962A" or "U+4E26<kMatthews": the code point.
UChar32 CodePoint(const std::string& token) {
  if (token.rfind("U+", 0) != 0) throw std::runtime_error("not a code point: " + token);
  return static_cast<UChar32>(std::stoul(token.substr(2), nullptr, 16));
}

void MakeTable(const std::vector<std::string>& arguments) {
  std::ifstream input(arguments[0], std::ios::binary);
  if (!input) throw std::runtime_error("cannot read " + arguments[0]);
  // For each character, its variants of each kind, in the file's order.
  std::map<UChar32, std::array<std::vector<UChar32>, kKinds.size()>> variants;
  std::string line;
  while (std::getline(input, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string character, kind, token;
    fields >> character >> kind;
    for (size_t k = 0; k < kKinds.size(); ++k) {
      if (kind != kKinds[k]) continue;
      const UChar32 from = CodePoint(character);
      while (fields >> token) variants[from][k].push_back(CodePoint(token));
    }
  }
  std::string output = "// Made at build time by make_stand_ins; do not edit.\n";
  size_t count = 0;
  for (const auto& [character, kinds] : variants) {
    if (Big5Stores(character)) continue;
    for (const std::vector<UChar32>& of_kind : kinds) {
      // Clang before 16 (the fuzzers' compiler) cannot capture a structured
      // binding, which C++20 allows: the code point is captured as a copy.
      const auto stored = std::find_if(
          of_kind.begin(), of_kind.end(),
          [from = character](UChar32 variant) { return variant != from && Big5Stores(variant); });
      if (stored == of_kind.end()) continue;
      char entry[40];
      std::snprintf(entry, sizeof entry, "{0x%04X, 0x%04X},\n", static_cast<unsigned>(character),
                    static_cast<unsigned>(*stored));
      output += entry;
      ++count;
      break;
    }
  }
  if (count < 1000) throw std::runtime_error(arguments[0] + " gave only " + std::to_string(count));
  s13pk::WriteBuildOutput(arguments[1], output);
}

}  // namespace

int main(int argc, char** argv) {
  return s13pk::RunBuildTool(argc, argv, "make_stand_ins", {"UNIHAN_VARIANTS", "OUTPUT"},
                             MakeTable);
}
