// How the core (codec and officer file) and the command line report
// failure: every step that can fail returns a Status (success or an Error)
// or a Result<T> (a value or an Error), and nothing throws across the
// core's boundary.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "base/error.h"

namespace s13pk {

class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  static Status Failure(Error error) { return Status(std::move(error)); }
  // A kFileAccess failure: "what: <system reason>".
  static Status SystemFailure(const std::string& what, int system_error) {
    FileAccessError access;
    access.system_error = system_error;
    return Failure(Error{std::move(access), what + ": " + std::strerror(system_error)});
  }
  // A kFileAccess failure after a save's writes: what another program did
  // to the file meanwhile (for kResized, its sizes before and after).
  static Status Disturbed(Disturbance disturbance, std::string reason,
                          uint64_t size_when_locked = 0, uint64_t size_after_writes = 0) {
    FileAccessError access;
    access.disturbance = disturbance;
    access.size_when_locked = size_when_locked;
    access.size_after_writes = size_after_writes;
    return Failure(Error{std::move(access), std::move(reason)});
  }
  // A kFileAccess failure with a reason of our own.
  static Status Failure(std::string reason) {
    return Failure(Error{FileAccessError{}, std::move(reason)});
  }

  bool ok() const { return !error_; }
  // Requires !ok().
  const Error& error() const { return *error_; }
  // Empty when ok().
  const std::string& reason() const {
    static const std::string none;
    return error_ ? error_->reason : none;
  }

 private:
  Status() = default;
  explicit Status(Error error) : error_(std::move(error)) {}

  std::optional<Error> error_;
};

// A value, or the Error that kept it from being made. A failed Status
// passes on as its error(): a Status that may be ok() has no Result.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : outcome_(std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : outcome_(std::move(error)) {}  // NOLINT
  Result(const Status&) = delete;

  bool ok() const { return std::holds_alternative<T>(outcome_); }
  // Require ok().
  const T& value() const& { return std::get<T>(outcome_); }
  T& value() & { return std::get<T>(outcome_); }
  T&& value() && { return std::get<T>(std::move(outcome_)); }
  // Require !ok().
  const Error& error() const { return std::get<Error>(outcome_); }

 private:
  std::variant<T, Error> outcome_;
};

}  // namespace s13pk
