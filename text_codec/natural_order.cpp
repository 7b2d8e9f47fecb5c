/*
 * Walks two names side by side, cutting each into runs of digits and runs of other bytes, and lets
 * the first pair of runs that differs decide. The sorting form falls back on the raw bytes when
 * the walk ends in a tie.
 */
#include "text_codec/natural_order.h"

namespace s13pk {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A run of ASCII digits, or of other bytes, starting at from.
std::string_view RunAt(std::string_view text, size_t from) {
  // from must lie inside text, as this byte is read unchecked; so a run is never empty and the
  // caller's walk moves on.
  const bool digits = IsDigit(text[from]);
  size_t end = from;
  while (end < text.size() && IsDigit(text[end]) == digits) ++end;
  return text.substr(from, end - from);
}

int CompareNumbers(std::string_view a, std::string_view b) {
  while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
  while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
  // Without leading zeros the longer run is the larger number, whatever its length: 007 against 10
  // becomes one digit against two.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

// UTF-8 bytes compare as their code points do.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
    const auto x = static_cast<unsigned char>(Lower(a[k]));
    const auto y = static_cast<unsigned char>(Lower(b[k]));
    if (x != y) return x < y ? -1 : 1;
  }
  return (a.size() > b.size()) - (a.size() < b.size());
}

}  // namespace

int CompareNaturally(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const std::string_view run_a = RunAt(a, i);
    const std::string_view run_b = RunAt(b, j);
    const bool numbers = IsDigit(run_a.front()) && IsDigit(run_b.front());
    const int order = numbers ? CompareNumbers(run_a, run_b) : CompareIgnoringCase(run_a, run_b);
    if (order != 0) return order;
    i += run_a.size();
    j += run_b.size();
  }
  // The name that ran out first comes first: a before a1 gives 0 - 1.
  return static_cast<int>(i < a.size()) - static_cast<int>(j < b.size());
}

bool NaturallyBefore(std::string_view a, std::string_view b) {
  const int order = CompareNaturally(a, b);
  return order != 0 ? order < 0 : a < b;
}

}  // namespace s13pk
