// RunProcess on Windows: CreateProcessW with standard input from a pipe and
// standard output and error into files.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "tests/run_process.h"
#include "text_codec/wide_text.h"

namespace s13pk::testing {
namespace {

std::wstring Wide(const std::string& utf8) {
  std::wstring wide;
  if (!WideFromUtf8(utf8, &wide)) throw std::runtime_error("not UTF-8: " + utf8);
  return wide;
}

// One argument as the C runtime's parser reads it back: quoted, with
// backslashes doubled only before a quote.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE InheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  return file;
}

}  // namespace

int RunProcess(const std::string& program, const std::vector<std::string>& arguments,
               const ProgramInput& input, const std::string& err_path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE stdin_read = nullptr;
  HANDLE stdin_write = nullptr;
  if (!::CreatePipe(&stdin_read, &stdin_write, &inherit, 0)) {
    throw std::runtime_error("pipe failed");
  }
  ::SetHandleInformation(stdin_write, HANDLE_FLAG_INHERIT, 0);
  const HANDLE out = InheritableFile(input.standard_output_path);
  const HANDLE err = InheritableFile(err_path);

  std::wstring command_line = Quoted(Wide(program));
  for (const std::string& argument : arguments) command_line += L" " + Quoted(Wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = stdin_read;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring directory = Wide(input.working_directory);
  // Wine, on a busy machine, now and then fails to start a process that
  // starts on the next try: a few tries before the test is failed for it.
  BOOL started = FALSE;
  DWORD start_error = 0;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) ::Sleep(200);
    started = ::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                               CREATE_NO_WINDOW, nullptr, directory.c_str(), &startup, &process);
    if (!started) start_error = ::GetLastError();
  }
  ::CloseHandle(stdin_read);
  ::CloseHandle(out);
  ::CloseHandle(err);
  if (!started) {
    ::CloseHandle(stdin_write);
    throw std::runtime_error("cannot start " + program + " (error " + std::to_string(start_error) +
                             ")");
  }
  // The program may stop reading early (a cap, an error): a short write is
  // then expected, not a failure of the test.
  for (size_t written = 0; written < input.standard_input.size();) {
    DWORD count = 0;
    const DWORD want = static_cast<DWORD>(input.standard_input.size() - written);
    if (!::WriteFile(stdin_write, input.standard_input.data() + written, want, &count, nullptr) ||
        count == 0) {
      break;
    }
    written += count;
  }
  ::CloseHandle(stdin_write);

  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0;
  ::GetExitCodeProcess(process.hProcess, &exit_code);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  return static_cast<int>(exit_code);
}

}  // namespace s13pk::testing
