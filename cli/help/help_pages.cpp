/*
 * Builds the two kinds of help the program prints. The top-level help is put together from two
 * long texts and, between them, one section per entry of a table of option lists, each part
 * translated on its own. The help of a single command goes through a CLI11 formatter whose
 * overrides replace the usage line, the groups and the option lines. Both paths measure and wrap
 * text with the helpers in help_text, so translated text lines up by terminal columns rather than
 * bytes.
 */
#include "cli/help/help_pages.h"

#include "cli/help/help_text.h"
#include "cli/options.h"
#include "wording/messages.h"

namespace s13pk {
namespace {

// The top-level help, which help2man also turns into the manual page: its
// "Usage:" lines, the paragraph after them and the "Xxx:" headings become
// the page's sections. Between these two parts stand the options' sections.
constexpr const char* kHelpIntroduction =
    R"(Usage: s13pk show [OPTION]... [--] FILE...
  or:  s13pk list [OPTION]... [--] [PATH]...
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

list prints one line per officer file: the file, its three names and the
bytes its biography takes of the 500 it may (--json and --csv as show has
them), in columns that allow for Chinese characters' double width. A folder
is searched, with its subfolders, for *.s13pk files (backups never match);
without a PATH, the current folder. list goes on past a file it cannot read
and exits with the status of the first such file.

set saves the fields given and nothing else. It locks the file, reads its
fields, and writes each given field whose text differs; the other fields
keep every byte, and so does each character of a changed text that stayed
as it was. Two saves of one file by s13pk never interleave. A line break in
the biography, given as a line feed, a carriage return and line feed, or a
lone carriage return, is stored as one 0x0A byte; a 0x0D byte the file
stores keeps its byte while the text keeps it. Where the traditional form of
a character has no Big5 code, the next form that has one is stored (兼收并蓄
as 兼收並蓄). A text whose Big5 form is longer than its field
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
Edits that are not UTF-8 (a spreadsheet on Chinese Windows saves plain CSV
in GBK or Big5) are refused in one message naming the encoding they look
like, which --encoding then reads; on a Chinese Windows they are read in the
system's code page, as Windows programs read them.

Messages follow the locale: simplified Chinese for zh_CN, traditional for
zh_TW, English otherwise.

A FILE, PATH or EDITS of "-" is standard input. "--" ends the options:
every argument after it is a file. "s13pk COMMAND --help" lists one
command's options.
)";

// The literal opens right after its parenthesis and ends with a line break, so the blank line
// above "Exit status:" comes from TopLevelHelp alone. Tr gets the whole text as one message.
constexpr const char* kHelpClosing =
    R"(Exit status:
  0  done
  1  bad usage (also a line of apply that is not an edit)
  2  not an officer file
  3  a file (or standard output) cannot be read or written, or changed under
     the edit: a row of apply changes a field the file changed since the
     export (a conflict), or another program wrote the file during a save
  4  a text does not fit its field, cannot be encoded in Big5, is not
     UTF-8 text, or holds "?" where a spreadsheet lost characters its code
     page lacks

Examples:
  s13pk show zhao_yun.s13pk

  s13pk set zhao_yun.s13pk --courtesy-name 子龙 --biography-file bio.txt

  s13pk show --json *.s13pk > officers.jsonl
  (edit officers.jsonl)
  s13pk apply officers.jsonl

  s13pk show --csv *.s13pk > officers.csv
  (edit officers.csv in a spreadsheet)
  s13pk apply --dry-run officers.csv
  s13pk apply --backup officers.csv
)";

// The sections of the top-level help, at the columns that fit their names.
constexpr HelpSection kHelpSections[] = {
    {"Show options:", kShowOptions, 23}, {"List options:", kListOptions, 23},
    {"Set options:", kSetOptions, 29},   {"Apply options:", kApplyOptions, 26},
    {"Options:", kProgramOptions, 17},
};

// Where the descriptions start.
constexpr size_t kDescriptionColumn = 30;

// CLI11 calls make_usage and make_group when a command's help is asked for; make_group then has
// make_option lay out each line from make_option_name and make_option_opts. The labels and the
// column width set in the constructor are the state they share.
class TranslatedFormatter final : public CLI::Formatter {
 public:
  // Labels are translated once, as the object is made, while headings and usage patterns go
  // through Tr each time help is printed.
  TranslatedFormatter() {
    // CLI11's own words, and the value and operand names s13pk gives.
    for (const char* key : {"OPTIONS", "REQUIRED", "Positionals", "TEXT", "PATH", "FILE", "EDITS",
                            "SUFFIX", "NAME"}) {
      // Stored under the English word, which get_label gives back unchanged when it has no label.
      // A new value or operand name therefore stays in English until it is added to this list.
      label(key, Tr(key));
    }
    // make_option reads this back. With kHelpWidth at 78 it leaves 48 columns for descriptions.
    column_width(kDescriptionColumn);
  }

  std::string make_usage(const CLI::App* app, std::string name) const override {
    std::string usage = Fill(Tr("Usage: {1}"), {name});
    // The options label appears only if the command has at least one option that is given by name.
    if (!app->get_options([](const CLI::Option* option) { return option->nonpositional(); })
             .empty()) {
      usage += " [" + get_label("OPTIONS") + "]";
    }
    for (const CLI::Option* operand :
         app->get_options([](const CLI::Option* option) { return option->get_positional(); })) {
      // CLI11's make_option_usage calls make_option_name below with is_positional true, so the
      // operand appears here under the same translated name as in its own line.
      usage += " " + make_option_usage(operand);
    }
    return usage + "\n";
  }

  std::string make_group(std::string group, bool is_positional,
                         std::vector<const CLI::Option*> options) const override {
    // The colon is part of the translated pattern, so a language can use its own; the group's name
    // goes in as it was passed.
    std::string text = "\n" + Fill(Tr("{1}:"), {group}) + "\n";
    for (const CLI::Option* option : options) text += make_option(option, is_positional);
    return text;
  }

  // An operand by its name in the user's language, as the usage shows it.
  std::string make_option_name(const CLI::Option* option, bool is_positional) const override {
    // The arguments ask CLI11 for the positional name alone, and that name is the key of the
    // label.
    if (is_positional) return get_label(option->get_name(true, false));
    return CLI::Formatter::make_option_name(option, false);
  }

  // The value's name, and the options it cannot be given with: all that
  // s13pk's options use of CLI11's.
  std::string make_option_opts(const CLI::Option* option) const override {
    std::string opts;
    // An operand is named by its value's name already.
    const std::string type_name = option->get_type_name();
    // Tested before the type size because a plain flag has size 0 and would fail the next test. No
    // space is added, so the bracket joins the option's name.
    if (type_name.starts_with('[')) {
      opts += type_name;  // a flag's optional value: --backup[=CONTROL]
    } else if (option->get_type_size() != 0 && !option->get_positional()) {
      if (!type_name.empty()) opts += " " + get_label(type_name);
    }
    // CLI11 gives an option without an upper limit at least this maximum; one that takes a small
    // fixed number of values gets no dots.
    if (option->get_expected_max() >= CLI::detail::expected_max_vector_size) opts += " ...";
    if (option->get_required()) opts += " " + get_label("REQUIRED");
    std::string excluded;
    // Each name brings its own leading space, which is why the pattern has none after its colon.
    // CLI11 records an exclusion on both options, so each one's line names the other.
    for (const CLI::Option* other : option->get_excludes()) excluded += " " + other->get_name();
    if (!excluded.empty()) opts += " " + Fill(Tr("Excludes:{1}"), {excluded});
    return opts;
  }

  std::string make_option(const CLI::Option* option, bool is_positional) const override {
    std::string text = "  " + make_option_name(option, is_positional) + make_option_opts(option);
    // Counted in terminal columns, since a Chinese character takes three bytes in UTF-8 but two
    // columns.
    const size_t width = DisplayWidth(text);
    const size_t column = get_column_width();
    // A name too wide for the column puts its description on the next line.
    if (width + 2 > column) {
      text.append("\n").append(column, ' ');
    } else {
      // The test above leaves at least two spaces here and keeps the subtraction from wrapping
      // below zero. "  --surname TEXT" is 16 wide and gets 14 spaces; a width of 28 gets two, and
      // 29 moves the description down.
      text.append(column - width, ' ');
    }
    // Both starts are the same column because text is already padded to it. An empty description
    // still yields one empty line, so the loop adds nothing.
    const std::vector<std::string> lines = WrapText(make_option_desc(option), column, column);
    for (size_t i = 0; i < lines.size(); ++i) {
      // Only continuation lines are indented here; the first follows the padding already written.
      if (i > 0) text.append("\n").append(column, ' ');
      text += lines[i];
    }
    return text + "\n";
  }
};

}  // namespace

std::string TopLevelHelp() {
  std::string help = Tr(kHelpIntroduction);
  for (const HelpSection& section : kHelpSections) {
    // Each section's text ends with a line break, as the introduction does, so the one added in
    // front makes a single blank line between parts.
    help.append("\n").append(HelpSectionText(section));
  }
  return help.append("\n").append(Tr(kHelpClosing));
}

// Call this once Tr gives the user's language, because the labels are fixed in the constructor.
std::shared_ptr<CLI::Formatter> CommandHelpFormatter() {
  return std::make_shared<TranslatedFormatter>();
}

}  // namespace s13pk
