// Where a command's results and messages go, and how its messages read.
#pragma once

#include <cerrno>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/output_text.h"
#include "wording/error_text.h"
#include "wording/messages.h"

namespace s13pk {

// "s13pk: WHERE: MESSAGE" and a line feed, with anything that could drive
// the terminal escaped.
inline std::string MessageLine(const std::string& where, const std::string& message) {
  return "s13pk: " + (where.empty() ? "" : TerminalText(where) + ": ") + TerminalText(message) +
         "\n";
}

// The warning of JSON and CSV output whose file name had bytes that are not
// UTF-8.
inline std::string NotUtf8Warning(const std::string& file) {
  return MessageLine(file, Tr("warning: the file name is not UTF-8; the output has U+FFFD in "
                              "place of each byte that is not"));
}

// Message lines, at where, for each refusal a save gave after its first
// (the error's further_refusals); "" when there is none. A save refuses
// every field whose text it cannot store, not only the first: someone
// fixing a file or a batch wants every refused text at once.
inline std::string OtherRefusals(const std::string& where, const Error& first) {
  const TextRefusal* refused = first.Refusal();
  if (!refused) return "";
  std::string messages;
  for (const Error& refusal : refused->further_refusals) {
    messages += MessageLine(where, ErrorText(refusal));
  }
  return messages;
}

// Keeps status as *first_failure when it is the first failure of a command's
// many results (files, lines); returns whether it is a failure.
inline bool NoteFailure(int status, int* first_failure) {
  if (status == kExitDone) return false;
  if (*first_failure == kExitDone) *first_failure = status;
  return true;
}

struct Reporter {
  std::ostream& out;
  std::ostream& err;

  // Reports the message; returns status.
  int Fail(int status, const std::string& where, const std::string& message) const {
    err << MessageLine(where, message);
    return status;
  }
  void Warn(const std::string& where, const std::string& message) const {
    err << "s13pk: " << Tr("warning") << ": " << TerminalText(where) << ": "
        << TerminalText(message) << "\n";
  }
  // A command's status once its output is done: a failure to write it (an
  // earlier one, or at the final flush) first, else first_failure.
  int Finish(int output_failure, int first_failure) const {
    if (output_failure != kExitDone) return output_failure;
    errno = 0;
    if (!out.flush()) return OutputFailed();
    return first_failure;
  }
  // Writes one result's output; a failure to is kept as *output_failure.
  // Returns whether the output can still be written.
  bool Print(const std::string& text, int* output_failure) const {
    errno = 0;
    if (!(out << text)) *output_failure = OutputFailed();
    return *output_failure == kExitDone;
  }
  int Usage(const std::string& command, const std::string& message) const {
    err << "s13pk: " << (command.empty() ? "" : command + ": ") << message << "\n"
        << Fill(Tr("Try 's13pk {1}--help'."), {command.empty() ? "" : command + " "}) << "\n";
    return kExitUsage;
  }
  // Output that cannot be written is a failure like any other write: a
  // script must not take a cut listing for a whole one. errno is that of
  // the failed write when the stream is the process's standard output.
  int OutputFailed() const {
    const int error = errno;
    err << "s13pk: "
        << Fill(Tr("cannot write to standard output: {1}"),
                {error != 0 ? SystemErrorText(error) : Tr("write error")})
        << "\n";
    return kExitFileAccess;
  }
};

}  // namespace s13pk
