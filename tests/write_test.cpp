/*
 * Checks what a save does to an officer file byte by byte: which bytes change, which texts and
 * files are refused, and what is on disk after a refusal or a failed write. The file tests put
 * known bytes in a temporary file, save through SaveAll or SaveOfficerFile, and compare the raw
 * bytes afterwards. The fixture's fields_ is the record of what was read: EditedFields compares
 * the user's texts with it, and a save given it finds fields changed on disk since. Outside
 * Windows, child processes also compete for the lock on the field bytes.
 */
#include <gtest/gtest.h>

#ifndef _WIN32  // Windows: windows_file_system_test holds the locking tests
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <thread>

#include "officer_file/field_text.h"
#include "officer_file/file_access.h"
#include "officer_file/officer_file.h"
#include "tests/expect_failure.h"
#include "tests/instrumented_file_system.h"
#include "tests/officer_file_fixture.h"
#include "tests/test_files.h"

namespace s13pk::testing {
namespace {

using WriteTest = OfficerFileTest;

// Positions count from 1, as in the field ranges: Slice(after, 23, 5) copies indexes 22 to 26. The
// range must lie inside bytes; nothing checks it.
Bytes Slice(const Bytes& bytes, size_t first_position, size_t count) {
  return Bytes(bytes.begin() + static_cast<long>(first_position - 1),
               bytes.begin() + static_cast<long>(first_position - 1 + count));
}

TEST_F(WriteTest, WritesTheFieldsAndNoOtherByte) {
  const OfficerTexts texts = {"赵", "子龙", "ab", "A\r\nB"};
  // The biography takes positions 76 to 576, so a file of 576 bytes ends with its last field and
  // 577 has one byte after it. The larger sizes show that a long tail is kept.
  for (const size_t size : {576, 577, 1000, 65536}) {
    const Bytes before = OfficerBytes(size, static_cast<uint32_t>(size));
    const std::string path = MakeFile(before);
    ASSERT_TRUE(SaveAll(path, texts).ok()) << size;
    const Bytes after = ReadBytes(path);
    // The loop below indexes both arrays up to size, so a changed length has to stop the test
    // first.
    ASSERT_EQ(after.size(), before.size());
    for (size_t position = 1; position <= size; ++position) {
      if (!IsFieldPosition(position)) {
        ASSERT_EQ(after[position - 1], before[position - 1]) << "position " << position;
      }
    }
    // The simplified 赵 is stored as the Big5 code of 趙, two bytes, and the other three of the
    // field's five are zero.
    EXPECT_EQ(Slice(after, 23, 5), (Bytes{0xBB, 0xAF, 0, 0, 0}));
    EXPECT_EQ(Slice(after, 28, 5), (Bytes{0xA4, 0x6C, 0xC0, 0x73, 0}));
    EXPECT_EQ(Slice(after, 58, 5), (Bytes{'a', 'b', 0, 0, 0}));
    Bytes biography(501, 0);
    // The carriage return is dropped in the file: A, CR, LF, B is stored as the three bytes 41 0A
    // 42, and the remaining 498 are zero. Reading puts the return back, which is why the texts
    // compare equal below.
    biography[0] = 0x41, biography[1] = 0x0A, biography[2] = 0x42;
    EXPECT_EQ(Slice(after, 76, 501), biography);
    EXPECT_EQ(ReadTexts(path), texts);
  }
}

TEST_F(WriteTest, EmptyTextsClearTheirFields) {
  Bytes before = OfficerBytes(800);
  PutField(before, FieldId::kSurname, {0xBB, 0xAF, 0xB6, 0xB3});
  // Both fields start full, 4 of 5 bytes and 500 of 501, so a save that only put a terminator at
  // the front would leave old bytes behind and fail the checks.
  PutField(before, FieldId::kBiography, Bytes(500, 'x'));
  const std::string path = MakeFile(before);
  ASSERT_TRUE(SaveAll(path, {"", "", "", ""}).ok());
  const Bytes after = ReadBytes(path);
  EXPECT_EQ(Slice(after, 23, 5), Bytes(5, 0));
  EXPECT_EQ(Slice(after, 76, 501), Bytes(501, 0));
}

TEST_F(WriteTest, SavingWhatWasReadChangesNoByte) {
  const std::string path = MakeFile(ReadBytes(S13PK_SAMPLE_FILE));
  const Bytes before = ReadBytes(path);
  ASSERT_TRUE(SaveAll(path, ReadTexts(path)).ok());
  EXPECT_EQ(ReadBytes(path), before);

  // Characters whose mapping does not round-trip keep their bytes too.
  Bytes tricky = OfficerBytes(600);
  // Big5 has two codes for 十, and encoding the text afresh can yield only one of them. In
  // simplified text 后 likewise stands for both 后 and 後. The bytes survive only if the save
  // recognises the text as the one already stored.
  const Bytes empress_and_ten = {0xAC, 0xD3, 0xA6, 0x5A,
                                 0x0A, 0xA2, 0xCC};  // 皇后 \n 十 (second code)
  PutField(tricky, FieldId::kBiography, empress_and_ten);
  // Simplified 于 stands for both 于 and 於, so the text alone does not tell which code was in the
  // file.
  PutField(tricky, FieldId::kSurname, {0xA4, 0x5F});  // 于
  const std::string tricky_path = MakeFile(tricky, "tricky.s13pk");
  ASSERT_TRUE(SaveAll(tricky_path, ReadTexts(tricky_path)).ok());
  EXPECT_EQ(ReadBytes(tricky_path), tricky);
}

TEST_F(WriteTest, RefusesTextsThatDoNotFitAndWritesNothing) {
  struct Case {
    OfficerTexts texts;
    ErrorKind error;
    FieldId field;
  };
  // A name field holds 4 bytes of text and the biography 500, each with one more for the
  // terminator. 欧阳子 needs 3 × 2 = 6 bytes, abcde 5, and the row of x 501. The last two cases are
  // short enough but have a character that cannot be stored.
  const std::vector<Case> cases = {
      {{"欧阳子", "", "", ""}, ErrorKind::kTextTooLong, FieldId::kSurname},
      {{"", "abcde", "", ""}, ErrorKind::kTextTooLong, FieldId::kGivenName},
      {{"", "", "€€€", ""},
       ErrorKind::kTextTooLong,
       FieldId::kCourtesyName},  // 3 bytes in 936, 6 in Big5
      {{"", "", "", std::string(501, 'x')}, ErrorKind::kTextTooLong, FieldId::kBiography},
      {{"", "", "", "长坂坡"}, ErrorKind::kUnencodable, FieldId::kBiography},
      {{"", "云😀", "", ""}, ErrorKind::kUnencodable, FieldId::kGivenName},
  };
  const Bytes before = OfficerBytes(700);
  for (const Case& c : cases) {
    const std::string path = MakeFile(before);
    const auto result = SaveAll(path, c.texts);
    ASSERT_EQ(result.error().kind(), c.error) << result.error().reason;
    EXPECT_EQ(result.error().Refusal()->field, c.field) << result.error().reason;
    // The message has to name the field as well, since the user sees the reason and not the enum.
    EXPECT_NE(result.error().reason.find(FieldName(c.field)), std::string::npos)
        << result.error().reason;
    EXPECT_EQ(ReadBytes(path), before);
  }
  const auto slope = SaveAll(MakeFile(before), {"", "", "", "长坂坡"});
  // Only 坂 is listed, with its code point and the storable 阪 offered in its place; 长 and 坡 can be
  // stored and are left out.
  EXPECT_EQ(slope.error().Get<UnencodableError>().characters,
            (std::vector<UnstorableCharacter>{{"坂", 0x5742, "阪"}}));
}

// Every refused text is reported at once, each refusal with its own facts:
// the first in field order, the others after it.
TEST_F(WriteTest, ReportsEveryRefusedFieldWithItsOwnFacts) {
  const Bytes before = OfficerBytes(700);
  const std::string path = MakeFile(before);
  // The explicit length 3 keeps the zero byte and the b; built from the literal alone, the string
  // would end after the a. The empty courtesy name is valid, so three of the four fields are
  // refused.
  const auto result = SaveAll(path, {"欧阳子", "云😀", "", std::string("a\0b", 3)});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(ReadBytes(path), before);
  const Error& first = result.error();
  ASSERT_EQ(first.kind(), ErrorKind::kTextTooLong) << first.reason;
  EXPECT_EQ(first.Refusal()->field, FieldId::kSurname);
  // Three characters of two bytes each, against a limit of 4.
  EXPECT_EQ(first.Get<TextTooLongError>().byte_count, 6u);
  const std::vector<Error>& further = first.Refusal()->further_refusals;
  ASSERT_EQ(further.size(), 2u);
  ASSERT_EQ(further[0].kind(), ErrorKind::kUnencodable) << further[0].reason;
  EXPECT_EQ(further[0].Refusal()->field, FieldId::kGivenName);
  // 云 can be stored and is not listed. The emoji has no replacement to offer, hence the empty
  // string.
  EXPECT_EQ(further[0].Get<UnencodableError>().characters,
            (std::vector<UnstorableCharacter>{{"😀", 0x1F600, ""}}));
  ASSERT_EQ(further[1].kind(), ErrorKind::kInvalidText) << further[1].reason;
  EXPECT_EQ(further[1].Refusal()->field, FieldId::kBiography);
  // The offset counts from 0, so the zero byte after the a is at 1.
  EXPECT_EQ(further[1].Get<InvalidTextError>().byte_offset, 1u);
  // The list is one level deep: the first refusal carries the others, and those carry none.
  for (const Error& refusal : further) EXPECT_TRUE(refusal.Refusal()->further_refusals.empty());
}

TEST_F(WriteTest, FitsExactlyAtTheLimit) {
  const std::string path = MakeFile(OfficerBytes(700));
  std::string biography;
  // 250 characters of two bytes make exactly 500, which fill positions 76 to 575 and leave 576 for
  // the terminator. The three names fill their 4 bytes in the same way.
  for (int i = 0; i < 250; ++i) biography += "字";
  ASSERT_TRUE(SaveAll(path, {"诸葛", "abcd", "€€", biography}).ok());
  const Bytes after = ReadBytes(path);
  EXPECT_EQ(after[576 - 1], 0);
  EXPECT_NE(after[575 - 1], 0);
  EXPECT_EQ(ReadTexts(path).Text(FieldId::kBiography), biography);
}

TEST_F(WriteTest, RefusesAFileThatIsNoLongerAnOfficerFile) {
  const OfficerTexts texts = {"赵", "", "", ""};
  Bytes replaced = OfficerBytes(700);
  // Damages the first byte alone; the length is still valid, so the refusal must come from the
  // content.
  replaced[0] = 'X';
  const std::string replaced_path = MakeFile(replaced);
  EXPECT_EQ(SaveAll(replaced_path, texts).error().kind(), ErrorKind::kNotOfficerFile);
  EXPECT_EQ(ReadBytes(replaced_path), replaced);

  // 300 bytes end inside the biography, so writing that field would have to extend the file.
  const Bytes truncated = OfficerBytes(300);
  const std::string truncated_path = MakeFile(truncated, "truncated.s13pk");
  EXPECT_EQ(SaveAll(truncated_path, texts).error().kind(), ErrorKind::kNotOfficerFile);
  EXPECT_EQ(ReadBytes(truncated_path), truncated) << "a save must not lengthen a file";

  const std::string missing = dir_.Path("deleted.s13pk");
  EXPECT_EQ(SaveAll(missing, texts).error().kind(), ErrorKind::kFileAccess);
  EXPECT_FALSE(std::filesystem::exists(missing)) << "a save must not recreate a file";
}

TEST_F(WriteTest, ReportsAFailingDiskAndWhatReachedTheFile) {
  const OfficerTexts texts = {"赵", "云", "子龙", "常山"};
  const Bytes before = OfficerBytes(700);

  const std::string halfway = MakeFile(before, "halfway.s13pk");
  // Surname and given name are adjacent, positions 23 to 32, and go out as one run. The courtesy
  // name starts at 58, after bytes that belong to no field, so it needs a second write, and that
  // is the one that fails.
  InstrumentedFileSystem failing_write(InstrumentedFileSystem::Fault::kSecondWrite);
  const auto result = SaveAll(halfway, texts, {}, failing_write);
  EXPECT_TRUE(FailedWithReason(ErrorKind::kFileAccess, "No space left", result));
  // The message must say which positions already hold new bytes, because the file is now part old
  // and part new.
  EXPECT_NE(result.error().reason.find("23-32"), std::string::npos) << result.error().reason;
  const Bytes after = ReadBytes(halfway);
  EXPECT_EQ(Slice(after, 23, 2), (Bytes{0xBB, 0xAF})) << "the first run was written";
  EXPECT_EQ(Slice(after, 58, 5), Slice(before, 58, 5)) << "the failed run was not";

  for (const auto fault :
       {InstrumentedFileSystem::Fault::kSync, InstrumentedFileSystem::Fault::kClose}) {
    // By the time a sync or a close fails, the writes are done. The error has to tell this apart
    // from a partly written file, which all_written does.
    InstrumentedFileSystem failing(fault);
    const auto failed = SaveAll(MakeFile(before), texts, {}, failing);
    ASSERT_EQ(failed.error().kind(), ErrorKind::kFileAccess);
    EXPECT_TRUE(failed.error().Get<FileAccessError>().all_written)
        << "every byte was written before it failed";
  }
  // The counterpart for the first save, which stopped after one run.
  EXPECT_FALSE(result.error().Get<FileAccessError>().all_written);
}

// A write the system reports done without taking a byte (no error code):
// a failure, marked so that messages can say so in the user's language,
// after the bytes taken before it.
TEST(WriteInPiecesTest, AWriteThatTakesNothingFailsWithoutAnErrorCode) {
  const Bytes bytes(10, 0x41);
  std::vector<size_t> offered;
  const Status status =
      WriteInPieces(0, bytes, [&offered](uint64_t, std::span<const uint8_t> piece) {
        // Recorded before the answer is chosen, so a size of 1 below means the first call.
        offered.push_back(piece.size());
        // The first call takes 10 / 2 = 5 bytes, so the second is offered the other 5 and takes
        // none.
        return Result<size_t>(offered.size() == 1 ? piece.size() / 2 : 0);
      });
  ASSERT_FALSE(status.ok());
  ASSERT_EQ(status.error().kind(), ErrorKind::kFileAccess);
  EXPECT_TRUE(status.error().Get<FileAccessError>().write_took_nothing);
  EXPECT_EQ(status.error().Get<FileAccessError>().system_error, 0);
  // Two offers and no third: a write that takes nothing ends the loop, where trying again could go
  // on for ever.
  EXPECT_EQ(offered, (std::vector<size_t>{10, 5}));
}

TEST_F(WriteTest, WritesWithoutSyncWhenAskedTo) {
  const std::string path = MakeFile(OfficerBytes(700));
  ASSERT_TRUE(SaveAll(path, {"赵", "", "", ""}, {.sync = false}).ok());
  EXPECT_EQ(ReadTexts(path).Text(FieldId::kSurname), "赵");
}

FieldEdits Edit(FieldId field, const std::string& text) {
  FieldEdits edits{};
  // An entry left empty means the field is not edited. An empty text placed here is still an edit.
  edits[FieldIndex(field)].emplace(text);
  return edits;
}

TEST_F(WriteTest, WritesOnlyTheFieldsTheUserChanged) {
  Bytes before = OfficerBytes(700);
  // Bytes after a terminator belong to no text, but a save that is not asked
  // to change the field must not touch them either.
  PutField(before, FieldId::kSurname, {0xBB, 0xAF, 0x00, 0x55, 0x66});
  PutField(before, FieldId::kCourtesyName, {0xA4, 0x6C, 0xC0, 0x73, 0x00});
  const std::string path = MakeFile(before);

  ASSERT_TRUE(SaveOfficerFile(path, Edit(FieldId::kCourtesyName, "子龙"), nullptr).ok());
  EXPECT_EQ(ReadBytes(path), before) << "a text equal to the file's writes nothing";

  const Result<SaveSummary> saved = SaveOfficerFile(path, Edit(FieldId::kGivenName, "云"), nullptr);
  ASSERT_TRUE(saved.ok());
  // The flags are in field order, so the given name alone was written.
  EXPECT_EQ(saved.value().written, (PerField<bool>{false, true, false, false}));
  const Bytes after = ReadBytes(path);
  EXPECT_EQ(Slice(after, 23, 5), Slice(before, 23, 5));
  EXPECT_EQ(Slice(after, 28, 5), (Bytes{0xB6, 0xB3, 0, 0, 0}));
  for (size_t position = 1; position <= after.size(); ++position) {
    // Positions 28 to 32 are the given name's five bytes; everything else must be as before, the
    // surname's leftover bytes included.
    if (position < 28 || position > 32) {
      ASSERT_EQ(after[position - 1], before[position - 1]) << "position " << position;
    }
  }

  // A biography's stored 0x0D bytes show as lone carriage returns, before
  // the one the reader adds to a line feed. The text shown is the one
  // stored: nothing is written. A text without them deletes them.
  Bytes with_returns = after;
  PutField(with_returns, FieldId::kBiography, BytesOf("A\r\nB\rC"));
  WriteBytes(path, with_returns);
  const OfficerTexts read = ReadTexts(path);
  ASSERT_EQ(read.Text(FieldId::kBiography), "A\r\r\nB\rC");
  // Index 3 is the biography. Text that comes straight from a read must not count as edited,
  // whatever returns it shows.
  EXPECT_FALSE(EditedFields(fields_, read, TextView::kSimplified)[3]);
  const Result<SaveSummary> unchanged =
      SaveOfficerFile(path, Edit(FieldId::kBiography, read.Text(FieldId::kBiography)), nullptr);
  ASSERT_TRUE(unchanged.ok());
  EXPECT_FALSE(unchanged.value().written[3]);
  EXPECT_EQ(ReadBytes(path), with_returns);
  ASSERT_TRUE(SaveOfficerFile(path, Edit(FieldId::kBiography, "A\nBC"), nullptr).ok());
  // The string_view is given its length so that the two zero bytes after the text are compared
  // too; they show that the longer old text was cleared.
  EXPECT_EQ(Slice(ReadBytes(path), 76, 6), BytesOf(std::string_view("A\nBC\0\0", 6)));
  // Puts the returns back, since the save above removed them and the dry run is checked against
  // with_returns.
  WriteBytes(path, with_returns);

  SaveOptions dry_run;
  dry_run.dry_run = true;
  const Result<SaveSummary> checked =
      SaveOfficerFile(path, Edit(FieldId::kBiography, "长阪"), nullptr, dry_run);
  ASSERT_TRUE(checked.ok());
  // The summary still marks the biography: a dry run reports what a real save would write.
  EXPECT_TRUE(checked.value().written[3]);
  EXPECT_EQ(ReadBytes(path), with_returns) << "a dry run writes nothing";
}

TEST_F(WriteTest, AskedBeforeOverwritingAFieldChangedOnDiskSinceTheRead) {
  const std::string path = MakeFile(ReadBytes(S13PK_SAMPLE_FILE));
  OfficerTexts texts = ReadTexts(path);  // the record of what the user saw

  // Another program changes the given name and the biography meanwhile.
  Bytes changed = ReadBytes(path);
  PutField(changed, FieldId::kGivenName, {0xB8, 0x54, 0, 0, 0});  // 禁
  PutField(changed, FieldId::kBiography, {0x41, 0});
  WriteBytes(path, changed);

  texts.Text(FieldId::kGivenName) = "龙";
  // The other program left the surname alone, so this edit by itself would not conflict.
  texts.Text(FieldId::kSurname) = "张";
  // Edits are found against fields_, the record of the read, not against the disk. The biography
  // therefore counts as unedited although the file's has changed.
  const FieldEdits edits = EditedFields(fields_, texts, TextView::kSimplified);
  ASSERT_FALSE(edits[3]) << "the biography was not edited";
  const Result<SaveSummary> refused = SaveOfficerFile(path, edits, &fields_);
  ASSERT_TRUE(FailedWith(ErrorKind::kConflict, refused));
  // A conflict takes both an edit and a change on disk. The surname has only the first and the
  // biography only the second, so neither is named.
  EXPECT_EQ(refused.error().Get<ConflictError>().fields, std::vector<FieldId>{FieldId::kGivenName});
  EXPECT_EQ(ReadBytes(path), changed) << "a conflict writes nothing";

  SaveOptions overwrite;
  // The permission is given field by field; index 1 is the given name, the one in conflict.
  overwrite.overwrite_changes_on_disk[1] = true;
  ASSERT_TRUE(SaveOfficerFile(path, edits, &fields_, overwrite).ok());
  const Bytes after = ReadBytes(path);
  EXPECT_EQ(Slice(after, 28, 2), Big5Bytes("龍"));
  EXPECT_EQ(Slice(after, 23, 2), Big5Bytes("張"));
  EXPECT_EQ(Slice(after, 76, 2), (Bytes{0x41, 0})) << "the biography nobody edited is kept";
  // The record now holds what the file holds: what was written, and the
  // biography the other program wrote, read under the save's lock. The
  // next save finds no conflict.
  EXPECT_FALSE(EditedFields(fields_, texts, TextView::kSimplified)[1]);
  EXPECT_EQ(RecordedText(fields_, FieldId::kBiography, TextView::kSimplified), "A");
  texts.Text(FieldId::kBiography) = "A";
  texts.Text(FieldId::kGivenName) = "云";
  const FieldEdits given_name_only = EditedFields(fields_, texts, TextView::kSimplified);
  EXPECT_FALSE(given_name_only[3]);
  EXPECT_TRUE(SaveOfficerFile(path, given_name_only, &fields_).ok());
}

#ifndef _WIN32
// A child process that saves; returns its pid. The child closes its copy of
// descriptor not_inherited, whose lock would otherwise live on in it.
pid_t SaveInChild(const std::string& path, FieldId field, const std::vector<std::string>& texts,
                  int not_inherited = -1) {
  // The edits are built before the fork, so the child has only to save them.
  std::vector<FieldEdits> saves;
  for (const std::string& text : texts) saves.push_back(Edit(field, text));
  const pid_t child = fork();
  if (child == 0) {
    // This kind of lock belongs to the open file description, which fork shares. Unless the child
    // closes its copy, the parent's close would not release the lock and the child would wait for
    // itself.
    if (not_inherited >= 0) ::close(not_inherited);
    for (const FieldEdits& edits : saves) {
      if (!SaveOfficerFile(path, edits, nullptr).ok()) _exit(1);
    }
    // _exit ends the child without the parent's exit handlers or buffered output, and keeps it
    // from running on into the rest of the test.
    _exit(0);
  }
  return child;
}

int ExitStatusOf(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which the callers' comparison with 0 turns into a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(WriteTest, SavesWaitForAnotherSavesLockAndLoseNoUpdate) {
  const std::string path = MakeFile(ReadBytes(S13PK_SAMPLE_FILE));
  ASSERT_TRUE(ReadTexts(path).Text(FieldId::kGivenName) ==
              "云");  // loads the dictionaries before forking

  // While another holder has the field bytes locked, a save waits.
  const int holder = ::open(path.c_str(), O_RDWR);
  struct flock range {};
  // The zeroed l_whence and l_start count the range from the start of the file; its 576 bytes end
  // with the biography.
  range.l_type = F_WRLCK;
  range.l_len = 576;
  // An F_OFD_SETLK lock conflicts with locks taken through other opens even within one process,
  // which the stuck holder below relies on. An ordinary process-owned lock would not, and would
  // vanish as soon as ReadBytes closed the file.
  ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &range), 0);
  const Bytes before = ReadBytes(path);
  const pid_t waiting = SaveInChild(path, FieldId::kSurname, {"张"}, holder);
  // Gives the child time to reach the lock; a save that ignored it would have changed the file by
  // now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(ReadBytes(path), before) << "saved while the file was locked";
  ::close(holder);
  EXPECT_EQ(ExitStatusOf(waiting), 0);
  EXPECT_EQ(ReadTexts(path).Text(FieldId::kSurname), "张");

  // A holder that never lets go makes the save fail after a while, not hang.
  const int stuck = ::open(path.c_str(), O_RDWR);
  ASSERT_EQ(::fcntl(stuck, F_OFD_SETLK, &range), 0);
  const Bytes locked = ReadBytes(path);
  // Runs in this process, against the lock held through stuck.
  const Result<SaveSummary> timed_out =
      SaveOfficerFile(path, Edit(FieldId::kSurname, "赵"), nullptr);
  ASSERT_TRUE(FailedWith(ErrorKind::kFileAccess, timed_out));
  EXPECT_EQ(timed_out.error().Get<FileAccessError>().system_error, EWOULDBLOCK);
  // The lock is advisory and does not stop a plain read, so the file can be compared while it is
  // still held.
  EXPECT_EQ(ReadBytes(path), locked);
  ::close(stuck);

  // Two processes saving different fields over and over keep both changes.
  std::vector<std::string> surnames, biographies;
  for (int i = 0; i < 30; ++i) {
    // The surname changes each round, so every save has something to write. The last round, i =
    // 29, leaves 赵 and 第29回.
    surnames.push_back(i % 2 ? "赵" : "张");
    biographies.push_back("第" + std::to_string(i) + "回");
  }
  const pid_t first = SaveInChild(path, FieldId::kSurname, surnames);
  // Both children are started before either is waited for, so that their saves overlap.
  const pid_t second = SaveInChild(path, FieldId::kBiography, biographies);
  EXPECT_EQ(ExitStatusOf(first), 0);
  EXPECT_EQ(ExitStatusOf(second), 0);
  const OfficerTexts after = ReadTexts(path);
  // A save that wrote back an old copy of the other's field could leave an earlier text here.
  EXPECT_EQ(after.Text(FieldId::kSurname), surnames.back());
  EXPECT_EQ(after.Text(FieldId::kBiography), biographies.back());
}
#endif

}  // namespace
}  // namespace s13pk::testing
