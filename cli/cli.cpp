#include "cli/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>

#include "cli/commands/commands.h"
#include "cli/help/help_pages.h"
#include "cli/help/help_text.h"
#include "cli/help/usage_error_text.h"
#include "cli/options.h"
#include "cli/output_text.h"
#include "wording/messages.h"

namespace s13pk {
namespace {

// The --version text; {1} is the version.
constexpr const char* kVersion =
    "s13pk {1}\n"
    "Copyright (C) 2026 the s13pk developers.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.";

std::string Described(const OptionHelp& option) {
  return Tr(option.description);
}

// Each option may be given once: a second --surname is a mistake to report,
// not a value to drop silently.
CLI::Option* Once(CLI::Option* option) {
  return option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

CLI::Option* AddFlag(CLI::App& command, const OptionHelp& option, bool& flag) {
  return Once(command.add_flag(option.names, flag, Described(option)));
}

// --backup[=CONTROL] and --suffix=SUFFIX. As a flag, --backup never takes
// the next argument (the FILE) for its CONTROL: only --backup=CONTROL gives
// one, and a bare --backup reads "true".
void AddBackup(CLI::App& command, const OptionHelp& option, std::string& control,
               std::optional<std::string>& suffix) {
  Once(command.add_flag(option.names, control, Described(option)))->type_name(option.type_name);
  Once(command.add_option_function<std::string>(
           kBackupSuffix.names, [&suffix](const std::string& given) { suffix = given; },
           Described(kBackupSuffix)))
      ->type_name(kBackupSuffix.type_name);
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
      // Shown in the user's language through the formatter's labels.
      ->type_name(option.type_name);
}

// A command, its help option listed with its other options: CLI11 adds
// that before the group of the program's options applies.
CLI::App* AddCommand(CLI::App& app, const char* name, const char* description) {
  CLI::App* command = app.add_subcommand(name, Tr(description));
  command->get_help_ptr()->group(app.option_defaults()->get_group());
  return command;
}

// The command's operand, named in its help as it is in the usage.
template <typename Target>
void AddOperand(CLI::App& command, const char* name, Target& target, const char* description) {
  command.add_option(name, target, description)->type_name(name)->required();
}

// --json, --csv (not with --json) and --traditional, as show and list take
// them: options holds their help in that order.
void AddPrintChoice(CLI::App& command, const OptionHelp* const (&options)[3], PrintChoice& choice) {
  CLI::Option* json = AddFlag(command, *options[0], choice.json);
  AddFlag(command, *options[1], choice.csv)->excludes(json);
  AddTraditional(command, *options[2], choice.view);
}

void AddShow(CLI::App& app, ShowRequest& request) {
  CLI::App* show = AddCommand(app, "show", "Print the four texts of officer files");
  AddPrintChoice(*show, kShowOptions, request);
  AddOperand(*show, "FILE", request.files, Tr("Officer files; - for standard input"));
}

void AddList(CLI::App& app, ListRequest& request) {
  CLI::App* list =
      AddCommand(app, "list", "List officer files, one a line: the names and the biography's size");
  AddPrintChoice(*list, kListOptions, request);
  list->add_option("PATH", request.paths,
                   Tr("Officer files, and folders searched (with their subfolders) for *.s13pk; "
                      "the current folder when none is given"))
      ->type_name("PATH");
}

void AddApply(CLI::App& app, ApplyRequest& request) {
  CLI::App* apply =
      AddCommand(app, "apply", "Save the edits of JSON lines or a CSV table into officer files");
  AddTraditional(*apply, kApplyTraditional, request.view);
  AddFlag(*apply, kApplyDryRun, request.dry_run);
  AddFlag(*apply, kApplyCsv, request.csv);
  AddText(*apply, kApplyEncoding, [&request](const std::string& name) { request.encoding = name; });
  AddBackup(*apply, kApplyBackup, request.backup, request.suffix);
  AddFlag(*apply, kApplyForce, request.force);
  AddFlag(*apply, kApplyWait, request.wait);
  AddOperand(*apply, "EDITS", request.edits,
             Tr("The JSON lines or CSV table; - for standard input"));
}

void AddSet(CLI::App& app, SetRequest& request) {
  CLI::App* set = AddCommand(app, "set", "Change texts of one officer file");
  AddOperand(*set, "FILE", request.file, Tr("The officer file"));
  AddTraditional(*set, kSetTraditional, request.view);
  AddBackup(*set, kSetBackup, request.backup, request.suffix);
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
      AddText(*set, kSetEncoding, [&request](const std::string& name) { request.encoding = name; });
    }
  }
}

// Refuses (kUsage) a set that cannot write its file or would change nothing.
Status CheckSetRequest(const SetRequest& request) {
  if (request.file == "-") {
    return Status::Failure(Error{
        UsageError{},
        Tr("FILE cannot be standard input: set writes the file in place (name a file called - "
           "./-)")});
  }
  if (request.biography_file && request.biography_file->empty()) {
    return Status::Failure(
        Error{UsageError{}, Tr("--biography-file was given an empty path; name a file, or - "
                               "for standard input")});
  }
  if (request.encoding && !request.biography_file) {
    return Status::Failure(
        Error{UsageError{}, Tr("--encoding names the encoding of --biography-file, which was not "
                               "given")});
  }
  const bool any =
      request.biography_file || std::any_of(request.texts.begin(), request.texts.end(),
                                            [](const auto& text) { return text.has_value(); });
  if (any) return Status::Ok();
  return Status::Failure(Error{UsageError{}, Tr("nothing to set; give at least one field")});
}

// Whether some command has the long option name (without its dashes) and
// it takes a value.
bool TakesValue(CLI::App& app, std::string_view name) {
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    for (const CLI::Option* option : command->get_options()) {
      const std::vector<std::string>& names = option->get_lnames();
      if (option->get_expected_min() > 0 &&
          std::find(names.begin(), names.end(), name) != names.end()) {
        return true;
      }
    }
  }
  return false;
}

// CLI11 reads "--NAME=" as a bare "--NAME" and takes the next argument (the
// FILE, or the next option) for its value, so "--biography= --backup"
// would store the text "--backup". An empty value after "=" is an empty
// value: the arguments with each such option given as "--NAME" and "",
// up to a "--".
std::vector<std::string> WithEmptyValuesApart(CLI::App& app,
                                              const std::vector<std::string>& arguments) {
  std::vector<std::string> apart;
  auto argument = arguments.begin();
  for (; argument != arguments.end() && *argument != "--"; ++argument) {
    const std::string& given = *argument;
    if (given.size() > 3 && given.starts_with("--") && given.ends_with('=') &&
        TakesValue(app, std::string_view(given).substr(2, given.size() - 3))) {
      apart.push_back(given.substr(0, given.size() - 1));
      apart.emplace_back();
    } else {
      apart.push_back(given);
    }
  }
  apart.insert(apart.end(), argument, arguments.end());
  return apart;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  const Reporter report{out, err};
  CLI::App app("Shows and edits the texts of 三国志13 PK officer files", "s13pk");
  // On Windows CLI11 would take /tmp/x for an option; every command's
  // options are inherited from here.
  app.allow_windows_style_options(false);
  // Before the commands are added, which take both from here.
  app.formatter(CommandHelpFormatter());
  app.option_defaults()->group(Tr("Options"));
  app.set_help_flag(kHelpFlag.names, Described(kHelpFlag));
  app.set_version_flag(kVersionFlag.names, Fill(Tr(kVersion), {S13PK_VERSION}),
                       Described(kVersionFlag));
  app.require_subcommand(1);
  ShowRequest show;
  ListRequest list;
  SetRequest set;
  ApplyRequest apply;
  AddShow(app, show);
  AddList(app, list);
  AddSet(app, set);
  AddApply(app, apply);
  // Set last: each command keeps CLI11's own help, listing its options.
  app.formatter_fn([](const CLI::App*, std::string, CLI::AppFormatMode) { return TopLevelHelp(); });

  if (arguments.size() == 1 && arguments[0] == "help") return RunCommandLine({"--help"}, out, err);
  const std::vector<std::string> parsed = WithEmptyValuesApart(app, arguments);
  std::vector<std::string> reversed(parsed.rbegin(), parsed.rend());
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
    const auto chosen = app.get_subcommands();
    const std::string text =
        UsageErrorText(error, app, chosen.empty() ? nullptr : chosen.front(), arguments);
    return report.Usage(command(), TerminalText(text.empty() ? error.what() : text));
  }

  if (command() == "show") return Show(report, show);
  if (command() == "list") return List(report, list);
  if (command() == "apply") return Apply(report, apply);
  if (const Status checked = CheckSetRequest(set); !checked.ok()) {
    return report.Usage("set", checked.reason());
  }
  return Set(report, std::move(set));
}

}  // namespace s13pk
