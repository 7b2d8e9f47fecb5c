// s13pk-editor's command line: [--traditional] [FILE], or --help, --version.
#pragma once

#include <QString>
#include <QStringList>

namespace s13pk {

struct EditorCommandLine {
  enum class Outcome { kOpenWindow, kPrintHelp, kPrintVersion, kUsageError };

  Outcome outcome = Outcome::kOpenWindow;
  // The help text, the version line or the usage error, in the language of
  // the installed translators. Filled only while a QCoreApplication exists
  // (help names the program from it), so a first parse can decide whether a
  // window is needed at all before any application object is made.
  QString text;
  QString file;  // empty when none was given
  bool traditional = false;
  bool exit_after_first_frame = false;  // for timing start-up; not in the help
};

// Parses arguments, the program's name first.
EditorCommandLine ParseEditorCommandLine(const QStringList& arguments);

// The arguments without the options QApplication takes for itself
// (-platform NAME, -style NAME, -reverse, ...), so that those can be
// told apart from unknown options before QApplication has removed them.
QStringList WithoutToolkitOptions(const QStringList& arguments);

}  // namespace s13pk
