// apply: saves the edits of many lines, each as set saves it, in one
// process, so the dictionaries load once. Lines are saved on a few threads;
// two lines on one file keep their order, and messages come in line order.
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "cli/commands.h"
#include "cli/edit_line.h"
#include "cli/field_texts.h"
#include "cli/line_reader.h"
#include "cli/ordered_work.h"
#include "cli/text_input.h"
#include "officer_file/field_text.h"

namespace s13pk {
namespace {

// A line holds four short texts; a megabyte is far more than any needs.
constexpr size_t kLineCap = 1024 * 1024;
// Lines read and saved at a time: bounds memory for any number of lines.
constexpr size_t kBatchLines = 4096;

struct PendingLine {
  size_t number = 0;
  Result<EditLine> parsed;
};

struct AppliedLine {
  int status = kExitDone;
  std::string out;
  std::string err;
};

class LineSaver {
 public:
  explicit LineSaver(const ApplyRequest& request)
      : request_(request), input_name_(InputName(request.edits)) {}

  AppliedLine Save(const PendingLine& pending) const {
    const std::string where = input_name_ + ":" + std::to_string(pending.number);
    if (!pending.parsed.ok()) {
      return Failed(ExitStatusOf(pending.parsed.error()), where, pending.parsed.error().reason);
    }
    const EditLine& edit = pending.parsed.value();
    if (edit.file == "-") {
      return Failed(kExitUsage, where + ": -", "standard input cannot be saved into");
    }
    FieldEdits edits;
    for (const FieldId field : kAllFields) {
      const auto& text = edit.texts[FieldIndex(field)];
      if (text) edits[FieldIndex(field)] = DisplayText(field, *text);
    }
    // A line that changes nothing, like every line of show --json's output
    // given back, is done by a read: the save would compare under its lock
    // just the same, but it opens the file for writing, which a read-only
    // file refuses. A line that does change something is saved with all
    // its texts, compared afresh under the lock.
    const Result<bool> unchanged = AlreadyHolds(edit.file, edits);
    if (!unchanged.ok()) {
      const Error& error = unchanged.error();
      return Failed(ExitStatusOf(error), where + ": " + edit.file,
                    error.kind == ErrorKind::kNotOfficerFile
                        ? "not an officer file: " + error.reason
                        : error.reason);
    }
    if (unchanged.value()) return {};
    SaveOptions options;
    options.view = request_.view;
    options.dry_run = request_.dry_run;
    const Result<SaveSummary> saved = SaveOfficerFile(edit.file, edits, nullptr, options);
    if (!saved.ok()) {
      return Failed(ExitStatusOf(saved.error()), where + ": " + edit.file, saved.error().reason);
    }
    AppliedLine applied;
    const std::string changed = FieldNames(saved.value().written);
    if (request_.dry_run && !changed.empty()) {
      applied.out = TerminalText(edit.file) + ": would write " + changed + "\n";
    }
    return applied;
  }

 private:
  // Whether the file's texts already are the edits, as a read shows them.
  Result<bool> AlreadyHolds(const std::string& file, const FieldEdits& edits) const {
    thread_local OfficerFields fields = PositionedFields();
    const Result<OfficerTexts> read = ReadOfficerFile(fields, file, request_.view);
    if (!read.ok()) return read.error();
    for (const FieldId field : kAllFields) {
      const auto& edit = edits[FieldIndex(field)];
      if (edit && !SameFieldText(field, *edit, read.value().Text(field))) return false;
    }
    return true;
  }

  static AppliedLine Failed(int status, const std::string& where, const std::string& reason) {
    return {status, "", MessageLine(where, reason)};
  }

  const ApplyRequest& request_;
  std::string input_name_;
};

// For each line, the last line before it in the batch on the same file (by
// name, and by device and inode for another name of it), or itself.
std::vector<size_t> SameFileOrder(const std::vector<PendingLine>& batch) {
  std::map<std::string, size_t> last_by_name;
  std::map<std::pair<dev_t, ino_t>, size_t> last_by_inode;
  std::vector<size_t> after(batch.size());
  for (size_t i = 0; i < batch.size(); ++i) {
    after[i] = i;
    if (!batch[i].parsed.ok()) continue;
    const EditLine* edit = &batch[i].parsed.value();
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

}  // namespace

int Apply(const Reporter& report, const ApplyRequest& request) {
  Error failure;
  const int descriptor = OpenInput(request.edits, &failure);
  if (descriptor < 0) {
    return report.Fail(ExitStatusOf(failure), InputName(request.edits), failure.reason);
  }
  LineReader reader(descriptor, kLineCap);
  const LineSaver saver(request);

  int first_failure = kExitDone;
  const auto note = [&](int status) {
    if (first_failure == kExitDone) first_failure = status;
  };
  int output_failure = kExitDone;
  size_t number = 0;
  bool at_end = false;
  while (!at_end && output_failure == kExitDone) {
    std::vector<PendingLine> batch;
    while (batch.size() < kBatchLines) {
      std::string line;
      const LineReader::Next next = reader.Read(&line);
      ++number;
      if (next == LineReader::Next::kEnd) {
        at_end = true;
        break;
      }
      if (next == LineReader::Next::kReadError) {
        note(report.Fail(kExitFileAccess, InputName(request.edits),
                         std::string("read failed: ") + std::strerror(reader.error())));
        at_end = true;
        break;
      }
      if (next == LineReader::Next::kTooLong) {
        batch.push_back({number, Error{ErrorKind::kTextTooLong, "the line is longer than 1 MiB"}});
      } else if (!IsBlank(line)) {
        batch.push_back({number, ParseEditLine(line)});
      }
    }
    const std::vector<size_t> after = SameFileOrder(batch);
    const std::function<AppliedLine(size_t)> work = [&](size_t i) { return saver.Save(batch[i]); };
    const std::function<bool(size_t, AppliedLine &&)> emit = [&](size_t, AppliedLine&& applied) {
      report.err << applied.err;
      if (applied.status != kExitDone) note(applied.status);
      if (applied.out.empty()) return true;
      errno = 0;
      if (!(report.out << applied.out)) output_failure = report.OutputFailed();
      return output_failure == kExitDone;
    };
    RunInOrder(batch.size(), WorkerCount(batch.size()), work, emit,
               std::function<size_t(size_t)>([&](size_t i) { return after[i]; }));
  }
  if (descriptor != STDIN_FILENO) close(descriptor);
  return report.Finish(output_failure, first_failure);
}

}  // namespace s13pk
