#include "cli/windows/windows_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/windows/windows_command_line.h"
#include "text_codec/wide_text.h"

namespace s13pk {
namespace {

// The files the pattern's last part matches in the folder it names, as
// Windows' own programs expand it; folders are left out, as an officer
// file is never one.
std::vector<std::wstring> Matches(const std::wstring& pattern) {
  const size_t separator = pattern.find_last_of(L"\\/:");
  const std::wstring folder =
      separator == std::wstring::npos ? std::wstring() : pattern.substr(0, separator + 1);
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  // In name order whatever the file system lists first, case aside.
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  for (std::wstring& name : names) name = folder + name;
  return names;
}

}  // namespace

std::vector<std::string> WindowsProgramArguments() {
  const std::vector<CommandLineWord> words = SplitWindowsCommandLine(::GetCommandLineW());
  const std::vector<bool> patterns = FilePatterns(words);
  std::vector<std::string> arguments;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::vector<std::wstring> matches =
        patterns[i] ? Matches(words[i].text) : std::vector<std::wstring>();
    if (matches.empty()) {
      arguments.push_back(Utf8FromWide(words[i].text));
    } else {
      for (const std::wstring& match : matches) arguments.push_back(Utf8FromWide(match));
    }
  }
  return arguments;
}

namespace {

// How many bytes of the text end in an incomplete UTF-8 sequence (0 when
// it ends on a character's end). Bytes that start no valid sequence count
// as complete: the conversion shows them as U+FFFD.
size_t IncompleteTail(const std::string& text) {
  const size_t size = text.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const unsigned char byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

bool IsConsole(void* handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

ConsoleStreamBuffer::ConsoleStreamBuffer(void* console) : console_(console) {}

ConsoleStreamBuffer::~ConsoleStreamBuffer() {
  WriteHeld();
}

ConsoleStreamBuffer::int_type ConsoleStreamBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  held_ += traits_type::to_char_type(c);
  if (traits_type::to_char_type(c) == '\n' && !WriteHeld()) return traits_type::eof();
  return c;
}

std::streamsize ConsoleStreamBuffer::xsputn(const char* text, std::streamsize count) {
  held_.append(text, static_cast<size_t>(count));
  // Line by line, as a terminal shows it: a long run shows its progress.
  const bool line_ended = std::char_traits<char>::find(text, static_cast<size_t>(count), '\n');
  if ((line_ended || held_.size() >= 4096) && !WriteHeld()) return 0;
  return count;
}

int ConsoleStreamBuffer::sync() {
  return WriteHeld() ? 0 : -1;
}

bool ConsoleStreamBuffer::WriteHeld() {
  const size_t complete = held_.size() - IncompleteTail(held_);
  if (complete == 0) return true;
  std::wstring wide;
  if (!WideFromUtf8(std::string_view(held_).substr(0, complete), &wide)) {
    // Not UTF-8 (a name's bytes as given): each bad byte shows as U+FFFD.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, held_.data(), static_cast<int>(complete), nullptr, 0);
    wide.resize(static_cast<size_t>(length));
    ::MultiByteToWideChar(CP_UTF8, 0, held_.data(), static_cast<int>(complete), wide.data(),
                          length);
  }
  held_.erase(0, complete);
  const wchar_t* at = wide.data();
  size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    // In pieces: old consoles refuse one write of more than 64 KB.
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(left, 8192));
    if (!::WriteConsoleW(console_, at, piece, &written, nullptr) || written == 0) return false;
    at += written;
    left -= written;
  }
  return true;
}

ConsoleForUtf8::ConsoleForUtf8() {
  // Bytes in and out as they are (JSON lines, files read through "-").
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (IsConsole(output)) {
    output_ = std::make_unique<ConsoleStreamBuffer>(output);
    previous_output_ = std::cout.rdbuf(output_.get());
  }
  if (IsConsole(error)) {
    error_ = std::make_unique<ConsoleStreamBuffer>(error);
    previous_error_ = std::cerr.rdbuf(error_.get());
  }
}

ConsoleForUtf8::~ConsoleForUtf8() {
  std::cout.flush();
  std::cerr.flush();
  if (previous_output_ != nullptr) std::cout.rdbuf(previous_output_);
  if (previous_error_ != nullptr) std::cerr.rdbuf(previous_error_);
}

int OpenWideForReading(const std::string& path) {
  std::wstring wide;
  if (!WideFromUtf8(path, &wide)) {
    errno = ENOENT;
    return -1;
  }
  const int descriptor = _wopen(wide.c_str(), O_RDONLY | O_BINARY);
  std::error_code ignored;
  if (descriptor < 0 && errno == EACCES && std::filesystem::is_directory(wide, ignored)) {
    errno = EISDIR;
  }
  return descriptor;
}

}  // namespace s13pk
