// The commands of s13pk, once their arguments are parsed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/reporter.h"
#include "officer_file/officer_file.h"

namespace s13pk {

// How show and list print what they read: JSON lines, a CSV table or
// lines for a terminal, the texts mapped or as the file stores them.
struct PrintChoice {
  bool json = false;
  bool csv = false;
  TextView view = TextView::kSimplified;
};

struct ShowRequest : PrintChoice {
  std::vector<std::string> files;
};

struct ListRequest : PrintChoice {
  std::vector<std::string> paths;  // files and folders; none for the current folder
};

struct SetRequest {
  std::string file;
  PerField<std::optional<std::string>> texts;  // indexed by FieldId
  std::optional<std::string> biography_file;
  std::optional<std::string> encoding;  // --encoding's NAME
  TextView view = TextView::kSimplified;
  std::string backup;                 // --backup's CONTROL, "true" when bare, "" when not given
  std::optional<std::string> suffix;  // --suffix
};

struct ApplyRequest {
  std::string edits;  // the JSON lines' (or CSV table's) file, or "-"
  TextView view = TextView::kSimplified;
  bool dry_run = false;
  std::string backup;                 // --backup's CONTROL, "true" when bare, "" when not given
  std::optional<std::string> suffix;  // --suffix
  bool csv = false;                   // the edits are a CSV table (so is a file named *.csv)
  bool force = false;  // write a row's text even where the file changed since the export
  std::optional<std::string> encoding;  // --encoding's NAME
  bool wait = false;                    // a file locked when checked is not refused: its save waits
};

// Each returns the exit status.
int Show(const Reporter& report, const ShowRequest& request);
int List(const Reporter& report, const ListRequest& request);
int Set(const Reporter& report, SetRequest request);
int Apply(const Reporter& report, const ApplyRequest& request);

}  // namespace s13pk
