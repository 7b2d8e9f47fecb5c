// Reading the corpus of the era's books (plain-text books in traditional
// characters, one paragraph a line, "#" starting a heading) sentence by
// sentence, for the program that learns the context model from it and the
// measure that checks the model on what it did not learn from.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace s13pk {

// Every tenth paragraph of each book (the 10th, 20th, ... text line, headings
// and blank lines not counted) is held out: the model never learns from it,
// and the measure reads only those.
bool IsHeldOutParagraph(size_t paragraph_index);

// Calls take with each sentence of each book in the folder (the .txt files,
// in the byte order of their names): the book's name (the file's name
// without .txt), the sentence, and whether its paragraph is held out. A
// sentence ends after 。！？ and any closing quotes that follow; the spaces
// around it are left out. Throws std::runtime_error when the folder holds
// no book or a book cannot be read.
void ForEachCorpusSentence(
    const std::string& folder,
    const std::function<void(const std::string& book, std::string_view sentence, bool held_out)>&
        take);

// Whether the character at `at` of a book's sentence (its characters) is
// the 于 of a name the books write so: 單于, 淳于, 鮮于, 于闐. Elsewhere the
// books write the preposition 于 and 於 alike, as each edition chose.
bool IsYuOfAName(std::span<const std::string> characters, size_t at);

}  // namespace s13pk
