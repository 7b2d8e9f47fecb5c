#include "cli/help/usage_error_text.h"

#include "wording/messages.h"

namespace s13pk {
namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

bool IsOption(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-';
}

// Arguments no option or operand took: unknown options first.
std::string ExtrasText(const CLI::App& app, const CLI::App* command) {
  std::vector<std::string> left = (command ? *command : app).remaining();
  if (left.empty()) left = app.remaining();
  std::vector<std::string> options;
  for (const std::string& argument : left) {
    if (IsOption(argument)) options.push_back(argument);
  }
  if (!options.empty()) return Fill(Tr("unknown option {1}"), {Joined(options)});
  if (left.empty()) return "";
  return Fill(Tr("unexpected argument {1}"), {Joined(left)});
}

std::string RequiredText(const CLI::App* command) {
  if (!command) return Fill(Tr("a command is required: show, list, set or apply"), {});
  for (const CLI::Option* option : command->get_options()) {
    if (option->get_required() && option->count() == 0) {
      // Named as the command's help names it (an operand's name is translated).
      const std::string name = option->get_name(true);
      return Fill(Tr("{1} is required"), {Tr(name.c_str())});
    }
  }
  return "";
}

// An option given more than once, or one left without its value.
std::string MismatchText(const CLI::App& command, const std::vector<std::string>& arguments) {
  for (const CLI::Option* option : command.get_options()) {
    if (option->count() > 1) return Fill(Tr("{1} is given more than once"), {option->get_name()});
  }
  // Left without its value: the last argument ("--name=" is an empty
  // value, given apart before the parse).
  if (arguments.empty()) return "";
  const CLI::Option* option = command.get_option_no_throw(arguments.back());
  if (option && option->get_type_size_min() > 0) {
    return Fill(Tr("{1} needs a value"), {option->get_name()});
  }
  return "";
}

// A value the option cannot take, given as --name=value (a flag's yes or
// no): the option and the value as typed.
std::string ConversionText(const CLI::App& command, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const size_t equals = argument.find('=');
    if (!IsOption(argument) || equals == std::string::npos) continue;
    const CLI::Option* option = command.get_option_no_throw(argument.substr(0, equals));
    if (option) {
      return Fill(Tr("{1} cannot take the value {2}"),
                  {option->get_name(), argument.substr(equals + 1)});
    }
  }
  return "";
}

std::string ExcludesText(const CLI::App& command) {
  for (const CLI::Option* option : command.get_options()) {
    if (option->count() == 0) continue;
    for (const CLI::Option* excluded : option->get_excludes()) {
      if (excluded->count() > 0) {
        return Fill(Tr("{1} and {2} cannot be given together"),
                    {option->get_name(), excluded->get_name()});
      }
    }
  }
  return "";
}

}  // namespace

std::string UsageErrorText(const CLI::ParseError& error, const CLI::App& app,
                           const CLI::App* command, const std::vector<std::string>& arguments) {
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) return ExtrasText(app, command);
  if (dynamic_cast<const CLI::RequiredError*>(&error)) return RequiredText(command);
  if (!command) return "";
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) return MismatchText(*command, arguments);
  if (dynamic_cast<const CLI::ExcludesError*>(&error)) return ExcludesText(*command);
  if (dynamic_cast<const CLI::ConversionError*>(&error)) {
    return ConversionText(*command, arguments);
  }
  return "";
}

}  // namespace s13pk
