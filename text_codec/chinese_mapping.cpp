#include "text_codec/chinese_mapping.h"

#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Exception.hpp>
#include <opencc/MarisaDict.hpp>
#include <opencc/MaxMatchSegmentation.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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

// Whether a word starts inside the name text[begin, end) and runs past its
// end, a phrase of the mapping or a common word: 关于吉祥 is 关于 and 吉祥,
// not the name 于吉.
bool WordRunsPastName(const LoadedMapping& loaded, std::string_view text, size_t begin,
                      size_t end) {
  for (size_t at = NextCharacterEnd(text, begin); at < end; at = NextCharacterEnd(text, at)) {
    if (EraNames().CommonWordRunsPast(text, at, end)) return true;
    if (!loaded.words) continue;
    const auto word = loaded.words->MatchPrefix(text.data() + at, text.size() - at);
    if (!word.IsNull() && at + word.Get()->KeyLength() > end) return true;
  }
  return false;
}

// The era's names first, then the text between them: a name wins over a
// word that overlaps its first character (时钟繇来投 is 时 and 钟繇, not
// 时钟), and converts as the table writes it wherever it stands.
std::string ConvertNamesFirst(const LoadedMapping& loaded, const std::string& text) {
  const NameTable& names = EraNames();
  std::string result;
  size_t converted_to = 0;
  auto convert_up_to = [&](size_t at) {
    if (at > converted_to) {
      result += Convert(*loaded.converter, text.substr(converted_to, at - converted_to));
    }
  };
  for (size_t at = 0; at < text.size();) {
    const auto [length, traditional] = names.LongestAt(text, at);
    if (length > 0 && !WordRunsPastName(loaded, text, at, at + length)) {
      convert_up_to(at);
      result += traditional;
      at += length;
      converted_to = at;
    } else {
      at = NextCharacterEnd(text, at);
    }
  }
  convert_up_to(text.size());
  return result;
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
  return Status::Failure(Error{ErrorKind::kNoMapping, error});
}

std::string MapChinese(Mapping mapping, std::string_view utf8) {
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
  std::string whole = mapping == Mapping::kToSimplified ? Convert(*loaded.converter, text)
                                                        : ConvertNamesFirst(loaded, text);
  if (CountCharacters(whole) == CountCharacters(text)) return whole;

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
