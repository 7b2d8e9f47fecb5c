// The commands of s13pk, once their arguments are parsed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/reporter.h"
#include "officer_file/officer_file.h"

namespace s13pk {

struct ShowRequest {
  bool json = false;
  TextView view = TextView::kSimplified;
  std::vector<std::string> files;
};

struct SetRequest {
  std::string file;
  PerField<std::optional<std::string>> texts;  // indexed by FieldId
  std::optional<std::string> biography_file;
  TextView view = TextView::kSimplified;
};

struct ApplyRequest {
  std::string edits;  // the JSON lines' file, or "-"
  TextView view = TextView::kSimplified;
  bool dry_run = false;
};

// Each returns the exit status.
int Show(const Reporter& report, const ShowRequest& request);
int Set(const Reporter& report, SetRequest request);
int Apply(const Reporter& report, const ApplyRequest& request);

}  // namespace s13pk
