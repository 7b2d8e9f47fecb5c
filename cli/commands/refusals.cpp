#include "cli/commands/refusals.h"

#include "cli/reporter.h"
#include "wording/error_text.h"

namespace s13pk {

std::string OtherRefusals(const std::string& where, const Error& first) {
  std::string messages;
  for (const Error& refusal : first.further_refusals) {
    messages += MessageLine(where, ErrorText(refusal));
  }
  return messages;
}

}  // namespace s13pk
