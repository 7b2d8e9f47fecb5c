// JSON output, through the library apply reads it back with: an ordered
// object keeps its keys in the order they are put in, so show's and list's
// lines read as their help describes them.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace s13pk {

using OrderedJson = nlohmann::ordered_json;

// The value on one line, ended by a line feed: no spaces, characters
// beyond ASCII as they are (not \u escapes). Every string in it must be
// UTF-8 (Utf8Text makes it so, and says whether it had to).
inline std::string JsonLine(const OrderedJson& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict) + "\n";
}

}  // namespace s13pk
