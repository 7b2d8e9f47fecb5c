// The window's edit session without any widget: reads, checks, saves and
// steps through a folder as the window's commands drive it.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QString>

#include <filesystem>
#include <thread>

#include "main_window/edit_session.h"
#include "main_window/folder_order.h"
#include "officer_file/officer_file.h"
#include "tests/test_files.h"
#include "text_codec/gb2big.h"

namespace s13pk {
namespace {

using testing::Bytes;

// GoogleTest builds a new fixture for each test, so every test starts with its own dir_. The tests
// that check place() count on this, because stray files in the folder would change the index and
// the total.
class EditSessionTest : public ::testing::Test {
 protected:
  QString Write(const std::string& name, const Bytes& bytes) {
    return QString::fromStdString(dir_.Write(name, bytes));
  }
  // Writing under a name already used puts the sample's bytes back, which the save test relies on
  // when its loop opens the same path a second time.
  QString SampleCopy(const std::string& name = "sample.s13pk") { return Write(name, sample_); }
  static Bytes Read(const QString& path) { return testing::ReadBytes(NativePath(path)); }

  const Bytes sample_ = testing::ReadBytes(S13PK_SAMPLE_FILE);
  testing::TempDir dir_;
};

// The sample's texts, as the simplified view shows them.
void ExpectSample(const EditSession& session) {
  EXPECT_EQ(session.Text(FieldId::kSurname), "赵");
  EXPECT_EQ(session.Text(FieldId::kGivenName), "云");
  EXPECT_EQ(session.Text(FieldId::kCourtesyName), "子龙");
  // Text returns UTF-8, where each of these six characters takes three bytes, so 18 bytes cut the
  // biography exactly after its first sentence.
  EXPECT_EQ(session.Text(FieldId::kBiography).substr(0, 18), "常山真定人。");
}

// For saves that must not raise the question. ADD_FAILURE marks the test failed but lets it run
// on, so the callback still has to return an answer, and false is the one that leaves the file as
// it is.
const EditSession::AllowOverwriting kNeverAsked = [](const std::vector<FieldId>&) {
  ADD_FAILURE() << "asked about a change on disk";
  return false;
};

TEST_F(EditSessionTest, ReadShowsTheTextsAndAnEditIsSavedAlone) {
  EditSession session;
  EXPECT_FALSE(session.HasFile());
  const QString path = SampleCopy();
  ASSERT_TRUE(session.Read(path).ok());
  EXPECT_EQ(session.CurrentFilePath(), path);
  ExpectSample(session);
  EXPECT_FALSE(session.HasUnsavedEdits());

  session.Type(FieldId::kGivenName, "子");
  EXPECT_EQ(session.UnsavedEdits(), std::vector<FieldId>{FieldId::kGivenName});
  const Result<SaveOutcome> saved = session.Save(kNeverAsked);
  ASSERT_TRUE(saved.ok()) << saved.error().reason;
  EXPECT_EQ(saved.value(), SaveOutcome::kSaved);
  EXPECT_FALSE(session.HasUnsavedEdits());

  // The whole file is compared, not just the field, so a save that touched a byte outside the
  // given name would show up here. The two zero bytes fill the rest of the four-byte field after
  // 子.
  Bytes expected = sample_;
  testing::PutField(expected, FieldId::kGivenName, {0xA4, 0x6C, 0x00, 0x00});  // 子
  EXPECT_EQ(Read(path), expected);
}

// The session tells its view what changed, each command as it happens: the
// view never has to remember to look after a read, a save or a switch.
TEST_F(EditSessionTest, TellsItsViewWhatChanged) {
  EditSession session;
  std::vector<std::string> told;
  QObject::connect(&session, &EditSession::textsChanged, [&] { told.push_back("texts"); });
  QObject::connect(&session, &EditSession::fileChanged, [&] {
    told.push_back("file " + session.CurrentFilePath().section(QLatin1Char('/'), -1).toStdString());
  });
  QObject::connect(&session, &EditSession::busyChanged,
                   [&](bool busy) { told.push_back(busy ? "busy" : "idle"); });
  const auto told_by = [&](const std::function<void()>& command) {
    told.clear();
    command();
    return told;
  };
  const QString path = SampleCopy("a.s13pk");
  using Told = std::vector<std::string>;
  EXPECT_EQ(told_by([&] { ASSERT_TRUE(session.Read(path).ok()); }),
            (Told{"busy", "idle", "file a.s13pk", "texts"}));
  // The user's typing the view shows already.
  EXPECT_EQ(told_by([&] { session.Type(FieldId::kGivenName, "子"); }), Told{});
  EXPECT_EQ(told_by([&] { ASSERT_TRUE(session.Save(kNeverAsked).ok()); }),
            (Told{"busy", "idle", "texts"}));
  EXPECT_EQ(told_by([&] { session.SetView(TextView::kTraditional); }), Told{"texts"});
  EXPECT_EQ(told_by([&] { session.SetView(TextView::kTraditional); }), Told{});
  // A failed read changes nothing but the busy state.
  EXPECT_EQ(told_by([&] {
              ASSERT_FALSE(session.Read(QString::fromStdString(dir_.Path("gone.s13pk"))).ok());
            }),
            (Told{"busy", "idle"}));
  // A file added to the folder moves the open one's place; looking again
  // without a change tells nothing.
  SampleCopy("0.s13pk");
  EXPECT_EQ(told_by([&] { session.RefreshPlace(); }), Told{"file a.s13pk"});
  EXPECT_EQ(told_by([&] { session.RefreshPlace(); }), Told{});
}

// The read and the save work on a copy of the read buffers that the session
// takes over only once the work is done, on its own thread.
TEST_F(EditSessionTest, WorkOffTheThreadLeavesTheSessionAloneUntilItIsDone) {
  // The runner below looks at the session through this pointer, so it has to be set before the
  // first Read or Save runs any work.
  const EditSession* watched = nullptr;
  std::vector<Bytes> seen_after_work;
  EditSession session(SystemFileSystem(), [&](const std::function<void()>& work) {
    EXPECT_TRUE(watched->busy());
    std::thread worker(work);
    // Joining before looking means the work is finished but Read or Save has not gone on yet. What
    // is copied next is therefore the session's state between the end of the work and the
    // handover.
    worker.join();
    const auto& names = watched->fields().NameBytes;
    seen_after_work.emplace_back(names.begin(), names.end());
  });
  watched = &session;
  const QString path = SampleCopy();
  ASSERT_TRUE(session.Read(path).ok());
  EXPECT_FALSE(session.busy());
  ASSERT_EQ(seen_after_work.size(), 1u);
  EXPECT_EQ(seen_after_work[0], Bytes(15, 0));     // nothing read into the session's own yet
  EXPECT_EQ(session.fields().NameBytes[0], 0xBB);  // 趙, once handed over

  session.Type(FieldId::kSurname, "张");
  ASSERT_TRUE(session.Save(kNeverAsked).ok());
  // Entry 1 was taken during the save. The session's own buffer still held 趙 (lead byte BB) from
  // the read, although the work for 張 (lead byte B1) was already done.
  EXPECT_EQ(seen_after_work[1][0], 0xBB);
  EXPECT_EQ(session.fields().NameBytes[0], 0xB1);  // 張
}

// One typed text and everything Check should say about it. The count is in bytes, not characters:
// 诸葛 counts 4, which just fills a name field. The stored form is expected only where the text
// fits; a text that is too long or holds an unstorable character has none.
struct CheckCase {
  const char* name;
  FieldId field;
  TextView view;
  std::string text;
  bool fits;
  size_t count;
  size_t bytes_over;
  std::vector<UnstorableCharacter> unstorable;
  std::optional<std::string> stored_form;
};

class FieldCheckTest : public EditSessionTest, public ::testing::WithParamInterface<CheckCase> {};

// No file is read first, so the typed field is the only one with content and AllFit and
// FieldsNotFitting must agree with its own check. The view is set before typing because the text
// is given in that view.
TEST_P(FieldCheckTest, SaysWhatDoesNotFit) {
  const CheckCase& c = GetParam();
  EditSession session;
  session.SetView(c.view);
  session.Type(c.field, c.text);
  const FieldCheck check = session.Check(c.field);
  EXPECT_EQ(check.fits, c.fits);
  EXPECT_EQ(check.count, c.count);
  EXPECT_EQ(check.bytes_over, c.bytes_over);
  EXPECT_EQ(check.unstorable, c.unstorable);
  EXPECT_EQ(check.stored_form, c.stored_form);
  EXPECT_EQ(session.AllFit(), c.fits);
  EXPECT_EQ(session.FieldsNotFitting().empty(), c.fits);
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Name fields hold 4 bytes and the biography 500. In the line break case each piece is four
// characters of 2 bytes plus 1 for the break, so 55 pieces make 495 and the five letters fill it
// to 500. 250 characters and one letter make 501, one over. The pasted book would come to 40000
// bytes, but counting stops one past kLargestCountShown, and the excess is worked out from that
// capped count.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldCheckTest,
    ::testing::Values(CheckCase{"two_characters",
                                FieldId::kSurname,
                                TextView::kSimplified,
                                "诸葛",
                                true,
                                4,
                                0,
                                {},
                                "諸葛"},
                      CheckCase{"three_characters",
                                FieldId::kSurname,
                                TextView::kSimplified,
                                "诸葛亮",
                                false,
                                6,
                                2,
                                {},
                                std::nullopt},
                      CheckCase{"five_ascii",
                                FieldId::kGivenName,
                                TextView::kSimplified,
                                "abcde",
                                false,
                                5,
                                1,
                                {},
                                std::nullopt},
                      // 3 bytes as typed, 6 as stored: over by what the file would take.
                      CheckCase{"euro_signs",
                                FieldId::kCourtesyName,
                                TextView::kSimplified,
                                "€€€",
                                false,
                                3,
                                2,
                                {},
                                std::nullopt},
                      CheckCase{"unstorable",
                                FieldId::kCourtesyName,
                                TextView::kSimplified,
                                "长坂",
                                false,
                                4,
                                0,
                                {{"坂", 0x5742, "阪"}},
                                std::nullopt},
                      CheckCase{"unstorable_and_too_long",
                                FieldId::kCourtesyName,
                                TextView::kSimplified,
                                "长坂坡",
                                false,
                                6,
                                2,
                                {{"坂", 0x5742, "阪"}},
                                std::nullopt},
                      CheckCase{"biography_line_breaks_count_one_byte",
                                FieldId::kBiography,
                                TextView::kSimplified,
                                Repeat("字字字字\r\n", 55) + "xxxxx",
                                true,
                                500,
                                0,
                                {},
                                Repeat("字字字字\r\n", 55) + "xxxxx"},
                      CheckCase{"biography_one_over",
                                FieldId::kBiography,
                                TextView::kTraditional,
                                Repeat("龍", 250) + "a",
                                false,
                                501,
                                1,
                                {},
                                std::nullopt},
                      CheckCase{"biography_a_pasted_book",
                                FieldId::kBiography,
                                TextView::kSimplified,
                                Repeat("字", 20000),
                                false,
                                kLargestCountShown + 1,
                                kLargestCountShown + 1 - 500,
                                {},
                                std::nullopt}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// A save stores every text as typed or none: one that does not fit, or no
// file to save into, is refused before any work, the file untouched and the
// edits kept. A text that does not fit is named first, with or without a file.
TEST_F(EditSessionTest, SaveIsRefusedUntilEveryTextFitsAndAFileIsOpen) {
  EditSession session;
  int works = 0;
  QObject::connect(&session, &EditSession::busyChanged, [&](bool busy) { works += busy; });
  const auto outcome = [&] {
    const Result<SaveOutcome> saved = session.Save(kNeverAsked);
    EXPECT_TRUE(saved.ok());
    return saved.ok() ? saved.value() : SaveOutcome::kSaved;
  };
  EXPECT_EQ(outcome(), SaveOutcome::kNoFileOpen);
  session.Type(FieldId::kSurname, "诸葛亮");
  EXPECT_EQ(outcome(), SaveOutcome::kTextsDoNotFit);
  EXPECT_EQ(works, 0);

  const QString path = SampleCopy();
  ASSERT_TRUE(session.Read(path).ok());
  session.Type(FieldId::kGivenName, "子");
  session.Type(FieldId::kCourtesyName, "长坂");
  EXPECT_EQ(outcome(), SaveOutcome::kTextsDoNotFit);
  EXPECT_EQ(works, 1);  // the read's alone
  EXPECT_EQ(Read(path), sample_);
  EXPECT_EQ(session.Text(FieldId::kCourtesyName), "长坂");
  EXPECT_EQ(session.UnsavedEdits(),
            (std::vector<FieldId>{FieldId::kGivenName, FieldId::kCourtesyName}));

  session.Type(FieldId::kCourtesyName, "长阪");
  EXPECT_EQ(outcome(), SaveOutcome::kSaved);
  EXPECT_NE(Read(path), sample_);
  EXPECT_FALSE(session.HasUnsavedEdits());
}

// Runs the same conflict twice, once for each answer. The file changes between the read and the
// save, in the very field that was edited, which is what makes the save ask.
TEST_F(EditSessionTest, SaveAsksAboutChangesOnDiskAndKeepsTheFileOnNo) {
  for (const bool overwrite : {false, true}) {
    EditSession session;
    const QString path = SampleCopy();
    ASSERT_TRUE(session.Read(path).ok());
    Bytes changed = sample_;
    testing::PutField(changed, FieldId::kGivenName, {0xC1, 0x6C});  // 翼, by another program
    testing::WriteBytes(NativePath(path), changed);

    session.Type(FieldId::kGivenName, "子");
    std::vector<std::vector<FieldId>> asked;
    const Result<SaveOutcome> saved = session.Save([&](const std::vector<FieldId>& fields) {
      asked.push_back(fields);
      return overwrite;
    });
    // Declining is not an error: the result is ok in both rounds, and only the outcome tells
    // whether the file was written.
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::vector<FieldId>{FieldId::kGivenName});
    EXPECT_EQ(saved.value(), overwrite ? SaveOutcome::kSaved : SaveOutcome::kKeptFileAsItIs);
    // After a yes the file holds the other program's version with the edit put in; after a no,
    // that version must still be there untouched.
    if (overwrite) testing::PutField(changed, FieldId::kGivenName, {0xA4, 0x6C});  // 子
    EXPECT_EQ(Read(path), changed);
    EXPECT_EQ(session.Text(FieldId::kGivenName), "子");  // the edit stays either way
    EXPECT_EQ(session.HasUnsavedEdits(), !overwrite);
  }
}

// The other program changes the courtesy name while the edit is in the surname. The two do not
// clash, so the save must not ask; it keeps the change on disk and the session picks it up.
TEST_F(EditSessionTest, AfterASaveAFieldItDidNotWriteShowsTheFile) {
  EditSession session;
  const QString path = SampleCopy();
  ASSERT_TRUE(session.Read(path).ok());
  Bytes changed = sample_;
  testing::PutField(changed, FieldId::kCourtesyName, {0xBC, 0x77, 0xA4, 0x6C});  // 德子
  testing::WriteBytes(NativePath(path), changed);
  session.Type(FieldId::kSurname, "张");
  ASSERT_TRUE(session.Save(kNeverAsked).ok());
  EXPECT_EQ(session.Text(FieldId::kCourtesyName), "德子");
  EXPECT_EQ(session.Text(FieldId::kSurname), "张");
}

// The biography's check shows what a save stores, with the officer's names
// as the save stores them: a name typed anew changes the biography's form.
TEST_F(EditSessionTest, TheBiographysStoredFormFollowsTheOfficersNames) {
  EditSession session;
  const QString path = SampleCopy();  // 趙雲, courtesy name 子龍
  ASSERT_TRUE(session.Read(path).ok());
  session.Type(FieldId::kBiography, "，云身抱弱子");
  EXPECT_EQ(session.Check(FieldId::kBiography).stored_form, "，雲身抱弱子");
  session.Type(FieldId::kGivenName, "龙");
  EXPECT_EQ(session.Check(FieldId::kBiography).stored_form,
            ToTraditional("，云身抱弱子", TextRole::kGeneral));
  EXPECT_NE(session.Check(FieldId::kBiography).stored_form, "，雲身抱弱子");
  session.Type(FieldId::kGivenName, "云");
  EXPECT_EQ(session.Check(FieldId::kBiography).stored_form, "，雲身抱弱子");
  ASSERT_TRUE(session.Save(kNeverAsked).ok());
  EXPECT_EQ(RecordedText(session.fields(), FieldId::kBiography, TextView::kTraditional),
            "，雲身抱弱子");
}

TEST_F(EditSessionTest, AFailedReadKeepsTheOpenFileAndItsEdits) {
  EditSession session;
  const QString not_officer = Write("bad.s13pk", testing::NotOfficerBytes());
  const QString missing = QString::fromStdString(dir_.Path("missing.s13pk"));
  const QString path = SampleCopy();
  ASSERT_TRUE(session.Read(path).ok());
  session.SetView(TextView::kTraditional);
  session.Type(FieldId::kSurname, "張");
  for (const QString& bad : {not_officer, missing}) {
    const Status read = session.Read(bad);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind(),
              bad == missing ? ErrorKind::kFileAccess : ErrorKind::kNotOfficerFile);
    EXPECT_EQ(session.CurrentFilePath(), path);
    EXPECT_EQ(session.Text(FieldId::kSurname), "張");
    EXPECT_EQ(session.Text(FieldId::kGivenName), "雲");
    EXPECT_EQ(session.place(), (FolderPlace{0, 1}));  // bad.s13pk is not counted
    EXPECT_EQ(session.UnsavedEdits(), std::vector<FieldId>{FieldId::kSurname});
  }
  // The next save goes into the file that was open.
  ASSERT_TRUE(session.Save(kNeverAsked).ok());
  EXPECT_EQ(Read(path)[22], 0xB1);  // 張
  EXPECT_EQ(Read(not_officer), testing::NotOfficerBytes());
}

TEST_F(EditSessionTest, ViewSwitchesShowEditsAsTheyWillBeStored) {
  EditSession session;
  ASSERT_TRUE(session.Read(SampleCopy()).ok());
  // A new session starts in the simplified view. 发 can stand for 發 or 髮, so the traditional view
  // has to show which of them will be stored, and switching back must return the typed character.
  session.Type(FieldId::kGivenName, "发");
  session.SetView(TextView::kTraditional);
  EXPECT_EQ(session.Text(FieldId::kSurname), "趙");
  EXPECT_EQ(session.Text(FieldId::kGivenName), "發");
  session.SetView(TextView::kSimplified);
  EXPECT_EQ(session.Text(FieldId::kGivenName), "发");  // as typed
}

// The system's files, but the file of one name does not open, as when
// another program holds it, or it went between the folder's listing and the
// read.
class OneFileFails final : public FileSystem {
 public:
  explicit OneFileFails(std::string name) : name_(std::move(name)) {}
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) override {
    if (std::filesystem::path(path).filename() == name_)
      return Status::Failure("cannot open " + path);
    return SystemFileSystem().Open(path, mode, file);
  }

 private:
  std::string name_;
};

// Chinese names go as s13pk list shows them, by the core's one rule (code
// point: 关 U+5173, 张 U+5F20, 曹 U+66F9), whatever the user's language: the
// window once sorted them by the language's collation (pinyin puts 曹操
// first) and list by code point.
TEST_F(EditSessionTest, ChineseNamesGoInTheCommandLinesOrder) {
  for (const char* name : {"曹操.s13pk", "张飞.s13pk", "关羽2.s13pk", "关羽10.s13pk"})
    SampleCopy(name);
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  const QStringList names = OfficerFilesInFolder(QString::fromStdString(dir_.Path("")));
  QLocale::setDefault(before);
  EXPECT_EQ(names, (QStringList{"关羽2.s13pk", "关羽10.s13pk", "张飞.s13pk", "曹操.s13pk"}));
}

// Files that sort by number, of which one is no officer file and is neither
// counted nor stepped to, another that fails to read, and one of another
// kind that is left out.
TEST_F(EditSessionTest, NeighboursGoInNaturalOrderAndStepOverABrokenFile) {
  for (const char* name : {"10.s13pk", "2.s13pk", "3.s13pk", "B.S13PK", "a.s13pk"})
    SampleCopy(name);
  Write("4.s13pk", testing::NotOfficerBytes());
  Write("5.s13pk", Bytes(sample_.begin(), sample_.begin() + 100));  // signed, but cut short
  Write("notes.txt", {'x'});
  EXPECT_EQ(OfficerFilesInFolder(QString::fromStdString(dir_.Path(""))),
            (QStringList{"2.s13pk", "3.s13pk", "10.s13pk", "a.s13pk", "B.S13PK"}));

  OneFileFails files("3.s13pk");
  EditSession session(files);
  EXPECT_TRUE(session.Neighbour(1).isEmpty());  // no file open
  ASSERT_TRUE(session.Read(QString::fromStdString(dir_.Path("2.s13pk"))).ok());
  EXPECT_EQ(session.place(), (FolderPlace{0, 5}));
  EXPECT_TRUE(session.Neighbour(-1).isEmpty());

  const QString broken = session.Neighbour(1);
  EXPECT_TRUE(broken.endsWith("/3.s13pk"));
  EXPECT_FALSE(session.StepTo(broken).ok());
  EXPECT_TRUE(session.CurrentFilePath().endsWith("/2.s13pk"));
  // Stepping on goes past the broken file, both ways.
  EXPECT_TRUE(session.Neighbour(1).endsWith("/10.s13pk"));
  EXPECT_TRUE(session.Neighbour(-1).isEmpty());  // 2 itself is open, and first
  ASSERT_TRUE(session.StepTo(session.Neighbour(1)).ok());
  EXPECT_EQ(session.place(), (FolderPlace{2, 5}));
  EXPECT_TRUE(session.Neighbour(-1).endsWith("/3.s13pk"));  // counted from the open file again

  // Back over a broken file, from the far side of the open one.
  EXPECT_FALSE(session.StepTo(session.Neighbour(-1)).ok());
  EXPECT_TRUE(session.Neighbour(1).endsWith("/a.s13pk"));
  ASSERT_TRUE(session.StepTo(session.Neighbour(1)).ok());
  ASSERT_TRUE(session.StepTo(session.Neighbour(1)).ok());
  EXPECT_TRUE(session.CurrentFilePath().endsWith("/B.S13PK"));
  EXPECT_EQ(session.place(), (FolderPlace{4, 5}));
  EXPECT_TRUE(session.Neighbour(1).isEmpty());
}

// The place follows the folder once it is looked at again: a file removed,
// one added, one that broke.
TEST_F(EditSessionTest, ThePlaceFollowsTheFolder) {
  for (const char* name : {"1.s13pk", "2.s13pk", "3.s13pk"}) SampleCopy(name);
  EditSession session;
  ASSERT_TRUE(session.Read(QString::fromStdString(dir_.Path("2.s13pk"))).ok());
  EXPECT_EQ(session.place(), (FolderPlace{1, 3}));
  ASSERT_TRUE(QFile::remove(QString::fromStdString(dir_.Path("1.s13pk"))));
  SampleCopy("9.s13pk");
  Write("3.s13pk", testing::NotOfficerBytes());
  EXPECT_EQ(session.place(), (FolderPlace{1, 3}));  // as of the read
  session.RefreshPlace();
  EXPECT_EQ(session.place(), (FolderPlace{0, 2}));
  EXPECT_TRUE(session.Neighbour(1).endsWith("/9.s13pk"));
}

// A file opened under another name (not *.s13pk) has no place, and its
// neighbours are the officer files around where its name sorts.
TEST_F(EditSessionTest, AFileOfAnotherKindStepsToTheFilesAroundIt) {
  for (const char* name : {"1.s13pk", "20.s13pk"}) SampleCopy(name);
  EditSession session;
  // By number 5 falls between 1 and 20. A plain text order would put 5.bin after 20.s13pk and
  // leave it without a next file.
  ASSERT_TRUE(session.Read(SampleCopy("5.bin")).ok());
  EXPECT_FALSE(session.place().has_value());
  EXPECT_TRUE(session.Neighbour(1).endsWith("/20.s13pk"));
  EXPECT_TRUE(session.Neighbour(-1).endsWith("/1.s13pk"));
}

}  // namespace
}  // namespace s13pk
