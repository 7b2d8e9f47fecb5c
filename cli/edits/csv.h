// Comma-separated values as RFC 4180 describes them, the form every
// spreadsheet program opens and saves: cells separated by commas, records by
// line breaks, a cell holding a comma, a quote or a line break quoted, with
// each quote in it doubled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace s13pk {

struct CsvRecord {
  std::vector<std::string> cells;
  // Empty, or why the record is not well formed (a quote left open, text
  // after a closing quote); its cells are then not to be used.
  std::string problem;
};

// The records of text, a byte order mark at its start dropped, its cells
// separated by commas, or by what a first line "sep=X" (Excel's, dropped)
// names, or by semicolons when the first line has them and no comma; record i is
// the spreadsheet's row i + 1. A record ends at a line feed, a carriage
// return and line feed, or a lone carriage return outside quotes; inside
// quotes each is kept as it is. An empty line is a record of one empty
// cell; a line break at the very end ends the last record, no more.
std::vector<CsvRecord> ParseCsv(std::string_view text);

// One record, cells quoted where they must be, ended by a carriage return
// and line feed.
std::string CsvRow(const std::vector<std::string>& cells);

// A spreadsheet runs a cell that starts with =, +, - or @ as a formula
// (which may fetch a web address, and saves the result in its place), and
// stores a cell that reads as a number, a date, a time or TRUE/FALSE as
// that value (007 comes back 7, 1e5 as 1.00E+05). Such a text is written
// with an apostrophe before it, the mark that makes the cell text; one
// already starting with apostrophes and then such a text gets one more, so
// that TextOfCell gives back every text exactly.
std::string FormulaSafeCell(std::string_view text);
std::string TextOfCell(std::string_view cell);

// The byte order mark by which spreadsheet programs tell UTF-8 text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace s13pk
