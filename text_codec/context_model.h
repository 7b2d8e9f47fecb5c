// The context model of the one-to-many simplified characters: for each
// simplified character that OpenCC's character table gives more than one
// traditional form, the form the era's books write beside given neighbours,
// learnt from them by make_context_model (context_model/README.md). The
// codec carries it in its read-only data; it is read at its first use.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace s13pk {

struct ContextChoice {
  std::string_view form;       // the traditional form, as Big5 stores it
  int weight = 0;              // the evidence for it: odds, and 40 for each
                               // neighbour the rule reads but punctuation
  int odds = 0;                // 100 ln of the odds the books give it
  bool by_neighbours = false;  // false: the character's default in the books
  size_t before = 0;           // the neighbours the deciding rule reads:
  size_t after = 0;            // so many characters before it and after it
};

// The form the books write characters[at] in, by the rule of most weight
// that applies there (each neighbour a rule reads, but a punctuation mark,
// adding to its weight); nothing when the model does not know the
// character. Looks at most kContextReach characters to either side.
std::optional<ContextChoice> ChooseInContext(std::span<const std::string> characters, size_t at);

// The form the era's books write a rarer modern word of OpenCC's phrases in
// (so many characters as the word, one for one), where they write it in a
// form of their own far more often than plain modern text uses the word
// (奸臣 is 姦臣 there); empty for any other word.
std::string_view BooksFormOfWord(std::string_view word);

// The model's text (the committed context_model/model.txt), and the books'
// words (context_model/books_words.txt).
std::string_view ContextModelText();
std::string_view BooksWordsText();

}  // namespace s13pk
