#pragma once
// Loading one of our OpenCC configurations, shared by the library and the
// programs that build its tables. Our configurations name every dictionary
// by its full path through placeholders: OpenCC looks a bare name up in the
// current folder first, where any file of that name would take the
// dictionary's place.

#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>
#include <opencc/MarisaDict.hpp>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace s13pk {

// The converter of the configuration at `config_path`, with
// @OPENCC_DICTIONARIES@ replaced by `dictionaries` and @S13PK_DATA@ by
// `data_directory` (each escaped as a JSON string needs), which is also the
// folder OpenCC resolves any other name against. `loader` keeps each
// dictionary it has loaded, so one loader for several configurations reads a
// shared dictionary once; it is not safe to use from two threads at once.
// Throws std::runtime_error when the file cannot be read, and whatever
// OpenCC throws for a configuration or dictionary it cannot load.
opencc::ConverterPtr LoadOpenccConfig(opencc::Config& loader, const std::string& config_path,
                                      const std::string& dictionaries,
                                      const std::string& data_directory);

// The converter of a table-building program's configuration, whose
// dictionaries, and any other file it names, are in the folder dictionaries.
opencc::ConverterPtr LoadBuildConfig(const std::string& config_path,
                                     const std::string& dictionaries);

// The OpenCC dictionary (.ocd2) at `path`. Throws std::runtime_error when the
// file cannot be opened, and whatever OpenCC throws for one it cannot read.
opencc::MarisaDictPtr LoadDictionary(const std::string& path);

// The dictionary in OpenCC's text form, as a program that carries its
// dictionaries reads them (TextDictionaryFromMemory): one entry a line in
// the dictionary's order, the key, a tab, and the values parted by spaces.
std::string DictionaryText(const opencc::Dict& dictionary);

// Writes a dictionary (.ocd2) of the entries, each key with its values in
// the order given. Throws std::runtime_error when the file cannot be written.
using DictionaryEntries = std::map<std::string, std::vector<std::string>>;  // sorted, as a lexicon
void WriteDictionary(const DictionaryEntries& entries, const std::string& path);

// The simplified characters of OpenCC's STCharacters (in the folder
// dictionaries) that have several traditional forms, each with its forms in
// the dictionary's order, the usual one first.
DictionaryEntries OneToManyCharacters(const std::string& dictionaries);

// Calls take with every key of each named dictionary (NAME.ocd2 in folder),
// the dictionaries in the order named. Throws as LoadDictionary does.
void ForEachKey(const std::string& folder, std::initializer_list<const char*> names,
                const std::function<void(const std::string& key)>& take);

}  // namespace s13pk
