// The biography between its display text and its text box. Display text
// has carriage return and line feed line breaks, and a lone carriage return
// where the file stores a 0x0D; the text box has line feeds alone, and
// would store a line feed for a carriage return it broke the line at.
#pragma once

#include <QString>

#include <string>

namespace s13pk {

// Shows, in the text box, a 0x0D that the biography stores. Drawn as the
// return arrow (which the CJK fonts have, unlike the control picture
// U+240D), so it is seen and can be deleted like any character.
inline constexpr char16_t kStoredCarriageReturn = u'\u21B5';

std::string DisplayFromBox(const QString& plain);
QString BoxFromDisplay(const std::string& display);

}  // namespace s13pk
