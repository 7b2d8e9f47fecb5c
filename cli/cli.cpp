#include "cli/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>

#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/messages.h"
#include "cli/output_text.h"

namespace s13pk {
namespace {

// The top-level help, which help2man also turns into the manual page: its
// "Usage:" lines, the paragraph after them and the "Xxx:" headings become
// the page's sections. Between these two parts stand the options' sections.
constexpr const char* kHelpIntroduction =
    R"(Usage: s13pk show [OPTION]... [--] FILE...
  or:  s13pk set [OPTION]... [--] FILE
  or:  s13pk apply [OPTION]... [--] EDITS
  or:  s13pk --help | --version
Shows and edits the four texts of Romance of the Three Kingdoms XIII (PK)
officer files (.s13pk): surname, given name, courtesy name and biography.
The file stores them in Big5 (traditional characters); s13pk shows and takes
them in simplified characters, or with --traditional as stored.

show prints each file's four texts, labelled. Control characters and bytes
that are not UTF-8 are shown as escapes (\x1b), so a shared file cannot
drive the terminal. show goes on past a file it cannot show and exits with
the status of the first such file.

set saves the fields given and nothing else. It locks the file, reads its
fields, and writes each given field whose text differs; the other fields
keep every byte, and so does each character of a changed text that stayed
as it was. Two saves of one file by s13pk never interleave. A line break in
the biography, given as a line feed, a carriage return and line feed, or a
lone carriage return, is stored as one 0x0A byte; a 0x0D byte the file
stores keeps its byte while the text keeps it. Where the traditional form of
a character has no Big5 code, the next form that has one is stored (并州 as
並州). A text whose Big5 form is longer than its field
(4 bytes a name, 500 the biography), that holds a character Big5 cannot
store, or that is not UTF-8 text or holds a NUL is refused, with the field
and the characters named; the file is then left untouched.

apply saves the edits of JSON lines, one object a line as show --json
prints them: "file" and any of "surname", "given_name", "courtesy_name" and
"biography" ("\n" a line break); a key left out, or null, leaves its field
alone, and a file name is taken from the current folder. With --csv, or for
a file whose name ends in .csv, the edits are a CSV table as show --csv
prints it: a header row naming the columns in any order, "file" required,
a column left out leaves its field alone, an empty cell empties the field,
and other columns are ignored (and named once). Each file is saved as set
saves it, all in one process. All or nothing: apply first checks every line
(its file read, every text encoded) and writes nothing if any line is
refused, listing each with its line number and file; a failure while
writing (a full disk) is reported line by line. At the end one line on
standard error counts the files written and unchanged and the lines
refused. A "file" holding a NUL is refused, and one holding U+FFFD (which
show prints for bytes of a name that are not UTF-8) is taken only if a file
has exactly that name. apply of what show --json or show --csv printed,
unchanged, leaves every file as it was, byte for byte.

Messages follow the locale: simplified Chinese for zh_CN, traditional for
zh_TW, English otherwise.

A FILE, PATH or EDITS of "-" is standard input. "--" ends the options:
every argument after it is a file. "s13pk COMMAND --help" lists one
command's options.
)";

constexpr const char* kHelpClosing =
    R"(Exit status:
  0  done
  1  bad usage (also a line of apply that is not an edit)
  2  not an officer file
  3  a file (or standard output) cannot be read or written
  4  a text does not fit its field, cannot be encoded in Big5, or is not
     UTF-8 text

Examples:
  s13pk show samples/zhao_yun.s13pk

  s13pk set zhao_yun.s13pk --courtesy-name 子龙 --biography-file bio.txt

  s13pk show --json *.s13pk > officers.jsonl; edit it; s13pk apply officers.jsonl

  s13pk show --csv *.s13pk > officers.csv; edit it in a spreadsheet;
  s13pk apply --dry-run officers.csv; s13pk apply --backup officers.csv
)";

constexpr std::string_view kVersion = "s13pk " S13PK_VERSION
                                      "\n"
                                      "Copyright (C) 2026 the s13pk developers.\n"
                                      "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                      "This is free software: you are free to change and "
                                      "redistribute it.\n"
                                      "There is NO WARRANTY, to the extent permitted by law.";

// The options of each command, each described once (see help_text.h), in
// the order the help lists them.
constexpr OptionHelp kShowJson{
    "--json", "",
    "print one JSON object a line per file, with the keys file, surname, given_name, "
    "courtesy_name and biography (line breaks as \\n); bytes of a file name that are not UTF-8 "
    "become U+FFFD, and a warning says so"};
constexpr OptionHelp kShowCsv{
    "--csv", "",
    "print a CSV table (RFC 4180, UTF-8 with a byte order mark) with the header row file, "
    "surname, given_name, courtesy_name, biography; line breaks stay inside the quoted cell"};
constexpr OptionHelp kShowTraditional{"--traditional", "",
                                      "print the texts as the file stores them, unmapped"};
constexpr const OptionHelp* kShowOptions[] = {&kShowJson, &kShowCsv, &kShowTraditional};

// Indexed by FieldId.
constexpr PerField<OptionHelp> kSetTexts = {{
    {"--surname", "TEXT", "the surname (at most 4 Big5 bytes)"},
    {"--given-name", "TEXT", "the given name (at most 4 Big5 bytes)"},
    {"--courtesy-name", "TEXT", "the courtesy name (at most 4 Big5 bytes)"},
    {"--biography", "TEXT", "the biography (at most 500 Big5 bytes)"},
}};
constexpr OptionHelp kSetBiographyFile{
    "--biography-file", "PATH",
    "read the biography from a UTF-8 file: a regular file or a pipe of at most 64 KiB; a byte "
    "order mark at its start and one line break at its end are dropped; LF, CR LF and a lone CR "
    "each break a line"};
constexpr OptionHelp kSetTraditional{"--traditional", "",
                                     "take the texts as traditional characters, stored as given"};
constexpr OptionHelp kSetBackup{
    "--backup", "",
    "before changing the file, copy it to FILE~ (under the same lock), replacing an older FILE~"};
constexpr const OptionHelp* kSetOptions[] = {&kSetTexts[0], &kSetTexts[1],      &kSetTexts[2],
                                             &kSetTexts[3], &kSetBiographyFile, &kSetTraditional,
                                             &kSetBackup};

constexpr OptionHelp kApplyTraditional{
    "--traditional", "",
    "take the texts as traditional characters, stored as given (what show --json --traditional "
    "printed)"};
constexpr OptionHelp kApplyDryRun{
    "--dry-run", "",
    "check every line and print each file that would be written, with each field's text before "
    "and after; write nothing"};
constexpr OptionHelp kApplyCsv{"--csv", "",
                               "the edits are a CSV table (also for a name ending in .csv)"};
constexpr OptionHelp kApplyBackup{"--backup", "",
                                  "copy each file to FILE~ before its first change"};
constexpr const OptionHelp* kApplyOptions[] = {&kApplyTraditional, &kApplyDryRun, &kApplyCsv,
                                               &kApplyBackup};

constexpr OptionHelp kHelpFlag{"-h,--help", "", "print this help and exit"};
constexpr OptionHelp kVersionFlag{"--version", "", "print the version and exit"};
constexpr const OptionHelp* kProgramOptions[] = {&kHelpFlag, &kVersionFlag};

// The sections of the top-level help, at the columns that fit their names.
constexpr HelpSection kHelpSections[] = {
    {"Show options:", kShowOptions, 23},
    {"Set options:", kSetOptions, 29},
    {"Apply options:", kApplyOptions, 23},
    {"Options:", kProgramOptions, 17},
};

std::string TopLevelHelp() {
  std::string help = Tr(kHelpIntroduction);
  for (const HelpSection& section : kHelpSections) {
    help.append("\n").append(HelpSectionText(section));
  }
  return help.append("\n").append(Tr(kHelpClosing));
}

// Where CLI11 starts the descriptions in a command's help.
constexpr size_t kCommandHelpColumn = 30;

std::string Described(const OptionHelp& option) {
  return CommandHelpDescription(option, kCommandHelpColumn);
}

// Each option may be given once: a second --surname is a mistake to report,
// not a value to drop silently.
CLI::Option* Once(CLI::Option* option) {
  return option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

CLI::Option* AddFlag(CLI::App& command, const OptionHelp& option, bool& flag) {
  return Once(command.add_flag(option.names, flag, Described(option)));
}

// --traditional: the texts as the file stores them, unmapped.
CLI::Option* AddTraditional(CLI::App& command, const OptionHelp& option, TextView& view) {
  return Once(command.add_flag_callback(
      option.names, [&view] { view = TextView::kTraditional; }, Described(option)));
}

CLI::Option* AddText(CLI::App& command, const OptionHelp& option,
                     std::function<void(const std::string&)> take) {
  return Once(command.add_option_function<std::string>(option.names, std::move(take),
                                                       Described(option)))
      // In English: CLI11 pads the column by bytes, not by what a terminal shows.
      ->type_name(option.type_name);
}

// The command's operand, named in its help as it is in the usage.
template <typename Target>
void AddOperand(CLI::App& command, const char* name, Target& target, const char* description) {
  command.add_option(name, target, description)->type_name(name)->required();
}

void AddShow(CLI::App& app, ShowRequest& request) {
  CLI::App* show = app.add_subcommand("show", Tr("Print the four texts of officer files"));
  CLI::Option* json = AddFlag(*show, kShowJson, request.json);
  AddFlag(*show, kShowCsv, request.csv)->excludes(json);
  AddTraditional(*show, kShowTraditional, request.view);
  AddOperand(*show, "FILE", request.files, Tr("Officer files; - for standard input"));
}

void AddApply(CLI::App& app, ApplyRequest& request) {
  CLI::App* apply =
      app.add_subcommand("apply", Tr("Save the edits of JSON lines into officer files"));
  AddTraditional(*apply, kApplyTraditional, request.view);
  AddFlag(*apply, kApplyDryRun, request.dry_run);
  AddFlag(*apply, kApplyCsv, request.csv);
  AddFlag(*apply, kApplyBackup, request.backup);
  AddOperand(*apply, "EDITS", request.edits,
             Tr("The JSON lines or CSV table; - for standard input"));
}

void AddSet(CLI::App& app, SetRequest& request) {
  CLI::App* set = app.add_subcommand("set", Tr("Change texts of one officer file"));
  AddOperand(*set, "FILE", request.file, Tr("The officer file"));
  AddTraditional(*set, kSetTraditional, request.view);
  AddFlag(*set, kSetBackup, request.backup);
  // Each text option takes the next argument whatever it looks like, so
  // --biography -h sets the biography to "-h".
  for (FieldId field : kAllFields) {
    CLI::Option* option = AddText(
        *set, kSetTexts[FieldIndex(field)],
        [&request, field](const std::string& text) { request.texts[FieldIndex(field)] = text; });
    if (field == FieldId::kBiography) {
      AddText(*set, kSetBiographyFile, [&request](const std::string& path) {
        request.biography_file = path;
      })->excludes(option);
    }
  }
}

// Refuses (kUsage) a set that cannot write its file or would change nothing.
Status CheckSetRequest(const SetRequest& request) {
  if (request.file == "-") {
    return Status::Failure(Error{
        ErrorKind::kUsage,
        Tr("FILE cannot be standard input: set writes the file in place (name a file called - "
           "./-)")});
  }
  const bool any =
      request.biography_file || std::any_of(request.texts.begin(), request.texts.end(),
                                            [](const auto& text) { return text.has_value(); });
  if (any) return Status::Ok();
  return Status::Failure(Error{ErrorKind::kUsage, Tr("nothing to set; give at least one field")});
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  const Reporter report{out, err};
  CLI::App app("Shows and edits the texts of 三国志13 PK officer files", "s13pk");
  // On Windows CLI11 would take /tmp/x for an option; every command's
  // options are inherited from here.
  app.allow_windows_style_options(false);
  app.set_help_flag(kHelpFlag.names, Described(kHelpFlag));
  app.set_version_flag(kVersionFlag.names, std::string(kVersion), Described(kVersionFlag));
  app.require_subcommand(1);
  ShowRequest show;
  SetRequest set;
  ApplyRequest apply;
  AddShow(app, show);
  AddSet(app, set);
  AddApply(app, apply);
  // Set last: each command keeps CLI11's own help, listing its options.
  app.formatter_fn([](const CLI::App*, std::string, CLI::AppFormatMode) { return TopLevelHelp(); });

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
      return report.Usage("", Fill(Tr("unknown command {1}"), {TerminalText(arguments[0])}));
    }
    return report.Usage(command(), TerminalText(error.what()));
  }

  if (command() == "show") return Show(report, show);
  if (command() == "apply") return Apply(report, apply);
  if (const Status checked = CheckSetRequest(set); !checked.ok()) {
    return report.Usage("set", checked.reason());
  }
  return Set(report, std::move(set));
}

}  // namespace s13pk
