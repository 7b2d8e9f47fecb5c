#include "text_codec/chinese_mapping.h"

#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Exception.hpp>
#include <opencc/MarisaDict.hpp>

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>

#include "text_codec/embedded_mapping.h"
#include "text_codec/opencc_config.h"
#include "text_codec/program_directory.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

struct LoadedMapping {
  opencc::ConverterPtr converter;
  std::string error;
};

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

#ifdef S13PK_EMBED_DATA
// The program carries its configurations and dictionaries (the one-file
// Windows build): nothing is looked up beside it.
LoadedMapping Load(Mapping mapping) {
  LoadedMapping loaded;
  static std::mutex loader_mutex;
  try {
    const std::lock_guard lock(loader_mutex);
    loaded.converter = LoadEmbeddedConfig(MappingDataFiles(), ConfigFileName(mapping));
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

// OpenCC's character table alone, for the other forms of a character: the
// converters hold it only inside their dictionary groups.
opencc::MarisaDictPtr LoadCharacterTable() {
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
  static const opencc::MarisaDictPtr table = LoadCharacterTable();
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
  std::string whole = Convert(*loaded.converter, text);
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
