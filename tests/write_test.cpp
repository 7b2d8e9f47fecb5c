#include <gtest/gtest.h>

#include <filesystem>

#include "officer_file/field_text.h"
#include "officer_file/officer_file.h"
#include "tests/instrumented_file_system.h"
#include "tests/test_files.h"

namespace s13pk {
namespace {

using testing::Bytes;
using testing::BytesOf;
using testing::OfficerBytes;
using testing::PutField;

class WriteTest : public ::testing::Test {
 protected:
  WriteTest() { InitFieldPositions(fields_); }

  std::string MakeFile(const Bytes& bytes, const std::string& name = "officer.s13pk") {
    testing::WriteBytes(dir_.Path(name), bytes);
    return dir_.Path(name);
  }

  OfficerTexts ReadBack(const std::string& path) {
    ReadOutcome outcome = ReadOfficerFile(fields_, path);
    EXPECT_TRUE(std::holds_alternative<OfficerTexts>(outcome));
    return std::holds_alternative<OfficerTexts>(outcome) ? std::get<OfficerTexts>(outcome)
                                                         : OfficerTexts{};
  }

  testing::TempDir dir_;
  OfficerFields fields_;
};

Bytes Slice(const Bytes& bytes, size_t first_position, size_t count) {
  return Bytes(bytes.begin() + static_cast<long>(first_position - 1),
               bytes.begin() + static_cast<long>(first_position - 1 + count));
}

TEST_F(WriteTest, WritesTheFieldsAndNoOtherByte) {
  const OfficerTexts texts = {"赵", "子龙", "ab", "A\r\nB"};
  for (const size_t size : {576, 577, 1000, 65536}) {
    const Bytes before = OfficerBytes(size, static_cast<uint32_t>(size));
    const std::string path = MakeFile(before);
    ASSERT_TRUE(WriteOfficerFile(fields_, path, texts).ok()) << size;
    const Bytes after = testing::ReadBytes(path);
    ASSERT_EQ(after.size(), before.size());
    for (size_t position = 1; position <= size; ++position) {
      if (!testing::IsFieldPosition(position)) {
        ASSERT_EQ(after[position - 1], before[position - 1]) << "position " << position;
      }
    }
    EXPECT_EQ(Slice(after, 23, 5), (Bytes{0xBB, 0xAF, 0, 0, 0}));
    EXPECT_EQ(Slice(after, 28, 5), (Bytes{0xA4, 0x6C, 0xC0, 0x73, 0}));
    EXPECT_EQ(Slice(after, 58, 5), (Bytes{'a', 'b', 0, 0, 0}));
    Bytes biography(501, 0);
    biography[0] = 0x41, biography[1] = 0x0A, biography[2] = 0x42;
    EXPECT_EQ(Slice(after, 76, 501), biography);
    EXPECT_EQ(ReadBack(path), texts);
  }
}

TEST_F(WriteTest, EmptyTextsClearTheirFields) {
  Bytes before = OfficerBytes(800);
  PutField(before, FieldId::kSurname, {0xBB, 0xAF, 0xB6, 0xB3});
  PutField(before, FieldId::kBiography, Bytes(500, 'x'));
  const std::string path = MakeFile(before);
  ASSERT_TRUE(WriteOfficerFile(fields_, path, {"", "", "", ""}).ok());
  const Bytes after = testing::ReadBytes(path);
  EXPECT_EQ(Slice(after, 23, 5), Bytes(5, 0));
  EXPECT_EQ(Slice(after, 76, 501), Bytes(501, 0));
}

TEST_F(WriteTest, SavingWhatWasReadChangesNoByte) {
  const std::string path = MakeFile(testing::ReadBytes(S13PK_SAMPLE_FILE));
  const Bytes before = testing::ReadBytes(path);
  ASSERT_TRUE(WriteOfficerFile(fields_, path, ReadBack(path)).ok());
  EXPECT_EQ(testing::ReadBytes(path), before);

  // Characters whose mapping does not round-trip keep their bytes too.
  Bytes tricky = OfficerBytes(600);
  const Bytes empress_and_ten = {0xAC, 0xD3, 0xA6, 0x5A,
                                 0x0A, 0xA2, 0xCC};  // 皇后 \n 十 (second code)
  PutField(tricky, FieldId::kBiography, empress_and_ten);
  PutField(tricky, FieldId::kSurname, {0xA4, 0x5F});  // 于
  const std::string tricky_path = MakeFile(tricky, "tricky.s13pk");
  ASSERT_TRUE(WriteOfficerFile(fields_, tricky_path, ReadBack(tricky_path)).ok());
  EXPECT_EQ(testing::ReadBytes(tricky_path), tricky);
}

TEST_F(WriteTest, RefusesTextsThatDoNotFitAndWritesNothing) {
  struct Case {
    OfficerTexts texts;
    WriteError error;
    FieldId field;
  };
  const std::vector<Case> cases = {
      {{"欧阳子", "", "", ""}, WriteError::kTextTooLong, FieldId::kSurname},
      {{"", "abcde", "", ""}, WriteError::kTextTooLong, FieldId::kGivenName},
      {{"", "", "€€€", ""},
       WriteError::kTextTooLong,
       FieldId::kCourtesyName},  // 3 bytes in 936, 6 in Big5
      {{"", "", "", std::string(501, 'x')}, WriteError::kTextTooLong, FieldId::kBiography},
      {{"", "", "", "长坂坡"}, WriteError::kUnencodable, FieldId::kBiography},
      {{"", "云😀", "", ""}, WriteError::kUnencodable, FieldId::kGivenName},
  };
  const Bytes before = OfficerBytes(700);
  for (const Case& c : cases) {
    const std::string path = MakeFile(before);
    const WriteResult result = WriteOfficerFile(fields_, path, c.texts);
    EXPECT_EQ(result.error, c.error) << result.reason;
    EXPECT_EQ(result.field, c.field) << result.reason;
    EXPECT_NE(result.reason.find(FieldName(c.field)), std::string::npos) << result.reason;
    EXPECT_EQ(testing::ReadBytes(path), before);
  }
  const WriteResult slope = WriteOfficerFile(fields_, MakeFile(before), {"", "", "", "长坂坡"});
  EXPECT_EQ(slope.characters, (std::vector<std::string>{"坂"}));
}

TEST_F(WriteTest, FitsExactlyAtTheLimit) {
  const std::string path = MakeFile(OfficerBytes(700));
  std::string biography;
  for (int i = 0; i < 250; ++i) biography += "字";
  ASSERT_TRUE(WriteOfficerFile(fields_, path, {"诸葛", "abcd", "€€", biography}).ok());
  const Bytes after = testing::ReadBytes(path);
  EXPECT_EQ(after[576 - 1], 0);
  EXPECT_NE(after[575 - 1], 0);
  EXPECT_EQ(ReadBack(path).biography, biography);
}

TEST_F(WriteTest, RefusesAFileThatIsNoLongerAnOfficerFile) {
  const OfficerTexts texts = {"赵", "", "", ""};
  Bytes replaced = OfficerBytes(700);
  replaced[0] = 'X';
  const std::string replaced_path = MakeFile(replaced);
  EXPECT_EQ(WriteOfficerFile(fields_, replaced_path, texts).error, WriteError::kNotOfficerFile);
  EXPECT_EQ(testing::ReadBytes(replaced_path), replaced);

  const Bytes truncated = OfficerBytes(300);
  const std::string truncated_path = MakeFile(truncated, "truncated.s13pk");
  EXPECT_EQ(WriteOfficerFile(fields_, truncated_path, texts).error, WriteError::kNotOfficerFile);
  EXPECT_EQ(testing::ReadBytes(truncated_path), truncated) << "a save must not lengthen a file";

  const std::string missing = dir_.Path("deleted.s13pk");
  EXPECT_EQ(WriteOfficerFile(fields_, missing, texts).error, WriteError::kFileAccess);
  EXPECT_FALSE(std::filesystem::exists(missing)) << "a save must not recreate a file";
}

TEST_F(WriteTest, ReportsAFailingDiskAndWhatReachedTheFile) {
  const OfficerTexts texts = {"赵", "云", "子龙", "常山"};
  const Bytes before = OfficerBytes(700);

  const std::string halfway = MakeFile(before, "halfway.s13pk");
  testing::InstrumentedFileSystem failing_write(
      testing::InstrumentedFileSystem::Fault::kSecondWrite);
  const WriteResult result = WriteOfficerFile(fields_, halfway, texts, {}, failing_write);
  EXPECT_EQ(result.error, WriteError::kFileAccess);
  EXPECT_NE(result.reason.find("No space left"), std::string::npos) << result.reason;
  EXPECT_NE(result.reason.find("23-32"), std::string::npos) << result.reason;
  const Bytes after = testing::ReadBytes(halfway);
  EXPECT_EQ(Slice(after, 23, 2), (Bytes{0xBB, 0xAF})) << "the first run was written";
  EXPECT_EQ(Slice(after, 58, 5), Slice(before, 58, 5)) << "the failed run was not";

  for (const auto fault : {testing::InstrumentedFileSystem::Fault::kSync,
                           testing::InstrumentedFileSystem::Fault::kClose}) {
    testing::InstrumentedFileSystem failing(fault);
    EXPECT_EQ(WriteOfficerFile(fields_, MakeFile(before), texts, {}, failing).error,
              WriteError::kFileAccess);
  }
}

TEST_F(WriteTest, WritesWithoutSyncWhenAskedTo) {
  const std::string path = MakeFile(OfficerBytes(700));
  ASSERT_TRUE(WriteOfficerFile(fields_, path, {"赵", "", "", ""}, {.sync = false}).ok());
  EXPECT_EQ(ReadBack(path).surname, "赵");
}

}  // namespace
}  // namespace s13pk
