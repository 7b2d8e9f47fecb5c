// The order in which both programs show the files of a folder, as file
// managers sort names: runs of digits by their value (2 before 10), the text
// between them without regard to ASCII case, any other character by its
// code point (Chinese names by Unicode's radical-and-stroke order, the same
// for every user and on every system).
#pragma once

#include <string_view>

namespace s13pk {

// Below, equal or above 0 as a comes before, with, or after b. Names alike
// in that order (a and A, 2 and 02) compare equal.
int CompareNaturally(std::string_view a, std::string_view b);

// A strict order for sorting: natural order, and names alike in it by
// their bytes, so that the order never depends on where they started.
bool NaturallyBefore(std::string_view a, std::string_view b);

}  // namespace s13pk
