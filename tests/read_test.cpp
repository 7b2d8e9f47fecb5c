/*
 * Tests reading officer files by building byte images, writing them to a temporary folder and
 * passing the paths to ReadOfficerFile. Accepted files are checked by the texts they give,
 * rejected ones by the kind of error. Reads within one fixture test share the same field tables,
 * which lets several tests check that nothing from an earlier file affects a later one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "officer_file/officer_file.h"
#include "tests/expect_failure.h"
#include "tests/officer_file_fixture.h"
#include "tests/test_files.h"

namespace s13pk::testing {
namespace {

class ReadTest : public OfficerFileTest {
 protected:
  // Calls that keep the default name reuse one path, so a later image replaces the earlier file.
  Result<OfficerTexts> Read(const Bytes& bytes, const std::string& name = "officer.s13pk") {
    return ReadOfficerFile(fields_, MakeFile(bytes, name));
  }
};

// Uses fresh tables, not the fixture's, which are already positioned. Positions count from 1, and
// the biography's 76 to 576 make 576 - 76 + 1 = 501 bytes.
TEST(InitFieldPositions, FillsTheTables) {
  OfficerFields fields;
  InitFieldPositions(fields);
  const std::array<int16_t, 15> names = {23, 24, 25, 26, 27, 28, 29, 30,
                                         31, 32, 58, 59, 60, 61, 62};
  EXPECT_EQ(fields.NamePositions, names);
  EXPECT_EQ(fields.SignaturePositions.front(), 1);
  EXPECT_EQ(fields.SignaturePositions.back(), 10);
  EXPECT_EQ(fields.BiographyPositions.front(), 76);
  EXPECT_EQ(fields.BiographyPositions.back(), 576);
}

TEST_F(ReadTest, ReadsTheSampleFile) {
  Result<OfficerTexts> outcome = ReadOfficerFile(fields_, S13PK_SAMPLE_FILE);
  ASSERT_TRUE((outcome).ok());
  const OfficerTexts& texts = ValueOf(outcome);
  EXPECT_EQ(texts.Text(FieldId::kSurname), "赵");
  EXPECT_EQ(texts.Text(FieldId::kGivenName), "云");
  EXPECT_EQ(texts.Text(FieldId::kCourtesyName), "子龙");
  EXPECT_TRUE(texts.Text(FieldId::kBiography).starts_with("常山真定人。"))
      << texts.Text(FieldId::kBiography);
  // The sample's biography must hold a line break, given as CR LF.
  EXPECT_NE(texts.Text(FieldId::kBiography).find("\r\n"), std::string::npos);
}

TEST_F(ReadTest, AcceptsOnlyTheExactSignature) {
  struct Case {
    std::string first_ten;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"SAN13ENTRY", true},
      {"san13entry", false},
      {"SAN13ENTRX", false},
      {std::string("SAN\0"
                   "3ENTRY",
                   10),
       false},
  };
  for (const Case& c : cases) {
    Bytes bytes = OfficerBytes(700);
    std::copy(c.first_ten.begin(), c.first_ten.end(), bytes.begin());
    EXPECT_EQ((Read(bytes).ok()), c.accepted) << c.first_ten;
  }
}

TEST_F(ReadTest, RejectsShortFilesWhateverAnEarlierReadLeft) {
  // A good read first fills the tables, so a short file would pass if leftover bytes could stand
  // in for its missing ones. Size 5 cuts the signature, 10 holds it and nothing more, and 575 is
  // one byte short of the biography's last position, 576.
  ASSERT_TRUE(Read(OfficerBytes(600)).ok());
  // The cause, which messages word: an empty file is said to be empty.
  for (const auto& [size, cause] : {std::pair{size_t{0}, NotOfficerCause::kEmpty},
                                    std::pair{size_t{5}, NotOfficerCause::kNoSignature},
                                    std::pair{size_t{10}, NotOfficerCause::kTooShort},
                                    std::pair{size_t{575}, NotOfficerCause::kTooShort}}) {
    const auto read = Read(OfficerBytes(size), "short.s13pk");
    ASSERT_TRUE(FailedWith(ErrorKind::kNotOfficerFile, read)) << size;
    EXPECT_EQ(read.error().Get<NotOfficerFileError>().cause, cause) << size;
  }
}

// The two images differ in the surname: BB AF in the good one, zeros in the bad one. Had the bad
// file been copied into the tables before its signature was checked, NameBytes would no longer
// match the saved copy.
TEST_F(ReadTest, RejectedReadLeavesTheBuffersAlone) {
  Bytes good = OfficerBytes(600);
  PutField(good, FieldId::kSurname, {0xBB, 0xAF});
  ASSERT_TRUE((Read(good).ok()));
  const auto names = fields_.NameBytes;
  Bytes bad = OfficerBytes(600, 7);
  bad[0] = 'X';
  ASSERT_TRUE(FailedWith(ErrorKind::kNotOfficerFile, Read(bad, "bad.s13pk")));
  EXPECT_EQ(fields_.NameBytes, names);
}

// Covers conversion as well as length: traditional Big5 text comes back as simplified UTF-8, a
// lone 0x0A becomes CR LF, and a field of zeros gives an empty text. The given name ends after its
// four text bytes although the fifth is 0x41, not zero.
TEST_F(ReadTest, ReadsEachFieldUpToItsTerminator) {
  Bytes bytes = OfficerBytes(1024);
  PutField(bytes, FieldId::kSurname, {0xBB, 0xAF});  // 趙
  PutField(bytes, FieldId::kGivenName,
           {0xB6, 0xB3, 0xA4, 0xA4, 0x41});  // 雲中, and a non-zero fifth byte
  PutField(bytes, FieldId::kBiography, {0x41, 0x0A, 0x42});
  const OfficerTexts texts = ReadTexts(MakeFile(bytes));
  EXPECT_EQ(texts.Text(FieldId::kSurname), "赵");
  EXPECT_EQ(texts.Text(FieldId::kGivenName), "云中");
  EXPECT_EQ(texts.Text(FieldId::kCourtesyName), "");
  EXPECT_EQ(texts.Text(FieldId::kBiography), "A\r\nB");
}

TEST_F(ReadTest, ShowsAllOf501BytesWithoutATerminator) {
  Bytes bytes = OfficerBytes(1024);
  // 501 bytes fill the field to its last position, leaving no zero to stop at; the field's size
  // must end the text.
  PutField(bytes, FieldId::kBiography, Bytes(501, 'x'));
  EXPECT_EQ(ReadTexts(MakeFile(bytes)).Text(FieldId::kBiography), std::string(501, 'x'));
}

TEST_F(ReadTest, NeverShowsBytesAnEarlierFileLeftInTheBuffer) {
  Bytes long_biography = OfficerBytes(1024);
  PutField(long_biography, FieldId::kBiography, Bytes(300, 'L'));
  ASSERT_EQ(ReadTexts(MakeFile(long_biography)).Text(FieldId::kBiography).size(), 300u);
  // Five letters follow 300 in the same tables, so any leftover would show as L after "short".
  Bytes short_biography = OfficerBytes(1024, 2);
  PutField(short_biography, FieldId::kBiography, BytesOf("short"));
  EXPECT_EQ(ReadTexts(MakeFile(short_biography)).Text(FieldId::kBiography), "short");
}

TEST_F(ReadTest, ReportsFilesThatCannotBeRead) {
  const std::string missing = dir_.Path("missing.s13pk");
  Result<OfficerTexts> outcome = ReadOfficerFile(fields_, missing);
  // The fact, not the system's wording of it (Windows words its own code).
  ASSERT_TRUE(FailedWith(ErrorKind::kFileAccess, outcome));
  EXPECT_EQ(outcome.error().Get<FileAccessError>().system_error, ENOENT) << outcome.error().reason;
  EXPECT_FALSE(std::filesystem::exists(missing)) << "a read must not create the file";

  // A folder counts as a failed access, unlike the FIFO and the device below, which are reported
  // as not regular files.
  std::filesystem::create_directory(dir_.Path("folder.s13pk"));
  EXPECT_TRUE(
      FailedWith(ErrorKind::kFileAccess, ReadOfficerFile(fields_, dir_.Path("folder.s13pk"))));

#ifndef _WIN32  // Windows has no FIFOs in its file system, nor /dev
  // A FIFO with no writer would block an ordinary open forever.
  ASSERT_EQ(::mkfifo(dir_.Path("pipe.s13pk").c_str(), 0600), 0);
  EXPECT_TRUE(
      FailedWith(ErrorKind::kNotRegularFile, ReadOfficerFile(fields_, dir_.Path("pipe.s13pk"))));
  // This device never reaches an end, so a read that went on until end of file would not return.
  EXPECT_TRUE(FailedWith(ErrorKind::kNotRegularFile, ReadOfficerFile(fields_, "/dev/zero")));
#endif
}

TEST_F(ReadTest, ReadsPathsWithChineseNamesAndSpaces) {
  // Path returns UTF-8, and u8path keeps it so where the system's narrow encoding is another one,
  // as on Windows.
  std::filesystem::create_directory(std::filesystem::u8path(dir_.Path("我的 武将")));
  const std::string path = dir_.Path("我的 武将/赵 云.s13pk");
  WriteBytes(path, OfficerBytes(600));
  EXPECT_TRUE((ReadOfficerFile(fields_, path).ok()));
}

}  // namespace
}  // namespace s13pk::testing
