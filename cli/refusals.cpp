/*
 * Turns the further refusals carried by a save's first error into message lines, or gives "" when
 * it holds no text refusal.
 */
#include "cli/refusals.h"

#include "wording/error_text.h"
#include "cli/reporter.h"

namespace s13pk {

std::string OtherRefusals(const std::string& where, const Error& first) {
  const TextRefusal* refused = first.Refusal();
  if (!refused) return "";
  std::string messages;
  for (const Error& refusal : refused->further_refusals) {
    messages += MessageLine(where, ErrorText(refusal));
  }
  return messages;
}

}  // namespace s13pk
