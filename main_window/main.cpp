// s13pk-editor [FILE]: the officer file editor window.
#include <QApplication>
#include <QStringList>

#include "main_window/form1.h"
#include "text_codec/chinese_mapping.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("s13pk-editor"));
  QApplication::setApplicationVersion(QStringLiteral("1.00"));

  s13pk::Form1 window;
  for (const s13pk::Mapping mapping :
       {s13pk::Mapping::kToSimplified, s13pk::Mapping::kToTraditional}) {
    if (const std::string error = s13pk::MappingLoadError(mapping); !error.empty()) {
      window.ShowErrorMessage(QString(), QString::fromStdString(error));
      return 3;
    }
  }
  window.show();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.OpenFile(arguments.at(1));
  return QApplication::exec();
}
