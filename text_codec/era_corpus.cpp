/*
 * Walks a folder of books and hands their text to a callback one sentence at a time. Each line of
 * a book is trimmed, numbered as a paragraph unless it is blank or a heading, and cut at its end
 * marks. The sentences are views into the line buffer, so they pass down without being copied. The
 * held-out flag is settled once for a paragraph and shared by its sentences.
 */
#include "text_codec/era_corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <vector>

namespace s13pk {
namespace {

constexpr std::string_view kSentenceEnds[] = {"。", "！", "？"};
constexpr std::string_view kClosingQuotes[] = {"”", "」", "』", "’"};
constexpr std::string_view kSpaces[] = {" ", "\t", "\r", "　"};

// Sets length only on a match, in bytes.
bool StartsWithAny(std::string_view text, size_t at, std::span<const std::string_view> marks,
                   size_t* length) {
  for (const std::string_view mark : marks) {
    if (text.substr(at, mark.size()) == mark) {
      *length = mark.size();
      return true;
    }
  }
  return false;
}

std::string_view Trimmed(std::string_view text) {
  size_t length = 0;
  while (!text.empty() && StartsWithAny(text, 0, kSpaces, &length)) text.remove_prefix(length);
  bool trimmed = true;
  // Removing one kind of space may uncover another, so passes repeat until one removes nothing.
  while (!text.empty() && trimmed) {
    trimmed = false;
    for (const std::string_view space : kSpaces) {
      if (text.size() >= space.size() && text.substr(text.size() - space.size()) == space) {
        text.remove_suffix(space.size());
        trimmed = true;
      }
    }
  }
  return text;
}

template <typename Take>
void ForEachSentenceOf(std::string_view paragraph, const Take& take) {
  size_t begin = 0;
  size_t length = 0;
  for (size_t at = 0; at < paragraph.size();) {
    if (!StartsWithAny(paragraph, at, kSentenceEnds, &length)) {
      // One byte at a time is enough: in UTF-8 no mark matches from the middle of another
      // character.
      ++at;
      continue;
    }
    at += length;
    // 「走！」他說。 gives 「走！」 and 他說。; without this loop 」 would open the second sentence.
    while (at < paragraph.size() && StartsWithAny(paragraph, at, kClosingQuotes, &length)) {
      at += length;
    }
    if (const std::string_view sentence = Trimmed(paragraph.substr(begin, at - begin));
        !sentence.empty()) {
      take(sentence);
    }
    begin = at;
  }
  if (const std::string_view rest = Trimmed(paragraph.substr(begin)); !rest.empty()) take(rest);
}

}  // namespace

bool IsYuOfAName(std::span<const std::string> characters, size_t at) {
  if (characters[at] != "于") return false;
  if (at > 0 &&
      (characters[at - 1] == "單" || characters[at - 1] == "淳" || characters[at - 1] == "鮮")) {
    return true;
  }
  return at + 1 < characters.size() && characters[at + 1] == "闐";
}

// The index counts from zero: 9 and 19 are held out, 10 is not.
bool IsHeldOutParagraph(size_t paragraph_index) {
  return paragraph_index % 10 == 9;
}

void ForEachCorpusSentence(
    const std::string& folder,
    const std::function<void(const std::string& book, std::string_view sentence, bool held_out)>&
        take) {
  std::vector<std::filesystem::path> books;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt")
      books.push_back(entry.path());
  }
  if (books.empty()) throw std::runtime_error(folder + " holds no book (.txt)");
  // Directory order is unspecified, and the model learner breaks ties by the form seen first, so a
  // fixed order keeps its output repeatable.
  std::sort(books.begin(), books.end(), [](const auto& a, const auto& b) {
    return a.filename().string() < b.filename().string();
  });
  for (const std::filesystem::path& path : books) {
    std::ifstream input(path, std::ios::binary);
    if (!input) throw std::runtime_error("cannot read " + path.string());
    const std::string book = path.stem().string();
    size_t paragraph_index = 0;
    std::string line;
    while (std::getline(input, line)) {
      const std::string_view paragraph = Trimmed(line);
      if (paragraph.empty() || paragraph.front() == '#') continue;
      // Counted only after the skip above, so adding a heading does not shift which paragraphs are
      // held out.
      const bool held_out = IsHeldOutParagraph(paragraph_index++);
      // The view dies with the next line read: a callback that keeps a sentence must copy it.
      ForEachSentenceOf(paragraph,
                        [&](std::string_view sentence) { take(book, sentence, held_out); });
    }
    // getline stops alike at the end of the file and on a read error; only bad() tells them apart.
    if (input.bad()) throw std::runtime_error("cannot read " + path.string());
  }
}

}  // namespace s13pk
