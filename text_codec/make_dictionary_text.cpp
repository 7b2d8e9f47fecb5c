// Writes an OpenCC dictionary (.ocd2) in OpenCC's text form, for the
// programs that carry their dictionaries inside themselves: OpenCC reads an
// .ocd2 only through a FILE*, while a text table is read from memory as it
// lies in the program (text_codec/embedded_mapping.h).
//
//   make_dictionary_text INPUT.ocd2 OUTPUT.txt
#include "base/build_tool.h"
#include "text_codec/opencc_config.h"

int main(int argc, char** argv) {
  return s13pk::RunBuildTool(
      argc, argv, "make_dictionary_text", {"INPUT.ocd2", "OUTPUT.txt"},
      [](const std::vector<std::string>& arguments) {
        s13pk::WriteBuildOutput(arguments[1],
                                s13pk::DictionaryText(*s13pk::LoadDictionary(arguments[0])));
      },
      "Writes the OpenCC dictionary INPUT.ocd2 in OpenCC's text form.");
}
