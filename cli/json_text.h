#pragma once

#include <string>
#include <string_view>

namespace s13pk {

// A JSON string literal, quotes included, for UTF-8 text: quotes,
// backslashes and control characters escaped; a carriage return and line
// feed pair written as one "\n".
std::string JsonString(std::string_view utf8);

}  // namespace s13pk
