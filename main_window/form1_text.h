// What the parts of Form1 (form1*.cpp) share: the window's words and paths.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace s13pk {

inline constexpr char kOverLimit[] = "超过规定字符，请检查红色部分";

// The window's own simplified text in traditional characters, as shown.
QString Traditional(const QString& text);

// The path as the file system takes it.
std::string NativePath(const QString& path);

// Characters joined by spaces, for messages that name them.
QString CharacterList(const std::vector<std::string>& characters);

}  // namespace s13pk
