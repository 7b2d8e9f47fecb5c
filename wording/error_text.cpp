#include "wording/error_text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "officer_file/field_layout.h"
#include "officer_file/windows_error_text.h"  // called on Windows only
#include "wording/messages.h"

namespace s13pk {
namespace {

// Whether a character shows nothing a reader could tell apart: spaces other
// than the ASCII one, controls, format characters (bidirectional overrides,
// joiners), separators, and marks standing alone.
bool IsInvisible(UChar32 code_point) {
  switch (u_charType(code_point)) {
    case U_SPACE_SEPARATOR:
      return code_point != U' ';
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
      return true;
    default:
      return false;
  }
}

// "U+5742": a code point as Unicode writes it.
std::string CodePointName(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

// A character Big5 cannot store, named by its code point too (a font may
// draw it as a box), with the stand-in the user could type instead.
std::string CharacterName(const UnstorableCharacter& c) {
  const bool invisible = c.code_point > 0x10FFFF || IsInvisible(static_cast<UChar32>(c.code_point));
  const std::string code_point = CodePointName(c.code_point);
  if (c.stand_in.empty())
    return invisible ? code_point : Fill(Tr("{1} ({2})"), {c.character, code_point});
  return invisible ? Fill(Tr("{1} (try {2})"), {code_point, c.stand_in})
                   : Fill(Tr("{1} ({2}, try {3})"), {c.character, code_point, c.stand_in});
}

// What another program did to the file during a save. Each message is
// the core's English reason, so English needs no catalogue.
std::string DisturbanceText(const FileAccessError& error) {
  switch (error.disturbance) {
    case Disturbance::kNone:
      break;
    case Disturbance::kRemoved:
      return Translated(
          "another program removed or renamed the file while it was being saved: the texts "
          "went into a file no longer at that name",
          {});
    case Disturbance::kReplaced:
      return Translated(
          "another program replaced the file while it was being saved: the texts went into "
          "the file it replaced, not into the one now at that name",
          {});
    case Disturbance::kResized:
      return Translated(
          "another program changed the file's size while it was being saved ({1} bytes, then "
          "{2}): it does not hold the saved texts",
          {std::to_string(error.size_when_locked), std::to_string(error.size_after_writes)});
    case Disturbance::kRewritten:
      return Translated(
          "another program changed the file while it was being saved: it does not hold the "
          "saved texts",
          {});
  }
  return "";
}

// The system's reasons a user meets most, in this program's own words;
// any other comes from the C library, in the user's language too.
struct SystemReason {
  int system_error;
  const char* text;
};

constexpr SystemReason kSystemReasons[] = {
    {ENOENT, "no such file or folder"},
    {ENOTDIR, "a part of the path is not a folder"},
    {EACCES, "no permission"},
    {EPERM, "no permission"},
    {EROFS, "the disk is read-only"},
    {EISDIR, "it is a folder, not a file"},
    {ENOSPC, "the disk is full"},
#ifdef EDQUOT  // Windows has none: its quota failure is a full disk
    {EDQUOT, "the disk quota is used up"},
#endif
    {EIO, "the disk failed to read or write (input/output error)"},
};

// What could not be done: {1} is the reason, {2} the other file.
const char* StepPattern(FileStep step) {
  switch (step) {
    case FileStep::kUnknown:
      break;
    case FileStep::kOpen:
      return "cannot open the file: {1}";
    case FileStep::kLock:
      return "cannot lock the file: {1}";
    case FileStep::kRead:
      return "cannot read the file: {1}";
    case FileStep::kBackup:
      return "cannot make the backup {2}: {1}";
    case FileStep::kWrite:
      return "cannot write the file: {1}";
    case FileStep::kSync:
      return "cannot push the written bytes to the disk: {1}";
    case FileStep::kVerify:
      return "cannot check the file after writing: {1}";
    case FileStep::kClose:
      return "cannot close the file: {1}";
  }
  return "cannot use the file: {1}";
}

std::string FailureCause(const FileAccessError& error, const std::string& reason) {
  // The lock is waited for a few seconds only: then someone still holds it.
  if (error.step == FileStep::kLock && error.system_error == EWOULDBLOCK) {
    const std::string held =
        Translated("another program keeps the file locked; try again later", {});
    if (!held.empty()) return held;
  }
  // The next number would wrap to 0 and replace the backups after it.
  if (error.step == FileStep::kBackup && error.system_error == EOVERFLOW) {
    const std::string full = Translated(
        "the numbered backups have reached the highest number there can be; move them away or "
        "make a simple backup",
        {});
    if (!full.empty()) return full;
  }
  if (error.write_took_nothing) {
    if (std::string text = Translated("the disk took none of the bytes", {}); !text.empty()) {
      return text;
    }
  }
  return error.system_error != 0 ? SystemErrorText(error.system_error, error.windows_error)
                                 : reason;
}

// What a failed save did to the file, to follow its cause.
std::string WhatReachedTheFile(const FileAccessError& error) {
  if (error.maybe_not_on_disk) return Tr("; the saved texts may not all have reached the disk");
  if (!error.written_before_failure) return "";
  if (error.written_before_failure->empty()) return Tr("; no byte of the file was changed");
  std::string runs;
  for (const PositionRange& run : *error.written_before_failure) {
    runs +=
        (runs.empty() ? "" : Tr(", ")) + std::to_string(run.first) + "-" + std::to_string(run.last);
  }
  return Fill(Tr("; positions {1} had already been written"), {runs});
}

// The failure in the user's language from its data; "" in English, where
// the core's reason says as much.
// Each kind in the user's language from its facts; "" where the core's
// English reason stands (in English, or where a language has no wording).
std::string KindText(const FileAccessError& error, const std::string& reason) {
  if (error.disturbance != Disturbance::kNone) return DisturbanceText(error);
  const std::string text =
      Translated(StepPattern(error.step), {FailureCause(error, reason), error.other_path});
  return text.empty() ? "" : text + WhatReachedTheFile(error);
}

std::string KindText(const NotRegularFileError&, const std::string&) {
  return Translated("not a regular file", {});
}

std::string NotOfficerText(const NotOfficerFileError& error) {
  switch (error.cause) {
    case NotOfficerCause::kNoSignature:
      break;
    case NotOfficerCause::kTooShort:
      return Translated("not an officer file: it is shorter than {1} bytes",
                        {std::to_string(kMinimumFileSize)});
    case NotOfficerCause::kEmpty:
      return Translated("not an officer file: the file is empty", {});
  }
  return Translated("not an officer file: its first ten bytes are not SAN13ENTRY", {});
}

std::string KindText(const NotOfficerFileError& error, const std::string& reason) {
  const std::string text = NotOfficerText(error);
  // A read says only why; a save's reason starts with what.
  if (text.empty() && !reason.starts_with("not an officer file")) {
    return "not an officer file: " + reason;
  }
  return text;
}

std::string KindText(const TextTooLongError& error, const std::string&) {
  if (!error.field) return "";  // a line of apply's input, not a field
  const std::string limit = std::to_string(FieldTextLimit(*error.field));
  return error.byte_count > 0
             ? Fill(Tr("the {1} takes {2} bytes in Big5; the field holds {3}"),
                    {FieldLabel(*error.field), std::to_string(error.byte_count), limit})
             : Fill(Tr("the {1} takes more than {2} bytes in Big5"),
                    {FieldLabel(*error.field), limit});
}

std::string KindText(const UnencodableError& error, const std::string&) {
  if (!error.field) return "";
  return Fill(Tr("the {1} holds characters that Big5 cannot store: {2}"),
              {FieldLabel(*error.field), CharacterNames(error.characters)});
}

std::string KindText(const InvalidTextError& error, const std::string&) {
  if (!error.field) return "";
  return Translated("the {1}: not UTF-8 text, or a NUL, at byte offset {2}",
                    {FieldLabel(*error.field), std::to_string(error.byte_offset)});
}

std::string KindText(const ConflictError& error, const std::string&) {
  if (error.fields.empty()) return "";
  std::string fields;
  for (const FieldId changed : error.fields) {
    fields += (fields.empty() ? "" : Tr(", ")) + FieldLabel(changed);
  }
  return Translated("changed in the file since it was read: {1}", {fields});
}

std::string KindText(const NoMappingError&, const std::string& reason) {
  // The reason is OpenCC's, which names the file; it has no other language.
  return Translated("the simplified and traditional dictionaries cannot be loaded ({1})", {reason});
}

std::string KindText(const UsageError&, const std::string&) {
  return "";  // the command line words its requests itself
}

}  // namespace

std::string SystemErrorText(int system_error, uint32_t windows_error) {
  for (const SystemReason& known : kSystemReasons) {
    if (known.system_error != system_error) continue;
    if (std::string text = Translated(known.text, {}); !text.empty()) return text;
  }
#ifdef _WIN32
  // The C runtime's texts are English, and "Unknown error" for some codes.
  if (windows_error != 0) {
    if (std::string text = WindowsErrorText(windows_error, false); !text.empty()) return text;
  }
#else
  (void)windows_error;
#endif
  return std::strerror(system_error);
}

std::string FieldLabel(FieldId field) {
  return Tr(Field(field).name);
}

std::string CharacterNames(const std::vector<UnstorableCharacter>& characters) {
  std::string names;
  for (const UnstorableCharacter& character : characters) {
    names += (names.empty() ? "" : " ") + CharacterName(character);
  }
  return names;
}

std::string FailureCauseText(const Error& error) {
  const FileAccessError* access = error.GetIf<FileAccessError>();
  if (!access || access->disturbance != Disturbance::kNone) return ErrorText(error);
  // Without the catalogues the core's English reason says it whole.
  if (Translated(StepPattern(access->step), {}).empty()) return error.reason;
  return FailureCause(*access, error.reason) + WhatReachedTheFile(*access);
}

std::string ErrorText(const Error& error) {
  const std::string text =
      std::visit([&](const auto& facts) { return KindText(facts, error.reason); }, error.facts);
  return text.empty() ? error.reason : text;
}

}  // namespace s13pk
