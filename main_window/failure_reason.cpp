/*
 * Hands the shared UTF-8 wording to the window as a QString.
 */
#include "main_window/failure_reason.h"

#include "wording/error_text.h"

namespace s13pk {

QString FailureReasonText(const Error& error) {
  return QString::fromStdString(FailureCauseText(error));
}

}  // namespace s13pk
