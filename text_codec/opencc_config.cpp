/*
 * Turns OpenCC's configurations and .ocd2 dictionaries into objects and writes dictionaries back,
 * as binary or as text. A configuration is read whole, has its placeholders filled in memory and
 * goes to OpenCC as a string. The functions that take a folder build each dictionary's path and go
 * through LoadDictionary, so a file that cannot be opened throws there.
 */
#include "text_codec/opencc_config.h"

#include <opencc/Lexicon.hpp>
#include <opencc/TextDict.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace s13pk {
namespace {

// A file that cannot be opened gives an empty string, as an empty file does; the caller treats
// both as unreadable.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the text just put in, so a replacement that itself holds the
  // placeholder cannot make the loop endless.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A path as it may stand inside a JSON string.
std::string JsonEscaped(std::string_view path) {
  std::string escaped;
  for (const char c : path) {
    // A Windows path C:\data becomes C:\\data, which the JSON parser reads back as C:\data.
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

opencc::ConverterPtr LoadOpenccConfig(opencc::Config& loader, const std::string& config_path,
                                      const std::string& dictionaries,
                                      const std::string& data_directory) {
  std::string json = ReadFile(config_path);
  if (json.empty()) throw std::runtime_error("cannot read " + config_path);
  ReplaceAll(json, "@OPENCC_DICTIONARIES@", JsonEscaped(dictionaries));
  ReplaceAll(json, "@S13PK_DATA@", JsonEscaped(data_directory));
  return loader.NewFromString(json, data_directory);
}

opencc::ConverterPtr LoadBuildConfig(const std::string& config_path,
                                     const std::string& dictionaries) {
  opencc::Config loader;
  return LoadOpenccConfig(loader, config_path, dictionaries, dictionaries);
}

opencc::MarisaDictPtr LoadDictionary(const std::string& path) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot open " + path);
  return opencc::MarisaDict::NewFromFile(file.get());
}

std::string DictionaryText(const opencc::Dict& dictionary) {
  std::string text;
  for (const auto& entry : *dictionary.GetLexicon()) {
    text += entry->Key();
    // The tab stands only before the first value and a space before each later one: key, tab,
    // first, space, second.
    const char* separator = "\t";
    for (const std::string& value : entry->Values()) {
      text += separator;
      text += value;
      separator = " ";
    }
    text += '\n';
  }
  return text;
}

void WriteDictionary(const DictionaryEntries& entries, const std::string& path) {
  opencc::LexiconPtr lexicon(new opencc::Lexicon);
  // The map hands its keys over in byte order, so the lexicon is sorted as it is filled.
  for (const auto& [key, values] : entries) {
    lexicon->Add(opencc::DictEntryFactory::New(key, values));
  }
  const opencc::TextDict text(lexicon);
  std::unique_ptr<FILE, int (*)(FILE*)> output(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!output) throw std::runtime_error("cannot write " + path);
  opencc::MarisaDict::NewFromDict(text)->SerializeToFile(output.get());
  // Buffered bytes may reach the disk only at the close, so its result is checked too. release()
  // gives up ownership first; otherwise the deleter would close the file a second time.
  if (std::fclose(output.release()) != 0) throw std::runtime_error("cannot write " + path);
}

DictionaryEntries OneToManyCharacters(const std::string& dictionaries) {
  DictionaryEntries forms;
  // Kept in a variable: a range-for would destroy the temporary lexicon
  // before its first entry is read.
  const opencc::LexiconPtr characters =
      LoadDictionary(dictionaries + "/STCharacters.ocd2")->GetLexicon();
  for (const auto& entry : *characters) {
    // Characters with a single form are left out, so a key missing from the result means there is
    // no choice to make.
    if (entry->NumValues() >= 2) forms[entry->Key()] = entry->Values();
  }
  return forms;
}

void ForEachKey(const std::string& folder, std::initializer_list<const char*> names,
                const std::function<void(const std::string& key)>& take) {
  for (const char* name : names) {
    const opencc::LexiconPtr lexicon = LoadDictionary(folder + "/" + name + ".ocd2")->GetLexicon();
    for (const auto& entry : *lexicon) take(entry->Key());
  }
}

}  // namespace s13pk
