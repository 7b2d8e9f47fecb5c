// What the parts of Form1 (form1*.cpp) share: the window's words.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "base/field_id.h"
#include "main_window/edit_session.h"

namespace s13pk {

inline constexpr char kOverLimit[] = "超过规定字符，请检查红色部分";

// The window's own simplified text in traditional characters, as shown.
QString Traditional(const QString& text);

// Characters Big5 cannot store, for messages that name them: each with its
// code point (a font may draw it as a box) and the stand-in to type instead,
// "坂（U+5742，可改用 阪）", joined by spaces.
QString CharacterList(const std::vector<UnstorableCharacter>& characters);

// A path as one line of a message box: where it is too long, shortened in
// the middle (its folder's start and its file's name stay), never cut
// within a name by the box's line wrapping.
QString ElidedPath(const QString& path);

// The field's caption in brackets, as messages name it, in simplified
// characters: 「姓」.
QString FieldCaption(FieldId field);

// The characters a field holds that the game file cannot store, worded as
// the window shows them.
QString UnstorableCharactersText(const std::vector<UnstorableCharacter>& characters);

// What keeps a field's text from fitting, as the window shows it: the bytes
// over the field's limit, and the characters the file cannot store. Empty
// when it fits.
QString FieldProblem(const FieldCheck& check);

}  // namespace s13pk
