#include "text_codec/chinese_mapping.h"

#include <opencc/Config.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Exception.hpp>
#include <opencc/MarisaDict.hpp>
#include <opencc/MaxMatchSegmentation.hpp>
#include <opencc/Segments.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "text_codec/context_model.h"
#include "text_codec/embedded_mapping.h"
#include "text_codec/opencc_config.h"
#include "text_codec/program_directory.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

struct LoadedMapping {
  opencc::ConverterPtr converter;
  // The words the converter cuts a text into (its segmentation's
  // dictionary): a name gives way to a word that runs past its end.
  opencc::DictPtr words;
  std::string error;
};

// The era's personal and place names, simplified and traditional, made at
// build time from names.txt and era_places.txt.
struct EraName {
  std::string_view simplified;
  std::string_view traditional;
};
constexpr EraName kEraNames[] = {
#include "era_names.inc"
};

// The common words that start inside one of those names and run past its
// end (吉祥 of 于吉, 会议 of 钟会), made at build time from a word list.
constexpr std::string_view kWordsPastNames[] = {
#include "words_past_names.inc"
};

// The era's words of two or more characters (era_words.txt), made at build
// time: where the mapping takes one, its forms are sure.
constexpr std::string_view kEraWords[] = {
#include "era_words.inc"
};

bool IsEraWord(std::string_view word) {
  static const std::unordered_set<std::string_view> words(std::begin(kEraWords),
                                                          std::end(kEraWords));
  return words.contains(word);
}

// The words of plain modern text inside OpenCC's phrases that hold a
// character of more than one form (from a segmenter's word list), made at
// build time, sorted: OpenCC's forms there are the modern text's. The
// common ones among them are listed apart: they hold the model off most.
// Pointers, not string_views: measuring tens of thousands of literals at
// compile time outruns a compiler's budget for constant evaluation.
constexpr const char* kModernWords[] = {
#include "modern_words.inc"
};
constexpr const char* kCommonModernWords[] = {
#include "common_modern_words.inc"
};

// Whether word is one of the sorted words.
template <size_t kCount>
bool IsListed(const char* const (&words)[kCount], std::string_view word) {
  // Sorted by bytes as made, so searched where they lie, with nothing built.
  return std::binary_search(
      std::begin(words), std::end(words), word,
      [](const auto& a, const auto& b) { return std::string_view(a) < std::string_view(b); });
}

// What gave a character its traditional form, and so how far the context
// model may change it.
enum class FormSource : uint8_t {
  kName,       // a name or place of the era's tables: sure
  kEraWord,    // a word of the era's tables: sure
  kPhrase,     // one of OpenCC's phrases
  kCharacter,  // the character alone (the era's default or OpenCC's)
};

// The names by their simplified form, for finding them in a text.
class NameTable {
 public:
  // The longest name of the tables, in characters, as make_era_tables
  // allows it.
  static constexpr size_t kLongestName = 8;

  NameTable() {
    for (const EraName& name : kEraNames) {
      names_.emplace(name.simplified, name.traditional);
      first_characters_.insert(name.simplified.substr(0, NextCharacterEnd(name.simplified, 0)));
      longest_ = std::max(longest_, std::min(CountCharacters(name.simplified), kLongestName));
    }
    for (const std::string_view word : kWordsPastNames) {
      words_past_names_.insert(word);
      longest_word_ = std::max(longest_word_, CountCharacters(word));
    }
  }

  // The longest name that starts at byte offset at of text, if any: its
  // length in bytes and its traditional form.
  std::pair<size_t, std::string_view> LongestAt(std::string_view text, size_t at) const {
    size_t end = NextCharacterEnd(text, at);
    if (!first_characters_.contains(text.substr(at, end - at))) return {};
    // The end of each character from at, up to the longest name's length.
    std::array<size_t, kLongestName> ends{end};
    size_t count = 1;
    while (count < longest_ && end < text.size()) {
      end = NextCharacterEnd(text, end);
      ends[count++] = end;
    }
    for (size_t i = count; i-- > 1;) {
      const auto found = names_.find(text.substr(at, ends[i] - at));
      if (found != names_.end()) return {ends[i] - at, found->second};
    }
    return {};
  }

  // Whether one of the common words a name gives way to starts at byte
  // offset at of text and ends past byte offset name_end.
  bool CommonWordRunsPast(std::string_view text, size_t at, size_t name_end) const {
    size_t end = at;
    for (size_t count = 0; count < longest_word_ && end < text.size(); ++count) {
      end = NextCharacterEnd(text, end);
      if (end > name_end && words_past_names_.contains(text.substr(at, end - at))) return true;
    }
    return false;
  }

 private:
  std::unordered_map<std::string_view, std::string_view> names_;
  std::unordered_set<std::string_view> first_characters_;
  size_t longest_ = 0;
  std::unordered_set<std::string_view> words_past_names_;
  size_t longest_word_ = 0;
};

const NameTable& EraNames() {
  static const NameTable table;
  return table;
}

const char* ConfigFileName(Mapping mapping) {
  switch (mapping) {
    case Mapping::kToTraditional:
      return "to_traditional.json";
    case Mapping::kToTraditionalSurname:
      return "to_traditional_surname.json";
    case Mapping::kToSimplified:
      return "to_simplified.json";
  }
  return "";
}

// The dictionary the converter cuts a text into words by.
opencc::DictPtr SegmentationWords(const opencc::Converter& converter) {
  const auto segmentation =
      std::dynamic_pointer_cast<opencc::MaxMatchSegmentation>(converter.GetSegmentation());
  return segmentation ? segmentation->GetDict() : nullptr;
}

#ifdef S13PK_EMBED_DATA
// The program carries its configurations and dictionaries (the one-file
// Windows build): nothing is looked up beside it.
LoadedMapping Load(Mapping mapping) {
  LoadedMapping loaded;
  static std::mutex loader_mutex;
  try {
    const std::lock_guard lock(loader_mutex);
    loaded.converter = LoadEmbeddedConfig(MappingDataFiles(), ConfigFileName(mapping));
    loaded.words = SegmentationWords(*loaded.converter);
  } catch (const opencc::Exception& exception) {
    loaded.error = std::string("cannot load ") + ConfigFileName(mapping) + ": " + exception.what();
  } catch (const std::exception& exception) {
    loaded.error = std::string("cannot load ") + ConfigFileName(mapping) + ": " + exception.what();
  }
  return loaded;
}
#else
// OpenCC's dictionaries: the system's folder the build found, or, when the
// build names none (the Windows build), the folder of our own data that
// `data_directory` is, where they travel with the program.
std::string DictionaryDirectory(const std::string& data_directory) {
  return std::string_view(S13PK_OPENCC_DICTIONARIES).empty() ? data_directory
                                                             : S13PK_OPENCC_DICTIONARIES;
}

LoadedMapping Load(Mapping mapping) {
  LoadedMapping loaded;
  const std::string directory = MappingDataDirectory();
  if (directory.empty()) {
    loaded.error = "the OpenCC configuration folder of s13pk was not found";
    return loaded;
  }
  const std::string config = directory + "/" + ConfigFileName(mapping);
  const std::string dictionaries = DictionaryDirectory(directory);
  // One loader for all mappings: it keeps each dictionary it has loaded, so
  // the large phrase table both traditional mappings use is read once.
  static opencc::Config loader;
  static std::mutex loader_mutex;
  try {
    const std::lock_guard lock(loader_mutex);
    loaded.converter = LoadOpenccConfig(loader, config, dictionaries, directory);
    loaded.words = SegmentationWords(*loaded.converter);
  } catch (const opencc::Exception& exception) {
    // OpenCC's own exceptions (a dictionary file missing or broken) are not
    // std::exceptions; their text names the file.
    loaded.error = "cannot load " + config + ": " + exception.what();
  } catch (const std::exception& exception) {
    loaded.error = "cannot load " + config + ": " + exception.what();
  }
  return loaded;
}
#endif

const LoadedMapping& Loaded(Mapping mapping) {
  constexpr size_t kMappings = static_cast<size_t>(Mapping::kToSimplified) + 1;
  // Never destroyed: the dictionaries serve until the program ends, and
  // freeing them allocation by allocation only delays its end.
  static auto& mappings = *new std::array<LoadedMapping, kMappings>;
  static std::array<std::once_flag, kMappings> once;
  const auto index = static_cast<size_t>(mapping);
  std::call_once(once[index], [&] { mappings[index] = Load(mapping); });
  return mappings[index];
}

std::string Convert(const opencc::Converter& converter, const std::string& text) {
  try {
    return converter.Convert(text);
  } catch (...) {
    return text;
  }
}

// Where the first word that starts inside the name text[begin, end) and
// runs past its end begins, a phrase of the mapping or a common word (关于吉祥
// is 关于 and 吉祥, not the name 于吉); npos when none does.
size_t WordRunningPastName(const LoadedMapping& loaded, std::string_view text, size_t begin,
                           size_t end) {
  for (size_t at = NextCharacterEnd(text, begin); at < end; at = NextCharacterEnd(text, at)) {
    if (EraNames().CommonWordRunsPast(text, at, end)) return at;
    if (!loaded.words) continue;
    const auto word = loaded.words->MatchPrefix(text.data() + at, text.size() - at);
    if (!word.IsNull() && at + word.Get()->KeyLength() > end) return at;
  }
  return std::string_view::npos;
}

struct ConvertedText {
  std::string text;
  std::vector<FormSource> sources;  // one a character of the text converted
  std::vector<size_t> word_begins;  // the index of each one's word's first character
  // Each character's form in a name that gave way to a word running past
  // its end, where that word covers it (冲 of 曹冲 in 曹冲来投); else empty.
  std::vector<std::string_view> name_forms;
};

// Converts text as the converter does, cutting it into words (the longest
// of its dictionary at each place, the characters between them in runs)
// and converting those, and marks each character by what gave it its form:
// a word of the era's tables, another of the dictionary's, or the
// character alone.
void ConvertMarkingWords(const LoadedMapping& loaded, const std::string& text,
                         ConvertedText& converted) {
  opencc::SegmentsPtr words;
  opencc::SegmentsPtr forms;
  try {
    words = loaded.converter->GetSegmentation()->Segment(text);
    forms = loaded.converter->GetConversionChain()->Convert(words);
  } catch (...) {
    words = forms = nullptr;
  }
  if (!words || !forms || forms->Length() != words->Length()) {
    converted.text += text;
    for (size_t i = 0, count = CountCharacters(text); i < count; ++i) {
      converted.word_begins.push_back(converted.sources.size());
      converted.sources.push_back(FormSource::kCharacter);
    }
    return;
  }
  for (size_t i = 0; i < words->Length(); ++i) {
    const std::string_view word = words->At(i);
    converted.text += forms->At(i);
    const size_t count = CountCharacters(word);
    const bool in_dictionary =
        count > 1 && loaded.words && !loaded.words->Match(word.data(), word.size()).IsNull();
    if (!in_dictionary) {  // a character alone, or a run of them
      for (size_t k = 0; k < count; ++k) {
        converted.word_begins.push_back(converted.sources.size());
        converted.sources.push_back(FormSource::kCharacter);
      }
      continue;
    }
    const FormSource source = IsEraWord(word) ? FormSource::kEraWord : FormSource::kPhrase;
    converted.word_begins.insert(converted.word_begins.end(), count, converted.sources.size());
    converted.sources.insert(converted.sources.end(), count, source);
  }
}

// The era's names first, then the text between them: a name wins over a
// word that overlaps its first character (时钟繇来投 is 时 and 钟繇, not
// 时钟), and converts as the table writes it wherever it stands. A name
// that gives way to a word running past its end is left to the words, with
// its forms noted where that word covers it, for the context model to
// weigh.
ConvertedText ConvertNamesFirst(const LoadedMapping& loaded, const std::string& text) {
  const NameTable& names = EraNames();
  ConvertedText result;
  size_t converted_to = 0;
  auto convert_up_to = [&](size_t at) {
    if (at <= converted_to) return;
    ConvertMarkingWords(loaded, text.substr(converted_to, at - converted_to), result);
  };
  // Byte offsets in text of the characters whose name gave way, and their
  // forms in the name.
  std::vector<std::pair<size_t, std::string_view>> given_way;
  for (size_t at = 0; at < text.size();) {
    const auto [length, traditional] = names.LongestAt(text, at);
    const size_t word =
        length == 0 ? std::string_view::npos : WordRunningPastName(loaded, text, at, at + length);
    if (length == 0 || word != std::string_view::npos) {
      // The name's characters from where the word begins: the name's
      // traditional form has as many characters, one for one.
      for (size_t from = at, to = 0; length > 0 && from < at + length;
           from = NextCharacterEnd(text, from)) {
        const size_t to_end = NextCharacterEnd(traditional, to);
        if (from >= word) given_way.emplace_back(from, traditional.substr(to, to_end - to));
        to = to_end;
      }
      at = NextCharacterEnd(text, at);
    } else {
      convert_up_to(at);
      result.text += traditional;
      const size_t count = CountCharacters(traditional);
      result.word_begins.insert(result.word_begins.end(), count, result.sources.size());
      result.sources.insert(result.sources.end(), count, FormSource::kName);
      at += length;
      converted_to = at;
    }
  }
  convert_up_to(text.size());
  result.name_forms.resize(result.sources.size());
  size_t index = 0;
  for (size_t at = 0; at < text.size() && index < result.sources.size();
       at = NextCharacterEnd(text, at), ++index) {
    if (result.sources[index] == FormSource::kName) continue;
    for (const auto& [offset, form] : given_way) {
      if (offset == at) result.name_forms[index] = form;
    }
  }
  return result;
}

// Names in a text of this many characters or fewer are a name field's (a
// name field holds 4 bytes): the books' sentences say nothing of them, and
// the tables alone decide.
constexpr size_t kNameFieldCharacters = 2;

// The context model's choice where a phrase of OpenCC's gave the form
// needs the weight of its neighbours, or a strong default of the books:
// the phrases are right for the plain modern text the books have not seen.
constexpr int kWeightOverPhrase = 300;
constexpr int kDefaultOverPhrase = 500;

// The odds the model's choice needs over the form of a character alone
// (the era's default or OpenCC's first form): odds of the books under e to
// 1, as 云 "says" over 雲 a cloud, or a name (云 alone is often 趙雲), are
// too weak to change the tables' form. The books' odds alone: the trust a
// longer context earns says nothing against a name (，云遂隨從 of 趙雲).
constexpr int kOddsOverCharacter = 100;

// Over a common word of plain modern text inside one of OpenCC's phrases
// (头发, 制作), the model's choice needs far more, and neighbours: the books
// write those words in their own sense, and modern text needs OpenCC's.
constexpr int kWeightOverModernWord = 600;

// Over a rarer word of plain modern text (并为, 车夫, but also 时钟, 周末),
// unless the books write it as a word of their own (BooksBackWord), the
// model's choice needs neighbours inside the word itself, which
// weigh the word as typed (并为上柱国: 并为 is 並為 in the books, 398), not
// only those beside it (王后和: 后和 speaks of 後, not of 王后), and more
// weight than the books' names lend such a word (时钟 is 時鍾 there, 362,
// from 時鍾繇; the tables take the name); or a default of the books so
// strong that they hardly ever write OpenCC's form there (念经: the books
// write 念 some thousand times to one 唸).
constexpr int kWeightOverRareModernWord = 380;
constexpr int kDefaultOverRareModernWord = 900;

// The word of plain modern text inside one of OpenCC's phrases where the
// character at `at` stands (the common one, if one is), as positions
// [begin, end) of typed.
struct ModernWordAt {
  bool found = false;
  bool common = false;
  size_t begin = 0;
  size_t end = 0;
};
ModernWordAt InModernWord(const std::vector<std::string>& typed,
                          const std::vector<size_t>& word_begins, size_t at) {
  ModernWordAt found;
  size_t phrase_end = at + 1;
  while (phrase_end < typed.size() && word_begins[phrase_end] == word_begins[at]) ++phrase_end;
  for (size_t begin = word_begins[at]; begin <= at; ++begin) {
    std::string word = typed[begin];
    for (size_t end = begin + 1; end < phrase_end; ++end) {
      word += typed[end];
      if (end < at || !IsListed(kModernWords, word)) continue;
      if (IsListed(kCommonModernWords, word)) return {true, true, begin, end + 1};
      if (!found.found) found = {true, false, begin, end + 1};
    }
  }
  return found;
}

// Whether the rule the model chose by reads a character of the word besides
// the one at `at`.
bool ReadsInsideWord(const ContextChoice& choice, const ModernWordAt& word, size_t at) {
  return (choice.before > 0 && word.begin < at) || (choice.after > 0 && word.end > at + 1);
}

// Whether the books write the rarer modern word as a word of their own
// (context_model/books_words.txt) with the model's choice at `at`: then the
// word is the books' term, as 奸臣 (姦臣) or 管弦 (管絃), and the model's
// neighbours need not read inside it.
bool BooksBackWord(const ContextChoice& choice, const std::vector<std::string>& typed,
                   const ModernWordAt& word, size_t at) {
  std::string text;
  for (size_t k = word.begin; k < word.end; ++k) text += typed[k];
  const std::vector<std::string> form = SplitCharacters(BooksFormOfWord(text));
  return form.size() == word.end - word.begin && form[at - word.begin] == choice.form;
}

// Whether the context model's choice outweighs the form OpenCC's phrase
// gave the character at `at` of typed.
bool OutweighsPhrase(const ContextChoice& choice, const std::vector<std::string>& typed,
                     const ConvertedText& whole, size_t at) {
  const ModernWordAt word = InModernWord(typed, whole.word_begins, at);
  if (word.common) return choice.by_neighbours && choice.weight >= kWeightOverModernWord;
  if (word.found) {
    if (BooksBackWord(choice, typed, word, at)) return true;
    return choice.by_neighbours
               ? choice.weight >= kWeightOverRareModernWord && ReadsInsideWord(choice, word, at)
               : choice.weight >= kDefaultOverRareModernWord;
  }
  return choice.weight >= (choice.by_neighbours ? kWeightOverPhrase : kDefaultOverPhrase);
}

// The characters either side of a changed form that decide how it shows:
// the mapping to simplified characters reads no phrase longer than this
// reaches across a character.
constexpr size_t kShowReach = 4;

// Takes back each changed form (its place in converted, and the form it
// replaced, in the order of the text) that the mapping to simplified
// characters does not show as the character typed, in the stretch around
// it: a stored form must show as what was typed.
void RevertWhereShownOtherwise(const std::vector<std::string>& typed,
                               std::vector<std::string>& converted,
                               const std::vector<std::pair<size_t, std::string>>& changed) {
  for (size_t first = 0; first < changed.size();) {
    // One stretch for the changes whose stretches overlap.
    const size_t begin = changed[first].first > kShowReach ? changed[first].first - kShowReach : 0;
    size_t last = first;
    while (last + 1 < changed.size() &&
           changed[last + 1].first <= changed[last].first + 2 * kShowReach) {
      ++last;
    }
    const size_t end = std::min(typed.size(), changed[last].first + kShowReach + 1);
    std::string stretch;
    for (size_t i = begin; i < end; ++i) stretch += converted[i];
    const std::vector<std::string> shown =
        SplitCharacters(MapChinese(Mapping::kToSimplified, stretch));
    for (size_t k = first; k <= last; ++k) {
      const size_t i = changed[k].first;
      if (shown.size() != end - begin || shown[i - begin] != typed[i])
        converted[i] = changed[k].second;
    }
    first = last + 1;
  }
}

// The forms of the characters of typed, converted, changed where the
// context model says the era's books write another: wherever the tables are
// not sure of the form (a name, a place, an era's word). Only a form that
// shows as typed again is taken.
void ApplyContextModel(const std::vector<std::string>& typed, std::vector<std::string>& converted,
                       const ConvertedText& whole) {
  const std::vector<FormSource>& sources = whole.sources;
  if (typed.size() <= kNameFieldCharacters) return;
  std::vector<std::pair<size_t, std::string>> changed;  // where, and the form before
  for (size_t i = 0; i < typed.size(); ++i) {
    if (sources[i] == FormSource::kName || sources[i] == FormSource::kEraWord) continue;
    const std::optional<ContextChoice> choice = ChooseInContext(typed, i);
    const std::string_view name_form = whole.name_forms[i];
    if (!name_form.empty()) {
      // A name against the word that made it give way: the word keeps its
      // form only where the books' neighbours back it as they would back it
      // over a phrase.
      const bool word_backed = choice && choice->form == converted[i] && choice->by_neighbours &&
                               choice->weight >= kWeightOverPhrase;
      if (!word_backed && name_form != converted[i]) {
        changed.emplace_back(i, std::exchange(converted[i], std::string(name_form)));
      }
      continue;
    }
    if (!choice || choice->form == converted[i]) continue;
    if (sources[i] == FormSource::kPhrase && !OutweighsPhrase(*choice, typed, whole, i)) continue;
    if (sources[i] == FormSource::kCharacter && choice->odds < kOddsOverCharacter) continue;
    changed.emplace_back(i, std::exchange(converted[i], std::string(choice->form)));
  }
  RevertWhereShownOtherwise(typed, converted, changed);
}

// Whether the name's sequence stands at `at` of typed.
bool NameStandsAt(const std::vector<std::string>& typed, size_t at,
                  const std::vector<std::string>& name) {
  if (at + name.size() > typed.size()) return false;
  return std::equal(name.begin(), name.end(), typed.begin() + static_cast<long>(at));
}

// Whether `form` is one of the traditional forms of a character that has
// more than one: only there does a name have a form to prefer.
bool IsOneOfManyForms(const std::string& character, const std::string& form) {
  const std::vector<std::string> forms = TraditionalFormsOf(character);
  return forms.size() > 1 && std::find(forms.begin(), forms.end(), form) != forms.end();
}

// The weight of the books' neighbours that keeps a character's form
// against a name of one character standing alone: 云 before ： (953) or
// after 每 (570) says; ，云遂 (80) and 云身 (296) are the officer.
constexpr int kWeightOverOfficerName = 500;

// Whether the context model's neighbours back the form of typed[at] with
// at least kWeightOverOfficerName.
bool NeighboursBackForm(const std::vector<std::string>& typed, size_t at, const std::string& form) {
  const std::optional<ContextChoice> choice = ChooseInContext(typed, at);
  return choice && choice->by_neighbours && choice->form == form &&
         choice->weight >= kWeightOverOfficerName;
}

// The forms of converted, changed where one of the officer's own names
// stands in typed (a name of one character alone): its characters take the
// forms its field stores. Shorter names first, so that a longer one (a
// courtesy name) decides where they overlap. Only a form that shows as
// typed again is taken.
void PreferOfficerNames(const std::vector<std::string>& typed, std::vector<std::string>& converted,
                        const ConvertedText& whole, std::span<const OfficerName> officer_names) {
  struct Split {
    std::vector<std::string> shown;
    std::vector<std::string> stored;
  };
  std::vector<Split> names;
  for (const OfficerName& name : officer_names) {
    Split split{SplitCharacters(name.shown), SplitCharacters(name.stored)};
    if (!split.shown.empty() && split.shown.size() == split.stored.size()) {
      names.push_back(std::move(split));
    }
  }
  if (names.empty()) return;
  std::stable_sort(names.begin(), names.end(),
                   [](const Split& a, const Split& b) { return a.shown.size() < b.shown.size(); });
  std::vector<std::string> before = converted;
  std::vector<bool> is_changed(typed.size(), false);
  for (const Split& name : names) {
    for (size_t at = 0; at < typed.size(); ++at) {
      if (!NameStandsAt(typed, at, name.shown)) continue;
      // A name of one character is the officer only where it stands alone:
      // inside a word of the tables or a phrase (云云, 钟鼓) it is the word's,
      // and where the books' neighbours speak loudly for the form it has
      // (先主尝云： or 每云: 云 "says") it is theirs.
      if (name.shown.size() == 1 && (whole.sources[at] != FormSource::kCharacter ||
                                     NeighboursBackForm(typed, at, converted[at]))) {
        continue;
      }
      for (size_t k = 0; k < name.shown.size(); ++k) {
        const size_t i = at + k;
        if (converted[i] == name.stored[k] || !IsOneOfManyForms(name.shown[k], name.stored[k])) {
          continue;
        }
        converted[i] = name.stored[k];
        is_changed[i] = true;
      }
    }
  }
  std::vector<std::pair<size_t, std::string>> changed;  // where, and the form before
  for (size_t i = 0; i < typed.size(); ++i) {
    if (is_changed[i] && converted[i] != before[i]) changed.emplace_back(i, std::move(before[i]));
  }
  RevertWhereShownOtherwise(typed, converted, changed);
}

// OpenCC's character table alone, for the other forms of a character: the
// converters hold it only inside their dictionary groups.
opencc::DictPtr LoadCharacterTable() {
  try {
#ifdef S13PK_EMBED_DATA
    return LoadEmbeddedDictionary(MappingDataFiles(), "STCharacters.ocd2");
#else
    return LoadDictionary(DictionaryDirectory(MappingDataDirectory()) + "/STCharacters.ocd2");
#endif
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

std::vector<std::string> TraditionalFormsOf(std::string_view character) {
  static const opencc::DictPtr table = LoadCharacterTable();
  if (!table || character.empty()) return {};
  const auto entry = table->Match(character.data(), character.size());
  if (entry.IsNull()) return {};
  return entry.Get()->Values();
}

std::string MappingDataDirectory() {
  const std::filesystem::path program_directory = ProgramDirectory();
  // Beside the program in the build tree; once installed, in the data
  // folder, whose place relative to the program's folder the build sets
  // (../share unless the data folder was chosen otherwise).
  for (const auto& candidate : {program_directory / "opencc",
                                program_directory / S13PK_DATA_FROM_PROGRAM / "s13pk" / "opencc"}) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate / "to_simplified.json", error)) {
      return PathText(std::filesystem::weakly_canonical(candidate, error));
    }
  }
  return {};
}

Status LoadMapping(Mapping mapping) {
  const std::string& error = Loaded(mapping).error;
  if (error.empty()) return Status::Ok();
  return Status::Failure(Error{NoMappingError{}, error});
}

std::string MapChinese(Mapping mapping, std::string_view utf8,
                       std::span<const OfficerName> officer_names) {
  if (utf8.empty()) return {};  // without loading a dictionary for nothing
  const LoadedMapping& loaded = Loaded(mapping);
  if (!loaded.converter) return std::string(utf8);
  // OpenCC throws on ill-formed UTF-8 (and not always catchably); hand it
  // well-formed text, with U+FFFD for each ill-formed sequence.
  std::string text(utf8);
  if (FirstIllFormedByte(utf8) != std::string_view::npos) {
    text.clear();
    for (const std::string& character : SplitCharacters(utf8)) text += character;
  }
  if (mapping == Mapping::kToSimplified) {
    std::string whole = Convert(*loaded.converter, text);
    if (CountCharacters(whole) == CountCharacters(text)) return whole;
  } else {
    const ConvertedText whole = ConvertNamesFirst(loaded, text);
    std::vector<std::string> converted = SplitCharacters(whole.text);
    const std::vector<std::string> typed = SplitCharacters(text);
    if (converted.size() == typed.size() && whole.sources.size() == typed.size()) {
      if (mapping == Mapping::kToTraditional) {
        ApplyContextModel(typed, converted, whole);
        PreferOfficerNames(typed, converted, whole, officer_names);
      }
      std::string result;
      for (const std::string& character : converted) result += character;
      return result;
    }
  }

  // A phrase changed the number of characters: keep one for one by mapping
  // each character alone, and keep any character whose mapping is not one.
  std::string result;
  for (const std::string& character : SplitCharacters(text)) {
    std::string mapped = Convert(*loaded.converter, character);
    result += CountCharacters(mapped) == 1 ? mapped : character;
  }
  return result;
}

}  // namespace s13pk
