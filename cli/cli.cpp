#include "cli/cli.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/json_text.h"
#include "officer_file/field_text.h"
#include "officer_file/officer_file.h"
#include "text_codec/asc2hex.h"

namespace s13pk {
namespace {

constexpr std::string_view kHelp =
    R"(Usage:
  s13pk show [--json] [--traditional] FILE...
  s13pk set FILE [--surname TEXT] [--given-name TEXT] [--courtesy-name TEXT]
                 [--biography TEXT | --biography-file PATH]
  s13pk --help

Reads and edits the four texts of Romance of the Three Kingdoms XIII (PK)
officer files (.s13pk): surname, given name, courtesy name and biography.
The file stores them in Big5 (traditional characters); s13pk shows and takes
them in simplified characters.

show  prints each file's four texts in simplified characters, labelled.
      --traditional  prints them as the file stores them (no mapping).
      --json         prints one JSON object a line per file:
                     {"file":...,"surname":...,"given_name":...,
                      "courtesy_name":...,"biography":...}
                     with the biography's line breaks as \n.
      show goes on past a file it cannot show and exits with the status of
      the first such file.

set   changes only the fields given; the others keep their bytes, and so
      does every character of a changed text that stayed as it was. A line
      break in the biography, given as a line feed or as a carriage return
      and line feed, is stored as one 0x0A byte. --biography-file reads the
      biography from a UTF-8 file; one line break at its end is dropped.
      A text whose Big5 form is longer than its field (4 bytes a name, 500
      the biography), or that holds a character Big5 cannot store, is
      refused, with the field and the characters named; the file is then
      left untouched.

Exit status:
  0  done
  1  bad usage
  2  not an officer file
  3  the file cannot be read or written
  4  a text does not fit its field or cannot be encoded in Big5
)";

constexpr std::array<FieldId, 4> kFields = {FieldId::kSurname, FieldId::kGivenName,
                                            FieldId::kCourtesyName, FieldId::kBiography};

struct Reporter {
  std::ostream& out;
  std::ostream& err;

  int Fail(int status, const std::string& file, const std::string& message) const {
    err << "s13pk: " << (file.empty() ? "" : file + ": ") << message << "\n";
    return status;
  }
  int Usage(const std::string& message) const {
    err << "s13pk: " << message << "\nTry 's13pk --help'.\n";
    return kExitUsage;
  }
};

std::string JsonKey(FieldId field) {
  std::string key(FieldName(field));
  for (char& c : key) c = c == ' ' ? '_' : c;
  return key;
}

// Display text with "\n" line breaks, as a terminal wants them.
std::string WithLineFeeds(const std::string& text) {
  return RemoveChar(text, "\r");
}

void PrintLabelled(std::ostream& out, const std::string& file, const OfficerTexts& texts) {
  out << file << "\n";
  out << "  surname:       " << texts.surname << "\n";
  out << "  given name:    " << texts.given_name << "\n";
  out << "  courtesy name: " << texts.courtesy_name << "\n";
  out << "  biography:\n";
  std::istringstream lines(WithLineFeeds(texts.biography));
  for (std::string line; std::getline(lines, line);) out << "    " << line << "\n";
}

void PrintJson(std::ostream& out, const std::string& file, const OfficerTexts& texts) {
  out << "{\"file\":" << JsonString(file);
  for (const FieldId field : kFields) {
    out << ",\"" << JsonKey(field) << "\":" << JsonString(texts.Text(field));
  }
  out << "}\n";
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
  const std::string prefix = error.kind == ErrorKind::kNotOfficerFile &&
                                     !error.reason.starts_with("not an officer file")
                                 ? "not an officer file: "
                                 : "";
  return report.Fail(ExitStatusOf(error.kind), file, prefix + error.reason);
}

// Reads one file; on failure reports it and returns the exit status.
int ReadForCommand(const Reporter& report, OfficerFields& fields, const std::string& file,
                   TextView view, OfficerTexts* texts) {
  Result<OfficerTexts> read = ReadOfficerFile(fields, file, view);
  if (!read.ok()) return Report(report, file, read.error());
  *texts = std::move(read).value();
  return kExitDone;
}

int Show(const Reporter& report, const std::vector<std::string>& arguments) {
  bool json = false;
  bool traditional = false;
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    if (argument == "--json") {
      json = true;
    } else if (argument == "--traditional") {
      traditional = true;
    } else if (argument.starts_with("--")) {
      return report.Usage("show: unknown option " + argument);
    } else {
      files.push_back(argument);
    }
  }
  if (files.empty()) return report.Usage("show: no FILE given");

  OfficerFields fields;
  InitFieldPositions(fields);
  int first_failure = kExitDone;
  for (size_t i = 0; i < files.size(); ++i) {
    OfficerTexts texts;
    const TextView view = traditional ? TextView::kTraditional : TextView::kSimplified;
    if (int status = ReadForCommand(report, fields, files[i], view, &texts); status != kExitDone) {
      if (first_failure == kExitDone) first_failure = status;
      continue;
    }
    if (json) {
      PrintJson(report.out, files[i], texts);
    } else {
      if (i > 0) report.out << "\n";
      PrintLabelled(report.out, files[i], texts);
    }
  }
  report.out.flush();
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

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  if (text.ends_with("\r\n")) {
    text.resize(text.size() - 2);
  } else if (text.ends_with("\n")) {
    text.pop_back();
  }
  return text;
}

struct SetRequest {
  std::string file;
  std::array<std::optional<std::string>, 4> texts;
  std::optional<std::string> biography_file;
};

std::optional<FieldId> FieldOfOption(std::string_view option) {
  if (option == "--surname") return FieldId::kSurname;
  if (option == "--given-name") return FieldId::kGivenName;
  if (option == "--courtesy-name") return FieldId::kCourtesyName;
  if (option == "--biography") return FieldId::kBiography;
  return std::nullopt;
}

// Parses set's arguments into request; returns an error message or "".
std::string ParseSet(const std::vector<std::string>& arguments, SetRequest* request) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> value;
    if (const size_t equals = option.find('=');
        option.starts_with("--") && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.resize(equals);
    }
    if (!option.starts_with("--")) {
      if (!request->file.empty()) return "set: more than one FILE given";
      request->file = option;
      continue;
    }
    const std::optional<FieldId> field = FieldOfOption(option);
    if (!field && option != "--biography-file") return "set: unknown option " + option;
    if (!value) {
      if (i + 1 >= arguments.size()) return "set: " + option + " needs a value";
      value = arguments[++i];
    }
    if (field) {
      request->texts[static_cast<size_t>(*field)] = *value;
    } else {
      request->biography_file = *value;
    }
  }
  if (request->file.empty()) return "set: no FILE given";
  if (request->biography_file && request->texts[3]) {
    return "set: give --biography or --biography-file, not both";
  }
  const bool any =
      request->biography_file || std::any_of(request->texts.begin(), request->texts.end(),
                                             [](const auto& text) { return text.has_value(); });
  if (!any) return "set: nothing to set; give at least one field";
  return {};
}

int Set(const Reporter& report, const std::vector<std::string>& arguments) {
  SetRequest request;
  if (std::string error = ParseSet(arguments, &request); !error.empty()) return report.Usage(error);
  if (request.biography_file) {
    std::optional<std::string> text = ReadTextFile(*request.biography_file);
    if (!text) {
      return report.Fail(kExitFileAccess, *request.biography_file, "cannot read the biography");
    }
    request.texts[3] = std::move(text);
  }

  FieldEdits edits;
  for (const FieldId field : kFields) {
    const auto& given = request.texts[static_cast<size_t>(field)];
    if (given) edits[static_cast<size_t>(field)] = DisplayLineBreaks(*given);
  }
  const Result<SaveSummary> saved = SaveOfficerFile(request.file, edits, nullptr);
  if (!saved.ok()) return Report(report, request.file, saved.error());
  return kExitDone;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  const Reporter report{out, err};
  if (arguments.empty()) return report.Usage("no command given");
  const std::string& command = arguments[0];
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (command == "--help" || command == "-h" || command == "help") {
    out << kHelp;
    return kExitDone;
  }
  for (const std::string& argument : rest) {
    if (argument == "--help" || argument == "-h") {
      out << kHelp;
      return kExitDone;
    }
  }
  if (command == "show") return Show(report, rest);
  if (command == "set") return Set(report, rest);
  return report.Usage("unknown command " + command);
}

}  // namespace s13pk
