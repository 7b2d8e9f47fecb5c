#include "cli/edits/csv.h"

#include "wording/messages.h"

namespace s13pk {
namespace {

class CsvParser {
 public:
  CsvParser(std::string_view text, char separator) : text_(text), separator_(separator) {}

  std::vector<CsvRecord> Records() {
    std::vector<CsvRecord> records;
    while (at_ < text_.size()) records.push_back(Record());
    return records;
  }

 private:
  CsvRecord Record() {
    CsvRecord record;
    while (true) {
      record.cells.push_back(Cell(&record.problem));
      if (at_ >= text_.size()) return record;
      if (text_[at_] == separator_) {
        ++at_;
        if (at_ >= text_.size()) record.cells.emplace_back();
        continue;
      }
      if (AtLineBreak()) {
        SkipLineBreak();
        return record;
      }
      // Only text after a closing quote stops a cell anywhere else.
      if (record.problem.empty()) {
        record.problem =
            Tr("text after the closing quote of a cell (a quote inside a quoted cell is written "
               "twice)");
      }
      SkipToRecordEnd();
      return record;
    }
  }

  std::string Cell(std::string* problem) {
    std::string cell;
    if (at_ < text_.size() && text_[at_] == '"') {
      ++at_;
      while (true) {
        if (at_ >= text_.size()) {
          if (problem->empty()) *problem = Tr("a quoted cell is not closed");
          return cell;
        }
        const char c = text_[at_++];
        if (c == '"') {
          if (at_ < text_.size() && text_[at_] == '"') {
            cell += '"';
            ++at_;
            continue;
          }
          return cell;
        }
        cell += c;
      }
    }
    while (at_ < text_.size() && text_[at_] != separator_ && !AtLineBreak()) cell += text_[at_++];
    return cell;
  }

  // A record ends at a line feed, a carriage return and line feed, or a
  // carriage return alone, as old spreadsheet programs end their rows.
  bool AtLineBreak() const { return text_[at_] == '\n' || text_[at_] == '\r'; }
  void SkipLineBreak() {
    const bool pair = text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n';
    at_ += pair ? 2 : 1;
  }
  void SkipToRecordEnd() {
    while (at_ < text_.size() && !AtLineBreak()) ++at_;
    if (at_ < text_.size()) SkipLineBreak();
  }

  std::string_view text_;
  char separator_;
  size_t at_ = 0;
};

// The first line, up to its line break.
std::string_view FirstLine(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

// The separator a table's first line says: Excel's "sep=;" line (dropped
// from text), else ";" for a header row without a comma but with a
// semicolon (a spreadsheet where the comma is the decimal mark saves so),
// else ",".
char TakeSeparator(std::string_view* text) {
  const std::string_view first = FirstLine(*text);
  if (first.size() == 5 && first.starts_with("sep=")) {
    text->remove_prefix(first.size());
    if (text->starts_with("\r\n")) {
      text->remove_prefix(2);
    } else if (!text->empty()) {
      text->remove_prefix(1);
    }
    return first[4];
  }
  if (first.find(',') == std::string_view::npos && first.find(';') != std::string_view::npos) {
    return ';';
  }
  return ',';
}

// A text a spreadsheet would read as a number, a date, a time or a truth
// value, and store as one: 007 as 7, a long digit string rounded, 1e5 as
// 1.00E+05.
bool LooksLikeValue(std::string_view text) {
  if (text.empty()) return false;
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "true" || lower == "false") return true;
  if (!(text[0] >= '0' && text[0] <= '9') && text[0] != '.') return false;
  bool digit = false;
  for (const char c : lower) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (std::string_view(".,e+-/: %").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return digit;
}

bool NeedsQuotes(std::string_view cell) {
  return cell.find_first_of(",\"\r\n") != std::string_view::npos;
}

// Whether text, past any apostrophes it starts with, starts as a formula
// or reads as a value a spreadsheet converts.
bool NeedsTextMark(std::string_view text) {
  const size_t first = text.find_first_not_of('\'');
  if (first == std::string_view::npos) return false;
  return std::string_view("=+-@").find(text[first]) != std::string_view::npos ||
         LooksLikeValue(text.substr(first));
}

}  // namespace

std::string FormulaSafeCell(std::string_view text) {
  return NeedsTextMark(text) ? "'" + std::string(text) : std::string(text);
}

std::string TextOfCell(std::string_view cell) {
  if (cell.starts_with('\'') && NeedsTextMark(cell)) cell.remove_prefix(1);
  return std::string(cell);
}

std::vector<CsvRecord> ParseCsv(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  const char separator = TakeSeparator(&text);
  return CsvParser(text, separator).Records();
}

std::string CsvRow(const std::vector<std::string>& cells) {
  std::string row;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) row += ',';
    if (!NeedsQuotes(cells[i])) {
      row += cells[i];
      continue;
    }
    row += '"';
    for (const char c : cells[i]) {
      if (c == '"') row += '"';
      row += c;
    }
    row += '"';
  }
  return row + "\r\n";
}

}  // namespace s13pk
