// list: one row per officer file, for an overview of many: the file, the
// three names and how much of the biography's field the text takes. A
// folder is searched, subfolders too, for officer files. Files are read on
// a few threads; rows come in the order of the operands, each folder's
// files in natural order, as the editor steps through a folder. A file
// reached twice (named twice, or also through its folder) is listed once.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <variant>

#include "cli/commands/commands.h"
#include "cli/commands/input_file_system.h"
#include "cli/commands/ordered_work.h"
#include "cli/edits/csv.h"
#include "cli/edits/field_texts.h"
#include "cli/edits/json_output.h"
#include "cli/edits/text_input.h"
#include "cli/help/help_text.h"
#include "cli/output_text.h"
#include "officer_file/field_text.h"
#include "officer_file/file_access.h"
#include "text_codec/natural_order.h"
#include "wording/error_text.h"
#include "wording/messages.h"

namespace s13pk {
namespace {

// Paths as the core takes them: UTF-8 on Windows, the system's bytes
// elsewhere.
std::filesystem::path PathOf(const std::string& text) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
  return std::filesystem::path(text);
#endif
}

std::string TextOf(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

// Named like an officer file: the extension in any case, as Windows
// treats names.
bool IsOfficerFileName(const std::filesystem::path& path) {
  std::string extension = TextOf(path.extension());
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".s13pk";
}

// Paths part by part, each part in natural order: a folder's files and
// subfolders interleave by name, as the parts compare.
bool PathNaturallyBefore(const std::filesystem::path& a, const std::filesystem::path& b) {
  auto x = a.begin();
  auto y = b.begin();
  for (; x != a.end() && y != b.end(); ++x, ++y) {
    const std::string part_a = TextOf(*x);
    const std::string part_b = TextOf(*y);
    if (part_a != part_b) return NaturallyBefore(part_a, part_b);
  }
  return x == a.end() && y != b.end();
}

// A folder that cannot be searched, and the system's reason.
struct FolderFailure {
  std::string folder;  // named as the operand's files are
  Error error;
};

Error SearchError(const std::error_code& error) {
  // The system's own code, which on Windows is not an errno.
  const int system_error = error.default_error_condition().value();
#ifdef _WIN32
  const std::string reason = SystemErrorText(system_error, static_cast<uint32_t>(error.value()));
#else
  const std::string reason = SystemErrorText(system_error);
#endif
  FileAccessError access;
  access.system_error = system_error;
  return Error{std::move(access), Fill(Tr("cannot search the folder: {1}"), {reason})};
}

// The files one operand stands for: itself, or the officer files in a
// folder and its subfolders, in natural order part by part. Backups
// (FILE~, FILE.~1~) do not end in .s13pk, so they are never found. Files
// under the current folder, when no operand is given, are named from it.
// Folders are read one at a time: one that cannot be read (no permission,
// removed meanwhile) is a failure of its own, named, and every other is
// still searched. Links to folders are not followed, so a link to a parent
// cannot make the search endless.
struct Operand {
  std::vector<std::string> files;
  std::vector<FolderFailure> failures;
};

Operand FilesOf(const std::string& operand, bool implicit) {
  Operand found;
  const std::filesystem::path root = PathOf(operand);
  std::error_code error;
  if (operand == "-" || !std::filesystem::is_directory(root, error)) {
    found.files.push_back(operand);
    return found;
  }
  const auto name = [&](const std::filesystem::path& path) {
    return TextOf(implicit ? path.lexically_relative(root) : path);
  };
  std::vector<std::filesystem::path> paths;
  std::vector<std::filesystem::path> folders{root};
  while (!folders.empty()) {
    const std::filesystem::path folder = std::move(folders.back());
    folders.pop_back();
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
      std::error_code ignored;
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        folders.push_back(it->path());
      } else if (IsOfficerFileName(it->path()) && it->is_regular_file(ignored)) {
        paths.push_back(it->path());
      }
    }
    if (error) {
      found.failures.push_back({folder == root ? operand : name(folder), SearchError(error)});
      error.clear();
    }
  }
  std::sort(paths.begin(), paths.end(), PathNaturallyBefore);
  std::stable_sort(found.failures.begin(), found.failures.end(),
                   [](const FolderFailure& a, const FolderFailure& b) {
                     return PathNaturallyBefore(PathOf(a.folder), PathOf(b.folder));
                   });
  for (const std::filesystem::path& path : paths) found.files.push_back(name(path));
  return found;
}

// The header row of --csv: the file, the names, the biography's figures.
std::vector<std::string> ListColumns() {
  std::vector<std::string> columns = {"file"};
  for (const FieldId field : kNameFields) columns.push_back(JsonKey(field));
  const std::string biography = JsonKey(FieldId::kBiography);
  columns.push_back(biography + "_bytes");
  columns.push_back(biography + "_limit");
  return columns;
}

// One file's row: its cells, ready for the form asked for.
struct ListedFile {
  int status = kExitDone;
  std::string err;
  bool read = false;
  std::string file;
  PerField<std::string> names;  // the three names (the biography's unused)
  size_t biography_bytes = 0;
};

ListedFile ListFile(const ListRequest& request, const std::string& file, FileSystem& file_system) {
  thread_local OfficerFields fields = PositionedFields();
  ListedFile listed;
  listed.file = file;
  const Result<OfficerTexts> texts = ReadOfficerFile(fields, file, request.view, file_system);
  if (!texts.ok()) {
    listed.status = ExitStatusOf(texts.error());
    listed.err = MessageLine(file, ErrorText(texts.error()));
    return listed;
  }
  listed.read = true;
  for (const FieldId field : kNameFields)
    listed.names[FieldIndex(field)] = texts.value().Text(field);
  listed.biography_bytes = ReadTextBytes(fields, FieldId::kBiography).size();
  return listed;
}

std::string Usage(size_t bytes) {
  return std::to_string(bytes) + "/" + std::to_string(FieldTextLimit(FieldId::kBiography));
}

// The rows as a table for a terminal: each column as wide as its widest
// cell in terminal columns (a Chinese character takes two), two spaces
// between columns, the biography's figures aligned right.
std::string Table(const std::vector<ListedFile>& rows) {
  std::vector<std::vector<std::string>> cells = {{Tr("File")}};
  for (const FieldRow& field : kFieldTable) cells.front().push_back(Tr(field.heading));
  for (const ListedFile& row : rows) {
    std::vector<std::string> line = {TerminalText(row.file)};
    for (const FieldId field : kNameFields)
      line.push_back(TerminalText(row.names[FieldIndex(field)]));
    line.push_back(Usage(row.biography_bytes));
    cells.push_back(std::move(line));
  }
  std::vector<size_t> widths(cells.front().size(), 0);
  for (const auto& line : cells) {
    for (size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(line[c]));
  }
  std::string table;
  for (const auto& line : cells) {
    for (size_t c = 0; c < line.size(); ++c) {
      const std::string padding(widths[c] - DisplayWidth(line[c]), ' ');
      if (c + 1 < line.size()) {
        table += line[c] + padding + "  ";
      } else {
        table += padding + line[c];
      }
    }
    table += "\n";
  }
  return table;
}

}  // namespace

int List(const Reporter& report, const ListRequest& request) {
  const bool implicit = request.paths.empty();
  std::vector<std::string> files;
  int first_failure = kExitDone;
  for (const std::string& operand : implicit ? std::vector<std::string>{"."} : request.paths) {
    Operand found = FilesOf(operand, implicit);
    for (const FolderFailure& failure : found.failures) {
      NoteFailure(report.Fail(ExitStatusOf(failure.error), failure.folder, failure.error.reason),
                  &first_failure);
    }
    if (found.failures.empty() && found.files.empty()) {
      // Not a failure (a script may list folders that have none yet), but
      // a user who typed the wrong folder is told why nothing is listed.
      report.Warn(operand, Tr("no officer files (*.s13pk) in this folder or its subfolders"));
    }
    files.insert(files.end(), found.files.begin(), found.files.end());
  }
  // One row a file however it was reached: by the system's identity, so
  // that two names of one file (a/x.s13pk and a/../a/x.s13pk) are one, or by
  // the name where there is none (a missing file, said once).
  std::set<std::variant<FileIdentity, std::string>> seen;
  std::erase_if(files, [&seen](const std::string& file) {
    if (file == "-") return false;  // read once, however often named
    const std::optional<FileIdentity> identity = IdentifyFile(file);
    return !(identity ? seen.insert(*identity) : seen.insert(file)).second;
  });

  StandardInput standard_input = ReadStandardInput(files);

  int output_failure = kExitDone;
  if (request.csv) {
    report.Print(std::string(kUtf8ByteOrderMark) + CsvRow(ListColumns()), &output_failure);
  }
  std::vector<ListedFile> rows;
  const std::function<ListedFile(size_t)> work = [&](size_t i) {
    const std::string& file = files[i];
    if (file != "-") return ListFile(request, file, SystemFileSystem());
    if (standard_input.file_system) return ListFile(request, file, *standard_input.file_system);
    ListedFile failed;
    failed.status = standard_input.status;
    failed.err = standard_input.message;
    return failed;
  };
  const std::function<bool(size_t, ListedFile &&)> emit = [&](size_t, ListedFile&& listed) {
    report.err << listed.err;
    NoteFailure(listed.status, &first_failure);
    if (!listed.read) return true;
    const std::string limit = std::to_string(FieldTextLimit(FieldId::kBiography));
    bool replaced = false;
    if (request.json) {
      OrderedJson line;
      line["file"] = Utf8Text(listed.file, &replaced);
      for (const FieldId field : kNameFields) {
        line[JsonKey(field)] = Utf8Text(listed.names[FieldIndex(field)]);
      }
      line["biography_bytes"] = listed.biography_bytes;
      line["biography_limit"] = FieldTextLimit(FieldId::kBiography);
      if (replaced) report.err << NotUtf8Warning(listed.file);
      return report.Print(JsonLine(line), &output_failure);
    }
    if (request.csv) {
      std::vector<std::string> cells = {FormulaSafeCell(Utf8Text(listed.file, &replaced))};
      for (const FieldId field : kNameFields) {
        cells.push_back(FormulaSafeCell(Utf8Text(listed.names[FieldIndex(field)])));
      }
      cells.push_back(std::to_string(listed.biography_bytes));
      cells.push_back(limit);
      if (replaced) report.err << NotUtf8Warning(listed.file);
      return report.Print(CsvRow(cells), &output_failure);
    }
    rows.push_back(std::move(listed));
    return true;
  };
  if (output_failure == kExitDone) RunInOrder(files.size(), WorkerCount(files.size()), work, emit);
  if (!request.json && !request.csv && !rows.empty()) report.Print(Table(rows), &output_failure);
  return report.Finish(output_failure, first_failure);
}

}  // namespace s13pk
