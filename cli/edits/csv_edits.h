// The edits `apply` takes as a CSV table, as `show --csv` prints it and a
// spreadsheet saves it: a header row naming the columns, in any order, then
// one officer a row. "file" is required; a field's column left out leaves
// that field alone, and a cell is the field's text (an empty cell empties
// the field). "exported" holds show's stamp of what the row's file held.
// Other columns, such as a modder's notes, are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/edits/edit_line.h"

namespace s13pk {

struct NumberedEdit {
  // Its line among JSON lines; its row in a CSV table, as a spreadsheet
  // numbers rows (the header is row 1), however many lines its cells span.
  size_t line = 0;
  Result<EditLine> parsed;
};

struct CsvEdits {
  // Set when the header cannot be used: no file column, no field column, a
  // column twice.
  std::optional<Error> header_problem;
  std::vector<std::string> ignored_columns;
  std::vector<NumberedEdit> rows;
};

CsvEdits ParseCsvEdits(std::string_view text);

// The columns in the order show --csv prints them.
std::vector<std::string> CsvHeader();

}  // namespace s13pk
