#include "cli/edits/input_encoding.h"

#include <algorithm>
#include <cctype>

#include "cli/edits/csv.h"
#include "cli/output_text.h"
#include "text_codec/code_page.h"
#include "text_codec/utf8.h"
#include "wording/messages.h"

namespace s13pk {
namespace {

// GB18030 by ICU's table. A build whose ICU carries only the tables the
// officer files need (the Windows one) reads GBK by its table instead,
// and there the four-byte characters beyond GBK through Windows' own
// GB18030 (code page 54936).
DecodedText DecodeGb18030(std::string_view bytes) {
  if (std::optional<DecodedText> full = DecodeStrictlyWithTable("gb18030", bytes))
    return *std::move(full);
  DecodedText gbk = DecodeStrictlyWithTable(CodePageConverterName(CodePage::k936), bytes)
                        .value_or(DecodedText{{}, 0});
#ifdef _WIN32
  if (!gbk.ok()) {
    if (DecodedText windows = DecodeWithWindowsTable(54936, bytes); windows.ok()) return windows;
  }
#endif
  return gbk;
}

// What the bytes are read in when the system's code page is asked for.
std::optional<InputEncoding> AnsiEncoding(unsigned code_page) {
  switch (code_page) {
    case 936:
      return InputEncoding::kGb18030;
    case 950:
      return InputEncoding::kBig5;
    case 65001:
      return InputEncoding::kUtf8;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string EncodingTitle(InputEncoding encoding) {
  switch (encoding) {
    case InputEncoding::kUtf8:
      return "UTF-8";
    case InputEncoding::kGb18030:
      return "GBK/GB18030";
    case InputEncoding::kBig5:
      return "Big5";
    case InputEncoding::kSystemAnsi:
      break;
  }
  return Fill(Tr("the system's code page {1}"), {std::to_string(SystemAnsiCodePage().value_or(0))});
}

namespace {

// The counts of byte pairs among the common characters of each encoding.
struct CommonCounts {
  size_t gbk = 0;
  size_t big5 = 0;
  // A byte where a character starts that starts none in either: 0x80
  // (Windows' GBK alone takes it, for the euro sign) or 0xFF (to which
  // ICU's tables give a private character).
  bool stray = false;
};

// Walks the bytes as pairs after a lead byte (0x81 and up), as both GBK
// and Big5 have them; GB18030's four-byte sequences (a digit second) count
// for neither.
CommonCounts CountCommonCharacters(std::string_view bytes) {
  CommonCounts counts;
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead == 0x80 || lead == 0xFF) counts.stray = true;
    if (lead < 0x81 || lead == 0xFF || i + 1 == bytes.size()) {
      ++i;
      continue;
    }
    const auto trail = static_cast<unsigned char>(bytes[i + 1]);
    if (trail >= '0' && trail <= '9') {
      i += 4;
      continue;
    }
    if (lead >= 0xB0 && lead <= 0xD7 && trail >= 0xA1 && trail <= 0xFE) ++counts.gbk;
    if ((lead >= 0xA4 && lead <= 0xC5) || (lead == 0xC6 && trail < 0xA1)) ++counts.big5;
    i += 2;
  }
  return counts;
}

bool HasByteOrderMark(std::string_view bytes) {
  return bytes.starts_with(kUtf8ByteOrderMark);
}

}  // namespace

std::optional<InputEncoding> EncodingNamed(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "utf-8" || lower == "utf8") return InputEncoding::kUtf8;
  if (lower == "gbk" || lower == "gb18030" || lower == "gb2312" || lower == "cp936") {
    return InputEncoding::kGb18030;
  }
  if (lower == "big5" || lower == "cp950") return InputEncoding::kBig5;
  return std::nullopt;
}

DecodedText DecodeStrictly(InputEncoding encoding, std::string_view bytes) {
  switch (encoding) {
    case InputEncoding::kUtf8:
      if (const size_t bad = FirstIllFormedByte(bytes); bad != std::string_view::npos) {
        return {{}, bad};
      }
      return {std::string(bytes)};
    case InputEncoding::kGb18030:
      return DecodeGb18030(bytes);
    case InputEncoding::kBig5:
      return DecodeStrictlyWithTable(CodePageConverterName(CodePage::k950), bytes)
          .value_or(DecodedText{{}, 0});
    case InputEncoding::kSystemAnsi:
      break;
  }
  const std::optional<unsigned> code_page = SystemAnsiCodePage();
  if (!code_page) return {{}, 0};
  if (const std::optional<InputEncoding> known = AnsiEncoding(*code_page)) {
    return DecodeStrictly(*known, bytes);
  }
#ifdef _WIN32
  return DecodeWithWindowsTable(*code_page, bytes);
#else
  return {{}, 0};
#endif
}

ChineseGuess WeighChineseEncodings(std::string_view bytes) {
  const CommonCounts counts = CountCommonCharacters(bytes);
  if (counts.stray) return {};
  // GBK as Windows has it, not GB18030, which gives every pair a
  // character: Big5's punctuation and many of its characters fall in GBK's
  // unassigned rows.
  const std::optional<DecodedText> as_gbk =
      DecodeStrictlyWithTable(CodePageConverterName(CodePage::k936), bytes);
  const bool gbk = as_gbk && as_gbk->ok();
  const bool big5 = DecodeStrictly(InputEncoding::kBig5, bytes).ok();
  if (gbk && big5) {
    const bool is_big5 = counts.big5 > counts.gbk;
    const size_t winner = is_big5 ? counts.big5 : counts.gbk;
    const size_t loser = is_big5 ? counts.gbk : counts.big5;
    return {is_big5 ? InputEncoding::kBig5 : InputEncoding::kGb18030,
            winner >= 8 && winner >= 2 * loser};
  }
  if (gbk) return {InputEncoding::kGb18030, true};
  if (big5) return {InputEncoding::kBig5, true};
  // GB18030's four-byte characters, beyond GBK.
  if (DecodeStrictly(InputEncoding::kGb18030, bytes).ok()) return {InputEncoding::kGb18030, true};
  return {};
}

std::optional<InputEncoding> GuessChineseEncoding(std::string_view bytes) {
  return WeighChineseEncodings(bytes).encoding;
}

bool HasUtf16ByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

bool LooksLikeUtf16(std::string_view bytes) {
  if (HasUtf16ByteOrderMark(bytes)) return true;
  const auto zeros = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
  return bytes.size() >= 2 && zeros * 8 >= bytes.size();
}

namespace {

// The encoding as --encoding names it.
const char* OptionName(InputEncoding encoding) {
  return encoding == InputEncoding::kBig5 ? "big5" : "gbk";
}

std::string LooksLike(InputEncoding encoding) {
  return encoding == InputEncoding::kBig5
             ? Tr("Big5 (code page 950, what traditional Chinese Windows saves)")
             : Tr("GBK (code page 936, what simplified Chinese Windows saves)");
}

Error Refused(std::string reason) {
  return Error{InvalidTextError{}, std::move(reason)};
}

// Bytes given as GBK or Big5 that decoded: refused when they are UTF-8
// text, or clearly the other one.
std::optional<Error> CheckGivenLegacy(std::string_view text, InputEncoding given) {
  if (FirstIllFormedByte(text) == std::string_view::npos) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return std::nullopt;
    return Refused(Fill(Tr("the file is UTF-8 text, not {1}: leave out --encoding, or give "
                           "--encoding=utf-8"),
                        {EncodingTitle(given)}));
  }
  const ChineseGuess guess = WeighChineseEncodings(text);
  if (!guess.encoding || !guess.decisive || *guess.encoding == given) return std::nullopt;
  return Refused(
      Fill(Tr("--encoding={1} was given, but the text looks like {2}: read it with "
              "--encoding={3}"),
           {OptionName(given), LooksLike(*guess.encoding), OptionName(*guess.encoding)}));
}

}  // namespace

Result<std::optional<InputEncoding>> EncodingOption(const std::optional<std::string>& name) {
  if (!name) return std::optional<InputEncoding>();
  if (name->empty()) {
    return Error{UsageError{},
                 Tr("--encoding was given an empty name; the encodings are utf-8, gbk, gb18030 "
                    "and big5")};
  }
  const std::optional<InputEncoding> encoding = EncodingNamed(*name);
  if (!encoding) {
    return Error{UsageError{},
                 Fill(Tr("unknown encoding {1}; the encodings are utf-8, gbk, gb18030 and big5"),
                      {TerminalText(*name)})};
  }
  return encoding;
}

Result<DecodedEdits> DecodeEdits(std::string_view bytes, std::optional<InputEncoding> given,
                                 bool table, const std::function<std::string(size_t)>& place) {
  const size_t mark = HasByteOrderMark(bytes) ? kUtf8ByteOrderMark.size() : 0;
  // No --encoding reads UTF-16, so it is never the advice.
  if (mark == 0 && LooksLikeUtf16(bytes)) {
    return Refused(table ? Tr("UTF-16 text (what Excel saves as \"Unicode text\"): save it "
                              "as \"CSV UTF-8\"")
                         : Tr("UTF-16 text (what PowerShell 5 writes with >, and Excel saves as "
                              "\"Unicode text\"): save it as UTF-8"));
  }
  const std::string_view text = bytes.substr(mark);
  const DecodedText utf8 = DecodeStrictly(InputEncoding::kUtf8, text);
  if (utf8.ok() && (mark > 0 || !given || *given == InputEncoding::kUtf8)) {
    return DecodedEdits{utf8.utf8, std::nullopt};
  }
  if (given) {
    if (*given != InputEncoding::kUtf8) {
      if (std::optional<Error> refused = CheckGivenLegacy(text, *given)) return *refused;
    }
    DecodedText decoded = DecodeStrictly(*given, text);
    if (decoded.ok()) return DecodedEdits{std::move(decoded.utf8), given};
    const std::string where = place(mark + decoded.bad_offset);
    const ChineseGuess guess = WeighChineseEncodings(text);
    if (guess.encoding && *guess.encoding != *given) {
      return Refused(Fill(
          Tr("not {1} text ({2}); it looks like {3}: read it with --encoding={4}"),
          {EncodingTitle(*given), where, LooksLike(*guess.encoding), OptionName(*guess.encoding)}));
    }
    return Refused(Fill(Tr("not {1} text ({2}): the bytes there are no character of it"),
                        {EncodingTitle(*given), where}));
  }
  // Windows programs read a file without a mark in the system's code page.
  if (const std::optional<unsigned> code_page = SystemAnsiCodePage()) {
    // The other Chinese code page's bytes mostly read without a fault as
    // this one's, into other characters (Big5 read as GBK is text, but not
    // the text): a file clearly in the other one is refused, naming it.
    const std::optional<InputEncoding> system = AnsiEncoding(*code_page);
    if (system == InputEncoding::kGb18030 || system == InputEncoding::kBig5) {
      const ChineseGuess guess = WeighChineseEncodings(text);
      if (guess.encoding && guess.decisive && *guess.encoding != *system) {
        return Refused(Fill(
            Tr("the text looks like {1}, not the system's code page {2}: read "
               "it with --encoding={3}"),
            {LooksLike(*guess.encoding), std::to_string(*code_page), OptionName(*guess.encoding)}));
      }
    }
    DecodedText decoded = DecodeStrictly(InputEncoding::kSystemAnsi, text);
    if (decoded.ok()) return DecodedEdits{std::move(decoded.utf8), InputEncoding::kSystemAnsi};
  }
  const std::string where = place(mark + utf8.bad_offset);
  const ChineseGuess guess = WeighChineseEncodings(text);
  if (!guess.encoding) {
    return Refused(Fill(table ? Tr("not UTF-8 text ({1}), nor GBK or Big5: save it as \"CSV "
                                   "UTF-8\", or give its encoding with --encoding")
                              : Tr("not UTF-8 text ({1}), nor GBK or Big5: save it as UTF-8, or "
                                   "give its encoding with --encoding"),
                        {where}));
  }
  if (!guess.decisive) {
    return Refused(Fill(table ? Tr("not UTF-8 text ({1}); it may be GBK or Big5 (code page 936 or "
                                   "950), {2} more likely: read it with --encoding=gbk or "
                                   "--encoding=big5, or save it as \"CSV UTF-8\"")
                              : Tr("not UTF-8 text ({1}); it may be GBK or Big5 (code page 936 or "
                                   "950), {2} more likely: read it with --encoding=gbk or "
                                   "--encoding=big5, or save it as UTF-8"),
                        {where, *guess.encoding == InputEncoding::kBig5 ? "Big5" : "GBK"}));
  }
  return Refused(Fill(table ? Tr("not UTF-8 text ({1}); it looks like {2}: read it with "
                                 "--encoding={3}, or save it as \"CSV UTF-8\"")
                            : Tr("not UTF-8 text ({1}); it looks like {2}: read it with "
                                 "--encoding={3}, or save it as UTF-8"),
                      {where, LooksLike(*guess.encoding), OptionName(*guess.encoding)}));
}

}  // namespace s13pk
