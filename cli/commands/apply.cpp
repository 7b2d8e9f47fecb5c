// apply: saves the edits of many lines, each as set saves it, in one
// process, so the dictionaries load once. All or nothing: every line is
// checked first (parsed, its file read, every text encoded), and nothing is
// written unless every line passes. Lines are checked and saved on a few
// threads; two lines on one file keep their order, and messages come in
// line order.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <variant>

#include "cli/commands/backup_choice.h"
#include "cli/commands/commands.h"
#include "cli/commands/ordered_work.h"
#include "cli/edits/csv.h"
#include "cli/edits/csv_edits.h"
#include "cli/edits/edit_line.h"
#include "cli/edits/export_stamp.h"
#include "cli/edits/field_texts.h"
#include "cli/edits/input_encoding.h"
#include "cli/edits/line_reader.h"
#include "cli/edits/text_input.h"
#include "cli/output_text.h"
#include "officer_file/backup.h"
#include "officer_file/field_text.h"
#include "text_codec/asc2hex.h"
#include "wording/error_text.h"
#include "wording/messages.h"

namespace s13pk {
namespace {

// A line holds four short texts; a megabyte is far more than any needs.
constexpr size_t kLineCap = 1024 * 1024;
// Lines (or rows) of one run: far more than there are officers, and few
// enough that the run's memory stays bounded however short the lines are.
constexpr size_t kLineCountCap = 200000;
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

// A file as this run tells files apart: by the system's identity, so that
// two names of one file are one file, or by its name where the system
// cannot tell (a file that does not exist).
using FileKey = std::variant<FileIdentity, std::string>;

FileKey FileKeyOf(const std::string& file) {
  if (const std::optional<FileIdentity> identity = IdentifyFile(file)) return *identity;
  return file;
}

// A text as the dry run shows it: safe for a terminal, and an empty one
// said, not left as nothing after the arrow.
std::string PreviewText(std::string_view text) {
  return text.empty() ? Tr("(empty)") : TerminalText(text);
}

// The lines of an exported text, each shown safe for a terminal.
std::string PreviewLines(std::string_view exported, std::string_view mark) {
  if (exported.empty()) return "    " + std::string(mark) + " " + PreviewText(exported) + "\n";
  std::string lines;
  while (true) {
    const size_t end = exported.find('\n');
    lines += "    " + std::string(mark) + " " + TerminalText(exported.substr(0, end)) + "\n";
    if (end == std::string_view::npos) return lines;
    exported.remove_prefix(end + 1);
  }
}

// What the check pass found for a line that changes its file, for the
// save pass: the edits, and the file's bytes as they stand when the lines
// before it on that file are saved.
struct PlannedLine {
  FieldEdits edits;
  OfficerFields before;
};

class LineSaver {
 public:
  LineSaver(const ApplyRequest& request, const BackupRequest& backup, size_t line_count,
            std::optional<InputEncoding> read_in)
      : request_(request),
        backup_(backup),
        input_name_(InputName(request.edits)),
        read_in_(read_in),
        planned_(line_count) {}

  // The first pass: whether the line can be saved, and whether it changes
  // its file, checked against its file as the lines before it on that file
  // leave it. Writes nothing.
  LineOutcome Check(size_t index, const NumberedEdit& line) {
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
    FileState& file = StateOf(edit.file);
    if (!file.read) {
      file.read = true;
      auto fields = std::make_unique<OfficerFields>(PositionedFields());
      Result<OfficerTexts> read = ReadOfficerFile(*fields, edit.file, request_.view);
      if (read.ok()) {
        file.fields = std::move(fields);
      } else {
        file.failure = read.error();
      }
    }
    if (file.failure) return FailedOn(where, edit.file, *file.failure, outcome.err);

    FieldEdits edits = FieldEditsOf(edit.texts, TypedText);
    if (edit.exported) {
      const std::optional<ExportStamp> stamp = ParseExportStamp(*edit.exported);
      if (!stamp) {
        return Failed(kExitUsage, where + ": " + edit.file,
                      Tr("the exported cell is damaged: give it back as show printed it, or "
                         "empty it to write every text of the row"));
      }
      // A row copied from another file's export: its stamp says what that
      // file held, nothing about this one, so every text of the row is
      // written, as for a row without a stamp.
      if (stamp->file && *stamp->file != FileDigest(edit.file)) {
        outcome.err += MessageLine(
            where + ": " + edit.file,
            Tr("warning: the exported cell is of another file (a row copied from another "
               "file's export): every text of the row is written"));
      } else {
        const std::string conflicts =
            KeepChangesSinceExport(where, edit, *stamp, *file.fields, &edits);
        if (!conflicts.empty() && !request_.force) {
          return {kExitFileAccess, false, "", outcome.err + conflicts};
        }
      }
    }
    if (!request_.force) {
      if (const std::string lost = FieldsWithLostCharacters(edits, *file.fields); !lost.empty()) {
        const std::string reason =
            read_in_
                ? Fill(Tr("{1}: \"?\" where the file has another character: the spreadsheet could "
                          "not store some characters in {2} and saved \"?\" for them; export "
                          "with show --traditional --csv before saving as Big5, or save as \"CSV "
                          "UTF-8\"; nothing is written (--force writes the text as it is)"),
                       {lost, EncodingTitle(*read_in_)})
                : Fill(Tr("{1}: \"?\" where the file has Chinese characters: the table was "
                          "likely saved in a code page without them (plain \"CSV\" on a Western "
                          "Windows), which writes \"?\" for each; export again with show --csv "
                          "and save as \"CSV UTF-8\"; nothing is written (--force writes the "
                          "text as it is)"),
                       {lost});
        LineOutcome refused = Failed(kExitTextRefused, where + ": " + edit.file, reason);
        refused.err = outcome.err + refused.err;
        return refused;
      }
    }
    SaveOptions options;
    options.view = request_.view;
    options.empty_text_clears = true;
    const Result<PlannedBytes> planned = PlanSave(*file.fields, edits, options);
    if (!planned.ok()) {
      LineOutcome failed = FailedOn(where, edit.file, planned.error(), outcome.err);
      failed.err += OtherRefusals(where + ": " + edit.file, planned.error());
      return failed;
    }
    PerField<bool> written{};
    for (const FieldId field : kAllFields) {
      written[FieldIndex(field)] = planned.value()[FieldIndex(field)].has_value();
    }
    outcome.changes = std::find(written.begin(), written.end(), true) != written.end();
    if (!outcome.changes) return outcome;
    outcome.err += HiddenBytesCleared(where + ": " + edit.file, edits, *file.fields, written);
    // A file this user may only read by this name, or whose backup cannot
    // be made, is refused now, before any file is written.
    auto [checked, first] = file.writable_by_name.try_emplace(edit.file, Status::Ok());
    if (first) checked->second = CheckWritable(edit.file);
    if (!checked->second.ok())
      return FailedOn(where, edit.file, checked->second.error(), outcome.err);
    if (request_.dry_run) outcome.out = Preview(edit.file, edits, *file.fields, written);
    planned_[index] = std::make_unique<PlannedLine>(PlannedLine{edits, *file.fields});
    TakePlannedBytes(*file.fields, planned.value());
    return outcome;
  }

  // The second pass: saves a line the first found changing its file, against
  // the bytes the first pass checked it against: a file another program
  // changed in between is refused as a conflict.
  LineOutcome Save(size_t index, const NumberedEdit& line) {
    const EditLine& edit = line.parsed.value();
    PlannedLine& planned = *planned_[index];
    SaveOptions options;
    options.view = request_.view;
    options.empty_text_clears = true;
    // The backup is made by whichever line writes the file first: a line
    // before it that failed (a conflict, a full disk) left it unwritten, or
    // made the backup and said so.
    std::string& backup_made = BackupMadeOf(edit.file);
    if (backup_made.empty()) options.backup = backup_;
    options.backup_numbers = &numbers_;
    const Result<SaveSummary> saved =
        SaveOfficerFile(edit.file, planned.edits, &planned.before, options);
    LineOutcome outcome;
    if (!saved.ok()) {
      outcome = FailedOn(Where(line), edit.file, saved.error(), "");
      if (const auto* access = saved.error().GetIf<FileAccessError>()) {
        if (backup_made.empty()) backup_made = access->backup_made;
        const auto& reached = access->written_before_failure;
        outcome.changes = access->all_written || (reached && !reached->empty());
      }
      return outcome;
    }
    if (backup_made.empty()) backup_made = saved.value().backup_made;
    const auto& written = saved.value().written;
    outcome.changes = std::find(written.begin(), written.end(), true) != written.end();
    return outcome;
  }

 private:
  static constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

  // One file as this run's lines leave it.
  struct FileState {
    bool read = false;
    std::optional<Error> failure;  // why it cannot be read
    // Its bytes after the lines checked so far; none for a file that cannot
    // be read (a batch naming many such files keeps no room for them).
    std::unique_ptr<OfficerFields> fields;
    // By each name a line changes it by: whether it may be written so, and
    // its backup made beside that name.
    std::map<std::string, Status> writable_by_name;
  };

  // Leaves in edits only the fields the user changed since the export
  // stamped: a field the user left alone is not written, so a text changed
  // in the file after the export (by set, the window, another batch) is
  // never put back. A field both changed is a conflict: returns a message
  // line for each, naming both texts, unless the file already holds the
  // user's text.
  std::string KeepChangesSinceExport(const std::string& where, const EditLine& edit,
                                     const ExportStamp& stamp, const OfficerFields& now,
                                     FieldEdits* edits) const {
    std::string conflicts;
    for (const FieldId field : kAllFields) {
      const size_t i = FieldIndex(field);
      if (!(*edits)[i]) continue;
      if (SameAsExported(stamp, field, *edit.texts[i])) {
        (*edits)[i].reset();
        continue;
      }
      if (StoredDigest(ReadTextBytes(now, field)) == stamp.stored[i]) {
        continue;
      }
      const std::string held = RecordedText(now, field, request_.view);
      if (SameFieldText(field, *(*edits)[i], held)) {
        (*edits)[i].reset();
        continue;
      }
      if (request_.force) continue;
      conflicts += MessageLine(
          where + ": " + edit.file,
          Fill(Tr("{1} was changed both in the file since the export and in the row: the file "
                  "holds \"{2}\", the row \"{3}\"; nothing is written (--force writes the "
                  "row's text)"),
               {FieldLabel(field), ExportedText(field, held), ExportedText(field, *(*edits)[i])}));
    }
    return conflicts;
  }

  // The fields whose new text holds more "?" (or "？") than the file's: a
  // spreadsheet saving in a code page writes "?" for each character it
  // lacks, and the text would be saved so. Edits read in a Chinese code
  // page lose some characters (simplified ones in Big5); edits read as
  // UTF-8 that lost any were saved in a code page without Chinese (1252 on
  // a Western Windows), which leaves no character that is not ASCII in a
  // text whose file has some. Counted, not placed: the user may have
  // changed the text around them too.
  std::string FieldsWithLostCharacters(const FieldEdits& edits, const OfficerFields& now) const {
    PerField<bool> lost{};
    for (const FieldId field : kAllFields) {
      const size_t i = FieldIndex(field);
      if (!edits[i]) continue;
      const std::string held = RecordedText(now, field, request_.view);
      if (QuestionMarks(*edits[i]) <= QuestionMarks(held)) continue;
      lost[i] =
          read_in_ || (!IsAsciiBesideQuestionMarks(held) && IsAsciiBesideQuestionMarks(*edits[i]));
    }
    return FieldList(lost);
  }

  static constexpr std::string_view kFullwidthQuestionMark = "\xEF\xBC\x9F";  // ？

  static size_t QuestionMarks(std::string_view text) {
    size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '?'));
    for (size_t at = text.find(kFullwidthQuestionMark); at != std::string_view::npos;
         at = text.find(kFullwidthQuestionMark, at + 1)) {
      ++count;
    }
    return count;
  }

  static bool IsAsciiBesideQuestionMarks(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (text.substr(i).starts_with(kFullwidthQuestionMark)) {
        i += kFullwidthQuestionMark.size() - 1;
      } else if (static_cast<unsigned char>(text[i]) >= 0x80) {
        return false;
      }
    }
    return true;
  }

  // Lines on one file are checked one after the other, so only finding
  // the file's state needs the lock.
  FileState& StateOf(const std::string& file) {
    const std::lock_guard lock(files_mutex_);
    return files_[FileKeyOf(file)];
  }

  // Whether a line may write file by this name: opened for writing, locked
  // (waiting as a save waits, so that another s13pk's save is no reason to
  // refuse; --wait: not tried, the save waits), and its backup possible
  // under the name it would get now.
  Status CheckWritable(const std::string& file) {
    std::unique_ptr<OpenFile> opened;
    if (Status open = SystemFileSystem().Open(file, OpenMode::kReadWrite, &opened); !open.ok()) {
      return open;
    }
    if (!request_.wait) {
      if (Status locked = opened->Lock(LockKind::kExclusive); !locked.ok()) {
        Error error = locked.error();
        if (auto* access = error.GetIf<FileAccessError>()) access->step = FileStep::kLock;
        return Status::Failure(std::move(error));
      }
    }
    (void)opened->Close();  // nothing was written
    const Result<std::string> backup = BackupPathFor(file, backup_, numbers_);
    if (!backup.ok()) return Status::Failure(backup.error());
    if (backup.value().empty()) return Status::Ok();
    Status possible = CheckBackupPossible(backup.value());
    if (possible.ok()) return possible;
    Error error = possible.error();
    if (auto* access = error.GetIf<FileAccessError>()) {
      access->step = FileStep::kBackup;
      access->other_path = backup.value();
    }
    return Status::Failure(std::move(error));
  }

  // The backup made of file in this run, by any of its names; empty while
  // none is. Lines on one file are saved one after the other.
  std::string& BackupMadeOf(const std::string& file) {
    const std::lock_guard lock(files_mutex_);
    return backups_made_[FileKeyOf(file)];
  }

  std::string Where(const NumberedEdit& line) const {
    return input_name_ + ":" + std::to_string(line.line);
  }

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

  // The bytes of a field that show as nothing (not Big5 text), as hex
  // ("FF FF"); empty when the field's text shows or it holds no bytes.
  std::string HiddenBytes(const OfficerFields& fields, FieldId field) const {
    const std::span<const uint8_t> bytes = ReadTextBytes(fields, field);
    if (bytes.empty() || !RecordedText(fields, field, request_.view).empty()) return "";
    std::string hex = BytesToHex(bytes);
    while (hex.ends_with(' ')) hex.pop_back();
    return hex;
  }

  // An empty text clears bytes that show as nothing: said, never silent, as
  // the row cannot show what it clears.
  std::string HiddenBytesCleared(const std::string& where, const FieldEdits& edits,
                                 const OfficerFields& before, const PerField<bool>& written) const {
    std::string warnings;
    for (const FieldId field : kAllFields) {
      const size_t i = FieldIndex(field);
      if (!written[i] || !edits[i] || !edits[i]->empty()) continue;
      if (const std::string hex = HiddenBytes(before, field); !hex.empty()) {
        warnings += MessageLine(
            where, Fill(Tr("warning: the {1} holds bytes that are not Big5 text and show as "
                           "nothing ({2}); the empty text clears them"),
                        {FieldLabel(field), hex}));
      }
    }
    return warnings;
  }

  // Each field that would change, with its text before and after.
  std::string Preview(const std::string& file, const FieldEdits& edits, const OfficerFields& before,
                      const PerField<bool>& written) const {
    std::string preview =
        TerminalText(file) + ": " + Fill(Tr("would write {1}"), {FieldList(written)}) + "\n";
    for (const FieldId field : kAllFields) {
      if (!written[FieldIndex(field)]) continue;
      const std::string hidden = HiddenBytes(before, field);
      const std::string old_text =
          hidden.empty() ? ExportedText(field, RecordedText(before, field, request_.view))
                         : Fill(Tr("(bytes {1})"), {hidden});
      const std::string new_text = ExportedText(field, *edits[FieldIndex(field)]);
      if (field != FieldId::kBiography) {
        preview += "  " + FieldLabel(field) + ": " + PreviewText(old_text) + " -> " +
                   PreviewText(new_text) + "\n";
      } else {
        preview += "  " + FieldLabel(field) + ":\n" + PreviewLines(old_text, "-") +
                   PreviewLines(new_text, "+");
      }
    }
    return preview;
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
  const BackupRequest& backup_;
  BackupNumbers numbers_;  // each folder listed once, by the check and the saves
  std::map<FileKey, std::string> backups_made_;
  std::string input_name_;
  std::optional<InputEncoding> read_in_;  // the legacy code page the edits were read in
  // By line, filled by the check pass; held apart, as a line that changes
  // nothing (most, in an unchanged export) needs none of its room.
  std::vector<std::unique_ptr<PlannedLine>> planned_;
  std::mutex files_mutex_;
  std::map<FileKey, FileState> files_;
};

// For each line, the last line before it on the same file (by any of its
// names), or itself.
std::vector<size_t> SameFileOrder(const std::vector<NumberedEdit>& lines) {
  std::map<FileKey, size_t> last_on;
  std::vector<size_t> after(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    after[i] = i;
    if (!lines[i].parsed.ok()) continue;
    const auto [at, inserted] = last_on.try_emplace(FileKeyOf(lines[i].parsed.value().file), i);
    if (!inserted) after[i] = std::exchange(at->second, i);
  }
  return after;
}

// Line feeds, and carriage returns not before one: the rows a table has
// at most.
size_t LineEnds(std::string_view table) {
  size_t ends = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    ends +=
        table[i] == '\n' || (table[i] == '\r' && (i + 1 == table.size() || table[i + 1] != '\n'));
  }
  return ends;
}

int TooManyLines(const Reporter& report, const std::string& name) {
  return report.Fail(kExitTextRefused, name,
                     Fill(Tr("more than {1} lines: give the edits in smaller parts"),
                          {std::to_string(kLineCountCap)}));
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// --csv, or a name ending in .csv in any case (Windows shows EDITS.CSV and
// edits.csv alike).
bool IsCsv(const ApplyRequest& request) {
  const std::string& name = request.edits;
  if (request.csv) return true;
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".csv";
}

// The lines of JSON edits from descriptor, decoded as encoding says (see
// DecodeEdits); returns the status of input that cannot be read (after
// reporting it), else kExitDone. None of the encodings has a line feed or a
// carriage return inside a character, so the bytes are split into lines
// first, and decoded as a whole after: refused once, not once a line.
int ReadJsonLines(const Reporter& report, const std::string& name, int descriptor,
                  std::optional<InputEncoding> encoding, std::vector<NumberedEdit>* lines,
                  std::optional<InputEncoding>* read_in) {
  LineReader reader(descriptor, kLineCap);
  std::vector<size_t> numbers;
  std::vector<bool> too_long;
  std::string joined;  // the lines kept, each ended by a line feed
  std::vector<size_t> starts;
  for (size_t number = 1;; ++number) {
    std::string line;
    const LineReader::Next next = reader.Read(&line);
    if (next == LineReader::Next::kEnd) break;
    if (next == LineReader::Next::kReadError) {
      return report.Fail(kExitFileAccess, name,
                         Fill(Tr("read failed: {1}"), {SystemErrorText(reader.error())}));
    }
    if (next == LineReader::Next::kLine && IsBlank(line)) continue;
    if (numbers.size() == kLineCountCap) return TooManyLines(report, name);
    numbers.push_back(number);
    too_long.push_back(next == LineReader::Next::kTooLong);
    starts.push_back(joined.size());
    joined.append(line).push_back('\n');
  }
  const auto place = [&](size_t offset) {
    const size_t i = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                         starts.begin()) -
                     1;
    return Fill(Tr("line {1}, byte offset {2}"),
                {std::to_string(numbers[i]), std::to_string(offset - starts[i])});
  };
  Result<DecodedEdits> text = DecodeEdits(joined, encoding, false, place);
  if (!text.ok()) return report.Fail(ExitStatusOf(text.error()), name, text.error().reason);
  *read_in = text.value().legacy;
  std::string_view rest = text.value().text;
  // A CSV table read as JSON would be refused line by line; its header
  // says what it is.
  if (rest.starts_with("file,")) {
    return report.Fail(kExitUsage, name,
                       Tr("the first line is a CSV header row, not JSON: give --csv to read a "
                          "CSV table"));
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    const size_t end = rest.find('\n');
    if (too_long[i]) {
      lines->push_back(
          {numbers[i], Error{TextTooLongError{}, Tr("the line is longer than 1 MiB")}});
    } else {
      lines->push_back({numbers[i], ParseEditLine(rest.substr(0, end))});
    }
    rest.remove_prefix(end + 1);
  }
  return kExitDone;
}

// The rows of a CSV table from descriptor, read whole and byte for byte: a
// row may span lines, and a carriage return inside a quoted cell is a byte
// of the text.
int ReadCsvRows(const Reporter& report, const std::string& name, int descriptor,
                std::optional<InputEncoding> encoding, std::vector<NumberedEdit>* lines,
                std::optional<InputEncoding>* read_in) {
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
  // Counted before the rows are made: millions of tiny rows would take
  // far more memory than their bytes.
  if (LineEnds(table) > kLineCountCap) {
    return TooManyLines(report, name);
  }
  const Result<DecodedEdits> text = DecodeEdits(table, encoding, true, [](size_t offset) {
    return Fill(Tr("byte offset {1}"), {std::to_string(offset)});
  });
  if (!text.ok()) return report.Fail(ExitStatusOf(text.error()), name, text.error().reason);
  *read_in = text.value().legacy;
  CsvEdits edits = ParseCsvEdits(text.value().text);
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
              std::optional<InputEncoding> encoding, std::vector<NumberedEdit>* lines,
              std::optional<InputEncoding>* read_in) {
  const std::string name = InputName(request.edits);
  const Result<int> opened = OpenInput(request.edits);
  if (!opened.ok()) {
    // Worded as show and list word a file they cannot open.
    Error failure = opened.error();
    auto* access = failure.GetIf<FileAccessError>();
    if (access && access->step == FileStep::kUnknown) {
      access->step = FileStep::kOpen;
      failure.reason = "cannot open: " + failure.reason;
    }
    return report.Fail(ExitStatusOf(failure), name, ErrorText(failure));
  }
  const int descriptor = opened.value();
  const int status = IsCsv(request)
                         ? ReadCsvRows(report, name, descriptor, encoding, lines, read_in)
                         : ReadJsonLines(report, name, descriptor, encoding, lines, read_in);
  if (descriptor != STDIN_FILENO) close(descriptor);
  return status;
}

// Files are counted as files: one reached by two names is one.
struct Tally {
  std::map<FileKey, std::string> changed;  // by the name it was first changed by
  std::set<FileKey> unchanged;
  size_t refused = 0;
  size_t failed = 0;

  void Note(const std::string& file, bool changes) {
    const FileKey key = FileKeyOf(file);
    if (changes) {
      changed.try_emplace(key, file);
    } else {
      unchanged.insert(key);
    }
  }
};

std::string Counted(const char* one, const char* many, size_t n) {
  return Fill(TrCount(one, many, n), {std::to_string(n)});
}

std::string Summary(const Tally& tally, bool checked_only, bool refused_all) {
  size_t unchanged = 0;
  for (const FileKey& file : tally.unchanged) unchanged += tally.changed.count(file) ? 0 : 1;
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
int CheckLines(const Reporter& report, LineSaver& saver, const std::vector<NumberedEdit>& lines,
               const std::vector<size_t>& after, Tally* tally, std::vector<size_t>* to_save) {
  int first_failure = kExitDone;
  int output_failure = kExitDone;
  RunInOrder(lines.size(), WorkerCount(lines.size()),
             std::function<LineOutcome(size_t)>([&](size_t i) { return saver.Check(i, lines[i]); }),
             std::function<bool(size_t, LineOutcome &&)>([&](size_t i, LineOutcome&& outcome) {
               report.err << outcome.err;
               if (NoteFailure(outcome.status, &first_failure)) {
                 ++tally->refused;
                 return true;
               }
               tally->Note(lines[i].parsed.value().file, outcome.changes);
               if (outcome.changes) to_save->push_back(i);
               return outcome.out.empty() || report.Print(outcome.out, &output_failure);
             }),
             std::function<size_t(size_t)>([&](size_t i) { return after[i]; }));
  return output_failure != kExitDone ? output_failure : first_failure;
}

// The second pass: saves the lines the first found changing their files. A
// failure now (a full disk) is reported line by line, and the other lines
// are still saved. Returns the status of the first failure.
int SaveLines(const Reporter& report, LineSaver& saver, const std::vector<NumberedEdit>& lines,
              const std::vector<size_t>& to_save, const std::vector<size_t>& after, Tally* tally) {
  const std::vector<size_t> save_after = SaveOrder(to_save, after);
  int first_failure = kExitDone;
  tally->changed.clear();
  RunInOrder(to_save.size(), WorkerCount(to_save.size()),
             std::function<LineOutcome(size_t)>(
                 [&](size_t k) { return saver.Save(to_save[k], lines[to_save[k]]); }),
             std::function<bool(size_t, LineOutcome &&)>([&](size_t k, LineOutcome&& outcome) {
               report.err << outcome.err;
               // A line that failed after writing (a check after the write)
               // changed its file all the same, and is counted so.
               if (NoteFailure(outcome.status, &first_failure)) ++tally->failed;
               if (outcome.changes || outcome.status == kExitDone) {
                 tally->Note(lines[to_save[k]].parsed.value().file, outcome.changes);
               }
               return true;
             }),
             std::function<size_t(size_t)>([&](size_t k) { return save_after[k]; }));
  return first_failure;
}

}  // namespace

int Apply(const Reporter& report, const ApplyRequest& request) {
  const Result<std::optional<InputEncoding>> named = EncodingOption(request.encoding);
  if (!named.ok()) return report.Usage("apply", named.error().reason);
  const std::optional<InputEncoding> encoding = named.value();
  std::vector<NumberedEdit> lines;
  std::optional<InputEncoding> read_in;
  if (const int status = ReadEdits(report, request, encoding, &lines, &read_in);
      status != kExitDone) {
    return status;
  }
  const Result<BackupRequest> backup = ChooseBackup(request.backup, request.suffix);
  if (!backup.ok()) return report.Usage("apply", backup.error().reason);
  LineSaver saver(request, backup.value(), lines.size(), read_in);
  const std::vector<size_t> after = SameFileOrder(lines);
  Tally tally;
  std::vector<size_t> to_save;
  const int checked = CheckLines(report, saver, lines, after, &tally, &to_save);
  if (checked != kExitDone || request.dry_run) {
    report.err << MessageLine("apply", Summary(tally, request.dry_run, checked != kExitDone));
    return report.Finish(kExitDone, checked);
  }
  const int saved = SaveLines(report, saver, lines, to_save, after, &tally);
  // A failure while writing (a full disk) cannot be foreseen: the files
  // written nonetheless are named one by one.
  if (saved != kExitDone) {
    for (const auto& [key, file] : tally.changed) report.err << MessageLine(file, Tr("written"));
  }
  report.err << MessageLine("apply", Summary(tally, false, false));
  return report.Finish(kExitDone, saved);
}

}  // namespace s13pk
