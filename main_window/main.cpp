// s13pk-editor [--traditional] [FILE]: the officer file editor window,
// in simplified characters or, with --traditional, the file's own.
//   --exit-after-first-frame  ends once the window has painted, for timing
//                             start-up (scripts/measure-startup); not in --help
#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <thread>

#include "main_window/command_line.h"
#include "main_window/first_frame.h"
#include "main_window/form1.h"
#include "main_window/qt_translations.h"
#include "officer_file/read_ahead.h"

namespace {

void NameTheApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("s13pk-editor"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.00"));
}

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// Help, the version and usage errors are printed without a window, so they
// work where no display is reachable.
int RunWithoutWindow(int argc, char** argv, const QStringList& arguments) {
  QCoreApplication app(argc, argv);
  NameTheApplication();
  s13pk::InstallQtTranslations();
  // Again, now that Qt's own texts of the parser are in Chinese.
  const s13pk::EditorCommandLine command = s13pk::ParseEditorCommandLine(arguments);
  if (command.outcome == s13pk::EditorCommandLine::Outcome::kUsageError) {
    std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(command.text),
                 qPrintable(QStringLiteral("用法請見 s13pk-editor --help")));
    return 1;
  }
  std::fputs(
      qPrintable(command.text +
                 (command.text.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n"))),
      stdout);
  return 0;
}

// A file named at start is read before the first frame. What the read
// needs (dictionaries, code page tables) loads on a second thread while the
// toolkit starts and the window is built; the read waits for whatever is
// still loading, so the file is still read and shown before the first frame.
std::jthread LoadAheadOfTheRead(const s13pk::EditorCommandLine& command) {
  if (command.file.isEmpty()) return {};
  const s13pk::TextView view =
      command.traditional ? s13pk::TextView::kTraditional : s13pk::TextView::kSimplified;
  return std::jthread([view] { s13pk::LoadAheadOfReading(view); });
}

}  // namespace

int main(int argc, char** argv) {
  // A first parse, before any application object, tells whether a window
  // is needed at all.
  const QStringList arguments = s13pk::WithoutToolkitOptions(ArgumentsOf(argc, argv));
  const s13pk::EditorCommandLine first = s13pk::ParseEditorCommandLine(arguments);
  if (first.outcome != s13pk::EditorCommandLine::Outcome::kOpenWindow) {
    return RunWithoutWindow(argc, argv, arguments);
  }
  const std::jthread loading = LoadAheadOfTheRead(first);

  QApplication app(argc, argv);
  NameTheApplication();
  s13pk::InstallQtTranslations();
  const s13pk::EditorCommandLine command = s13pk::ParseEditorCommandLine(QApplication::arguments());

  // The captions map through a table built into the program. The mappings
  // for the officer's texts load ahead of reading a file named here, else
  // at the first read; a read or a save reports it if they cannot.
  s13pk::Form1 window;
  QuitAfterFirstFrame quit_after_first_frame;
  if (command.exit_after_first_frame) window.installEventFilter(&quit_after_first_frame);
  if (command.traditional) window.SetTextView(s13pk::TextView::kTraditional);
  window.show();
  if (!command.file.isEmpty()) window.OpenFile(command.file);
  return QApplication::exec();
}
