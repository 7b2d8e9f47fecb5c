// Reading what a command takes from a file or from standard input ("-"):
// a biography, a list of edits, an officer file. Only a regular file or a
// pipe is read, and never more than a cap, so /dev/zero or a huge file
// cannot hold the command up or use up memory.
#pragma once

#include <cstddef>
#include <string>

#include "base/status.h"
#include "cli/edits/input_encoding.h"

namespace s13pk {

// Opens path, or takes standard input for "-", for reading: a regular file
// or a pipe only. Returns the descriptor (the caller closes it unless it is
// standard input). Errors: kFileAccess (with the system's errno) or
// kNotRegularFile (neither a regular file nor a pipe).
Result<int> OpenInput(const std::string& path);

// What to do with an input longer than the cap.
enum class Overflow { kRefuse, kKeepCap };

// Reads the file at path, or standard input for "-": at most cap bytes.
// An input longer than that is refused as soon as the byte past the cap
// arrives, without reading on (kTextTooLong), or cut at the cap (kKeepCap).
// Errors also as OpenInput's.
Result<std::string> ReadInput(const std::string& path, size_t cap, Overflow overflow);

// Reads a biography from path or "-": at most 64 KiB, text without a NUL
// (else kInvalidText with the byte offset), in encoding, or as DecodeEdits
// reads edits without one (UTF-8; the system's code page on a Chinese
// Windows; else refused naming the encoding it looks like); a leading byte
// order mark and one line break at the end dropped.
Result<std::string> ReadBiographyInput(const std::string& path,
                                       std::optional<InputEncoding> encoding);

// How an input is named in messages: its path, or "standard input".
std::string InputName(const std::string& path);

}  // namespace s13pk
