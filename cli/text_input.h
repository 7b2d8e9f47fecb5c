// Reading what a command takes from a file or from standard input ("-"):
// a biography, a list of edits, an officer file. Only a regular file or a
// pipe is read, and never more than a cap, so /dev/zero or a huge file
// cannot hold the command up or use up memory.
#pragma once

#include <cstddef>
#include <string>

namespace s13pk {

struct InputBytes {
  std::string bytes;
  // 0, or the exit status of the failure: kExitFileAccess (reason is the
  // system's, or says the input is not a regular file or a pipe) or
  // kExitTextRefused (the input is longer than the cap).
  int status = 0;
  std::string reason;

  bool ok() const { return status == 0; }
};

// Opens path, or takes standard input for "-", for reading: a regular file
// or a pipe only. Returns the descriptor (the caller closes it unless it is
// standard input), or -1 with *failure filled in.
int OpenInput(const std::string& path, InputBytes* failure);

// What to do with an input longer than the cap.
enum class Overflow { kRefuse, kKeepCap };

// Reads the file at path, or standard input for "-": at most cap bytes.
// An input longer than that is refused as soon as the byte past the cap
// arrives, without reading on (kRefuse), or cut at the cap (kKeepCap).
InputBytes ReadInput(const std::string& path, size_t cap, Overflow overflow);

// Reads a biography from path or "-": at most 64 KiB, UTF-8 text without a
// NUL (else kExitTextRefused naming the byte offset), a leading byte order
// mark and one line break at the end dropped.
InputBytes ReadBiographyInput(const std::string& path);

// How an input is named in messages: its path, or "standard input".
std::string InputName(const std::string& path);

}  // namespace s13pk
