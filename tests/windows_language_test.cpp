// The Windows program as a Chinese user meets it: in a zh-TW or zh-CN
// locale (LANG, which sets both wine's locale and code page 950 or 936 and
// the language libintl picks), what goes wrong is said in Chinese, and
// file operands with wildcards are expanded by the program, as cmd and
// PowerShell leave them.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/windows/windows_console.h"
#include "officer_file/officer_file.h"
#include "tests/run_s13pk.h"
#include "text_codec/wide_text.h"

namespace s13pk::testing {
namespace {

std::wstring Wide(const std::string& utf8) {
  std::wstring wide;
  WideFromUtf8(utf8, &wide);
  return wide;
}

// Sets the process's environment for the programs it starts, and puts it
// back as it was.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const std::vector<std::pair<std::wstring, std::optional<std::wstring>>>& set) {
    for (const auto& [name, value] : set) {
      wchar_t old[512];
      const DWORD length = ::GetEnvironmentVariableW(name.c_str(), old, 512);
      saved_.emplace_back(
          name, length > 0 && length < 512 ? std::optional<std::wstring>(old) : std::nullopt);
      ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
  }

 private:
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

// s13pk run with the language's locale and no other language setting.
ProgramRun S13pkIn(const char* language, const std::vector<std::string>& arguments,
                   const std::string& working_directory = ".") {
  const ScopedEnvironment environment({{L"LANGUAGE", std::nullopt},
                                       {L"LC_ALL", std::nullopt},
                                       {L"LC_MESSAGES", std::nullopt},
                                       {L"LANG", Wide(language)}});
  ProgramInput input;
  input.working_directory = working_directory;
  return RunProgram(S13PK_PROGRAM, arguments, input);
}

// Holds the officer file's field bytes locked, as another s13pk saving it
// would.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path)
      : handle_(::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
    OVERLAPPED range{};
    locked_ = handle_ != INVALID_HANDLE_VALUE &&
              ::LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                           static_cast<DWORD>(kMinimumFileSize), 0, &range);
  }
  ~HeldLock() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  bool locked() const { return locked_; }

 private:
  HANDLE handle_;
  bool locked_ = false;
};

struct LanguageCase {
  const char* name;
  // "{file}" stands for a copy of the sample, "{missing}" for a file that
  // is not there.
  std::vector<std::string> arguments;
  bool lock_held;
  int status;
  std::vector<std::string> traditional;
  std::vector<std::string> simplified;
};

void PrintTo(const LanguageCase& given, std::ostream* out) {
  *out << given.name;
}

class WindowsLanguageTest : public SampleCopiesTest,
                            public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(WindowsLanguageTest, SaysWhatWentWrongInChinese) {
  const LanguageCase& given = GetParam();
  const std::string file = Sample("a.s13pk");
  const std::string missing = dir_.Path("none.s13pk");
  std::vector<std::string> arguments = given.arguments;
  for (std::string& argument : arguments) {
    if (argument == "{file}") argument = file;
    if (argument == "{missing}") argument = missing;
  }
  std::optional<HeldLock> lock;
  if (given.lock_held) {
    lock.emplace(file);
    ASSERT_TRUE(lock->locked());
  }
  for (const auto& [language, facts] :
       {std::pair{"zh_TW.UTF-8", given.traditional}, std::pair{"zh_CN.UTF-8", given.simplified}}) {
    const ProgramRun run = S13pkIn(language, arguments);
    EXPECT_EQ(run.status, given.status) << language << ": " << run.err;
    for (const std::string& fact : facts) {
      EXPECT_NE(run.err.find(fact), std::string::npos) << language << ": " << run.err;
    }
    // Paths, commands and options aside, no English: neither the program's words nor Windows'
    // ("Unknown error" where the C runtime has no text for a code).
    std::string said = run.err;
    for (std::string path : {file, missing}) {
      for (const bool native : {false, true}) {
        if (native) std::replace(path.begin(), path.end(), '/', '\\');
        for (size_t at; (at = said.find(path)) != std::string::npos;) said.erase(at, path.size());
      }
    }
    said = std::regex_replace(said, std::regex(R"(--[a-z-]+|\b(s13pk|show|set|apply|Big5)\b)"), "");
    std::smatch english;
    EXPECT_FALSE(std::regex_search(said, english, std::regex("[A-Za-z]{2,}")))
        << language << ": \"" << english.str(0) << "\" in " << run.err;
  }
  EXPECT_EQ(ReadBytes(file), sample_);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsLanguageTest,
                         ::testing::Values(LanguageCase{"MissingFile",
                                                        {"show", "{missing}"},
                                                        false,
                                                        kExitFileAccess,
                                                        {"無法開啟檔案", "不存在"},
                                                        {"无法打开文件", "不存在"}},
                                           LanguageCase{"BadOption",
                                                        {"show", "--bogus", "{file}"},
                                                        false,
                                                        kExitUsage,
                                                        {"未知的選項 --bogus"},
                                                        {"未知的选项 --bogus"}},
                                           // The lock is waited for a few seconds, then given up.
                                           LanguageCase{
                                               "LockTimeout",
                                               {"set", "{file}", "--surname", "张"},
                                               true,
                                               kExitFileAccess,
                                               {"無法鎖定檔案", "另一個程式鎖住了這個檔案"},
                                               {"无法锁定文件", "另一个程序锁着该文件"}}),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowsWildcardTest : public SampleCopiesTest {};

// `s13pk show --json *.s13pk` as typed in cmd: the program expands the
// pattern in its working folder, in the order of the names.
TEST_F(WindowsWildcardTest, ShowsEveryMatchOfAPattern) {
  Sample("a.s13pk");
  Sample("b.s13pk");
  Sample("c.txt");
  const ProgramRun run = S13pkIn("zh_TW.UTF-8", {"show", "--json", "*.s13pk"}, dir_.Path(""));
  EXPECT_EQ(run.status, kExitDone) << run.err;
  std::vector<std::string> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_NE(lines[0].find("a.s13pk\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("b.s13pk\""), std::string::npos) << lines[1];
  for (const std::string& line : lines) {
    EXPECT_NE(line.find("\"surname\":\"赵\""), std::string::npos) << line;
  }

  const ProgramRun none = S13pkIn("zh_TW.UTF-8", {"show", "*.none"}, dir_.Path(""));
  EXPECT_EQ(none.status, kExitFileAccess) << none.err;
  EXPECT_NE(none.err.find("無法開啟檔案"), std::string::npos) << none.err;
}

// In cmd a folder with a blank must be quoted, and a quoted pattern is
// passed on as it is: `s13pk show "C:\三国志 工具\*.s13pk"` (the test
// quotes an argument with a blank as cmd users type it) shows each match,
// named with the folder given; a pattern there that matches nothing is a
// file that cannot be opened.
TEST_F(WindowsWildcardTest, ExpandsAQuotedPatternInAFolderWithABlank) {
  std::filesystem::create_directory(std::filesystem::u8path(dir_.Path("三国志 工具")));
  Sample("三国志 工具/趙雲.s13pk");
  Sample("三国志 工具/b.s13pk");
  std::string folder = dir_.Path("三国志 工具");
  std::replace(folder.begin(), folder.end(), '/', '\\');
  const ProgramRun run = S13pkIn("zh_CN.UTF-8", {"show", "--json", folder + "\\*.s13pk"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  std::vector<std::string> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << run.out << run.err;
  EXPECT_NE(lines[0].find("工具\\\\b.s13pk\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("工具\\\\趙雲.s13pk\""), std::string::npos) << lines[1];

  const ProgramRun none = S13pkIn("zh_CN.UTF-8", {"show", folder + "\\*.none"});
  EXPECT_EQ(none.status, kExitFileAccess) << none.err;
  EXPECT_NE(none.err.find("无法打开文件"), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("*.none"), std::string::npos) << none.err;
}

// A console of the test's own, in place of whatever the test runs with,
// and what it shows, as a program that reads a console's characters back.
class OwnConsole {
 public:
  OwnConsole() {
    ::FreeConsole();
    made_ = ::AllocConsole();
    screen_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  ~OwnConsole() {
    if (screen_ != INVALID_HANDLE_VALUE) ::CloseHandle(screen_);
    if (made_) ::FreeConsole();
  }
  // Whether its characters can be read back: wine gives a console with no
  // screen buffer to a process with no display.
  bool readable() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    return made_ && ::GetConsoleScreenBufferInfo(screen_, &info);
  }
  HANDLE screen() const { return screen_; }

  // Every line of the screen buffer, trailing blanks cut, as UTF-8.
  std::string Shown() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(screen_, &info)) return "(no screen buffer)";
    std::string shown;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
      std::wstring line(static_cast<size_t>(info.dwSize.X), L' ');
      DWORD read = 0;
      ::ReadConsoleOutputCharacterW(screen_, line.data(), info.dwSize.X, COORD{0, row}, &read);
      line.resize(read);
      line.erase(line.find_last_not_of(L' ') + 1);
      shown += Utf8FromWide(line) + "\n";
    }
    return shown;
  }

 private:
  BOOL made_ = FALSE;
  HANDLE screen_ = INVALID_HANDLE_VALUE;
};

// Runs the program on the console, its standard streams the console's, and
// waits for it; returns its exit status.
DWORD RunOnConsole(const std::string& language, const std::vector<std::string>& arguments) {
  const ScopedEnvironment environment({{L"LANGUAGE", std::nullopt},
                                       {L"LC_ALL", std::nullopt},
                                       {L"LC_MESSAGES", std::nullopt},
                                       {L"LANG", Wide(language)}});
  std::wstring command_line = L"\"" + Wide(S13PK_PROGRAM) + L"\"";
  for (const std::string& argument : arguments) command_line += L" \"" + Wide(argument) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return ~0u;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = ~0u;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  return status;
}

class WindowsConsoleTest : public SampleCopiesTest {};

// What the program writes to a console is read back from it as characters,
// its error messages as well as its output, in both Chinese locales: a
// console that took the bytes by its own code page would show other
// characters.
TEST_F(WindowsConsoleTest, ShowsTheProgramsChineseAsCharacters) {
  const std::string file = Sample("趙雲.s13pk");
  const std::string missing = dir_.Path("沒有.s13pk");
  for (const auto& [language, cannot_open] :
       {std::pair{"zh_TW.UTF-8", "無法開啟檔案"}, std::pair{"zh_CN.UTF-8", "无法打开文件"}}) {
    const OwnConsole console;
    if (!console.readable()) GTEST_SKIP() << "no console to read back (under wine: no display)";
    EXPECT_EQ(RunOnConsole(language, {"show", missing}), static_cast<DWORD>(kExitFileAccess));
    EXPECT_EQ(RunOnConsole(language, {"show", file}), static_cast<DWORD>(kExitDone));
    const std::string shown = console.Shown();
    EXPECT_NE(shown.find(cannot_open), std::string::npos) << language << ":\n" << shown;
    EXPECT_NE(shown.find("沒有.s13pk"), std::string::npos) << language << ":\n" << shown;
    EXPECT_NE(shown.find("子龙"), std::string::npos) << language << ":\n" << shown;
    EXPECT_NE(shown.find("趙雲.s13pk"), std::string::npos) << language << ":\n" << shown;
  }
}

// A character whose bytes come in separate writes is written once whole;
// bytes that are not UTF-8 show as U+FFFD and do not hold back what follows.
TEST_F(WindowsConsoleTest, HoldsACharacterSplitBetweenWrites) {
  const OwnConsole console;
  if (!console.readable()) GTEST_SKIP() << "no console to read back (under wine: no display)";
  {
    ConsoleStreamBuffer buffer(console.screen());
    std::ostream out(&buffer);
    const std::string text = "趙雲\xff子龍\n";
    for (const char byte : text) out.write(&byte, 1) << std::flush;
  }
  EXPECT_NE(console.Shown().find("趙雲\xEF\xBF\xBD子龍"), std::string::npos) << console.Shown();
}

}  // namespace
}  // namespace s13pk::testing
#endif  // _WIN32
