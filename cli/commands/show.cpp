// show: the four texts of each file, labelled or as JSON lines. Files are
// read and converted on a few threads and printed in the order given.
#include <algorithm>
#include <optional>
#include <sstream>

#include "cli/commands/commands.h"
#include "cli/commands/input_file_system.h"
#include "cli/commands/ordered_work.h"
#include "cli/edits/csv.h"
#include "cli/edits/csv_edits.h"
#include "cli/edits/export_stamp.h"
#include "cli/edits/field_texts.h"
#include "cli/edits/json_output.h"
#include "cli/edits/text_input.h"
#include "cli/help/help_text.h"
#include "cli/output_text.h"
#include "wording/error_text.h"
#include "wording/messages.h"

namespace s13pk {
namespace {

struct ShownFile {
  int status = kExitDone;
  std::string out;
  std::string err;
};

// The biography's lines: display text breaks lines with a carriage return
// and line feed; a carriage return on its own stays in its line (and is
// shown escaped).
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// "surname:" in the user's language.
std::string Label(FieldId field) {
  return Fill(Tr("{1}:"), {FieldLabel(field)});
}

std::string Labelled(const std::string& file, const OfficerTexts& texts) {
  // The names' texts line up in one column, a space after the widest label.
  size_t column = 0;
  for (const FieldId field : kNameFields) column = std::max(column, DisplayWidth(Label(field)) + 1);
  std::string out = TerminalText(file) + "\n";
  for (const FieldId field : kNameFields) {
    const std::string label = Label(field);
    out += "  " + label + std::string(column - DisplayWidth(label), ' ') +
           TerminalText(texts.Text(field)) + "\n";
  }
  out += "  " + Label(FieldId::kBiography) + "\n";
  for (const std::string_view line : Lines(texts.Text(FieldId::kBiography))) {
    out += "    " + TerminalText(line) + "\n";
  }
  return out;
}

// The texts as JSON and CSV carry them, and the stamp of what the file held.
struct Exported {
  PerField<std::string> texts;
  std::string stamp;
};

Exported ExportOf(const OfficerFields& fields, const OfficerTexts& texts, const std::string& file) {
  Exported exported;
  for (const FieldId field : kAllFields) {
    exported.texts[FieldIndex(field)] = ExportedText(field, texts.Text(field));
  }
  exported.stamp = MakeExportStamp(fields, exported.texts, Utf8Text(file));
  return exported;
}

void PutJson(ShownFile& shown, const std::string& file, const Exported& exported) {
  bool replaced = false;
  OrderedJson line;
  line["file"] = Utf8Text(file, &replaced);
  for (const FieldId field : kAllFields) {
    line[JsonKey(field)] = Utf8Text(exported.texts[FieldIndex(field)]);
  }
  line[std::string(kExportedKey)] = exported.stamp;
  shown.out = JsonLine(line);
  if (replaced) shown.err = NotUtf8Warning(file);
}

// A row of show --csv: the cells as the JSON line has them, the file name
// made UTF-8 the same way and with the same warning.
void PutCsv(ShownFile& shown, const std::string& file, const Exported& exported) {
  bool replaced = false;
  std::vector<std::string> cells = {FormulaSafeCell(Utf8Text(file, &replaced))};
  for (const std::string& text : exported.texts) cells.push_back(FormulaSafeCell(text));
  cells.push_back(exported.stamp);
  shown.out = CsvRow(cells);
  if (replaced) shown.err = NotUtf8Warning(file);
}

ShownFile ShowFile(const ShowRequest& request, const std::string& file, FileSystem& file_system) {
  // One OfficerFields per thread: a read fills it, and the texts are taken from it
  // before the next read.
  thread_local OfficerFields fields = PositionedFields();
  ShownFile shown;
  const Result<OfficerTexts> texts = ReadOfficerFile(fields, file, request.view, file_system);
  if (!texts.ok()) {
    const Error& error = texts.error();
    shown.status = ExitStatusOf(error);
    shown.err = MessageLine(file, ErrorText(error));
    return shown;
  }
  if (request.csv) {
    PutCsv(shown, file, ExportOf(fields, texts.value(), file));
  } else if (request.json) {
    PutJson(shown, file, ExportOf(fields, texts.value(), file));
  } else {
    shown.out = Labelled(file, texts.value());
  }
  return shown;
}

}  // namespace

int Show(const Reporter& report, const ShowRequest& request) {
  StandardInput standard_input = ReadStandardInput(request.files);
  int first_failure = kExitDone;
  bool printed_any = false;
  if (request.csv) {
    errno = 0;
    if (!(report.out << kUtf8ByteOrderMark << CsvRow(CsvHeader()))) return report.OutputFailed();
  }
  const std::function<ShownFile(size_t)> work = [&](size_t i) {
    const std::string& file = request.files[i];
    if (file != "-") return ShowFile(request, file, SystemFileSystem());
    if (standard_input.file_system) return ShowFile(request, file, *standard_input.file_system);
    return ShownFile{standard_input.status, "", standard_input.message};
  };
  int output_failure = kExitDone;
  const std::function<bool(size_t, ShownFile &&)> print = [&](size_t, ShownFile&& shown) {
    report.err << shown.err;
    NoteFailure(shown.status, &first_failure);
    if (shown.out.empty()) return true;
    // Labelled files stand apart by a blank line.
    const bool separate = !request.json && !request.csv && printed_any;
    printed_any = true;
    return report.Print(separate ? "\n" + shown.out : shown.out, &output_failure);
  };
  RunInOrder(request.files.size(), WorkerCount(request.files.size()), work, print);
  return report.Finish(output_failure, first_failure);
}

}  // namespace s13pk
