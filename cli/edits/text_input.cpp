#include "cli/edits/text_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "cli/cli.h"
#include "cli/windows/windows_console.h"
#include "officer_file/field_text.h"
#include "wording/error_text.h"
#include "wording/messages.h"

namespace s13pk {
namespace {

constexpr size_t kBiographyInputCap = 64 * 1024;

int OpenPath(const std::string& path) {
#ifdef _WIN32
  return OpenWideForReading(path);
#else
  return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
#endif
}

Error SystemFailure(int system_error) {
  FileAccessError access;
  access.system_error = system_error;
  return Error{std::move(access), SystemErrorText(system_error)};
}

// Refuses, before reading a byte, anything but a regular file or a pipe: a
// directory, a terminal or a device like /dev/zero.
std::optional<Error> CheckKind(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return SystemFailure(errno);
  if (S_ISDIR(status.st_mode)) return SystemFailure(EISDIR);
  if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
    return Error{NotRegularFileError{}, Tr("not a regular file or a pipe")};
  }
  return std::nullopt;
}

Result<std::string> ReadFrom(int descriptor, size_t cap, Overflow overflow) {
  std::string bytes;
  // One byte past the cap tells a longer input from one of exactly cap bytes.
  bytes.resize(cap + 1);
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t count = read(descriptor, bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return SystemFailure(errno);
    if (count == 0) break;
    filled += static_cast<size_t>(count);
  }
  if (filled > cap && overflow == Overflow::kRefuse) {
    return Error{TextTooLongError{}, Fill(Tr("longer than the {1} KiB that s13pk reads from it"),
                                          {std::to_string(cap / 1024)})};
  }
  bytes.resize(std::min(filled, cap));
  return bytes;
}

Error ByteOffsetFailure(std::string_view text, size_t offset) {
  InvalidTextError invalid;
  invalid.byte_offset = offset;
  if (text[offset] == '\0') {
    return Error{invalid,
                 Fill(Tr("not text: a NUL byte at byte offset {1}"), {std::to_string(offset)})};
  }
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[offset]));
  return Error{invalid, Fill(Tr("not UTF-8 text: byte {1} at byte offset {2}"),
                             {byte, std::to_string(offset)})};
}

}  // namespace

Result<int> OpenInput(const std::string& path) {
  const int descriptor = path == "-" ? STDIN_FILENO : OpenPath(path);
  if (descriptor < 0) return SystemFailure(errno);
  if (std::optional<Error> refused = CheckKind(descriptor)) {
    if (descriptor != STDIN_FILENO) close(descriptor);
    return *std::move(refused);
  }
  return descriptor;
}

Result<std::string> ReadInput(const std::string& path, size_t cap, Overflow overflow) {
  const Result<int> opened = OpenInput(path);
  if (!opened.ok()) return opened.error();
  const int descriptor = opened.value();
  Result<std::string> input = ReadFrom(descriptor, cap, overflow);
  if (descriptor != STDIN_FILENO) close(descriptor);
  return input;
}

Result<std::string> ReadBiographyInput(const std::string& path,
                                       std::optional<InputEncoding> encoding) {
  Result<std::string> input = ReadInput(path, kBiographyInputCap, Overflow::kRefuse);
  if (!input.ok()) return input;
  const std::string& bytes = input.value();
  // A NUL is text in none of the encodings. UTF-16 as Windows writes it
  // (with its byte order mark) gets its own refusal from the decoding.
  if (const size_t nul = bytes.find('\0');
      nul != std::string::npos && !HasUtf16ByteOrderMark(bytes)) {
    return ByteOffsetFailure(bytes, nul);
  }
  // The decoding drops a UTF-8 byte order mark, which editors on Windows
  // put at a file's start and is no part of the text.
  Result<DecodedEdits> decoded = DecodeEdits(bytes, encoding, false, [](size_t offset) {
    return Fill(Tr("byte offset {1}"), {std::to_string(offset)});
  });
  if (!decoded.ok()) return decoded.error();
  std::string text = std::move(decoded.value().text);
  // The file's last line end is no part of the text, in any of the three
  // styles (an old-style file ends its lines with a carriage return alone).
  if (text.ends_with("\r\n")) {
    text.resize(text.size() - 2);
  } else if (text.ends_with("\n") || text.ends_with("\r")) {
    text.pop_back();
  }
  return text;
}

std::string InputName(const std::string& path) {
  return path == "-" ? Tr("standard input") : path;
}

}  // namespace s13pk
