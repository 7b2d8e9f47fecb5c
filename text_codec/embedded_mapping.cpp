/*
 * Builds OpenCC converters from a JSON configuration and from dictionaries held in memory.
 * LoadEmbeddedConfig finds the configuration and gives ConverterFromConfig a callback; that
 * function walks the JSON and calls back for each dictionary file named, and the callback parses
 * the carried text or reuses a dictionary parsed earlier. Problems surface as exceptions, so a
 * converter is returned only when all its dictionaries were opened.
 */
#include "text_codec/embedded_mapping.h"

#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/DictEntry.hpp>
#include <opencc/DictGroup.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MaxMatchSegmentation.hpp>
#include <opencc/TextDict.hpp>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

namespace s13pk {
namespace {

using Json = nlohmann::json;

// Recurses through groups, which may nest, and keeps their members in the configuration's order;
// only the leaves reach open.
opencc::DictPtr Dictionary(const Json& node, const DictionaryOpener& open) {
  const std::string type = node.at("type").get<std::string>();
  if (type == "group") {
    std::list<opencc::DictPtr> dictionaries;
    for (const Json& member : node.at("dicts")) dictionaries.push_back(Dictionary(member, open));
    return std::make_shared<opencc::DictGroup>(dictionaries);
  }
  // Our configurations name files by a placeholder folder and a name.
  const std::string file = node.at("file").get<std::string>();
  // "dir/STPhrases.ocd2" becomes "STPhrases.ocd2". Without a slash, find_last_of gives npos, which
  // wraps to 0 when 1 is added, so the whole name is kept.
  return open(type, file.substr(file.find_last_of('/') + 1));
}

const EmbeddedFile& Find(std::span<const EmbeddedFile> files, const std::string& name) {
  const EmbeddedFile* file = FindEmbeddedFile(files, name);
  if (!file) throw std::runtime_error(name + " is not carried by the program");
  return *file;
}

}  // namespace

opencc::ConverterPtr ConverterFromConfig(std::string_view json, const DictionaryOpener& open) {
  try {
    const Json config = Json::parse(json);
    const Json& segmentation = config.at("segmentation");
    if (segmentation.at("type") != "mmseg") throw std::runtime_error("unknown segmentation");
    std::list<opencc::ConversionPtr> conversions;
    // The order of the steps matters: each conversion works on the output of the one before.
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

// "STPhrases.ocd2" gives "STPhrases.txt"; a name without ".ocd2" just gets ".txt" added.
std::string CarriedDictionaryName(const std::string& ocd2_name) {
  const size_t dot = ocd2_name.rfind(".ocd2");
  return (dot == std::string::npos ? ocd2_name : ocd2_name.substr(0, dot)) + ".txt";
}

opencc::DictPtr TextDictionaryFromMemory(std::string_view text, const std::string& name) {
  const opencc::LexiconPtr lexicon = std::make_shared<opencc::Lexicon>();
  size_t line_number = 0;
  for (size_t at = 0; at < text.size();) {
    // A last line without a newline ends at the end of the text, and the step past it then ends
    // the loop.
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Counted before blank lines are skipped, so that the number in an error matches the file.
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const auto refuse = [&](const char* reason) {
      throw std::runtime_error(name + " line " + std::to_string(line_number) + ": " + reason);
    };
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) refuse("no key before a tab");
    std::vector<std::string> values;
    // The <= lets a line ending in a tab or a space go round once more and be refused as having an
    // empty value. For "a", a tab and "b c", from runs 2, 4, 6: it yields "b" and "c", then passes
    // the length of 5.
    for (size_t from = tab + 1; from <= line.size();) {
      const size_t space = std::min(line.find(' ', from), line.size());
      if (space == from) refuse("an empty value");
      values.emplace_back(line.substr(from, space - from));
      from = space + 1;
    }
    lexicon->Add(opencc::DictEntryFactory::New(std::string(line.substr(0, tab)), values));
  }
  // The build writes the entries sorted; a table written by hand may not be.
  if (!lexicon->IsSorted()) lexicon->Sort();
  std::string duplicate;
  if (!lexicon->IsUnique(&duplicate)) {
    throw std::runtime_error(name + ": the key " + duplicate + " is given twice");
  }
  return std::make_shared<opencc::TextDict>(lexicon);
}

opencc::ConverterPtr LoadEmbeddedConfig(std::span<const EmbeddedFile> files,
                                        const std::string& config_name) {
  // By the bytes' place and size: the same carried file is the same
  // dictionary (carried files live as long as the program).
  static std::map<std::pair<const char*, size_t>, opencc::DictPtr> loaded;
  const EmbeddedFile& config = Find(files, config_name);
  return ConverterFromConfig(config.bytes, [&](const std::string& type, const std::string& name) {
    if (type != "ocd2" && type != "text") {
      throw std::runtime_error("unknown dictionary type " + type);
    }
    const EmbeddedFile& file = Find(files, type == "ocd2" ? CarriedDictionaryName(name) : name);
    // If parsing throws, the entry stays null and the next call tries again.
    opencc::DictPtr& dictionary = loaded[{file.bytes.data(), file.bytes.size()}];
    if (!dictionary) dictionary = TextDictionaryFromMemory(file.bytes, std::string(file.name));
    return dictionary;
  });
}

opencc::DictPtr LoadEmbeddedDictionary(std::span<const EmbeddedFile> files,
                                       const std::string& ocd2_name) {
  const EmbeddedFile& file = Find(files, CarriedDictionaryName(ocd2_name));
  // Parses afresh at each call; the dictionaries LoadEmbeddedConfig keeps are not consulted.
  return TextDictionaryFromMemory(file.bytes, std::string(file.name));
}

}  // namespace s13pk
