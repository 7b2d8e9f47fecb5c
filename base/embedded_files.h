// Files carried inside the program (the one-file Windows build): the data
// it would otherwise read from folders beside itself, placed in its
// read-only data by the build (cmake/embed_files.cmake).
#pragma once

#include <span>
#include <string_view>

namespace s13pk {

struct EmbeddedFile {
  std::string_view name;   // the file's name, without a folder
  std::string_view bytes;  // its whole content, alive as long as the program
};

// The file of that name among files, or nullptr.
inline const EmbeddedFile* FindEmbeddedFile(std::span<const EmbeddedFile> files,
                                            std::string_view name) {
  for (const EmbeddedFile& file : files) {
    if (file.name == name) return &file;
  }
  return nullptr;
}

// Each group is defined by the build of the library that carries it, in
// builds made with S13PK_EMBED_DATA only.
std::span<const EmbeddedFile> MappingDataFiles();       // text_codec
std::span<const EmbeddedFile> MessageCatalogueFiles();  // cli: LANGUAGE/s13pk.mo
std::span<const EmbeddedFile> QtTranslationFiles();     // main_window

}  // namespace s13pk
