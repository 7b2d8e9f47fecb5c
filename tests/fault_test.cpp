// What the disk and other programs can do to a file between a read and a
// save: each time the user is told, and nothing is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "officer_file/officer_file.h"
#include "tests/instrumented_file_system.h"
#include "tests/test_files.h"

namespace s13pk {
namespace {

using testing::Bytes;
using testing::InstrumentedFileSystem;

class FaultTest : public ::testing::Test {
 protected:
  std::string Officer(const std::string& name) {
    return dir_.Write(name, testing::OfficerBytes(700));
  }

  testing::TempDir dir_;
  OfficerFields fields_ = PositionedFields();
  const OfficerTexts texts_{"赵", "云", "子龙", "常山"};
};

TEST_F(FaultTest, ReadOnlyFileIsReportedAndKept) {
  const std::string path = Officer("read-only.s13pk");
  const Bytes before = testing::ReadBytes(path);
  ASSERT_TRUE((ReadOfficerFile(fields_, path).ok()));

  // The permission as the system enforces it; root passes every permission
  // check, so the same refusal also comes through the file layer.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  if (::geteuid() != 0) {
    const auto result = testing::SaveAll(path, texts_);
    EXPECT_EQ(result.error().kind, ErrorKind::kFileAccess);
    EXPECT_NE(result.error().reason.find("Permission denied"), std::string::npos)
        << result.error().reason;
  }
  InstrumentedFileSystem read_only(InstrumentedFileSystem::Fault::kOpenForWriting);
  const auto result = testing::SaveAll(path, texts_, {}, read_only);
  EXPECT_EQ(result.error().kind, ErrorKind::kFileAccess);
  EXPECT_NE(result.error().reason.find("Permission denied"), std::string::npos)
      << result.error().reason;
  EXPECT_EQ(testing::ReadBytes(path), before);
}

TEST_F(FaultTest, DirectoryAndFifoAreRefusedWithoutWaiting) {
  const std::string directory = dir_.Path("folder.s13pk");
  std::filesystem::create_directory(directory);
  const auto on_directory = testing::SaveAll(directory, texts_);
  EXPECT_EQ(on_directory.error().kind, ErrorKind::kFileAccess);
  EXPECT_NE(on_directory.error().reason.find("Is a directory"), std::string::npos)
      << on_directory.error().reason;

  // Nobody writes to the FIFO: an open that waited for a writer, or a read
  // that waited for data, would hang here.
  const std::string fifo = dir_.Path("pipe.s13pk");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(testing::FailedWith(ErrorKind::kNotRegularFile, ReadOfficerFile(fields_, fifo)));
  EXPECT_EQ(testing::SaveAll(fifo, texts_).error().kind, ErrorKind::kNotRegularFile);
}

TEST_F(FaultTest, HugeSparseFileIsReadAndSavedTouchingOnlyTheFields) {
  constexpr off_t kGiB = off_t{1} << 30;
  const std::string path = dir_.Path("huge.s13pk");
  {
    const Bytes head = testing::OfficerBytes(4096);
    testing::WriteBytes(path, head);
    ASSERT_EQ(::truncate(path.c_str(), kGiB), 0);
  }
  InstrumentedFileSystem counted;
  Result<OfficerTexts> outcome = ReadOfficerFile(fields_, path, TextView::kSimplified, counted);
  ASSERT_TRUE((outcome).ok());
  EXPECT_LE(counted.bytes_read, kMinimumFileSize);

  InstrumentedFileSystem counted_save;
  ASSERT_TRUE(testing::SaveAll(path, texts_, {}, counted_save).ok());
  EXPECT_LE(counted_save.bytes_read, kMinimumFileSize);
  EXPECT_EQ(counted_save.bytes_written, 516u);
  EXPECT_EQ(counted_save.writes, 3);

  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, kGiB);
  EXPECT_LT(info.st_blocks * 512, 1 << 20) << "the save filled in the holes of the file";
  EXPECT_EQ(testing::ValueOf(ReadOfficerFile(fields_, path)), texts_);
}

}  // namespace
}  // namespace s13pk
