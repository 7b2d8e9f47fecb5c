// The fixture the core's file tests share: a folder of their own, and one
// set of position tables for every read and save, as the window keeps one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "officer_file/officer_file.h"
#include "tests/test_files.h"

namespace s13pk::testing {

class OfficerFileTest : public ::testing::Test {
 protected:
  // Writes a file of these bytes in the test's folder; returns its path.
  std::string MakeFile(const Bytes& bytes, const std::string& name = "officer.s13pk") {
    return dir_.Write(name, bytes);
  }

  // The texts the file holds; a failed read fails the test and gives none.
  OfficerTexts ReadTexts(const std::string& path) {
    const Result<OfficerTexts> outcome = ReadOfficerFile(fields_, path);
    EXPECT_TRUE(outcome.ok()) << (outcome.ok() ? "" : outcome.error().reason);
    return outcome.ok() ? outcome.value() : OfficerTexts{};
  }

  TempDir dir_;
  OfficerFields fields_ = PositionedFields();
};

}  // namespace s13pk::testing
