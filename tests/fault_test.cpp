// What the disk and other programs can do to a file between a read and a
// save: each time the user is told, and nothing is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <tuple>

#include "officer_file/officer_file.h"
#include "tests/expect_failure.h"
#include "tests/instrumented_file_system.h"
#include "tests/officer_file_fixture.h"
#include "tests/test_files.h"

namespace s13pk {
namespace {

using testing::Bytes;
using testing::InstrumentedFileSystem;

class FaultTest : public testing::OfficerFileTest {
 protected:
  std::string Officer(const std::string& name) {
    return MakeFile(testing::OfficerBytes(700), name);
  }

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
    EXPECT_TRUE(testing::FailedWithReason(ErrorKind::kFileAccess, "Permission denied",
                                          testing::SaveAll(path, texts_)));
  }
  InstrumentedFileSystem read_only(InstrumentedFileSystem::Fault::kOpenForWriting);
  EXPECT_TRUE(testing::FailedWithReason(ErrorKind::kFileAccess, "Permission denied",
                                        testing::SaveAll(path, texts_, {}, read_only)));
  EXPECT_EQ(testing::ReadBytes(path), before);

  // A save with nothing to write needs no permission to write: the texts
  // the file holds, or no text at all.
  const Result<OfficerTexts> read = ReadOfficerFile(fields_, path);
  ASSERT_TRUE(read.ok());
  const OfficerTexts stored = read.value();
  const Result<SaveSummary> unchanged = testing::SaveAll(path, stored, {}, read_only);
  ASSERT_TRUE(unchanged.ok()) << unchanged.error().reason;
  EXPECT_EQ(unchanged.value().written, (std::array<bool, 4>{}));
  EXPECT_TRUE(SaveOfficerFile(path, FieldEdits{}, &fields_, {}, read_only).ok());
  EXPECT_EQ(read_only.bytes_written, 0u);
  EXPECT_EQ(testing::ReadBytes(path), before);
}

// A program that ignores the lock and replaces, cuts or rewrites the file while a
// save writes: the save must not report success, and says what happened.
TEST_F(FaultTest, FileReplacedTruncatedOrRewrittenWhileSavingIsReported) {
  using Fault = InstrumentedFileSystem::Fault;
  for (const auto& [fault, said, disturbance] :
       {std::tuple{Fault::kReplacedWhileWriting, "replaced", Disturbance::kReplaced},
        std::tuple{Fault::kTruncatedWhileWriting, "another program changed the file",
                   Disturbance::kResized},
        std::tuple{Fault::kRewrittenWhileWriting, "another program changed the file",
                   Disturbance::kRewritten}}) {
    const std::string path = Officer("changing.s13pk");
    const uintmax_t size_before = std::filesystem::file_size(path);
    InstrumentedFileSystem interfering(fault);
    const auto result = testing::SaveAll(path, texts_, {}, interfering);
    ASSERT_FALSE(result.ok()) << said;
    const Error& error = result.error();
    ASSERT_EQ(error.kind(), ErrorKind::kFileAccess) << error.reason;
    EXPECT_NE(error.reason.find(said), std::string::npos) << error.reason;
    // What happened, as data, for a caller that words it in another language.
    const FileAccessError& access = error.Get<FileAccessError>();
    EXPECT_EQ(access.disturbance, disturbance) << error.reason;
    // The bytes were written all the same: a batch counts the file as written.
    EXPECT_TRUE(access.all_written) << said;
    if (disturbance == Disturbance::kResized) {
      EXPECT_EQ(access.size_when_locked, size_before);
      EXPECT_EQ(access.size_after_writes, std::filesystem::file_size(path));
      EXPECT_NE(error.reason.find(std::to_string(access.size_after_writes) + "):"),
                std::string::npos)
          << error.reason;
    }
  }
}

TEST_F(FaultTest, BackupIsTheFileBeforeTheSaveWithItsPermissions) {
  const std::string path = Officer("backed-up.s13pk");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  const Bytes before = testing::ReadBytes(path);
  testing::WriteBytes(path + "~", {1, 2, 3});  // an older backup is replaced
  SaveOptions options;
  options.backup = {BackupControl::kSimple, "~"};
  ASSERT_TRUE(testing::SaveAll(path, texts_, options).ok());
  EXPECT_EQ(testing::ReadBytes(path + "~"), before);
  EXPECT_NE(testing::ReadBytes(path), before);
  EXPECT_EQ(std::filesystem::status(path + "~").permissions(),
            std::filesystem::status(path).permissions());
}

TEST_F(FaultTest, DirectoryAndFifoAreRefusedWithoutWaiting) {
  const std::string directory = dir_.Path("folder.s13pk");
  std::filesystem::create_directory(directory);
  EXPECT_TRUE(testing::FailedWithReason(ErrorKind::kFileAccess, "Is a directory",
                                        testing::SaveAll(directory, texts_)));

  // Nobody writes to the FIFO: an open that waited for a writer, or a read
  // that waited for data, would hang here.
  const std::string fifo = dir_.Path("pipe.s13pk");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(testing::FailedWith(ErrorKind::kNotRegularFile, ReadOfficerFile(fields_, fifo)));
  EXPECT_EQ(testing::SaveAll(fifo, texts_).error().kind(), ErrorKind::kNotRegularFile);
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
  // The head before the writes, and again after them to check it holds them.
  EXPECT_LE(counted_save.bytes_read, 2 * kMinimumFileSize);
  EXPECT_EQ(counted_save.bytes_written, 516u);
  EXPECT_EQ(counted_save.writes, 3);

  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, kGiB);
  EXPECT_LT(info.st_blocks * 512, 1 << 20) << "the save filled in the holes of the file";
  EXPECT_EQ(ReadTexts(path), texts_);
}

}  // namespace
}  // namespace s13pk
