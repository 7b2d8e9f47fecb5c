// s13pk-editor [--traditional] [FILE]: the officer file editor window,
// in simplified characters or, with --traditional, the file's own.
//   --exit-after-first-frame  ends once the window has painted, for timing
//                             start-up (scripts/measure-startup); not in --help
#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "main_window/command_line.h"
#include "main_window/first_frame.h"
#include "main_window/form1.h"
#include "main_window/qt_translations.h"
#include "text_codec/chinese_mapping.h"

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
// work where no display is reachable. Empty when the window is to open.
std::optional<int> RunWithoutWindow(int argc, char** argv) {
  const QStringList arguments = s13pk::WithoutToolkitOptions(ArgumentsOf(argc, argv));
  if (s13pk::ParseEditorCommandLine(arguments).outcome ==
      s13pk::EditorCommandLine::Outcome::kOpenWindow) {
    return std::nullopt;
  }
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
  if (const std::optional<int> status = RunWithoutWindow(argc, argv)) return *status;

  QApplication app(argc, argv);
  NameTheApplication();
  s13pk::InstallQtTranslations();
  const s13pk::EditorCommandLine command = s13pk::ParseEditorCommandLine(QApplication::arguments());

  s13pk::Form1 window;
  // The captions were just mapped; without the dictionaries nothing works.
  // The mappings for the officer's texts load at the first read, and a read
  // or a save reports it if they cannot.
  if (const s13pk::Status loaded = s13pk::LoadMapping(s13pk::Mapping::kToTraditionalCharacters);
      !loaded.ok()) {
    // Written in traditional characters already: there is nothing to map them.
    window.ShowErrorMessage(QString(), QStringLiteral("無法載入簡繁轉換詞典：\n") +
                                           QString::fromStdString(loaded.reason()));
    return 3;
  }
  QuitAfterFirstFrame quit_after_first_frame;
  if (command.exit_after_first_frame) window.installEventFilter(&quit_after_first_frame);
  if (command.traditional) window.SetTextView(s13pk::TextView::kTraditional);
  window.show();
  if (!command.file.isEmpty()) window.OpenFile(command.file);
  return QApplication::exec();
}
