// ShowFileDialog's contract, with the dialog itself replaced.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>
#endif

#include "main_window/file_dialog.h"
#include "main_window/file_dialog_system.h"
#include "main_window/forms_runtime.h"

using namespace s13pk;

#ifndef _WIN32
namespace {

// The user's configuration folder for the whole run: a fresh one, so that
// whatever the dialog leaves there is seen. Set before Qt first looks for it.
const QTemporaryDir& ConfigFolder() {
  // Being a function-local static, the folder is made on the first call. That lets the initializer
  // of kConfigFolderSet use it before main, and later calls give the same folder. It is deleted
  // when the program ends.
  static const QTemporaryDir folder;
  return folder;
}
// This initializer runs before QTEST_MAIN's main creates the QApplication. The result of qputenv
// is kept so that the test relying on the folder can check it first.
const bool kConfigFolderSet = qputenv("XDG_CONFIG_HOME", ConfigFolder().path().toLocal8Bit());

}  // namespace
#endif

// ShowFileDialog runs here against a scripted dialog: a test queues outcomes_, the runner set by
// init consumes them and records each request, and the presenter records warnings. The
// platform-specific test at the end calls RunSystemFileDialog itself and works a real dialog from
// a timer or a second thread.
class FileDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void returnsTheChosenPathOrEmpty();
  void filterPairsBecomeNameFilters_data();
  void filterPairsBecomeNameFilters();
  void guardsTheInitialNameLength_data();
  void guardsTheInitialNameLength();
  void aDialogThatFailsAtOnceIsShownAgainWithoutTheName();
  void startsInTheFolderOfTheFileGiven();
#ifdef _WIN32
  void theSystemDialogHoldsItsChineseTexts();
#else
  void theToolkitsDialogLeavesNoSettings();
#endif

 private:
  QList<FileDialogRequest> requests_;
  // Taken from the front, one for each dialog shown. Once the list is empty, further dialogs end
  // as kChosen.
  QList<FileDialogOutcome> outcomes_;
  QString chosen_;
  // One entry per message box, joined as prompt|title|style.
  QStringList warnings_;
};

// Qt Test calls this before every test function and every data row, so the counts in requests_
// start from zero for each row.
void FileDialogTest::init() {
  requests_.clear();
  outcomes_.clear();
  warnings_.clear();
  chosen_ = QStringLiteral("/home/玩家/武将/赵云.s13pk");
  SetFileDialogRunner([this](const FileDialogRequest& request, QString* path) {
    requests_.append(request);
    const FileDialogOutcome outcome =
        outcomes_.isEmpty() ? FileDialogOutcome::kChosen : outcomes_.takeFirst();
    // For the other outcomes *path stays as the caller passed it.
    if (outcome == FileDialogOutcome::kChosen) *path = chosen_;
    return outcome;
  });
  SetMessageBoxPresenter([this](QWidget*, const QString& prompt, int style, const QString& title) {
    warnings_ << QStringLiteral("%1|%2|%3").arg(prompt, title).arg(style);
    return kAnswerOk;
  });
}

// Both callbacks capture this, so they are taken out before the test object can go.
void FileDialogTest::cleanup() {
  SetFileDialogRunner({});
  SetMessageBoxPresenter({});
}

void FileDialogTest::returnsTheChosenPathOrEmpty() {
  QCOMPARE(ShowFileDialog(nullptr, false, QString(), QStringLiteral("A|*.a")), chosen_);
  QCOMPARE(requests_.size(), 1);
  QVERIFY(!requests_[0].save_mode);

  // Two are queued so that a second showing, if there were one, would be cancelled too instead of
  // falling back to kChosen.
  outcomes_ = {FileDialogOutcome::kCancelled, FileDialogOutcome::kCancelled};
  QCOMPARE(ShowFileDialog(nullptr, true, QStringLiteral("Save"), QStringLiteral("A|*.a")),
           QString());
  // requests_ still holds the first call's request, so this call's is the last one.
  QVERIFY(requests_.last().save_mode);
  QCOMPARE(requests_.last().title, QStringLiteral("Save"));
}

void FileDialogTest::filterPairsBecomeNameFilters_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("name_filters");
  // The description already contains its pattern in parentheses, so it is expected unchanged, with
  // no second "(*.s13pk)" added.
  QTest::newRow("description that names its pattern")
      << QStringLiteral("新武將文件 PK版(*.s13pk)|*.s13pk")
      << QStringList{QStringLiteral("新武將文件 PK版(*.s13pk)")};
  // The text alternates description and pattern, so four parts make two filters, each with its
  // pattern appended in parentheses.
  QTest::newRow("two pairs") << QStringLiteral("Officer|*.s13pk|All|*.*")
                             << QStringList{QStringLiteral("Officer (*.s13pk)"),
                                            QStringLiteral("All (*.*)")};
  // Semicolons become spaces, since Qt separates the patterns of one name filter by spaces.
  QTest::newRow("several patterns") << QStringLiteral("Pictures|*.bmp;*.png")
                                    << QStringList{QStringLiteral("Pictures (*.bmp *.png)")};
}

void FileDialogTest::filterPairsBecomeNameFilters() {
  QFETCH(QString, filter);
  QFETCH(QStringList, name_filters);
  QCOMPARE(NameFiltersFromPairs(filter), name_filters);
}

void FileDialogTest::guardsTheInitialNameLength_data() {
  QTest::addColumn<int>("length");
  QTest::addColumn<bool>("accepted");
  // 260 is the last length accepted; the two rows sit on either side of the limit.
  QTest::newRow("260 characters") << 260 << true;
  QTest::newRow("261 characters") << 261 << false;
}

void FileDialogTest::guardsTheInitialNameLength() {
  QFETCH(int, length);
  QFETCH(bool, accepted);
  // The expected warning below carries the application name as its title, so it has to be set
  // before the call.
  QApplication::setApplicationName(QStringLiteral("s13pk-editor"));
  const QString name(length, QLatin1Char('n'));
  const QString path = ShowFileDialog(nullptr, false, QString(), QStringLiteral("A|*.a"), name);
  QCOMPARE(path, accepted ? chosen_ : QString());
  // A name that is too long is refused before the runner is reached, so no request is recorded at
  // all.
  QCOMPARE(requests_.size(), accepted ? 1 : 0);
  if (accepted) {
    QCOMPARE(requests_[0].initial_file, name);
    QVERIFY(warnings_.isEmpty());
  } else {
    QCOMPARE(warnings_,
             QStringList{QStringLiteral("文件名太長：最多 260 個字元。|s13pk-editor|48")});
  }
}

void FileDialogTest::aDialogThatFailsAtOnceIsShownAgainWithoutTheName() {
  // The first showing fails and the second succeeds, so the path returned can only come from the
  // second request.
  outcomes_ = {FileDialogOutcome::kFailed, FileDialogOutcome::kChosen};
  const QString path = ShowFileDialog(nullptr, false, QString(), QStringLiteral("A|*.a"),
                                      QStringLiteral("bad\x01name"));
  QCOMPARE(path, chosen_);
  QCOMPARE(requests_.size(), 2);
  // The escape ends after 01 because n is no hex digit: the name is "bad", the control character
  // U+0001, then "name".
  QCOMPARE(requests_[0].initial_file, QStringLiteral("bad\x01name"));
  QCOMPARE(requests_[1].initial_file, QString());
}

void FileDialogTest::startsInTheFolderOfTheFileGiven() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("三国志 工具"));
  QVERIFY(QDir().mkpath(folder));
  // Only the folder was created, not the officer file: the folder has to exist, the file need not.
  QCOMPARE(FolderOfFile(folder + QStringLiteral("/趙雲.s13pk")), QDir::toNativeSeparators(folder));
  // No file gives no folder at all, not an empty string or the working folder.
  QCOMPARE(FolderOfFile(QString()), std::nullopt);
  // A folder that is gone leaves the choice to the dialog.
  QCOMPARE(FolderOfFile(dir.filePath(QStringLiteral("gone/趙雲.s13pk"))), std::nullopt);
}

#ifndef _WIN32
// Qt's own dialog records its folders, history and view in the user's
// configuration folder (QtProject.conf) each time one goes; the editor's
// leaves nothing there, and still gives the file chosen.
void FileDialogTest::theToolkitsDialogLeavesNoSettings() {
  QVERIFY(kConfigFolderSet && ConfigFolder().isValid());
  SetFileDialogRunner({});
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString officer = dir.filePath(QStringLiteral("趙雲.s13pk"));
  QFile file(officer);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();

  QTimer chooser;
  // RunSystemFileDialog blocks until its dialog closes, so the timer has to act from inside the
  // dialog's own event loop. It polls until the active modal widget is a QFileDialog.
  QObject::connect(&chooser, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      // Stopped first, so that no later tick acts on a dialog that is already closing.
      chooser.stop();
      dialog->selectFile(officer);
      // QFileDialog makes accept protected while QDialog has it public. The call is virtual, so
      // the file dialog's own accept still runs.
      static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    }
  });
  chooser.start(10);
  FileDialogRequest request;
  request.name_filters = NameFiltersFromPairs(QStringLiteral("新武將文件 PK版(*.s13pk)|*.s13pk"));
  request.initial_dir = dir.path();
  QString chosen;
  QCOMPARE(RunSystemFileDialog(request, &chosen), FileDialogOutcome::kChosen);
  QCOMPARE(chosen, officer);
  // Hidden and system entries are listed too, so a leftover of any kind makes the test fail, and
  // its name appears in the message.
  const QStringList left =
      QDir(ConfigFolder().path())
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}
#endif

#ifdef _WIN32
namespace {

struct ShownTexts {
  QString title;
  QStringList texts;  // every control's text, and every item of a list
};

QString WindowText(HWND window) {
  // Zeroed, so a failed call gives an empty string. A text longer than 1023 characters is cut.
  wchar_t text[1024] = {};
  ::GetWindowTextW(window, text, 1024);
  return QString::fromWCharArray(text);
}

BOOL CALLBACK CollectTexts(HWND child, LPARAM shown_texts) {
  auto* shown = reinterpret_cast<ShownTexts*>(shown_texts);
  shown->texts << WindowText(child);
  wchar_t kind[64] = {};
  ::GetClassNameW(child, kind, 64);
  // A combo box's window text does not include the items of its list, so those are asked for one
  // by one.
  if (QString::fromWCharArray(kind).compare(QStringLiteral("ComboBox"), Qt::CaseInsensitive) == 0) {
    const LRESULT count = ::SendMessageW(child, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t item[1024] = {};
      // The length excludes the terminating null, so it must be below 1024 to fit. A longer item
      // is added as an empty string.
      if (::SendMessageW(child, CB_GETLBTEXTLEN, i, 0) < 1024) {
        ::SendMessageW(child, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
      }
      shown->texts << QString::fromWCharArray(item);
    }
  }
  return TRUE;
}

// The process's dialog box window (class #32770) once shown, or none.
HWND ShownDialog() {
  // The callback is a lambda without captures, as the Windows API requires, so the process wanted
  // and the window found travel through the LPARAM.
  struct Search {
    DWORD process = ::GetCurrentProcessId();
    HWND found = nullptr;
  } search;
  ::EnumWindows(
      [](HWND window, LPARAM given) -> BOOL {
        auto* search = reinterpret_cast<Search*>(given);
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        wchar_t kind[16] = {};
        ::GetClassNameW(window, kind, 16);
        if (process == search->process && ::IsWindowVisible(window) &&
            std::wstring(kind) == L"#32770") {
          search->found = window;
          // FALSE ends the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

// The real Open dialog, whatever the process's code page (this test's
// manifest makes it UTF-8, as the programs'): its title, its filter and
// the name given are read back from the dialog as the characters given,
// and choosing the name gives that file in the folder the dialog started
// in (the working folder is elsewhere).
void FileDialogTest::theSystemDialogHoldsItsChineseTexts() {
  SetFileDialogRunner({});
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("三国志 工具"));
  QVERIFY(QDir().mkpath(folder));
  const QString officer = folder + QStringLiteral("/趙雲.s13pk");
  QFile file(officer);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();

  ShownTexts shown;
  std::atomic<bool> found{false}, returned{false};
  // A second thread is needed because RunSystemFileDialog holds this one until the dialog closes.
  // The wait ends when a dialog appears, when the call has returned, or after 60 seconds.
  std::thread watcher([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    HWND dialog = nullptr;
    while (dialog == nullptr && !returned && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      dialog = ShownDialog();
    }
    if (dialog == nullptr) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // its lists filled
    // The texts are read before IDOK is posted, because closing the dialog destroys its controls.
    shown.title = WindowText(dialog);
    ::EnumChildWindows(dialog, CollectTexts, reinterpret_cast<LPARAM>(&shown));
    found = true;
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  FileDialogRequest request;
  request.name_filters = NameFiltersFromPairs(QStringLiteral("新武將文件 PK版(*.s13pk)|*.s13pk"));
  request.initial_file = QStringLiteral("趙雲.s13pk");
  request.initial_dir = FolderOfFile(officer).value_or(QString());
  QString chosen;
  const FileDialogOutcome outcome = RunSystemFileDialog(request, &chosen);
  // Set before the join: if the dialog ended unseen, the watcher would otherwise go on looking
  // until its 60 seconds were up.
  returned = true;
  // shown is a plain struct filled by the watcher, so it is read only after the join.
  watcher.join();
  // Under wine with no display the dialog ends at once, never shown: the
  // Windows build runs this test once more on a display of its own.
  if (!found && outcome != FileDialogOutcome::kChosen && qgetenv("DISPLAY").isEmpty()) {
    QSKIP("the common dialog cannot be shown with no display");
  }
  QVERIFY2(found, "no dialog shown");
  // The request sets no title, so this is the caption the dialog gets without one.
  QCOMPARE(shown.title, QStringLiteral("開啟"));
  QVERIFY2(shown.texts.contains(QStringLiteral("新武將文件 PK版(*.s13pk)")),
           qPrintable(shown.texts.join(QLatin1Char('|'))));
  QVERIFY2(shown.texts.contains(QStringLiteral("趙雲.s13pk")),
           qPrintable(shown.texts.join(QLatin1Char('|'))));
  QCOMPARE(outcome, FileDialogOutcome::kChosen);
  // Canonical paths make differing separators compare equal. A path that does not exist gives an
  // empty one, which cannot match the existing officer file.
  QCOMPARE(QFileInfo(chosen).canonicalFilePath(), QFileInfo(officer).canonicalFilePath());
}
#endif

// Supplies main, which creates the QApplication and runs the slots. The .moc include after it is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
