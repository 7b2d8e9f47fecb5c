/*
 * Prepares and interprets the editor's arguments in two separate steps: one drops the options
 * meant for Qt, the other parses a list into a single result. Neither prints or exits; the outcome
 * field tells the caller what to do. Both work on plain string lists, and the parse can run before
 * an application object exists, leaving the help and version texts empty.
 */
#include "main_window/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <span>

namespace s13pk {
namespace {

const char kDescription[] =
    "三國志13PK 新武將文件編輯器：以簡體字（或文件所存的繁體字）編輯武將的姓、名、字與列傳，"
    "並檢查每項是否放得下。";

// Qt's documented options of QGuiApplication and QApplication: those that
// take a value, then those that take none.
constexpr const char* kToolkitOptionsWithValue[] = {"-platform",        "-platformpluginpath",
                                                    "-platformtheme",   "-plugin",
                                                    "-qwindowgeometry", "-qwindowicon",
                                                    "-qwindowtitle",    "-display",
                                                    "-geometry",        "-style",
                                                    "-stylesheet",      "-session"};
constexpr const char* kToolkitFlags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

// Qt takes both -name and --name.
bool IsOneOf(const QString& argument, std::span<const char* const> names) {
  for (const char* name : names) {
    const QString option = QString::fromLatin1(name);
    if (argument == option || argument == QLatin1Char('-') + option) return true;
  }
  return false;
}

}  // namespace

// Keeps the order of what remains, and the program's name at index 0 whatever it looks like. For
// example, {"app", "-style", "fusion", "a"} becomes {"app", "a"}.
QStringList WithoutToolkitOptions(const QStringList& arguments) {
  QStringList kept;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (i > 0 && arguments[i] == QStringLiteral("--")) {
      // The "--" itself is kept too, so the parser also knows that the words after it are not
      // options.
      kept << arguments.mid(i);  // everything after "--" is a file name
      break;
    }
    if (i > 0 && IsOneOf(arguments[i], kToolkitOptionsWithValue)) {
      // If the option comes last without a value, this steps past the end and the loop simply
      // stops.
      ++i;  // and its value
    } else if (i == 0 || !IsOneOf(arguments[i], kToolkitFlags)) {
      kept << arguments[i];
    }
  }
  return kept;
}

EditorCommandLine ParseEditorCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption traditional(
      QStringLiteral("traditional"),
      QStringLiteral("以文件所存的繁體字顯示和輸入（預設為簡體字）。"));
  QCommandLineOption exit_after_first_frame(QStringLiteral("exit-after-first-frame"));
  exit_after_first_frame.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(traditional);
  parser.addOption(exit_after_first_frame);
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("要打開的新武將文件。"),
                               QStringLiteral("[FILE]"));

  const bool has_application = QCoreApplication::instance() != nullptr;
  EditorCommandLine command;
  // parse() only reports, whereas process() would show the message and end the program. The order
  // of the branches sets the priority: a parse error beats help, help beats version, and both beat
  // the count of files, so `--help a b` still gives help.
  if (!parser.parse(arguments)) {
    command.outcome = EditorCommandLine::Outcome::kUsageError;
    command.text = parser.errorText();
  } else if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    command.outcome = EditorCommandLine::Outcome::kPrintHelp;
    if (has_application) command.text = parser.helpText();
  } else if (parser.isSet(version)) {
    command.outcome = EditorCommandLine::Outcome::kPrintVersion;
    if (has_application) {
      command.text = QCoreApplication::applicationName() + QLatin1Char(' ') +
                     QCoreApplication::applicationVersion();
    }
  } else if (parser.positionalArguments().size() > 1) {
    command.outcome = EditorCommandLine::Outcome::kUsageError;
    command.text = QStringLiteral("一次只能打開一個文件。");
  }
  // Filled in whatever the outcome: with two files the outcome is a usage error, yet file holds
  // the first. Check the outcome before using these fields.
  if (!parser.positionalArguments().isEmpty()) command.file = parser.positionalArguments().first();
  command.traditional = parser.isSet(traditional);
  command.exit_after_first_frame = parser.isSet(exit_after_first_frame);
  return command;
}

}  // namespace s13pk
