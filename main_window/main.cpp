// s13pk-editor [--traditional] [FILE]: the officer file editor window,
// in simplified characters or, with --traditional, the file's own.
//   --exit-after-first-frame  ends once the window has painted, for timing
//                             start-up (scripts/measure-startup); not in --help
#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "main_window/command_line.h"
#include "main_window/first_frame.h"
#include "main_window/font_check.h"
#include "main_window/form1.h"
#include "main_window/loading_ahead.h"
#include "main_window/qt_translations.h"
#include "wording/messages.h"

namespace {

void NameTheApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("s13pk-editor"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.00"));
}

#ifdef Q_OS_WIN
// As Windows holds them, in UTF-16: argv comes through the ANSI code page,
// which has no room for most Chinese file names. (QCoreApplication does the
// same, but there is no application yet.)
QStringList ArgumentsOf(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  QStringList arguments;
  for (int i = 0; wide && i < count; ++i) arguments << QString::fromWCharArray(wide[i]);
  ::LocalFree(wide);
  return arguments;
}
#else
QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}
#endif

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

}  // namespace

int main(int argc, char** argv) {
  // A first parse, before any application object, tells whether a window
  // is needed at all.
  const QStringList arguments = s13pk::WithoutToolkitOptions(ArgumentsOf(argc, argv));
  const s13pk::EditorCommandLine first = s13pk::ParseEditorCommandLine(arguments);
  if (first.outcome != s13pk::EditorCommandLine::Outcome::kOpenWindow) {
    return RunWithoutWindow(argc, argv, arguments);
  }
  std::optional<s13pk::TextView> read_view;
  if (!first.file.isEmpty()) {
    read_view = first.traditional ? s13pk::TextView::kTraditional : s13pk::TextView::kSimplified;
  }
  s13pk::LoadingAhead loading(read_view);

  QApplication app(argc, argv);
  NameTheApplication();
  s13pk::InstallQtTranslations();
  // A failure is worded by the command line's catalogues, in the window's
  // traditional Chinese.
  s13pk::InitMessagesIn("zh_TW");
  const s13pk::EditorCommandLine command = s13pk::ParseEditorCommandLine(QApplication::arguments());

  // The captions map through a table built into the program. The mappings
  // for the officer's texts load ahead of reading a file named here (see
  // LoadingAhead), else at the first read; a read or a save reports it if
  // they cannot.
  loading.WaitForFonts();
  s13pk::Form1 window;
  if (command.traditional) window.SetTextView(s13pk::TextView::kTraditional);
  window.show();
  if (!command.file.isEmpty()) window.OpenFile(command.file);
  // Once the window is up, so the warning has something to lie over.
  if (!command.exit_after_first_frame) {
    QTimer::singleShot(0, &window, [&window] { s13pk::WarnIfNoChineseFont(&window); });
  }
  // Watched from here on: a slow read can paint the window before its texts
  // are in, and the frame timed is the one that shows them.
  QuitAfterFirstFrame quit_after_first_frame;
  if (command.exit_after_first_frame) window.installEventFilter(&quit_after_first_frame);
  return QApplication::exec();
}
