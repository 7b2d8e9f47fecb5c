// ShowFileDialog's contract, with the dialog itself replaced.
#include <QApplication>
#include <QTest>

#include "main_window/file_dialog.h"
#include "main_window/forms_runtime.h"

using namespace s13pk;

// Nothing here opens a real dialog. init installs a runner that logs each request in requests_ and
// plays the outcomes queued in outcomes_, and a message presenter that logs into warnings_. A test
// queues outcomes, calls ShowFileDialog, then checks the returned path together with what the two
// logs hold.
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

 private:
  QList<FileDialogRequest> requests_;
  QList<FileDialogOutcome> outcomes_;
  QString chosen_;
  QStringList warnings_;
};

void FileDialogTest::init() {
  requests_.clear();
  outcomes_.clear();
  warnings_.clear();
  chosen_ = QStringLiteral("/home/玩家/武将/赵云.s13pk");
  SetFileDialogRunner([this](const FileDialogRequest& request, QString* path) {
    requests_.append(request);
    // An empty queue stands for a user who picks chosen_, so a test that wants a plain choice
    // queues nothing.
    const FileDialogOutcome outcome =
        outcomes_.isEmpty() ? FileDialogOutcome::kChosen : outcomes_.takeFirst();
    // The path is left alone on a cancel or a failure, so an empty result there is
    // ShowFileDialog's own answer.
    if (outcome == FileDialogOutcome::kChosen) *path = chosen_;
    return outcome;
  });
  SetMessageBoxPresenter([this](QWidget*, const QString& prompt, int style, const QString& title) {
    // Prompt, title and style go into one string, so a single comparison checks all three, as in
    // 文件名太長：最多 260 個字元。|s13pk-editor|48.
    warnings_ << QStringLiteral("%1|%2|%3").arg(prompt, title).arg(style);
    return kAnswerOk;
  });
}

void FileDialogTest::cleanup() {
  // Both hooks hold lambdas that capture this object, so they are taken out after each test and
  // put in anew by the next init.
  SetFileDialogRunner({});
  SetMessageBoxPresenter({});
}

void FileDialogTest::returnsTheChosenPathOrEmpty() {
  QCOMPARE(ShowFileDialog(nullptr, false, QString(), QStringLiteral("A|*.a")), chosen_);
  QCOMPARE(requests_.size(), 1);
  QVERIFY(!requests_[0].save_mode);

  outcomes_ = {FileDialogOutcome::kCancelled, FileDialogOutcome::kCancelled};
  QCOMPARE(ShowFileDialog(nullptr, true, QStringLiteral("Save"), QStringLiteral("A|*.a")),
           QString());
  QVERIFY(requests_.last().save_mode);
  QCOMPARE(requests_.last().title, QStringLiteral("Save"));
}

void FileDialogTest::filterPairsBecomeNameFilters_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("name_filters");
  QTest::newRow("description that names its pattern")
      << QStringLiteral("新武將文件 PK版(*.s13pk)|*.s13pk")
      << QStringList{QStringLiteral("新武將文件 PK版(*.s13pk)")};
  QTest::newRow("two pairs") << QStringLiteral("Officer|*.s13pk|All|*.*")
                             << QStringList{QStringLiteral("Officer (*.s13pk)"),
                                            QStringLiteral("All (*.*)")};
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
  // 260 is the last length let through; at 261 the call returns an empty path and the runner is
  // not reached.
  QTest::newRow("260 characters") << 260 << true;
  QTest::newRow("261 characters") << 261 << false;
}

void FileDialogTest::guardsTheInitialNameLength() {
  QFETCH(int, length);
  QFETCH(bool, accepted);
  // The warning's title is the application name, so it is fixed here to match the expected string.
  QApplication::setApplicationName(QStringLiteral("s13pk-editor"));
  const QString name(length, QLatin1Char('n'));
  const QString path = ShowFileDialog(nullptr, false, QString(), QStringLiteral("A|*.a"), name);
  QCOMPARE(path, accepted ? chosen_ : QString());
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
  // The first showing fails with 0x01 in its name. The second must carry an empty initial_file,
  // and its choice is the path returned.
  outcomes_ = {FileDialogOutcome::kFailed, FileDialogOutcome::kChosen};
  const QString path = ShowFileDialog(nullptr, false, QString(), QStringLiteral("A|*.a"),
                                      QStringLiteral("bad\x01name"));
  QCOMPARE(path, chosen_);
  QCOMPARE(requests_.size(), 2);
  QCOMPARE(requests_[0].initial_file, QStringLiteral("bad\x01name"));
  QCOMPARE(requests_[1].initial_file, QString());
}

QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
