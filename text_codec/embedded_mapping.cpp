#include "text_codec/embedded_mapping.h"

#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/DictGroup.hpp>
#include <opencc/MaxMatchSegmentation.hpp>
#include <opencc/TextDict.hpp>

#include <list>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "text_codec/memory_file.h"

namespace s13pk {
namespace {

using Json = nlohmann::json;

opencc::DictPtr Dictionary(const Json& node, const DictionaryOpener& open) {
  const std::string type = node.at("type").get<std::string>();
  if (type == "group") {
    std::list<opencc::DictPtr> dictionaries;
    for (const Json& member : node.at("dicts")) dictionaries.push_back(Dictionary(member, open));
    return std::make_shared<opencc::DictGroup>(dictionaries);
  }
  // Our configurations name files by a placeholder folder and a name.
  const std::string file = node.at("file").get<std::string>();
  return open(type, file.substr(file.find_last_of('/') + 1));
}

const EmbeddedFile& Find(std::span<const EmbeddedFile> files, const std::string& name) {
  const EmbeddedFile* file = FindEmbeddedFile(files, name);
  if (!file) throw std::runtime_error(name + " is not carried by the program");
  return *file;
}

template <typename Read>
auto FromMemory(const EmbeddedFile& file, Read read) {
  const MemoryFile memory(file.bytes);
  if (!memory.get()) throw std::runtime_error("cannot read " + std::string(file.name));
  return read(memory.get());
}

}  // namespace

opencc::ConverterPtr ConverterFromConfig(std::string_view json, const DictionaryOpener& open) {
  try {
    const Json config = Json::parse(json);
    const Json& segmentation = config.at("segmentation");
    if (segmentation.at("type") != "mmseg") throw std::runtime_error("unknown segmentation");
    std::list<opencc::ConversionPtr> conversions;
    for (const Json& step : config.at("conversion_chain")) {
      conversions.push_back(
          std::make_shared<opencc::Conversion>(Dictionary(step.at("dict"), open)));
    }
    return std::make_shared<opencc::Converter>(
        config.value("name", ""),
        std::make_shared<opencc::MaxMatchSegmentation>(Dictionary(segmentation.at("dict"), open)),
        std::make_shared<opencc::ConversionChain>(conversions));
  } catch (const Json::exception& error) {
    throw std::runtime_error(std::string("not a configuration: ") + error.what());
  }
}

opencc::ConverterPtr LoadEmbeddedConfig(std::span<const EmbeddedFile> files,
                                        const std::string& config_name) {
  // By the bytes' place: the same file is the same dictionary.
  static std::map<const char*, opencc::DictPtr> loaded;
  const EmbeddedFile& config = Find(files, config_name);
  return ConverterFromConfig(config.bytes, [&](const std::string& type, const std::string& name) {
    const EmbeddedFile& file = Find(files, name);
    opencc::DictPtr& dictionary = loaded[file.bytes.data()];
    if (dictionary) return dictionary;
    if (type == "ocd2") {
      dictionary = LoadEmbeddedDictionary(files, name);
    } else if (type == "text") {
      // As OpenCC's Config does: a text table is sorted, then served as
      // a trie.
      const opencc::TextDictPtr text =
          FromMemory(file, [](FILE* in) { return opencc::TextDict::NewFromFile(in); });
      dictionary = opencc::MarisaDict::NewFromDict(*text);
    } else {
      throw std::runtime_error("unknown dictionary type " + type);
    }
    return dictionary;
  });
}

opencc::MarisaDictPtr LoadEmbeddedDictionary(std::span<const EmbeddedFile> files,
                                             const std::string& name) {
  return FromMemory(Find(files, name),
                    [](FILE* file) { return opencc::MarisaDict::NewFromFile(file); });
}

}  // namespace s13pk
