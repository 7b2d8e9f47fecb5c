/*
 * Turns CSV text into edits in two passes. The header row is read first and gives the position of
 * each known column; each later row is then read through those positions into an EditLine. A
 * header problem stops the work before any row is read, while a bad row keeps its own error in its
 * entry and the rows after it are still read.
 */
#include "cli/edits/csv_edits.h"

#include <algorithm>

#include "cli/cli.h"
#include "cli/edits/csv.h"
#include "cli/edits/export_stamp.h"
#include "cli/edits/field_texts.h"
#include "officer_file/field_text.h"
#include "wording/error_text.h"
#include "wording/messages.h"

namespace s13pk {
namespace {

constexpr size_t kNotGiven = static_cast<size_t>(-1);

// Which cell of a row holds the file and each field.
struct Columns {
  size_t file = kNotGiven;
  size_t exported = kNotGiven;
  // Filled by hand because a zeroed array would name column 0, a real position, for every field.
  PerField<size_t> fields = [] {
    PerField<size_t> none;
    none.fill(kNotGiven);
    return none;
  }();
};

std::optional<Error> ReadHeader(const CsvRecord& header, Columns* columns,
                                std::vector<std::string>* ignored) {
  if (!header.problem.empty()) return Error{UsageError{}, header.problem};
  for (size_t i = 0; i < header.cells.size(); ++i) {
    const std::string& name = header.cells[i];
    // Stays null for a name that matches nothing. Names are compared exactly, so "File" is
    // ignored, and ignored names may repeat.
    size_t* column = nullptr;
    if (name == "file") column = &columns->file;
    if (name == kExportedKey) column = &columns->exported;
    for (const FieldId field : kAllFields) {
      if (name == JsonKey(field)) column = &columns->fields[FieldIndex(field)];
    }
    if (!column) {
      ignored->push_back(name);
      continue;
    }
    if (*column != kNotGiven)
      return Error{UsageError{}, Fill(Tr("the column {1} is given twice"), {name})};
    *column = i;
  }
  if (columns->file == kNotGiven) {
    return Error{UsageError{}, Fill(Tr("the header row has no file column; the columns are {1}"),
                                    {ColumnNames(Tr(", "))})};
  }
  // A table that edits nothing is a mistake (a header row in another
  // language, a table for another program), not a batch to run.
  if (std::all_of(columns->fields.begin(), columns->fields.end(),
                  [](size_t column) { return column == kNotGiven; })) {
    return Error{UsageError{}, Fill(Tr("the header row has no field column; the columns are {1}"),
                                    {ColumnNames(Tr(", "))})};
  }
  return std::nullopt;
}

Result<EditLine> ReadRow(const CsvRecord& row, const Columns& columns, size_t width) {
  if (!row.problem.empty()) return Error{UsageError{}, row.problem};
  // The positions in columns come from the header, so equal widths are what keep the cell lookups
  // below in range.
  if (row.cells.size() != width) {
    return Error{UsageError{}, Fill(Tr("the row has {1} cells where the header row has {2}"),
                                    {std::to_string(row.cells.size()), std::to_string(width)})};
  }
  EditLine edit;
  edit.file = TextOfCell(row.cells[columns.file]);
  if (auto problem = CheckEditedFileName(edit.file)) return std::move(*problem);
  // The stamp is taken as it stands, since show writes it without FormulaSafeCell. An empty cell
  // counts as no stamp.
  if (columns.exported != kNotGiven && !row.cells[columns.exported].empty()) {
    edit.exported = row.cells[columns.exported];
  }
  for (const FieldId field : kAllFields) {
    const size_t column = columns.fields[FieldIndex(field)];
    if (column == kNotGiven) continue;
    // Undoes FormulaSafeCell: '007 becomes 007. The byte offset reported below counts from the
    // text after that apostrophe is dropped.
    const std::string cell = TextOfCell(row.cells[column]);
    if (const Status text = CheckTextInput(cell); !text.ok()) {
      InvalidTextError invalid = text.error().Get<InvalidTextError>();
      invalid.field = field;
      return Error{invalid, Fill(Tr("{1}: not UTF-8 text or a NUL at byte offset {2}"),
                                 {FieldName(field), std::to_string(invalid.byte_offset),
                                  FieldLabel(field)})};
    }
    // Set even when the cell is empty, which empties the field; only a missing column leaves the
    // optional unset.
    edit.texts[FieldIndex(field)] = cell;
  }
  return edit;
}

// A blank line, or a row of empty cells only: a spreadsheet exports the
// rows below the table that once held something as ",,,,,".
bool IsEmptyRow(const CsvRecord& row) {
  // A malformed record is not empty whatever its cells hold, so its problem still gets reported.
  return row.problem.empty() && std::all_of(row.cells.begin(), row.cells.end(),
                                            [](const std::string& cell) { return cell.empty(); });
}

}  // namespace

// PutCsv in show.cpp lays out its cells in this order, so the two must change together.
std::vector<std::string> CsvHeader() {
  std::vector<std::string> header = {"file"};
  for (const FieldId field : kAllFields) header.push_back(JsonKey(field));
  header.emplace_back(kExportedKey);
  return header;
}

CsvEdits ParseCsvEdits(std::string_view text) {
  CsvEdits edits;
  const std::vector<CsvRecord> records = ParseCsv(text);
  if (records.empty()) {
    edits.header_problem = Error{UsageError{}, Tr("no header row")};
    return edits;
  }
  Columns columns;
  edits.header_problem = ReadHeader(records.front(), &columns, &edits.ignored_columns);
  if (edits.header_problem) return edits;
  for (size_t i = 1; i < records.size(); ++i) {
    if (IsEmptyRow(records[i])) continue;
    // Skipped rows still count: with records[2] blank, records[3] is reported as row 4, as the
    // spreadsheet shows it.
    edits.rows.push_back({i + 1, ReadRow(records[i], columns, records[0].cells.size())});
  }
  return edits;
}

}  // namespace s13pk
