// Backups and batch writes on the real program, where only processes show
// the faults: many runs backing up one file at once, a counter at its end,
// a line that fails before the next on its file, names that do not fit,
// and the counts a run reports.
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "cli/cli.h"
#include "tests/run_s13pk.h"
#include "tests/test_files.h"

namespace s13pk::testing {
namespace {

// One surname per writer, each a character of its own.
const std::vector<std::string> kSurnames = {"张", "李", "王", "刘", "陈", "杨", "黄",
                                            "吴", "周", "徐", "孙", "马", "朱", "胡",
                                            "郭", "何", "高", "林", "罗", "郑"};

using BackupTest = SampleCopiesTest;

// The numbered backups of file, by number, as they are on disk.
std::map<int, Bytes> NumberedBackups(const std::string& file) {
  std::map<int, Bytes> backups;
  for (int n = 1; std::filesystem::exists(file + ".~" + std::to_string(n) + "~"); ++n) {
    backups[n] = ReadBytes(file + ".~" + std::to_string(n) + "~");
  }
  return backups;
}

// Runs each argument list as its own process, all at once; returns their
// runs in the same order. No standard input: a pipe made for one would
// stay open in the processes started beside it, and never end.
std::vector<ProgramRun> AllAtOnce(const std::vector<std::vector<std::string>>& runs) {
  std::vector<ProgramRun> results(runs.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < runs.size(); ++i) {
    threads.emplace_back([&, i] { results[i] = S13pk(runs[i]); });
  }
  for (std::thread& thread : threads) thread.join();
  return results;
}

// Each run's backup is a generation of its own: the first holds the file as
// it was, and no two hold the same bytes (each run wrote another surname).
void ExpectEveryGeneration(const std::string& file, const Bytes& original, size_t runs) {
  const std::map<int, Bytes> backups = NumberedBackups(file);
  ASSERT_EQ(backups.size(), runs) << file;
  EXPECT_EQ(backups.at(1), original) << file << ": the original is lost";
  std::set<Bytes> generations = {ReadBytes(file)};
  for (const auto& [n, bytes] : backups) generations.insert(bytes);
  EXPECT_EQ(generations.size(), runs + 1) << file << ": a generation was backed up twice";
}

class ConcurrentBackupTest : public BackupTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ConcurrentBackupTest, SetRunsAtOnceEachKeepTheirGeneration) {
  const std::string file = Sample("a.s13pk");
  std::vector<std::vector<std::string>> runs;
  for (size_t i = 0; i < GetParam(); ++i) {
    runs.push_back({"set", "--backup=numbered", file, "--surname", kSurnames[i]});
  }
  for (const ProgramRun& run : AllAtOnce(runs)) EXPECT_EQ(run.status, kExitDone) << run.err;
  ExpectEveryGeneration(file, sample_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Writers, ConcurrentBackupTest, ::testing::Values(2, 20));

// Each run changes a field of its own: runs changing one field would (and
// should) refuse each other's changes as conflicts.
TEST_F(BackupTest, ApplyRunsAtOnceOverManyFilesEachKeepTheirGeneration) {
  const std::vector<std::string> keys = {"surname", "given_name", "courtesy_name", "biography"};
  const std::vector<std::string> texts = {"张", "飞", "翼德", "传"};
  constexpr size_t kFiles = 20, kRuns = 4;
  std::vector<std::string> files;
  for (size_t k = 0; k < kFiles; ++k) files.push_back(Sample("f" + std::to_string(k) + ".s13pk"));
  std::vector<std::vector<std::string>> runs;
  for (size_t i = 0; i < kRuns; ++i) {
    std::string lines;
    for (const std::string& file : files) {
      lines += "{\"file\":\"" + file + "\",\"" + keys[i] + "\":\"" + texts[i] + "\"}\n";
    }
    runs.push_back({"apply", "--backup=numbered",
                    dir_.Write("edits" + std::to_string(i) + ".json", BytesOf(lines))});
  }
  for (const ProgramRun& run : AllAtOnce(runs)) EXPECT_EQ(run.status, kExitDone) << run.err;
  for (const std::string& file : files) ExpectEveryGeneration(file, sample_, kRuns);
}

// Past the highest number there can be, the next would be ~0~ and then
// replace the backups after it: refused, by set and by apply's check,
// before anything is written.
TEST_F(BackupTest, TheCounterRefusesToWrap) {
  for (const std::string number : {"18446744073709551615", "99999999999999999999999"}) {
    const std::string file = Sample("a.s13pk");
    const std::string last = file + ".~" + number + "~";
    WriteBytes(last, {1, 2, 3});
    const ProgramRun set = S13pk({"set", "--backup=numbered", file, "--surname", "张"});
    EXPECT_EQ(set.status, kExitFileAccess) << set.err;
    EXPECT_NE(set.err.find("highest number"), std::string::npos) << set.err;
    const ProgramRun apply =
        S13pk({"apply", "--backup=t", "-"}, "{\"file\":\"" + file + "\",\"surname\":\"张\"}\n");
    EXPECT_EQ(apply.status, kExitFileAccess) << apply.err;
    EXPECT_NE(apply.err.find("none written"), std::string::npos) << apply.err;
    EXPECT_EQ(ReadBytes(file), sample_);
    EXPECT_FALSE(std::filesystem::exists(file + ".~0~"));
    EXPECT_EQ(ReadBytes(last), (Bytes{1, 2, 3}));
    std::filesystem::remove(last);
  }
}

#ifndef _WIN32
// A backup name as long as a name may be is made (its temporary copy has a
// shorter name of its own); one byte longer is refused by the dry run and
// by the run, before any file is written. (Windows words the refusal
// otherwise, and a temporary folder's path with such a name passes its
// 260-character limit.)
TEST_F(BackupTest, BackupNamesAreCheckedAtTheLengthTheyWillHave) {
  const std::string name = "a.s13pk";
  const std::string file = Sample(name);
  const std::string other = Sample("b.s13pk");
  const std::string fits(255 - name.size(), 'x');
  const std::string lines = "{\"file\":\"" + other + "\",\"surname\":\"张\"}\n{\"file\":\"" + file +
                            "\",\"surname\":\"张\"}\n";
  const ProgramRun made = S13pk({"apply", "--suffix=" + fits, "-"}, lines);
  EXPECT_EQ(made.status, kExitDone) << made.err;
  EXPECT_EQ(ReadBytes(file + fits), sample_);

  WriteBytes(file, sample_);
  WriteBytes(other, sample_);
  for (const bool dry_run : {true, false}) {
    std::vector<std::string> arguments = {"apply", "--suffix=" + fits + "x", "-"};
    if (dry_run) arguments.insert(arguments.begin() + 1, "--dry-run");
    const ProgramRun refused = S13pk(arguments, lines);
    EXPECT_EQ(refused.status, kExitFileAccess) << refused.err;
    EXPECT_NE(refused.err.find("File name too long"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadBytes(other), sample_) << "written before the refusal";
  }
}

#endif

// A file reached by two names is one file: counted once, backed up once.
TEST_F(BackupTest, AFileReachedByTwoNamesIsCountedOnce) {
  const std::string file = Sample("a.s13pk");
  const std::string other_name = dir_.Path(".") + "/a.s13pk";
  const std::string lines = "{\"file\":\"" + file + "\",\"surname\":\"张\"}\n{\"file\":\"" +
                            other_name + "\",\"given_name\":\"飞\"}\n";
  const ProgramRun run = S13pk({"apply", "--backup=numbered", "-"}, lines);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_NE(run.err.find("1 file written, 0 unchanged"), std::string::npos) << run.err;
  EXPECT_EQ(NumberedBackups(file).size(), 1u);
  EXPECT_EQ(ReadBytes(file + ".~1~"), sample_);
}

#ifndef _WIN32
// The first line on a file fails when it is saved (here a conflict: another
// program changes the field between the check and the save); the next line
// on that file still writes it, and must make the backup the first did not.
TEST_F(BackupTest, ALineAfterAFailedOneOnItsFileIsStillBackedUp) {
  const std::string file = Sample("a.s13pk");
  const ProgramRun shown = S13pk({"show", "--json", file});
  ASSERT_EQ(shown.status, kExitDone);
  std::string first = shown.out;  // with its stamp: a change of the surname only
  const std::string stored = "\"surname\":\"赵\"";
  first.replace(first.find(stored), stored.size(), "\"surname\":\"张\"");
  const std::string lines = first + "{\"file\":\"" + file + "\",\"given_name\":\"飞\"}\n";

  // A shared flock lets apply check (it reads under a shared lock) but
  // holds its save until the surname is changed behind its back, once the
  // check has read the file (the first read of it inotify reports).
  const int holder = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_SH), 0);
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(::inotify_add_watch(watch, file.c_str(), IN_ACCESS), 0);
  ProgramRun run;
  std::thread apply([&] { run = S13pk({"apply", "--wait", "--backup", "-"}, lines); });
  pollfd read_seen{watch, POLLIN, 0};
  EXPECT_EQ(::poll(&read_seen, 1, 30000), 1) << "apply never read the file";
  ::close(watch);
  const uint8_t li[] = {0xA7, 0xF5};  // 李 in Big5
  ASSERT_EQ(::pwrite(holder, li, sizeof li, 22), 2);
  const Bytes changed = ReadBytes(file);
  ::close(holder);
  apply.join();

  EXPECT_EQ(run.status, kExitFileAccess) << run.err;
  EXPECT_NE(run.err.find("1 file written"), std::string::npos) << run.err;
  ASSERT_TRUE(std::filesystem::exists(file + "~")) << "the second line wrote without a backup";
  EXPECT_EQ(ReadBytes(file + "~"), changed);
  EXPECT_NE(S13pk({"show", "--json", file}).out.find("\"given_name\":\"飞\""), std::string::npos);
}
#endif

}  // namespace
}  // namespace s13pk::testing
