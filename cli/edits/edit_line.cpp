#include "cli/edits/edit_line.h"

#include <nlohmann/json.hpp>

#include <set>

#include "cli/cli.h"
#include "cli/edits/export_stamp.h"
#include "officer_file/field_text.h"
#include "wording/messages.h"

namespace s13pk {
namespace {

using Json = nlohmann::json;

// Takes one flat object of strings, key by key, and stops at the first
// thing that is not: a nested value, a number, an unknown or repeated key.
class EditLineReader : public nlohmann::json_sax<Json> {
 public:
  EditLine edit;
  std::string problem;
  bool has_file = false;

  bool null() override { return Value("null", nullptr); }
  bool boolean(bool) override { return Value("a boolean", nullptr); }
  bool number_integer(number_integer_t) override { return Value("a number", nullptr); }
  bool number_unsigned(number_unsigned_t) override { return Value("a number", nullptr); }
  bool number_float(number_float_t, const string_t&) override { return Value("a number", nullptr); }
  bool string(string_t& text) override { return Value("a string", &text); }
  bool binary(binary_t&) override { return Value("binary data", nullptr); }
  bool start_object(std::size_t) override {
    if (depth_++ > 0) return Fail(Fill(Tr("{1} is an object; give a string"), {Quoted(key_)}));
    return true;
  }
  bool key(string_t& name) override {
    key_ = name;
    if (!seen_.insert(name).second) return Fail(Fill(Tr("{1} is given twice"), {Quoted(name)}));
    if (name == "file" || name == kExportedKey) return true;
    for (const FieldRow& row : kFieldTable) {
      if (name == row.key) return true;
    }
    return Fail(
        Fill(Tr("unknown key {1}; the keys are {2}"), {Quoted(name), ColumnNames(Tr(", "))}));
  }
  bool end_object() override {
    --depth_;
    if (!has_file) return Fail(Tr("no \"file\" given"));
    return true;
  }
  bool start_array(std::size_t) override {
    return Fail(depth_ == 0 ? Tr("not a JSON object")
                            : Fill(Tr("{1} is an array; give a string"), {Quoted(key_)}));
  }
  bool end_array() override { return false; }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    // "[json.exception.parse_error.101] parse error at line 1, column 9: ..."
    std::string message = error.what();
    if (const size_t end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
    // The parser's words are English: a translation says where instead,
    // from the count of bytes read ({2}).
    return Fail(Fill(Tr("not valid JSON: {1}"), {message, std::to_string(position)}));
  }

 private:
  static std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

  bool Fail(std::string reason) {
    if (problem.empty()) problem = std::move(reason);
    return false;
  }

  // A value at the top level, or the value of key_.
  bool Value(const char* kind, std::string* text) {
    if (depth_ == 0) return Fail(Tr("not a JSON object"));
    // A spreadsheet's empty cell may come out as null: the field is left
    // alone, as if its key were left out.
    if (!text && std::string_view(kind) == "null" && key_ != "file") return true;
    if (!text) return Fail(Fill(Tr("{1} is {2}; give a string"), {Quoted(key_), Tr(kind)}));
    if (key_ == "file") {
      edit.file = std::move(*text);
      has_file = true;
      return true;
    }
    if (key_ == kExportedKey) {
      edit.exported = std::move(*text);
      return true;
    }
    for (const FieldRow& row : kFieldTable) {
      if (key_ == row.key) edit.texts[FieldIndex(row.id)] = std::move(*text);
    }
    return true;
  }

  int depth_ = 0;
  std::string key_;
  std::set<std::string> seen_;
};

}  // namespace

Result<EditLine> ParseEditLine(std::string_view line) {
  // Checked before the JSON parser sees it, so that the message names the
  // byte as --biography-file does for its input.
  if (const Status text = CheckTextInput(line); !text.ok()) {
    const InvalidTextError& invalid = text.error().Get<InvalidTextError>();
    return Error{invalid, Fill(Tr("not UTF-8 text at byte offset {1}"),
                               {std::to_string(invalid.byte_offset)})};
  }
  EditLineReader reader;
  const bool parsed = Json::sax_parse(line, &reader, Json::input_format_t::json, true);
  if (!parsed || !reader.problem.empty()) {
    return Error{UsageError{}, reader.problem.empty() ? Tr("not valid JSON") : reader.problem};
  }
  if (auto problem = CheckEditedFileName(reader.edit.file)) return std::move(*problem);
  return std::move(reader.edit);
}

std::optional<Error> CheckEditedFileName(const std::string& file) {
  if (file.empty()) return Error{UsageError{}, Tr("\"file\" is empty")};
  if (const size_t nul = file.find('\0'); nul != std::string::npos) {
    return Error{UsageError{},
                 Fill(Tr("\"file\" holds a NUL (U+0000) at byte offset {1}; no file name can"),
                      {std::to_string(nul)})};
  }
  return std::nullopt;
}

}  // namespace s13pk
