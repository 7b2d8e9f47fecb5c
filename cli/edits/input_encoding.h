// The encodings apply reads its edits in. A spreadsheet on Chinese Windows
// saves plain "CSV" in the system's code page: GBK on a simplified system,
// Big5 on a traditional one. Such a file is read when the user names its
// encoding, or on Windows in the system's code page as Windows programs
// read it; otherwise it is refused once, naming the encoding it looks like.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "text_codec/code_page.h"

namespace s13pk {

enum class InputEncoding {
  kUtf8,
  kGb18030,    // GBK and its superset GB18030 (code page 936)
  kBig5,       // code page 950, the table the officer files are read with
  kSystemAnsi  // Windows' ANSI code page, whatever it is
};

// The encoding --encoding names, in any case: utf-8 (utf8); gbk, gb18030,
// gb2312 or cp936, all read as GB18030, which holds the other two; big5 or
// cp950. Nothing for another name.
std::optional<InputEncoding> EncodingNamed(std::string_view name);

// The encoding as messages name it: "GBK/GB18030", "Big5", the system's
// code page by its number.
std::string EncodingTitle(InputEncoding encoding);

// Decodes the bytes strictly: a sequence the encoding does not define, or
// cut short at the end, is a failure at its first byte.
DecodedText DecodeStrictly(InputEncoding encoding, std::string_view bytes);

// Which of GBK and Big5 text that is not UTF-8 most likely is, or nothing
// when it decodes as neither (nor as GB18030). Text that decodes as only
// one is that one: Big5's punctuation and the many Big5 characters with a
// second byte below 0xA1 fall in rows Windows' GBK leaves unassigned. Text
// that decodes as both goes to the one whose common characters it holds
// more of: for GBK the 3,755 of GB2312's first level (lead byte 0xB0-0xD7,
// trail 0xA1-0xFE), for Big5 its 5,401 frequently used ones (lead byte
// 0xA4-0xC5, or 0xC6 with a trail below 0xA1). Everyday text of either
// falls almost wholly in its own set and largely outside the other's, so
// a sentence decides; a tie, which only a few characters can make, reads
// as GBK.
std::optional<InputEncoding> GuessChineseEncoding(std::string_view bytes);

// The guess, and whether it is decisive: the text decodes in only one of
// GBK and Big5, or holds many common characters of the one (eight or more)
// and at most half as many of the other. A few characters (a name or two)
// often decode in both and count alike, so a guess from them is a hint.
struct ChineseGuess {
  std::optional<InputEncoding> encoding;
  bool decisive = false;
};
ChineseGuess WeighChineseEncodings(std::string_view bytes);

// Whether the bytes start with a UTF-16 byte order mark, as Windows writes
// UTF-16 files (either byte order).
bool HasUtf16ByteOrderMark(std::string_view bytes);

// Whether the bytes look like UTF-16 rather than text of a byte encoding:
// a UTF-16 byte order mark, or NUL bytes in one of eight or more (each
// ASCII character of UTF-16 has one; UTF-8 and the code pages have none in
// text).
bool LooksLikeUtf16(std::string_view bytes);

// --encoding's NAME as the encoding it names, nothing when it was not
// given; a usage error (kUsage) for an empty or unknown name.
Result<std::optional<InputEncoding>> EncodingOption(const std::optional<std::string>& name);

// The edits' bytes as UTF-8 text, a UTF-8 byte order mark dropped. In the
// given encoding, if any; a file starting with the byte order mark and
// UTF-8 after it is UTF-8 whatever is given, as its mark says. Without
// one: UTF-8, else the system's code page where SystemAnsiCodePage names
// one. Input that is none
// of these is refused (kInvalidText) in one message, which names
// --encoding and the encoding the bytes look like. place words a byte
// offset of bytes for the message ("byte offset 12", "line 3, byte offset
// 4"); table says the input is a CSV table, for which the message names
// the spreadsheets' "CSV UTF-8".
//
// Refused too, each in one message: UTF-16 (whatever is given, for no
// encoding reads it); a legacy encoding given for bytes that are UTF-8 with
// text beyond ASCII; a legacy encoding given for bytes that decode in it
// but clearly are the other one (GB18030 takes nearly any pair of bytes,
// so Big5 read as GBK would be saved as nonsense).
struct DecodedEdits {
  std::string text;
  // The legacy code page the text was read in (given, or the system's),
  // nothing for UTF-8: a spreadsheet saving in one puts "?" where a
  // character has no place in it.
  std::optional<InputEncoding> legacy;
};
Result<DecodedEdits> DecodeEdits(std::string_view bytes, std::optional<InputEncoding> given,
                                 bool table, const std::function<std::string(size_t)>& place);

}  // namespace s13pk
