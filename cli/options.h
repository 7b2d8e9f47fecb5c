// Every option of s13pk, each described once: the command line adds them
// to CLI11, which shows them in a command's own help, and the top-level
// help lists them under each command's heading. Each command's table is
// in the order the help lists its options.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "cli/help/help_text.h"
#include "officer_file/field_layout.h"

namespace s13pk {

// The English literal is also the key by which Tr finds the translation, so rewording it loses the
// translation until the catalogue has the new text. The doubled backslash shows as a backslash and
// an n; WrapText would treat a real line feed as a space.
inline constexpr OptionHelp kShowJson{
    "--json", "",
    "print one JSON object a line per file, with the keys file, surname, given_name, "
    "courtesy_name, biography (line breaks as \\n) and exported (what each field held, for "
    "apply); bytes of a file name that are not UTF-8 become U+FFFD, and a warning says so"};
inline constexpr OptionHelp kShowCsv{
    "--csv", "",
    "print a CSV table (RFC 4180, UTF-8 with a byte order mark) with the header row file, "
    "surname, given_name, courtesy_name, biography, exported; line breaks stay inside the quoted "
    "cell"};
inline constexpr OptionHelp kShowTraditional{"--traditional", "",
                                             "print the texts as the file stores them, unmapped"};
inline constexpr const OptionHelp* kShowOptions[] = {&kShowJson, &kShowCsv, &kShowTraditional};

inline constexpr OptionHelp kListJson{
    "--json", "",
    "print one JSON object a line per file, with the keys file, surname, given_name, "
    "courtesy_name, biography_bytes and biography_limit"};
inline constexpr OptionHelp kListCsv{
    "--csv", "",
    "print a CSV table (RFC 4180, UTF-8 with a byte order mark) with the header row file, "
    "surname, given_name, courtesy_name, biography_bytes, biography_limit"};
inline constexpr OptionHelp kListTraditional{"--traditional", "",
                                             "print the names as the file stores them, unmapped"};
inline constexpr const OptionHelp* kListOptions[] = {&kListJson, &kListCsv, &kListTraditional};

// Indexed by FieldId.
inline constexpr PerField<OptionHelp> kSetTexts = [] {
  // Each row is stored at its own field's index, so the order of kFieldTable does not matter here;
  // a field without a row would keep the default entry.
  PerField<OptionHelp> options{};
  for (const FieldRow& row : kFieldTable) {
    options[FieldIndex(row.id)] = {row.option, "TEXT", row.option_help};
  }
  return options;
}();
// The limit and the trimming told here are those ReadBiographyInput keeps; change the two
// together.
inline constexpr OptionHelp kSetBiographyFile{
    "--biography-file", "PATH",
    "read the biography from a file, UTF-8 unless --encoding says otherwise: a regular file or a "
    "pipe of at most 64 KiB; a byte order mark at its start and one line break at its end are "
    "dropped; LF, CR LF and a lone CR each break a line"};
inline constexpr OptionHelp kSetEncoding{
    "--encoding", "NAME",
    "read --biography-file in this encoding: utf-8, gbk (or gb18030, read as GB18030) or big5; "
    "without it, a file that is not UTF-8 is refused, naming the encoding it looks like (on a "
    "Chinese Windows it is read in the system's code page, as Windows programs read it)"};
inline constexpr OptionHelp kSetTraditional{
    "--traditional", "", "take the texts as traditional characters, stored as given"};
// The opening bracket is more than display: TakesNextArgument skips such an option, so in --backup
// FILE the file is not taken for CONTROL.
inline constexpr OptionHelp kSetBackup{
    "--backup", "[=CONTROL]",
    "before changing the file, copy it beside it (under the same lock), as GNU tools do: CONTROL "
    "none or off makes none, numbered or t makes FILE.~1~, FILE.~2~..., simple or never FILE~, "
    "existing or nil (the default, or VERSION_CONTROL's) numbered where numbered backups exist, "
    "else simple"};
inline constexpr OptionHelp kBackupSuffix{
    "--suffix", "SUFFIX",
    "the suffix of a simple backup instead of ~ (or SIMPLE_BACKUP_SUFFIX); asks for backups"};
// The texts' options first, then the others.
inline constexpr std::array<const OptionHelp*, kFieldCount + 5> kSetOptions = [] {
  // The 5 is the length of the list below. With a longer list, the write past the end would fail
  // the constant evaluation and so the build; with a shorter one, a null pointer would stay at the
  // end, and TakesNextArgument would dereference it.
  std::array<const OptionHelp*, kFieldCount + 5> options{};
  size_t n = 0;
  // By reference, because the address is kept: it must be that of the element in kSetTexts, not of
  // a loop copy that is gone after each pass.
  for (const OptionHelp& text : kSetTexts) options[n++] = &text;
  for (const OptionHelp* other :
       {&kSetBiographyFile, &kSetEncoding, &kSetTraditional, &kSetBackup, &kBackupSuffix}) {
    // n carries on from the texts: with four fields they fill 0 to 3, and these five fill 4 to 8.
    options[n++] = other;
  }
  return options;
}();

inline constexpr OptionHelp kApplyTraditional{
    "--traditional", "",
    "take the texts as traditional characters, stored as given (what show --json --traditional "
    "printed)"};
inline constexpr OptionHelp kApplyDryRun{
    "--dry-run", "",
    "check every line and print each file that would be written, with each field's text before "
    "and after; write nothing"};
inline constexpr OptionHelp kApplyCsv{"--csv", "",
                                      "the edits are a CSV table (also for a name ending in .csv)"};
inline constexpr OptionHelp kApplyBackup{
    "--backup", "[=CONTROL]",
    "copy each file beside it before its first change, as set --backup does; every backup is "
    "checked before the first file is written"};
inline constexpr OptionHelp kApplyForce{
    "--force", "",
    "write a field the row changed even where the file changed it too since the export (without "
    "it, such a row is refused naming both texts)"};
inline constexpr OptionHelp kApplyWait{
    "--wait", "",
    "do not refuse a file another program keeps locked past the few seconds a save waits when "
    "checking: its save waits again, and fails alone if the lock is still held"};
inline constexpr OptionHelp kApplyEncoding{
    "--encoding", "NAME",
    "read the edits in this encoding: utf-8, gbk (or gb18030, read as GB18030) or big5; without "
    "it, edits that are not UTF-8 are refused, naming the encoding they look like (on a Chinese "
    "Windows they are read in the system's code page, as Windows programs read them)"};
// The order is the help's, not that of the declarations: kApplyEncoding is declared last and
// listed fourth. Holding pointers lets kBackupSuffix stand both here and in kSetOptions.
inline constexpr const OptionHelp* kApplyOptions[] = {
    &kApplyTraditional, &kApplyDryRun,  &kApplyCsv,   &kApplyEncoding,
    &kApplyBackup,      &kBackupSuffix, &kApplyForce, &kApplyWait};

// Names are split at the comma without trimming, so no space may follow it. NameCell puts "-h, "
// before the long name, and four spaces where there is no comma, so long names start in the same
// column.
inline constexpr OptionHelp kHelpFlag{"-h,--help", "", "print this help and exit"};
inline constexpr OptionHelp kVersionFlag{"--version", "", "print the version and exit"};
inline constexpr const OptionHelp* kProgramOptions[] = {&kHelpFlag, &kVersionFlag};

// Whether the word names an option that takes the next argument as its
// value (--surname TEXT, --suffix SUFFIX), as against a flag or a flag
// whose value only follows "=" (--backup[=CONTROL]).
constexpr bool TakesNextArgument(std::string_view word) {
  // Spans give arrays of different lengths one type to loop over. A table left out here would have
  // its options with values pass for flags. The answer depends on the word alone, not on the
  // command, so a name must take its value the same way in every table.
  for (const auto& table : {std::span<const OptionHelp* const>(kShowOptions),
                            std::span<const OptionHelp* const>(kListOptions),
                            std::span<const OptionHelp* const>(kSetOptions),
                            std::span<const OptionHelp* const>(kApplyOptions),
                            std::span<const OptionHelp* const>(kProgramOptions)}) {
    for (const OptionHelp* option : table) {
      const std::string_view value = option->type_name;
      // The empty test comes first, as front() on an empty view is undefined.
      if (value.empty() || value.front() == '[') continue;
      for (std::string_view names = option->names; !names.empty();) {
        const size_t comma = names.find(',');
        // The whole word must match: --suffix does, but --suffix=.bak does not, its value being in
        // the same word already. Without a comma, substr(0, npos) is the whole name, and the next
        // line empties the view to end the loop.
        if (names.substr(0, comma) == word) return true;
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
      }
    }
  }
  return false;
}

}  // namespace s13pk
