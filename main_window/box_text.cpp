/*
 * Converts by whole-text replacement, with one function for each direction.
 */
#include "main_window/box_text.h"

namespace s13pk {

std::string DisplayFromBox(const QString& plain) {
  return QString(plain)
      .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
      .replace(QChar(kStoredCarriageReturn), QLatin1Char('\r'))
      .toStdString();
}

// Pairs go first, or each line break's carriage return would become an arrow.
QString BoxFromDisplay(const std::string& display) {
  return QString::fromStdString(display)
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QChar(kStoredCarriageReturn));
}

}  // namespace s13pk
