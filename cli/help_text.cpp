#include "cli/help_text.h"

#include "cli/messages.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

// The code point of the well-formed UTF-8 character c (U+FFFD otherwise).
char32_t CodePoint(std::string_view c) {
  const auto byte = [&c](size_t i) { return static_cast<unsigned char>(c[i]); };
  if (c.size() == 1) return byte(0);
  if (c.size() == 2) return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
  if (c.size() == 3) return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
  if (c.size() == 4) {
    return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
           (byte(3) & 0x3Fu);
  }
  return 0xFFFD;
}

// Whether a terminal gives the character two columns: the East Asian wide
// and fullwidth ranges that the help's Chinese uses.
bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Chinese punctuation that never starts a line, and that never ends one.
bool Closing(char32_t c) {
  return std::u32string_view(U"，。、；：！？）」』》〉】”’").find(c) != std::u32string_view::npos;
}
bool Opening(char32_t c) {
  return std::u32string_view(U"（「『《〈【“‘").find(c) != std::u32string_view::npos;
}

// Whether a line may break between two characters that no space separates.
bool BreakBetween(char32_t before, char32_t after) {
  if (!Wide(before) && !Wide(after)) return false;
  if (Opening(before) || Closing(after)) return false;
  return Wide(after) || Closing(before);
}

// A run of text that no line breaks inside, and whether a space comes
// before it (dropped where a line breaks there).
struct Piece {
  std::string text;
  size_t width = 0;
  bool after_space = false;
};

std::vector<Piece> Pieces(std::string_view text) {
  std::vector<Piece> pieces(1);
  char32_t previous = U' ';
  for (size_t at = 0; at < text.size();) {
    const size_t end = NextCharacterEnd(text, at);
    const std::string_view character = text.substr(at, end - at);
    at = end;
    const char32_t c = CodePoint(character);
    if (c == U' ' || c == U'\n') {
      if (!pieces.back().text.empty()) pieces.emplace_back();
      pieces.back().after_space = true;
    } else {
      if (!pieces.back().text.empty() && BreakBetween(previous, c)) pieces.emplace_back();
      pieces.back().text += character;
      pieces.back().width += Wide(c) ? 2 : 1;
    }
    previous = c;
  }
  if (pieces.back().text.empty()) pieces.pop_back();
  return pieces;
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
  if (*option.type_name) cell.append(" ").append(Tr(option.type_name));
  return cell;
}

size_t Width(std::string_view text) {
  size_t width = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = NextCharacterEnd(text, at);
    width += Wide(CodePoint(text.substr(at, end - at))) ? 2 : 1;
    at = end;
  }
  return width;
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, size_t first, size_t rest) {
  std::vector<std::string> lines(1);
  size_t column = first;
  for (const Piece& piece : Pieces(text)) {
    const size_t space = lines.back().empty() || !piece.after_space ? 0 : 1;
    if (!lines.back().empty() && column + space + piece.width > kHelpWidth) {
      lines.emplace_back();
      column = rest;
    } else if (space) {
      lines.back() += ' ';
      ++column;
    }
    lines.back() += piece.text;
    column += piece.width;
  }
  return lines;
}

std::string CommandHelpDescription(const OptionHelp& option, size_t column) {
  std::string description;
  for (const std::string& line : WrapText(Tr(option.description), column, column)) {
    if (!description.empty()) description += '\n';
    description += line;
  }
  return description;
}

std::string HelpSectionText(const HelpSection& section) {
  std::string text = Tr(section.heading);
  text += '\n';
  for (const OptionHelp* option : section.options) {
    std::string cell = NameCell(*option);
    const size_t width = Width(cell);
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
