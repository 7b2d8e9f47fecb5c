#include "cli/help/help_text.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

#include "wording/messages.h"

namespace s13pk {
namespace {

// The columns a terminal gives the character: two for East Asian wide and
// fullwidth ones, none for marks and format characters that join the one
// before.
size_t Columns(UChar32 c) {
  const int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  if (width == U_EA_WIDE || width == U_EA_FULLWIDTH) return 2;
  switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR:
      return 0;
    default:
      return 1;
  }
}

// Whether a line may break between two characters, by their line break
// classes: the rules of Unicode's line breaking that the help meets, for
// where ICU carries no rules of its own (the Windows build's ICU data holds
// only the code pages). After a space; between two characters of which one
// is wide, but never before closing punctuation, after opening punctuation
// or next to a no-break space.
bool MayBreakBetween(UChar32 before, UChar32 after) {
  const auto line_break = [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_LINE_BREAK); };
  if (line_break(before) == U_LB_GLUE || line_break(after) == U_LB_GLUE) return false;
  switch (line_break(after)) {
    case U_LB_CLOSE_PUNCTUATION:
    case U_LB_CLOSE_PARENTHESIS:
    case U_LB_EXCLAMATION:
    case U_LB_INFIX_NUMERIC:
    case U_LB_NONSTARTER:
    case U_LB_SPACE:
      return false;
    default:
      break;
  }
  if (line_break(before) == U_LB_SPACE) return true;
  if (line_break(before) == U_LB_OPEN_PUNCTUATION) return false;
  return Columns(before) == 2 || Columns(after) == 2;
}

// The break opportunities ICU's line breaking rules give, but for those
// between two narrow characters with no space before: Unicode allows a
// break after a hyphen or a slash, which would split an option (--json) or
// a path that a reader copies from the help. Empty where ICU has no rules.
std::vector<size_t> IcuLineBreaks(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
  std::vector<size_t> ends;
  if (U_SUCCESS(status)) breaks->setText(utext, status);
  if (U_SUCCESS(status)) {
    breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; end = breaks->next()) {
      int32_t at = end;
      UChar32 before = 0;
      U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, at, before);
      UChar32 after = 0;
      if (end < static_cast<int32_t>(text.size())) {
        U8_GET(reinterpret_cast<const uint8_t*>(text.data()), 0, end,
               static_cast<int32_t>(text.size()), after);
      }
      const bool inside_word =
          after > 0 && !u_isWhitespace(before) && Columns(before) == 1 && Columns(after) == 1;
      if (!inside_word) ends.push_back(static_cast<size_t>(end));
    }
  }
  utext_close(utext);
  return ends;
}

// The line break opportunities of text, as byte offsets after each piece
// that no line breaks inside (its trailing spaces included).
std::vector<size_t> LineBreaks(std::string_view text) {
  std::vector<size_t> ends = IcuLineBreaks(text);
  if (ends.empty()) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto size = static_cast<int32_t>(text.size());
    UChar32 before = -1;
    for (int32_t at = 0; at < size;) {
      const int32_t start = at;
      UChar32 c = 0;
      U8_NEXT(bytes, at, size, c);
      if (before >= 0 && c >= 0 && MayBreakBetween(before, c)) {
        ends.push_back(static_cast<size_t>(start));
      }
      before = c;
    }
  }
  if (ends.empty() || ends.back() != text.size()) ends.push_back(text.size());
  return ends;
}

std::string NameCell(const OptionHelp& option) {
  std::string_view names = option.names;
  std::string cell = "  ";
  if (const size_t comma = names.find(','); comma != std::string_view::npos) {
    cell.append(names.substr(0, comma)).append(", ");
    names.remove_prefix(comma + 1);
  } else {
    cell += "    ";
  }
  cell += names;
  if (*option.type_name == '[') {
    cell += option.type_name;
  } else if (*option.type_name) {
    cell.append(" ").append(Tr(option.type_name));
  }
  return cell;
}

}  // namespace

size_t DisplayWidth(std::string_view text) {
  size_t width = 0;
  for (int32_t at = 0; at < static_cast<int32_t>(text.size());) {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, static_cast<int32_t>(text.size()),
            c);
    width += c < 0 ? 1 : Columns(c);
  }
  return width;
}

std::vector<std::string> WrapText(std::string_view text, size_t first, size_t rest) {
  std::vector<std::string> lines(1);
  size_t column = first;
  size_t spaces = 0;  // after the last piece, written only if another follows on its line
  size_t start = 0;
  for (const size_t end : LineBreaks(text)) {
    std::string_view piece = text.substr(start, end - start);
    start = end;
    const size_t kept = piece.find_last_not_of(" \n");
    const size_t trailing = kept == std::string_view::npos ? piece.size() : piece.size() - kept - 1;
    piece.remove_suffix(trailing);
    const size_t width = DisplayWidth(piece);
    if (!lines.back().empty() && column + spaces + width > kHelpWidth) {
      lines.emplace_back();
      column = rest;
    } else if (!lines.back().empty()) {
      lines.back().append(spaces, ' ');
      column += spaces;
    }
    lines.back() += piece;
    column += width;
    spaces = trailing > 0 ? 1 : 0;
  }
  return lines;
}

std::string HelpSectionText(const HelpSection& section) {
  std::string text = Tr(section.heading);
  text += '\n';
  for (const OptionHelp* option : section.options) {
    std::string cell = NameCell(*option);
    const size_t width = DisplayWidth(cell);
    // A name too wide for the column puts its description on the next line.
    if (width + 2 > section.column) cell += '\n';
    cell.append(width + 2 > section.column ? section.column : section.column - width, ' ');
    const std::vector<std::string> lines =
        WrapText(Tr(option->description), section.column, section.column);
    text += cell;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text.append("\n").append(section.column, ' ');
      text += lines[i];
    }
    text += '\n';
  }
  return text;
}

}  // namespace s13pk
