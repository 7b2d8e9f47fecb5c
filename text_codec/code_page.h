// Conversion between UTF-8 and the two Windows code pages the tool deals
// with: 936 (GBK, the code page the display texts are counted in) and 950
// (Big5, the code page of the officer file). Both use ICU's copies of the
// Windows tables; ICU's plain "cp950" alias names IBM's table, which differs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace s13pk {

enum class CodePage { k936, k950 };

// Encodes UTF-8 text; every character the code page lacks becomes "?".
std::string EncodeCodePage(CodePage page, std::string_view utf8);

// Decodes bytes to UTF-8; an unmapped or ill-formed sequence becomes the
// converter's substitution character.
std::string DecodeCodePage(CodePage page, std::string_view bytes);

// The text in UTF-8, or where the bytes stop being text of the encoding.
struct DecodedText {
  std::string utf8;
  size_t bad_offset = std::string::npos;  // npos when every byte decoded
  bool ok() const { return bad_offset == std::string::npos; }
};

// Decodes the bytes strictly with ICU's table of that name: a sequence the
// table does not define, or cut short at the end, is a failure at its
// first byte. Nothing when ICU lacks the table (a build may carry only the
// two code pages above).
std::optional<DecodedText> DecodeStrictlyWithTable(const char* icu_name, std::string_view bytes);

// The characters of the UTF-8 text that have no form in the code page, each
// listed once, in order of first appearance.
std::vector<std::string> CharactersMissingFrom(CodePage page, std::string_view utf8);

// The number of bytes of the UTF-8 text in the code page ("?" counting one
// for a missing character), but counted no further than needed to tell it
// is over limit: the result is at most limit + 1, and a text of any length
// costs no more than one of limit + 1 characters.
size_t CountCodePageBytes(CodePage page, std::string_view utf8, size_t limit);

// Loads ICU's tables of both code pages now, not at their first use; ICU
// keeps them for every thread's converters.
void LoadCodePageTables();

// The name ICU knows the code page's table by, for a converter of one's
// own (the same table every conversion here uses).
const char* CodePageConverterName(CodePage page);

// True when the two bytes form one character of code page 936.
bool IsCodePage936Pair(unsigned char lead, unsigned char trail);

// The code page Windows programs read unmarked text in (the system
// locale's ANSI code page), where it is one that holds Chinese text: one
// of several bytes a character (936, 950, also 932 and 949). Nothing for a
// code page of one byte a character, and on other systems, which have no
// such code page.
std::optional<unsigned> SystemAnsiCodePage();

// Decodes the bytes with Windows' own table of the code page (Windows only:
// other systems have none). Where it fails is not said, so the first byte
// that is not ASCII stands for it.
DecodedText DecodeWithWindowsTable(unsigned code_page, std::string_view bytes);

}  // namespace s13pk
