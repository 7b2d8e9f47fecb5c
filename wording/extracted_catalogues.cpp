#include "wording/extracted_catalogues.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/embedded_files.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>
#else
#include <unistd.h>
#endif

namespace s13pk {
namespace {

std::filesystem::path LocalDataFolder() {
#ifdef _WIN32
  wchar_t* folder = nullptr;
  std::filesystem::path path;
  if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder) == S_OK) path = folder;
  ::CoTaskMemFree(folder);
  return path;
#else
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return cache;
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".cache";
  }
  return {};
#endif
}

unsigned long ProcessId() {
#ifdef _WIN32
  return ::GetCurrentProcessId();
#else
  return static_cast<unsigned long>(::getpid());
#endif
}

// FNV-1a over the names and bytes: another build's catalogues get another
// folder, so a program never reads catalogues that are not its own.
std::string ContentHash(std::span<const EmbeddedFile> files) {
  uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](std::string_view bytes) {
    for (const char byte : bytes) {
      hash ^= static_cast<unsigned char>(byte);
      hash *= 1099511628211ull;
    }
  };
  for (const EmbeddedFile& file : files) {
    add(file.name);
    add(file.bytes);
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

bool Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

// The catalogue named LANGUAGE/s13pk.mo goes to LANGUAGE/LC_MESSAGES/.
std::filesystem::path CataloguePath(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path relative(name);
  return folder / relative.parent_path() / "LC_MESSAGES" / relative.filename();
}

}  // namespace

std::filesystem::path ExtractedCatalogues() {
  const std::span<const EmbeddedFile> files = MessageCatalogueFiles();
  const std::filesystem::path base = LocalDataFolder();
  if (files.empty() || base.empty()) return {};
  const std::filesystem::path folder = base / "s13pk" / ContentHash(files);
  std::error_code error;
  if (std::filesystem::is_regular_file(CataloguePath(folder, files.back().name), error)) {
    return folder;
  }
  // Written whole under a name of its own, then renamed into place: a run
  // beside this one never reads half a catalogue.
  std::filesystem::path partial = folder;
  partial += ".partial-" + std::to_string(ProcessId());
  std::filesystem::remove_all(partial, error);
  bool written = true;
  for (const EmbeddedFile& file : files) {
    const std::filesystem::path path = CataloguePath(partial, file.name);
    std::filesystem::create_directories(path.parent_path(), error);
    written = written && Write(path, file.bytes);
  }
  if (written) std::filesystem::rename(partial, folder, error);
  // Another run may have put its own copy in place first: the same bytes.
  std::filesystem::remove_all(partial, error);
  return std::filesystem::is_regular_file(CataloguePath(folder, files.back().name), error)
             ? folder
             : std::filesystem::path();
}

}  // namespace s13pk
