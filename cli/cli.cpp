#include "cli/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>

#include "cli/input_file_system.h"
#include "cli/output_text.h"
#include "cli/text_input.h"
#include "cli/utf8_scan.h"
#include "officer_file/field_text.h"
#include "officer_file/officer_file.h"

namespace s13pk {
namespace {

// The top-level help, which help2man also turns into the manual page: its
// "Usage:" lines, the paragraph after them and the "Xxx:" headings become
// the page's sections.
constexpr std::string_view kHelp =
    R"(Usage: s13pk show [OPTION]... [--] FILE...
  or:  s13pk set [OPTION]... [--] FILE
  or:  s13pk --help | --version
Shows and edits the four texts of Romance of the Three Kingdoms XIII (PK)
officer files (.s13pk): surname, given name, courtesy name and biography.
The file stores them in Big5 (traditional characters); s13pk shows and takes
them in simplified characters.

show prints each file's four texts, labelled. Control characters and bytes
that are not UTF-8 are shown as escapes (\x1b), so a shared file cannot
drive the terminal. show goes on past a file it cannot show and exits with
the status of the first such file.

set changes only the fields given; the others keep their bytes, and so does
every character of a changed text that stayed as it was. A line break in
the biography, given as a line feed or as a carriage return and line feed,
is stored as one 0x0A byte. A text whose Big5 form is longer than its field
(4 bytes a name, 500 the biography), that holds a character Big5 cannot
store, or that is not UTF-8 text is refused, with the field and the
characters named; the file is then left untouched.

A FILE or PATH of "-" is standard input. "--" ends the options: every
argument after it is a FILE. "s13pk COMMAND --help" lists one command's
options.

Show options:
      --json           print one JSON object a line per file, with the keys
                       file, surname, given_name, courtesy_name and biography
                       (line breaks as \n); bytes of a file name that are not
                       UTF-8 become U+FFFD, and a warning says so
      --traditional    print the texts as the file stores them, unmapped

Set options:
      --surname TEXT         the surname (at most 4 Big5 bytes)
      --given-name TEXT      the given name (at most 4 Big5 bytes)
      --courtesy-name TEXT   the courtesy name (at most 4 Big5 bytes)
      --biography TEXT       the biography (at most 500 Big5 bytes)
      --biography-file PATH  read the biography from a UTF-8 file: a regular
                             file or a pipe of at most 64 KiB; a byte order
                             mark at its start and one line break at its end
                             are dropped

Options:
  -h, --help     print this help and exit
      --version  print the version and exit

Exit status:
  0  done
  1  bad usage
  2  not an officer file
  3  a file (or standard output) cannot be read or written
  4  a text does not fit its field, cannot be encoded in Big5, or is not
     UTF-8 text

Examples:
  s13pk show samples/zhao_yun.s13pk

  s13pk set zhao_yun.s13pk --courtesy-name 子龙 --biography-file bio.txt

  s13pk show --json *.s13pk > officers.jsonl
)";

constexpr std::string_view kVersion = "s13pk " S13PK_VERSION
                                      "\n"
                                      "Copyright (C) 2026 the s13pk developers.\n"
                                      "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                      "This is free software: you are free to change and "
                                      "redistribute it.\n"
                                      "There is NO WARRANTY, to the extent permitted by law.";

constexpr std::array<FieldId, 4> kFields = {FieldId::kSurname, FieldId::kGivenName,
                                            FieldId::kCourtesyName, FieldId::kBiography};

// An officer file is read only as far as its fields; 64 KiB holds any.
constexpr size_t kOfficerInputCap = 64 * 1024;

struct ShowRequest {
  bool json = false;
  bool traditional = false;
  std::vector<std::string> files;
};

struct SetRequest {
  std::string file;
  std::array<std::optional<std::string>, 4> texts;
  std::optional<std::string> biography_file;
};

struct Reporter {
  std::ostream& out;
  std::ostream& err;

  int Fail(int status, const std::string& file, const std::string& message) const {
    err << "s13pk: " << (file.empty() ? "" : TerminalText(file) + ": ") << TerminalText(message)
        << "\n";
    return status;
  }
  void Warn(const std::string& file, const std::string& message) const {
    err << "s13pk: warning: " << TerminalText(file) << ": " << message << "\n";
  }
  int Usage(const std::string& command, const std::string& message) const {
    err << "s13pk: " << (command.empty() ? "" : command + ": ") << message << "\nTry 's13pk "
        << (command.empty() ? "" : command + " ") << "--help'.\n";
    return kExitUsage;
  }
  // Output that cannot be written is a failure like any other write: a
  // script must not take a cut listing for a whole one. errno is that of
  // the failed write when the stream is the process's standard output.
  int OutputFailed() const {
    const int error = errno;
    err << "s13pk: cannot write to standard output: "
        << (error != 0 ? std::strerror(error) : "write error") << "\n";
    return kExitFileAccess;
  }
};

std::string JsonKey(FieldId field) {
  std::string key(FieldName(field));
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

// The biography's lines: display text breaks lines with a carriage return
// and line feed; a carriage return on its own stays in its line (and is
// shown escaped).
std::vector<std::string_view> BiographyLines(std::string_view text) {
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

void PrintLabelled(std::ostream& out, const std::string& file, const OfficerTexts& texts) {
  out << TerminalText(file) << "\n";
  out << "  surname:       " << TerminalText(texts.surname) << "\n";
  out << "  given name:    " << TerminalText(texts.given_name) << "\n";
  out << "  courtesy name: " << TerminalText(texts.courtesy_name) << "\n";
  out << "  biography:\n";
  for (const std::string_view line : BiographyLines(texts.biography)) {
    out << "    " << TerminalText(line) << "\n";
  }
}

void PrintJson(const Reporter& report, const std::string& file, const OfficerTexts& texts) {
  bool replaced = false;
  report.out << "{\"file\":" << JsonString(file, &replaced);
  for (const FieldId field : kFields) {
    report.out << ",\"" << JsonKey(field) << "\":" << JsonString(texts.Text(field));
  }
  report.out << "}\n";
  if (replaced) {
    report.Warn(file,
                "the file name is not UTF-8; the JSON line has U+FFFD in place of each "
                "byte that is not");
  }
}

int ExitStatusOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kNotOfficerFile:
      return kExitNotOfficerFile;
    case ErrorKind::kTextTooLong:
    case ErrorKind::kUnencodable:
    case ErrorKind::kInvalidText:
      return kExitTextRefused;
    case ErrorKind::kFileAccess:
    case ErrorKind::kConflict:
    case ErrorKind::kNoMapping:
      break;
  }
  return kExitFileAccess;
}

int Report(const Reporter& report, const std::string& file, const Error& error) {
  const bool needs_prefix =
      error.kind == ErrorKind::kNotOfficerFile && !error.reason.starts_with("not an officer file");
  return report.Fail(ExitStatusOf(error.kind), file,
                     (needs_prefix ? "not an officer file: " : "") + error.reason);
}

// Reads one file; on failure reports it and returns the exit status.
int ReadForCommand(const Reporter& report, OfficerFields& fields, const std::string& file,
                   TextView view, FileSystem& file_system, OfficerTexts* texts) {
  Result<OfficerTexts> read = ReadOfficerFile(fields, file, view, file_system);
  if (!read.ok()) return Report(report, file, read.error());
  *texts = std::move(read).value();
  return kExitDone;
}

// Standard input as an officer file, read once however often "-" is named.
class StandardInputFile {
 public:
  // Null after reporting the failure.
  InputFileSystem* Get(const Reporter& report, int* status) {
    if (!file_system_) {
      InputBytes input = ReadInput("-", kOfficerInputCap, Overflow::kKeepCap);
      if (!input.ok()) {
        *status = report.Fail(input.status, InputName("-"), input.reason);
        return nullptr;
      }
      file_system_.emplace(std::move(input.bytes));
    }
    return &*file_system_;
  }

 private:
  std::optional<InputFileSystem> file_system_;
};

int Show(const Reporter& report, const ShowRequest& request) {
  OfficerFields fields;
  InitFieldPositions(fields);
  StandardInputFile standard_input;
  int first_failure = kExitDone;
  const auto note_failure = [&](int status) {
    if (first_failure == kExitDone) first_failure = status;
  };
  for (size_t i = 0; i < request.files.size(); ++i) {
    const std::string& file = request.files[i];
    int status = kExitDone;
    FileSystem* file_system = &SystemFileSystem();
    if (file == "-") file_system = standard_input.Get(report, &status);
    OfficerTexts texts;
    const TextView view = request.traditional ? TextView::kTraditional : TextView::kSimplified;
    if (file_system) status = ReadForCommand(report, fields, file, view, *file_system, &texts);
    if (status != kExitDone) {
      note_failure(status);
      continue;
    }
    errno = 0;
    if (request.json) {
      PrintJson(report, file, texts);
    } else {
      if (i > 0) report.out << "\n";
      PrintLabelled(report.out, file, texts);
    }
    if (!report.out) return report.OutputFailed();
  }
  errno = 0;
  if (!report.out.flush()) return report.OutputFailed();
  return first_failure;
}

// Line breaks as the display text has them: carriage return and line feed.
std::string DisplayLineBreaks(const std::string& text) {
  std::string display;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') display += '\r';
    display += text[i];
  }
  return display;
}

// Refuses a text given as an argument that could not be stored whole.
int CheckGivenTexts(const Reporter& report, const SetRequest& request) {
  for (const FieldId field : kFields) {
    const auto& text = request.texts[static_cast<size_t>(field)];
    if (!text) continue;
    if (const std::optional<size_t> bad = FirstInvalidTextByte(*text)) {
      return report.Fail(kExitTextRefused, request.file,
                         std::string(FieldName(field)) + ": not UTF-8 text at byte offset " +
                             std::to_string(*bad));
    }
  }
  return kExitDone;
}

int Set(const Reporter& report, SetRequest request) {
  if (request.biography_file) {
    InputBytes input = ReadBiographyInput(*request.biography_file);
    if (!input.ok())
      return report.Fail(input.status, InputName(*request.biography_file), input.reason);
    request.texts[static_cast<size_t>(FieldId::kBiography)] = std::move(input.bytes);
  }
  if (const int status = CheckGivenTexts(report, request); status != kExitDone) return status;

  FieldEdits edits;
  for (const FieldId field : kFields) {
    const auto& given = request.texts[static_cast<size_t>(field)];
    if (given) edits[static_cast<size_t>(field)] = DisplayLineBreaks(*given);
  }
  const Result<SaveSummary> saved = SaveOfficerFile(request.file, edits, nullptr);
  if (!saved.ok()) return Report(report, request.file, saved.error());
  return kExitDone;
}

// Each option may be given once: a second --surname is a mistake to report,
// not a value to drop silently.
CLI::Option* Once(CLI::Option* option) {
  return option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

void AddShow(CLI::App& app, ShowRequest& request) {
  CLI::App* show = app.add_subcommand("show", "Print the four texts of officer files");
  Once(show->add_flag("--json", request.json, "One JSON object a line per file"));
  Once(show->add_flag("--traditional", request.traditional,
                      "The texts as the file stores them, unmapped"));
  show->add_option("FILE", request.files, "Officer files; - for standard input")
      ->type_name("FILE")
      ->required();
}

void AddSet(CLI::App& app, SetRequest& request) {
  CLI::App* set = app.add_subcommand("set", "Change texts of one officer file");
  set->add_option("FILE", request.file, "The officer file")->type_name("FILE")->required();
  // Each text option takes the next argument whatever it looks like, so
  // --biography -h sets the biography to "-h".
  static constexpr std::array<std::pair<const char*, const char*>, 4> kTextOptions = {{
      {"--surname", "Surname, at most 4 Big5 bytes"},
      {"--given-name", "Given name, at most 4 Big5 bytes"},
      {"--courtesy-name", "Courtesy name, at most 4 Big5 bytes"},
      {"--biography", "Biography, at most 500 Big5 bytes"},
  }};
  CLI::Option* biography = nullptr;
  for (size_t i = 0; i < kTextOptions.size(); ++i) {
    CLI::Option* option = Once(set->add_option_function<std::string>(
        kTextOptions[i].first, [&request, i](const std::string& text) { request.texts[i] = text; },
        kTextOptions[i].second));
    option->type_name("TEXT");
    if (i == static_cast<size_t>(FieldId::kBiography)) biography = option;
  }
  CLI::Option* biography_file = Once(set->add_option_function<std::string>(
      "--biography-file", [&request](const std::string& path) { request.biography_file = path; },
      "Read the biography from a UTF-8 file; - for standard input"));
  biography_file->type_name("PATH")->excludes(biography);
}

// The usage error of a set that would change nothing, or "".
std::string CheckSetRequest(const SetRequest& request) {
  if (request.file == "-") {
    return "FILE cannot be standard input: set writes the file in place (name a file called - "
           "./-)";
  }
  const bool any =
      request.biography_file || std::any_of(request.texts.begin(), request.texts.end(),
                                            [](const auto& text) { return text.has_value(); });
  return any ? "" : "nothing to set; give at least one field";
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  const Reporter report{out, err};
  CLI::App app("Shows and edits the texts of 三国志13 PK officer files", "s13pk");
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.set_version_flag("--version", std::string(kVersion), "Print the version and exit");
  app.require_subcommand(1);
  ShowRequest show;
  SetRequest set;
  AddShow(app, show);
  AddSet(app, set);
  // Set last: each command keeps CLI11's own help, listing its options.
  app.formatter_fn(
      [](const CLI::App*, std::string, CLI::AppFormatMode) { return std::string(kHelp); });

  if (arguments.size() == 1 && arguments[0] == "help") return RunCommandLine({"--help"}, out, err);
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  const auto command = [&app]() -> std::string {
    const auto chosen = app.get_subcommands();
    return chosen.empty() ? "" : chosen.front()->get_name();
  };
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    errno = 0;
    return out << app.help() << std::flush ? kExitDone : report.OutputFailed();
  } catch (const CLI::CallForVersion& version) {
    errno = 0;
    return out << version.what() << std::endl ? kExitDone : report.OutputFailed();
  } catch (const CLI::ParseError& error) {
    if (command().empty() && !arguments.empty() && !arguments[0].starts_with('-')) {
      return report.Usage("", "unknown command " + TerminalText(arguments[0]));
    }
    return report.Usage(command(), TerminalText(error.what()));
  }

  if (command() == "show") return Show(report, show);
  if (const std::string problem = CheckSetRequest(set); !problem.empty()) {
    return report.Usage("set", problem);
  }
  return Set(report, std::move(set));
}

}  // namespace s13pk
