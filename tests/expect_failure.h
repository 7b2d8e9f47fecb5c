// Checking a failure in one assertion: its kind and a part of its reason
// (the system's words for an errno, a field's name), showing the whole
// reason when it does not hold.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/status.h"

namespace s13pk::testing {

template <typename T>
::testing::AssertionResult FailedWithReason(ErrorKind kind, std::string_view part,
                                            const Result<T>& result) {
  if (result.ok()) return ::testing::AssertionFailure() << "it succeeded";
  const Error& error = result.error();
  if (error.kind() != kind) {
    return ::testing::AssertionFailure() << "a failure of another kind: " << error.reason;
  }
  if (error.reason.find(part) == std::string::npos) {
    return ::testing::AssertionFailure() << "the reason lacks \"" << part << "\": " << error.reason;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace s13pk::testing
