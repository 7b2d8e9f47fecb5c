// show: the four texts of each file, labelled or as JSON lines. Files are
// read and converted on a few threads and printed in the order given.
#include <optional>
#include <sstream>

#include "cli/commands.h"
#include "cli/field_texts.h"
#include "cli/input_file_system.h"
#include "cli/ordered_work.h"
#include "cli/output_text.h"
#include "cli/text_input.h"

namespace s13pk {
namespace {

// An officer file is read only as far as its fields; 64 KiB holds any.
constexpr size_t kOfficerInputCap = 64 * 1024;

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

std::string Labelled(const std::string& file, const OfficerTexts& texts) {
  std::string out = TerminalText(file) + "\n";
  out += "  surname:       " + TerminalText(texts.surname) + "\n";
  out += "  given name:    " + TerminalText(texts.given_name) + "\n";
  out += "  courtesy name: " + TerminalText(texts.courtesy_name) + "\n";
  out += "  biography:\n";
  for (const std::string_view line : Lines(texts.biography)) {
    out += "    " + TerminalText(line) + "\n";
  }
  return out;
}

void PutJson(ShownFile& shown, const std::string& file, const OfficerTexts& texts) {
  bool replaced = false;
  shown.out = "{\"file\":" + JsonString(file, &replaced);
  for (const FieldId field : kAllFields) {
    shown.out +=
        ",\"" + JsonKey(field) + "\":" + JsonString(ExportedText(field, texts.Text(field)));
  }
  shown.out += "}\n";
  if (replaced) {
    shown.err = MessageLine(file,
                            "warning: the file name is not UTF-8; the JSON line has U+FFFD in "
                            "place of each byte that is not");
  }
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
    shown.err = MessageLine(file, error.kind == ErrorKind::kNotOfficerFile
                                      ? "not an officer file: " + error.reason
                                      : error.reason);
    return shown;
  }
  if (request.json) {
    PutJson(shown, file, texts.value());
  } else {
    shown.out = Labelled(file, texts.value());
  }
  return shown;
}

}  // namespace

int Show(const Reporter& report, const ShowRequest& request) {
  // Standard input is read once, before the threads start, however often
  // "-" is named.
  std::optional<InputFileSystem> standard_input;
  std::string standard_input_failure;
  int standard_input_status = kExitDone;
  if (std::find(request.files.begin(), request.files.end(), "-") != request.files.end()) {
    Result<std::string> input = ReadInput("-", kOfficerInputCap, Overflow::kKeepCap);
    if (input.ok()) {
      standard_input.emplace(std::move(input).value());
    } else {
      standard_input_status = ExitStatusOf(input.error());
      standard_input_failure = MessageLine(InputName("-"), input.error().reason);
    }
  }

  int first_failure = kExitDone;
  bool printed_any = false;
  const std::function<ShownFile(size_t)> work = [&](size_t i) {
    const std::string& file = request.files[i];
    if (file != "-") return ShowFile(request, file, SystemFileSystem());
    if (standard_input) return ShowFile(request, file, *standard_input);
    return ShownFile{standard_input_status, "", standard_input_failure};
  };
  int output_failure = kExitDone;
  const std::function<bool(size_t, ShownFile &&)> print = [&](size_t, ShownFile&& shown) {
    report.err << shown.err;
    if (shown.status != kExitDone && first_failure == kExitDone) first_failure = shown.status;
    if (shown.out.empty()) return true;
    errno = 0;
    if (!request.json && printed_any) report.out << "\n";
    report.out << shown.out;
    printed_any = true;
    if (!report.out) output_failure = report.OutputFailed();
    return output_failure == kExitDone;
  };
  RunInOrder(request.files.size(), WorkerCount(request.files.size()), work, print);
  return report.Finish(output_failure, first_failure);
}

}  // namespace s13pk
