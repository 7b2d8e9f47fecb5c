// The mappings of a program that carries its OpenCC configurations and
// dictionaries inside itself (S13PK_EMBED_DATA): OpenCC's Config opens
// dictionaries only by path, and its readers take only a FILE*, so the
// converters are put together here from OpenCC's public classes, each
// dictionary carried in OpenCC's text form (the build turns each .ocd2 into
// it) and read straight from memory: nothing is written anywhere, no
// thread is started.
#pragma once

#include <opencc/Converter.hpp>
#include <opencc/Dict.hpp>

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

// The name under which a program carries the dictionary NAME.ocd2: its text
// form, NAME.txt.
std::string CarriedDictionaryName(const std::string& ocd2_name);

// The dictionary in OpenCC's text form held by text: one entry a line, the
// key, a tab, and the values parted by single spaces; blank lines are
// skipped. Throws std::runtime_error naming `name` and the line for a line
// without a key, a tab or a value, and for a key given twice.
opencc::DictPtr TextDictionaryFromMemory(std::string_view text, const std::string& name);

// The converter of the configuration named config_name among files, every
// dictionary it names also taken from files (an "ocd2" one under its
// carried name); a dictionary two configurations share is read once. Not
// safe from two threads at once. Throws as ConverterFromConfig, and
// std::runtime_error naming a file that is not there.
opencc::ConverterPtr LoadEmbeddedConfig(std::span<const EmbeddedFile> files,
                                        const std::string& config_name);

// The dictionary NAME.ocd2 among files, read from its carried text form;
// throws as above.
opencc::DictPtr LoadEmbeddedDictionary(std::span<const EmbeddedFile> files,
                                       const std::string& ocd2_name);

}  // namespace s13pk
