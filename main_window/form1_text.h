// What the parts of Form1 (form1*.cpp) share: the window's words and paths.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "base/status.h"

namespace s13pk {

inline constexpr char kOverLimit[] = "超过规定字符，请检查红色部分";

// The window's own simplified text in traditional characters, as shown.
QString Traditional(const QString& text);

// The path as the file system takes it.
std::string NativePath(const QString& path);

// Characters Big5 cannot store, for messages that name them: each with its
// code point (a font may draw it as a box) and the stand-in to type instead,
// "坂（U+5742，可改用 阪）", joined by spaces.
QString CharacterList(const std::vector<UnstorableCharacter>& characters);

}  // namespace s13pk
