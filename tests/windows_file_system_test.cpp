// The Windows file layer against what other programs do to a file: hold it
// open, lock it, make it read-only, or leave no folder for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "officer_file/officer_file.h"
#include "tests/test_files.h"
#include "text_codec/wide_text.h"

namespace s13pk {
namespace {

// A path that does not convert is recorded as a test failure, but the function still returns, so
// the caller goes on with whatever is in wide.
std::wstring Wide(const std::string& path) {
  std::wstring wide;
  EXPECT_TRUE(WideFromUtf8(path, &wide));
  return wide;
}

// Another program's handle on the file, with the sharing it chose.
class OtherProgram {
 public:
  OtherProgram(const std::string& path, DWORD access, DWORD sharing)
      : handle_(::CreateFileW(Wide(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~OtherProgram() { Release(); }

  bool opened() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Locks the bytes of the fields as a save by s13pk would.
  bool LockFields() {
    // The zeroed OVERLAPPED starts the range at offset 0. With LOCKFILE_FAIL_IMMEDIATELY a range
    // already locked gives false at once, so a test cannot hang here.
    OVERLAPPED range{};
    return ::LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                        static_cast<DWORD>(kMinimumFileSize), 0, &range);
  }
  // Closing the handle also drops a lock taken through it. The handle is then marked invalid, so
  // the destructor, or a second call, does not close it again.
  void Release() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

class WindowsFileSystemTest : public ::testing::Test {
 protected:
  // Copies the sample under the given name, so a test changes its own copy and the sample stays
  // fit for comparison.
  std::string Officer(const std::string& name) {
    return dir_.Write(name, testing::ReadBytes(S13PK_SAMPLE_FILE));
  }

  testing::TempDir dir_;
  OfficerFields fields_ = PositionedFields();
  const OfficerTexts texts_{"张", "飞", "翼德", "涿郡人。"};
};

struct Refusal {
  const char* name;
  // Makes the file (or what stands in its place) and returns its path;
  // a program that holds it goes into *holder.
  std::function<std::string(testing::TempDir&, std::unique_ptr<OtherProgram>* holder)> make;
  // The errno value the save's error must carry, not the Windows error code behind it.
  int system_error;
};

class RefusedFileTest : public WindowsFileSystemTest,
                        public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedFileTest, SaveIsRefusedWithTheSystemsReasonAndChangesNothing) {
  // Owned by the test body, so that a handle opened inside make stays open during the save.
  std::unique_ptr<OtherProgram> holder;
  const std::string path = GetParam().make(dir_, &holder);
  // An empty path is how make reports that the refusal cannot be set up here.
  if (path.empty()) GTEST_SKIP() << "this system does not enforce the refusal";
  // Taken before the save, since the right answer differs by case: false for MissingFolder, true
  // for the others.
  const bool existed = std::filesystem::exists(std::filesystem::u8path(path));
  const Result<SaveSummary> saved = testing::SaveAll(path, texts_);
  // The holder must go before the file is read back: a handle that shares nothing would shut out
  // ReadBytes as well.
  holder.reset();
  ASSERT_TRUE(testing::FailedWith(ErrorKind::kFileAccess, saved));
  EXPECT_EQ(saved.error().Get<FileAccessError>().system_error, GetParam().system_error)
      << saved.error().reason;
  EXPECT_EQ(std::filesystem::exists(std::filesystem::u8path(path)), existed)
      << "a save must never create a file";
  // The missing path and the folder have no bytes to compare, so they pass over this block.
  if (std::filesystem::is_regular_file(std::filesystem::u8path(path))) {
    EXPECT_EQ(testing::ReadBytes(path), testing::ReadBytes(S13PK_SAMPLE_FILE));
    // Windows deletes no read-only file, nor the folder that holds one.
    ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A free function, because the lambdas below get the test's folder but have no fixture to call
// Officer on.
std::string SampleCopy(testing::TempDir& dir, const std::string& name) {
  return dir.Write(name, testing::ReadBytes(S13PK_SAMPLE_FILE));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RefusedFileTest,
    ::testing::Values(Refusal{"ReadOnlyFile",
                              [](testing::TempDir& dir, std::unique_ptr<OtherProgram>*) {
                                const std::string path = SampleCopy(dir, "read-only.s13pk");
                                ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY);
                                // wine run by root opens it for writing all the same.
                                if (OtherProgram(path, GENERIC_WRITE, FILE_SHARE_READ).opened()) {
                                  ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
                                  // The skip leaves the test before its own clean-up, so the
                                  // attribute has to be reset here for the folder to be deletable.
                                  return std::string();
                                }
                                return path;
                              },
                              EACCES},
                      Refusal{"MissingFolder",
                              [](testing::TempDir& dir, std::unique_ptr<OtherProgram>*) {
                                // The folder in the path is not made, so the open fails on the
                                // path itself and nothing may exist there afterwards.
                                return dir.Path("no such folder/officer.s13pk");
                              },
                              ENOENT},
                      Refusal{"Folder",
                              [](testing::TempDir& dir, std::unique_ptr<OtherProgram>*) {
                                // A folder stands exactly where the file should be: the path
                                // exists, but cannot be saved to.
                                std::filesystem::create_directory(
                                    std::filesystem::u8path(dir.Path("folder")));
                                return dir.Path("folder");
                              },
                              EISDIR},
                      Refusal{"ExclusiveHolder",
                              [](testing::TempDir& dir, std::unique_ptr<OtherProgram>* holder) {
                                // A program that opened the file and shares it with nobody.
                                const std::string path = SampleCopy(dir, "held.s13pk");
                                *holder = std::make_unique<OtherProgram>(path, GENERIC_READ, 0);
                                return path;
                              },
                              EWOULDBLOCK}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// A device name opens without any file behind it, so the refusal has to come from the kind of
// thing opened, not from a failed open.
TEST_F(WindowsFileSystemTest, DeviceIsNotAnOfficerFile) {
  const Result<OfficerTexts> read = ReadOfficerFile(fields_, "NUL");
  EXPECT_TRUE(testing::FailedWith(ErrorKind::kNotRegularFile, read));
}

TEST_F(WindowsFileSystemTest, ReadsAndSavesWhileAnotherProgramReadsTheFile) {
  const std::string path = Officer("shared.s13pk");
  // FILE_SHARE_WRITE is needed: without it the save's open for writing would meet a sharing
  // violation. The reader stays open through both reads and the save.
  OtherProgram reader(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(reader.opened());
  ASSERT_TRUE(ReadOfficerFile(fields_, path).ok());
  ASSERT_TRUE(testing::SaveAll(path, texts_).ok());
  EXPECT_EQ(testing::ValueOf(ReadOfficerFile(fields_, path)), texts_);
}

TEST_F(WindowsFileSystemTest, SaveWaitsForAnotherHoldersLockThenGivesUp) {
  const std::string path = Officer("locked.s13pk");
  const testing::Bytes before = testing::ReadBytes(path);
  ASSERT_TRUE(ReadOfficerFile(fields_, path).ok());  // loads the dictionaries first

  // A lock let go while the save waits: the save goes through.
  OtherProgram holder(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(holder.LockFields());
  // The save runs on its own thread so that this one can hold the lock and then let it go.
  std::thread save([&] { EXPECT_TRUE(testing::SaveAll(path, texts_).ok()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Release comes before join; the other way round, join would last until the save gave up and
  // failed.
  holder.Release();
  save.join();
  EXPECT_EQ(testing::ValueOf(ReadOfficerFile(fields_, path)), texts_);

  // A lock never let go: the save fails after a while, writing nothing.
  OtherProgram stuck(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  // This works only because holder was released above; two exclusive locks on the same bytes
  // cannot coexist.
  ASSERT_TRUE(stuck.LockFields());
  const auto start = std::chrono::steady_clock::now();
  // The texts differ from texts_, so a write that slipped through would show in the comparison
  // below.
  const Result<SaveSummary> timed_out = testing::SaveAll(path, OfficerTexts{"赵", "云", "", ""});
  ASSERT_TRUE(testing::FailedWith(ErrorKind::kFileAccess, timed_out));
  EXPECT_EQ(timed_out.error().Get<FileAccessError>().system_error, EWOULDBLOCK);
  // The lower bound tells a save that kept waiting from one that gave up at the first refusal.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  // Windows enforces the lock on reads through other handles too, so the file can be read back
  // only after this.
  stuck.Release();
  EXPECT_EQ(testing::ValueOf(ReadOfficerFile(fields_, path)), texts_);
  EXPECT_NE(testing::ReadBytes(path), before);
}

TEST_F(WindowsFileSystemTest, ConcurrentSavesOfDifferentFieldsKeepBoth) {
  const std::string path = Officer("concurrent.s13pk");
  // Loads the dictionaries before two threads need them.
  ASSERT_TRUE(ReadOfficerFile(fields_, path).ok());
  auto save_field = [&](FieldId field, const std::string& prefix) {
    for (int i = 0; i < 20; ++i) {
      FieldEdits edits;
      // One entry is set and the others stay empty, so neither thread asks for the other's field
      // to change.
      edits[FieldIndex(field)] = prefix + std::to_string(i);
      EXPECT_TRUE(SaveOfficerFile(path, edits, nullptr).ok());
    }
  };
  std::thread first(save_field, FieldId::kCourtesyName, "子");
  std::thread second(save_field, FieldId::kBiography, "第");
  first.join();
  second.join();
  const OfficerTexts after = testing::ValueOf(ReadOfficerFile(fields_, path));
  // Each thread's last round has i = 19. A save that wrote back an old copy of the other field
  // could leave a smaller number here.
  EXPECT_EQ(after.Text(FieldId::kCourtesyName), "子19");
  EXPECT_EQ(after.Text(FieldId::kBiography), "第19");
}

}  // namespace
}  // namespace s13pk
