/*
 * Splits CSV text into records, writes rows, and marks cells a spreadsheet would run as formulas.
 * ParseCsv hands the text to a CsvParser, whose methods share one position that only moves
 * forward: Record gathers cells up to a line break, and Cell reads one of them. A malformed record
 * carries its problem instead of ending the parse. Neither ParseCsv nor CsvRow touches the
 * apostrophe mark, so callers apply FormulaSafeCell and TextOfCell themselves.
 */
#include "cli/csv.h"

#include "cli/messages.h"

namespace s13pk {
namespace {

class CsvParser {
 public:
  // Keeps a view, not a copy: the text must outlive the parser.
  explicit CsvParser(std::string_view text) : text_(text) {}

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
      if (text_[at_] == ',') {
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

  // Only a quote as the very first character opens a quoted cell; in a bare cell such as a"b it is
  // plain text. Leaves at_ on whatever ended the cell, for Record to judge.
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
          // A doubled quote stands for one, so "a""b" reads as a"b; a single one closes the cell.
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
    while (at_ < text_.size() && text_[at_] != ',' && !AtLineBreak()) cell += text_[at_++];
    return cell;
  }

  // A record ends at a line feed, a carriage return and line feed, or a
  // carriage return alone, as old spreadsheet programs end their rows.
  bool AtLineBreak() const { return text_[at_] == '\n' || text_[at_] == '\r'; }
  void SkipLineBreak() {
    // Taken as one break, or each row ending in both would be followed by an empty record.
    const bool pair = text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n';
    at_ += pair ? 2 : 1;
  }
  // Ignores quotes, so the next record starts after the very next line break, even one meant as
  // part of a quoted cell.
  void SkipToRecordEnd() {
    while (at_ < text_.size() && !AtLineBreak()) ++at_;
    if (at_ < text_.size()) SkipLineBreak();
  }

  std::string_view text_;
  size_t at_ = 0;
};

bool NeedsQuotes(std::string_view cell) {
  return cell.find_first_of(",\"\r\n") != std::string_view::npos;
}

// Whether text, past any apostrophes it starts with, starts as a formula.
bool LooksLikeFormula(std::string_view text) {
  const size_t first = text.find_first_not_of('\'');
  return first != std::string_view::npos &&
         std::string_view("=+-@").find(text[first]) != std::string_view::npos;
}

}  // namespace

std::string FormulaSafeCell(std::string_view text) {
  return LooksLikeFormula(text) ? "'" + std::string(text) : std::string(text);
}

std::string TextOfCell(std::string_view cell) {
  // '=1 gives =1 and ''=1 gives '=1, but 'abc keeps its apostrophe, since FormulaSafeCell would
  // not have added it.
  if (cell.starts_with('\'') && LooksLikeFormula(cell)) cell.remove_prefix(1);
  return std::string(cell);
}

std::vector<CsvRecord> ParseCsv(std::string_view text) {
  // Left in, the mark would become part of the first cell, and a header's "file" would not match.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  return CsvParser(text).Records();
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
