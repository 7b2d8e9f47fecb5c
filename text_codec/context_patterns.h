// The contexts the context model knows a character by, shared by the
// program that learns the model and the codec that reads it: a number of
// characters before it and a number after it, in the text as typed.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace s13pk {

struct ContextPattern {
  size_t before;
  size_t after;
};

// The character alone first (its default in the books), then its
// neighbours; a pattern reaching past either end of the text does not apply.
constexpr ContextPattern kContextPatterns[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1},
                                               {2, 0}, {0, 2}, {2, 1}, {1, 2}};

// The farthest a pattern looks from its character: an edit changes the
// model's choice no further away than this (well within a phrase's reach).
constexpr size_t kContextReach = 2;

// The key of a rule: the character at `at`, the pattern's characters before
// it and those after it, each field ended by a tab. The pattern must fit.
inline std::string ContextKey(std::span<const std::string> characters, size_t at,
                              const ContextPattern& pattern) {
  std::string key = characters[at] + "\t";
  for (size_t k = at - pattern.before; k < at; ++k) key += characters[k];
  key += '\t';
  for (size_t k = at + 1; k <= at + pattern.after; ++k) key += characters[k];
  return key += '\t';
}

// Whether the pattern fits around position at of a text of size characters.
constexpr bool PatternFits(const ContextPattern& pattern, size_t at, size_t size) {
  return pattern.before <= at && at + pattern.after < size;
}

}  // namespace s13pk
