// apply: saves the edits of many lines, each as set saves it, in one
// process, so the dictionaries load once. All or nothing: every line is
// checked first (parsed, its file read, every text encoded), and nothing is
// written unless every line passes. Lines are checked and saved on a few
// threads; two lines on one file keep their order, and messages come in
// line order.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "cli/commands.h"
#include "cli/csv_edits.h"
#include "cli/edit_line.h"
#include "cli/error_text.h"
#include "cli/field_texts.h"
#include "cli/line_reader.h"
#include "cli/messages.h"
#include "cli/ordered_work.h"
#include "cli/output_text.h"
#include "cli/refusals.h"
#include "cli/text_input.h"
#include "officer_file/field_text.h"

namespace s13pk {
namespace {

// A line holds four short texts; a megabyte is far more than any needs.
constexpr size_t kLineCap = 1024 * 1024;
// A CSV table is read whole: far more than thousands of officers need.
constexpr size_t kTableCap = 256 * 1024 * 1024;

// What a line came to: checked (or, in the second pass, saved).
struct LineOutcome {
  int status = kExitDone;
  bool changes = false;  // the line changes its file
  std::string out;
  std::string err;
};

std::string FieldList(const PerField<bool>& fields) {
  std::string list;
  for (const FieldId field : kAllFields) {
    if (fields[FieldIndex(field)]) list += (list.empty() ? "" : Tr(", ")) + FieldLabel(field);
  }
  return list;
}

// The lines of an exported text, each shown safe for a terminal.
std::string PreviewLines(std::string_view exported, std::string_view mark) {
  std::string lines;
  while (true) {
    const size_t end = exported.find('\n');
    lines += "    " + std::string(mark) + " " + TerminalText(exported.substr(0, end)) + "\n";
    if (end == std::string_view::npos) return lines;
    exported.remove_prefix(end + 1);
  }
}

// Each field that would change, with its text before and after.
std::string Preview(const EditLine& edit, const OfficerTexts& before,
                    const PerField<bool>& written) {
  std::string preview =
      TerminalText(edit.file) + ": " + Fill(Tr("would write {1}"), {FieldList(written)}) + "\n";
  for (const FieldId field : kAllFields) {
    if (!written[FieldIndex(field)]) continue;
    const std::string old_text = ExportedText(field, before.Text(field));
    const std::string& new_text = *edit.texts[FieldIndex(field)];
    if (field != FieldId::kBiography) {
      preview += "  " + FieldLabel(field) + ": " + TerminalText(old_text) + " -> " +
                 TerminalText(new_text) + "\n";
    } else {
      preview += "  " + FieldLabel(field) + ":\n" + PreviewLines(old_text, "-") +
                 PreviewLines(new_text, "+");
    }
  }
  return preview;
}

class LineSaver {
 public:
  explicit LineSaver(const ApplyRequest& request)
      : request_(request), input_name_(InputName(request.edits)) {}

  // The first pass: whether the line can be saved, and whether it changes
  // its file. Writes nothing.
  LineOutcome Check(const NumberedEdit& line) const {
    const std::string where = Where(line);
    if (!line.parsed.ok())
      return Failed(ExitStatusOf(line.parsed.error()), where, ErrorText(line.parsed.error()));
    const EditLine& edit = line.parsed.value();
    if (edit.file == "-") {
      return Failed(kExitUsage, where + ": -", Tr("standard input cannot be saved into"));
    }
    LineOutcome outcome;
    if (edit.file.find(kReplacementCharacter) != std::string::npos) {
      if (LineOutcome refused = CheckReplacedName(where, edit.file, &outcome.err);
          refused.status != kExitDone) {
        return refused;
      }
    }
    const FieldEdits edits = Edits(edit);
    OfficerTexts before;
    // A line that changes nothing, like every line of show's output given
    // back, is done by this read alone.
    const Result<bool> unchanged = AlreadyHolds(edit.file, edits, &before);
    if (!unchanged.ok()) return FailedOn(where, edit.file, unchanged.error(), outcome.err);
    if (unchanged.value()) return outcome;
    SaveOptions options;
    options.view = request_.view;
    options.dry_run = true;
    const Result<SaveSummary> checked = SaveOfficerFile(edit.file, edits, nullptr, options);
    if (!checked.ok()) {
      LineOutcome failed = FailedOn(where, edit.file, checked.error(), outcome.err);
      failed.err +=
          OtherRefusals(where + ": " + edit.file, edit.file, edits, checked.error(), request_.view);
      return failed;
    }
    const PerField<bool>& written = checked.value().written;
    outcome.changes = std::find(written.begin(), written.end(), true) != written.end();
    if (request_.dry_run && outcome.changes) outcome.out = Preview(edit, before, written);
    return outcome;
  }

  // The second pass: saves a line the first found changing its file.
  LineOutcome Save(const NumberedEdit& line) const {
    const EditLine& edit = line.parsed.value();
    SaveOptions options;
    options.view = request_.view;
    if (request_.backup && FirstWriteOf(edit.file)) options.backup_path = edit.file + "~";
    const Result<SaveSummary> saved = SaveOfficerFile(edit.file, Edits(edit), nullptr, options);
    if (!saved.ok()) return FailedOn(Where(line), edit.file, saved.error(), "");
    LineOutcome outcome;
    const auto& written = saved.value().written;
    outcome.changes = std::find(written.begin(), written.end(), true) != written.end();
    return outcome;
  }

 private:
  static constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

  std::string Where(const NumberedEdit& line) const {
    return input_name_ + ":" + std::to_string(line.line);
  }

  FieldEdits Edits(const EditLine& edit) const { return FieldEditsOf(edit.texts, DisplayText); }

  // show prints U+FFFD for each byte of a file name that is not UTF-8, so
  // such a name may stand for another file than the one shown: it is taken
  // only when a file has exactly that name, and warned about either way.
  static LineOutcome CheckReplacedName(const std::string& where, const std::string& file,
                                       std::string* warning) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file, error);
    if (error || !std::filesystem::exists(status)) {
      return Failed(kExitUsage, where + ": " + file,
                    Tr("the file name holds U+FFFD, which show prints in place of bytes that are "
                       "not UTF-8, and no file has this name exactly; rename the file to a UTF-8 "
                       "name"));
    }
    *warning +=
        MessageLine(where + ": " + file,
                    Tr("warning: the file name holds U+FFFD; a file of exactly this name "
                       "exists and is the one saved, which may not be the one show listed"));
    return {};
  }

  // Whether the file's texts already are the edits, as a read shows them;
  // *texts is what the read shows.
  Result<bool> AlreadyHolds(const std::string& file, const FieldEdits& edits,
                            OfficerTexts* texts) const {
    thread_local OfficerFields record = [] {
      OfficerFields tables;
      InitFieldPositions(tables);
      return tables;
    }();
    Result<OfficerTexts> read = ReadOfficerFile(record, file, request_.view);
    if (!read.ok()) return read.error();
    *texts = std::move(read).value();
    for (const FieldId field : kAllFields) {
      const auto& edit = edits[FieldIndex(field)];
      if (edit && !SameFieldText(field, *edit, texts->Text(field))) return false;
    }
    return true;
  }

  // Whether this run has not yet written the file (by any of its names).
  bool FirstWriteOf(const std::string& file) const {
    struct stat info {};
    const std::string key = ::stat(file.c_str(), &info) == 0
                                ? std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino)
                                : file;
    const std::lock_guard lock(backed_up_mutex_);
    return backed_up_.insert(key).second;
  }

  static LineOutcome FailedOn(const std::string& where, const std::string& file, const Error& error,
                              const std::string& earlier) {
    LineOutcome failed = Failed(ExitStatusOf(error), where + ": " + file, ErrorText(error));
    failed.err = earlier + failed.err;
    return failed;
  }

  static LineOutcome Failed(int status, const std::string& where, const std::string& reason) {
    return {status, false, "", MessageLine(where, reason)};
  }

  const ApplyRequest& request_;
  std::string input_name_;
  mutable std::mutex backed_up_mutex_;
  mutable std::set<std::string> backed_up_;
};

// For each line, the last line before it on the same file (by name, and by
// device and inode for another name of it), or itself.
std::vector<size_t> SameFileOrder(const std::vector<NumberedEdit>& lines) {
  std::map<std::string, size_t> last_by_name;
  std::map<std::pair<dev_t, ino_t>, size_t> last_by_inode;
  std::vector<size_t> after(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    after[i] = i;
    const EditLine* edit = lines[i].parsed.ok() ? &lines[i].parsed.value() : nullptr;
    if (!edit) continue;
    const auto remember = [&](auto& last, const auto& key) {
      const auto [at, inserted] = last.try_emplace(key, i);
      if (!inserted) {
        after[i] = after[i] == i ? at->second : std::max(after[i], at->second);
        at->second = i;
      }
    };
    remember(last_by_name, edit->file);
    struct stat status {};
    if (stat(edit->file.c_str(), &status) == 0) {
      remember(last_by_inode, std::pair{status.st_dev, status.st_ino});
    }
  }
  return after;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

bool IsCsv(const ApplyRequest& request) {
  return request.csv || request.edits.ends_with(".csv");
}

// The lines of JSON edits from descriptor; returns the status of input that
// cannot be read (after reporting it), else kExitDone.
int ReadJsonLines(const Reporter& report, const std::string& name, int descriptor,
                  std::vector<NumberedEdit>* lines) {
  LineReader reader(descriptor, kLineCap);
  for (size_t number = 1;; ++number) {
    std::string line;
    const LineReader::Next next = reader.Read(&line);
    if (next == LineReader::Next::kEnd) return kExitDone;
    if (next == LineReader::Next::kReadError) {
      return report.Fail(kExitFileAccess, name,
                         Fill(Tr("read failed: {1}"), {SystemErrorText(reader.error())}));
    }
    if (next == LineReader::Next::kTooLong) {
      lines->push_back(
          {number, Error{ErrorKind::kTextTooLong, Tr("the line is longer than 1 MiB")}});
    } else if (!IsBlank(line)) {
      lines->push_back({number, ParseEditLine(line)});
    }
  }
}

// The rows of a CSV table from descriptor, read whole and byte for byte: a
// row may span lines, and a carriage return inside a quoted cell is a byte
// of the text.
int ReadCsvRows(const Reporter& report, const std::string& name, int descriptor,
                std::vector<NumberedEdit>* lines) {
  std::string table;
  std::vector<char> buffer(64 * 1024);
  while (true) {
    const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      return report.Fail(kExitFileAccess, name,
                         Fill(Tr("read failed: {1}"), {SystemErrorText(errno)}));
    }
    if (got == 0) break;
    table.append(buffer.data(), static_cast<size_t>(got));
    if (table.size() > kTableCap) {
      return report.Fail(kExitTextRefused, name, Tr("the table is longer than 256 MiB"));
    }
  }
  CsvEdits edits = ParseCsvEdits(table);
  if (edits.header_problem) {
    return report.Fail(ExitStatusOf(*edits.header_problem), name + ":1",
                       ErrorText(*edits.header_problem));
  }
  if (!edits.ignored_columns.empty()) {
    std::string columns;
    for (const std::string& column : edits.ignored_columns) {
      columns += (columns.empty() ? "" : ", ") + JsonString(column);
    }
    report.Warn(name, Fill(Tr("ignoring the columns that name no field: {1}"), {columns}));
  }
  *lines = std::move(edits.rows);
  return kExitDone;
}

// The edits in the input, line by line; returns the status of an input
// that cannot be read as a whole (after reporting it), else kExitDone.
int ReadEdits(const Reporter& report, const ApplyRequest& request,
              std::vector<NumberedEdit>* lines) {
  const std::string name = InputName(request.edits);
  Error failure;
  const int descriptor = OpenInput(request.edits, &failure);
  if (descriptor < 0) return report.Fail(ExitStatusOf(failure), name, ErrorText(failure));
  const int status = IsCsv(request) ? ReadCsvRows(report, name, descriptor, lines)
                                    : ReadJsonLines(report, name, descriptor, lines);
  if (descriptor != STDIN_FILENO) close(descriptor);
  return status;
}

struct Tally {
  std::set<std::string> changed;
  std::set<std::string> unchanged;
  size_t refused = 0;
  size_t failed = 0;
};

std::string Counted(const char* one, const char* many, size_t n) {
  return Fill(TrCount(one, many, n), {std::to_string(n)});
}

std::string Summary(const Tally& tally, bool checked_only, bool refused_all) {
  size_t unchanged = 0;
  for (const std::string& file : tally.unchanged) unchanged += tally.changed.count(file) ? 0 : 1;
  const size_t changed = tally.changed.size();
  std::string summary =
      refused_all
          ? Counted("{1} file to write, none written", "{1} files to write, none written", changed)
      : checked_only ? Counted("{1} file would be written", "{1} files would be written", changed)
                     : Counted("{1} file written", "{1} files written", changed);
  summary += Tr(", ") + Fill(Tr("{1} unchanged"), {std::to_string(unchanged)});
  summary += Tr(", ") + Counted("{1} line refused", "{1} lines refused", tally.refused);
  if (tally.failed > 0) {
    summary +=
        Tr(", ") + Counted("{1} failed while writing", "{1} failed while writing", tally.failed);
  }
  return summary;
}

// For each line to save (by its place in to_save), the nearest earlier one
// on the same file that is saved too, or itself.
std::vector<size_t> SaveOrder(const std::vector<size_t>& to_save,
                              const std::vector<size_t>& after) {
  std::map<size_t, size_t> position;
  for (size_t k = 0; k < to_save.size(); ++k) position[to_save[k]] = k;
  std::vector<size_t> save_after(to_save.size());
  for (size_t k = 0; k < to_save.size(); ++k) {
    size_t earlier = after[to_save[k]];
    while (earlier != after[earlier] && !position.count(earlier)) earlier = after[earlier];
    save_after[k] = position.count(earlier) ? position[earlier] : k;
  }
  return save_after;
}

// The first pass: checks every line, printing refusals and, in a dry run,
// what would change. Returns the lines that change their files, or the
// status of the first refusal (or of output that cannot be written).
int CheckLines(const Reporter& report, const LineSaver& saver,
               const std::vector<NumberedEdit>& lines, const std::vector<size_t>& after,
               Tally* tally, std::vector<size_t>* to_save) {
  int first_failure = kExitDone;
  int output_failure = kExitDone;
  RunInOrder(
      lines.size(), WorkerCount(lines.size()),
      std::function<LineOutcome(size_t)>([&](size_t i) { return saver.Check(lines[i]); }),
      std::function<bool(size_t, LineOutcome &&)>([&](size_t i, LineOutcome&& outcome) {
        report.err << outcome.err;
        if (NoteFailure(outcome.status, &first_failure)) {
          ++tally->refused;
          return true;
        }
        (outcome.changes ? tally->changed : tally->unchanged).insert(lines[i].parsed.value().file);
        if (outcome.changes) to_save->push_back(i);
        return outcome.out.empty() || report.Print(outcome.out, &output_failure);
      }),
      std::function<size_t(size_t)>([&](size_t i) { return after[i]; }));
  return output_failure != kExitDone ? output_failure : first_failure;
}

// The second pass: saves the lines the first found changing their files. A
// failure now (a full disk) is reported line by line, and the other lines
// are still saved. Returns the status of the first failure.
int SaveLines(const Reporter& report, const LineSaver& saver,
              const std::vector<NumberedEdit>& lines, const std::vector<size_t>& to_save,
              const std::vector<size_t>& after, Tally* tally) {
  const std::vector<size_t> save_after = SaveOrder(to_save, after);
  int first_failure = kExitDone;
  tally->changed.clear();
  RunInOrder(
      to_save.size(), WorkerCount(to_save.size()),
      std::function<LineOutcome(size_t)>([&](size_t k) { return saver.Save(lines[to_save[k]]); }),
      std::function<bool(size_t, LineOutcome &&)>([&](size_t k, LineOutcome&& outcome) {
        report.err << outcome.err;
        if (NoteFailure(outcome.status, &first_failure)) {
          ++tally->failed;
        } else {
          const std::string& file = lines[to_save[k]].parsed.value().file;
          (outcome.changes ? tally->changed : tally->unchanged).insert(file);
        }
        return true;
      }),
      std::function<size_t(size_t)>([&](size_t k) { return save_after[k]; }));
  return first_failure;
}

}  // namespace

int Apply(const Reporter& report, const ApplyRequest& request) {
  std::vector<NumberedEdit> lines;
  if (const int status = ReadEdits(report, request, &lines); status != kExitDone) return status;
  const LineSaver saver(request);
  const std::vector<size_t> after = SameFileOrder(lines);
  Tally tally;
  std::vector<size_t> to_save;
  const int checked = CheckLines(report, saver, lines, after, &tally, &to_save);
  if (checked != kExitDone || request.dry_run) {
    report.err << MessageLine("apply", Summary(tally, request.dry_run, checked != kExitDone));
    return report.Finish(kExitDone, checked);
  }
  const int saved = SaveLines(report, saver, lines, to_save, after, &tally);
  report.err << MessageLine("apply", Summary(tally, false, false));
  return report.Finish(kExitDone, saved);
}

}  // namespace s13pk
