// s13pk-editor [FILE]: the officer file editor window.
//   --exit-after-first-frame  ends once the window has painted, for timing
//                             start-up (scripts/measure-startup)
#include <QApplication>
#include <QStringList>

#include "bench/first_frame.h"
#include "main_window/form1.h"
#include "text_codec/chinese_mapping.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("s13pk-editor"));
  QApplication::setApplicationVersion(QStringLiteral("1.00"));

  s13pk::Form1 window;
  // The captions were just mapped; without the dictionaries nothing works.
  // The mappings for the officer's texts load at the first read, and a read
  // or a save reports it if they cannot.
  if (const std::string error = s13pk::MappingLoadError(s13pk::Mapping::kToTraditionalCharacters);
      !error.empty()) {
    window.ShowErrorMessage(QString(), QString::fromStdString(error));
    return 3;
  }
  QStringList arguments = QApplication::arguments();
  QuitAfterFirstFrame quit_after_first_frame;
  if (arguments.removeAll(QStringLiteral("--exit-after-first-frame")) > 0) {
    window.installEventFilter(&quit_after_first_frame);
  }
  window.show();
  if (arguments.size() > 1) window.OpenFile(arguments.at(1));
  return QApplication::exec();
}
