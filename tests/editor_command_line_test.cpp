// s13pk-editor's command line, run as a user runs it.
#include <QProcess>
#include <QTest>

// Runs the built editor as a separate process and judges it by exit status and output alone. Qt
// Test calls each test slot once for every row that the slot of the same name ending in _data
// adds.
class EditorCommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void printsOrRefusesWithoutAWindow_data();
  void printsOrRefusesWithoutAWindow();
  void opensTheWindowOnAFile_data();
  void opensTheWindowOnAFile();
};

namespace {

// The default status of -1 stands for a run that gave no usable result. No row expects it, so such
// a run fails the status comparison.
struct Run {
  int status = -1;
  QString out;
  QString err;
};

Run RunEditor(const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess editor;
  editor.setProcessEnvironment(environment);
  editor.start(QStringLiteral(S13PK_EDITOR), arguments);
  // A window would wait for the user: finishing at all is part of the test.
  if (!editor.waitForFinished(20000)) {
    editor.kill();
    editor.waitForFinished();
    return {};
  }
  // An exit code means nothing after a crash, so a crashed run returns the default result.
  if (editor.exitStatus() != QProcess::NormalExit) return {};
  return {editor.exitCode(), QString::fromUtf8(editor.readAllStandardOutput()),
          QString::fromUtf8(editor.readAllStandardError())};
}

}  // namespace

void EditorCommandLineTest::printsOrRefusesWithoutAWindow_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("out");  // each of its lines must be printed
  QTest::addColumn<QString>("err");
  QTest::newRow("--help") << QStringList{"--help"} << 0
                          << QStringLiteral("[FILE]\n--traditional\n-v, --version") << QString();
  QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringLiteral("s13pk-editor 1.00")
                             << QString();
  QTest::newRow("help wins over a file") << QStringList{"samples/zhao_yun.s13pk", "-h"} << 0
                                         << QStringLiteral("--traditional") << QString();
  QTest::newRow("unknown option") << QStringList{"--bogus"} << 1 << QString()
                                  << QStringLiteral("s13pk-editor: 未知選項「bogus」。");
  QTest::newRow("two files") << QStringList{"a.s13pk", "b.s13pk"} << 1 << QString()
                             << QStringLiteral("一次只能打開一個文件");
  // offscreen is the value of -platform and not a file name. Only --bogus is left to complain
  // about.
  QTest::newRow("Qt's own options are no unknown options")
      << QStringList{"-platform", "offscreen", "-reverse", "--bogus"} << 1 << QString()
      << QStringLiteral("「bogus」");
}

void EditorCommandLineTest::printsOrRefusesWithoutAWindow() {
  QFETCH(QStringList, arguments);
  QFETCH(int, status);
  QFETCH(QString, out);
  QFETCH(QString, err);
  // No display and no platform: these must not need a window system.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  const Run run = RunEditor(arguments, environment);
  QCOMPARE(run.status, status);
  for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    QVERIFY2(run.out.contains(line), qPrintable(run.out));
  }
  // The option that the window test uses must not be advertised to users in the help.
  QVERIFY2(!run.out.contains(QStringLiteral("exit-after-first-frame")), qPrintable(run.out));
  // The two streams exclude each other: a successful run writes nothing to standard error, and a
  // refusal writes nothing to standard output.
  if (err.isEmpty()) {
    QCOMPARE(run.err, QString());
  } else {
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QCOMPARE(run.out, QString());
  }
}

void EditorCommandLineTest::opensTheWindowOnAFile_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::newRow("a file") << QStringList{QStringLiteral(S13PK_SAMPLE_FILE)};
  QTest::newRow("traditional view") << QStringList{"--traditional", S13PK_SAMPLE_FILE};
  QTest::newRow("a file named like an option, after --")
      << QStringList{"--", QStringLiteral(S13PK_SAMPLE_FILE)};
}

void EditorCommandLineTest::opensTheWindowOnAFile() {
  QFETCH(QStringList, arguments);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Qt's offscreen platform lets the window paint on a machine without a display.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The extra option goes first because the last row contains --, after which it would be taken
  // for a file name.
  const Run run = RunEditor(QStringList{"--exit-after-first-frame"} + arguments, environment);
  QCOMPARE(run.status, 0);
  // The window painted, and said so for a timing script; nothing else.
  QCOMPARE(run.out.trimmed(), QStringLiteral("first frame"));
}

// The test only starts processes and needs no GUI application of its own, so it runs without a
// display too.
QTEST_GUILESS_MAIN(EditorCommandLineTest)
#include "editor_command_line_test.moc"
