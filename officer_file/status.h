// The outcome of a step that can fail: success, or a failure with a reason
// fit to show the user.
#pragma once

#include <string>
#include <utility>

namespace s13pk {

class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Failure(std::string reason) { return Status(std::move(reason)); }

  bool ok() const { return !failed_; }
  const std::string& reason() const { return reason_; }

 private:
  Status() = default;
  explicit Status(std::string reason) : failed_(true), reason_(std::move(reason)) {}

  bool failed_ = false;
  std::string reason_;
};

}  // namespace s13pk
