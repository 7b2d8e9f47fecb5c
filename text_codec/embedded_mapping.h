// The mappings of a program that carries its OpenCC configurations and
// dictionaries inside itself (S13PK_EMBED_DATA): OpenCC's Config opens
// dictionaries only by path, so the converters are put together here from
// OpenCC's public classes, each dictionary read from memory.
#pragma once

#include <opencc/Converter.hpp>
#include <opencc/MarisaDict.hpp>

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/embedded_files.h"

namespace s13pk {

// The dictionary a configuration names: its type ("ocd2" or "text") and
// its file's name without the folder.
using DictionaryOpener =
    std::function<opencc::DictPtr(const std::string& type, const std::string& name)>;

// The converter a configuration of ours describes: an "mmseg" segmentation
// and a conversion chain, each dictionary "ocd2", "text" or a "group" of
// them, as OpenCC's Config reads it. Throws std::runtime_error for a
// configuration it cannot read, and whatever open throws.
opencc::ConverterPtr ConverterFromConfig(std::string_view json, const DictionaryOpener& open);

// The converter of the configuration named config_name among files, every
// dictionary it names also taken from files; a dictionary two
// configurations share is read once. Not safe from two threads at once.
// Throws as ConverterFromConfig, and std::runtime_error naming a file that
// is not there.
opencc::ConverterPtr LoadEmbeddedConfig(std::span<const EmbeddedFile> files,
                                        const std::string& config_name);

// The OpenCC dictionary (.ocd2) of that name among files; throws as above.
opencc::MarisaDictPtr LoadEmbeddedDictionary(std::span<const EmbeddedFile> files,
                                             const std::string& name);

}  // namespace s13pk
