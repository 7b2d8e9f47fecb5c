#include "cli/help/command_help.h"

#include "cli/help/help_text.h"
#include "wording/messages.h"

namespace s13pk {
namespace {

// Where the descriptions start.
constexpr size_t kDescriptionColumn = 30;

class TranslatedFormatter final : public CLI::Formatter {
 public:
  TranslatedFormatter() {
    // CLI11's own words, and the value and operand names s13pk gives.
    for (const char* key : {"OPTIONS", "REQUIRED", "Positionals", "TEXT", "PATH", "FILE", "EDITS",
                            "SUFFIX", "NAME"}) {
      label(key, Tr(key));
    }
    column_width(kDescriptionColumn);
  }

  std::string make_usage(const CLI::App* app, std::string name) const override {
    std::string usage = Fill(Tr("Usage: {1}"), {name});
    if (!app->get_options([](const CLI::Option* option) { return option->nonpositional(); })
             .empty()) {
      usage += " [" + get_label("OPTIONS") + "]";
    }
    for (const CLI::Option* operand :
         app->get_options([](const CLI::Option* option) { return option->get_positional(); })) {
      usage += " " + make_option_usage(operand);
    }
    return usage + "\n";
  }

  std::string make_group(std::string group, bool is_positional,
                         std::vector<const CLI::Option*> options) const override {
    std::string text = "\n" + Fill(Tr("{1}:"), {group}) + "\n";
    for (const CLI::Option* option : options) text += make_option(option, is_positional);
    return text;
  }

  // An operand by its name in the user's language, as the usage shows it.
  std::string make_option_name(const CLI::Option* option, bool is_positional) const override {
    if (is_positional) return get_label(option->get_name(true, false));
    return CLI::Formatter::make_option_name(option, false);
  }

  // The value's name, and the options it cannot be given with: all that
  // s13pk's options use of CLI11's.
  std::string make_option_opts(const CLI::Option* option) const override {
    std::string opts;
    // An operand is named by its value's name already.
    const std::string type_name = option->get_type_name();
    if (type_name.starts_with('[')) {
      opts += type_name;  // a flag's optional value: --backup[=CONTROL]
    } else if (option->get_type_size() != 0 && !option->get_positional()) {
      if (!type_name.empty()) opts += " " + get_label(type_name);
    }
    if (option->get_expected_max() >= CLI::detail::expected_max_vector_size) opts += " ...";
    if (option->get_required()) opts += " " + get_label("REQUIRED");
    std::string excluded;
    for (const CLI::Option* other : option->get_excludes()) excluded += " " + other->get_name();
    if (!excluded.empty()) opts += " " + Fill(Tr("Excludes:{1}"), {excluded});
    return opts;
  }

  std::string make_option(const CLI::Option* option, bool is_positional) const override {
    std::string text = "  " + make_option_name(option, is_positional) + make_option_opts(option);
    const size_t width = DisplayWidth(text);
    const size_t column = get_column_width();
    // A name too wide for the column puts its description on the next line.
    if (width + 2 > column) {
      text.append("\n").append(column, ' ');
    } else {
      text.append(column - width, ' ');
    }
    const std::vector<std::string> lines = WrapText(make_option_desc(option), column, column);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text.append("\n").append(column, ' ');
      text += lines[i];
    }
    return text + "\n";
  }
};

}  // namespace

std::shared_ptr<CLI::Formatter> CommandHelpFormatter() {
  return std::make_shared<TranslatedFormatter>();
}

}  // namespace s13pk
