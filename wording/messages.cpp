#include "wording/messages.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "text_codec/program_directory.h"
#include "wording/extracted_catalogues.h"

// Last: on Windows libintl.h turns the printf family into its own.
#include <libintl.h>

namespace s13pk {
namespace {

constexpr const char* kDomain = "s13pk";

// Beside the program in the build tree or a folder laid out by hand, in the
// data folder once installed, else the copy of those the program carries.
std::filesystem::path CatalogueDirectory() {
  const std::filesystem::path directory = ProgramDirectory();
  if (directory.empty()) return {};
  for (const auto& candidate :
       {directory / "locale", directory / S13PK_DATA_FROM_PROGRAM / "locale"}) {
    std::error_code error;
    if (std::filesystem::is_directory(candidate, error)) return candidate;
  }
#ifdef S13PK_EMBED_DATA
  return ExtractedCatalogues();
#else
  return {};
#endif
}

// GNU libintl takes the folder in the system's narrow encoding; on Windows
// that is the ANSI code page, which cannot name every folder, so the wide
// form is given there.
void BindCatalogues(const std::filesystem::path& directory) {
#ifdef _WIN32
  wbindtextdomain(kDomain, directory.c_str());
#else
  bindtextdomain(kDomain, directory.c_str());
#endif
}

void UseCatalogues() {
  const std::filesystem::path directory = CatalogueDirectory();
  if (!directory.empty()) BindCatalogues(directory);
  // Everything printed is UTF-8, whatever character set the locale names:
  // with LC_MESSAGES=zh_TW.UTF-8 and LANG=C the C library would otherwise
  // turn its own Chinese reasons (strerror) into question marks for ASCII.
  bind_textdomain_codeset(kDomain, "UTF-8");
  bind_textdomain_codeset("libc", "UTF-8");
  textdomain(kDomain);
}

}  // namespace

void InitMessages() {
  // On Windows libintl picks the language from LANGUAGE, LC_ALL,
  // LC_MESSAGES or LANG when one is set, else from the user's Windows
  // locale; the C library's locale matters to neither.
#ifndef _WIN32
  std::setlocale(LC_ALL, "");
  // Numbers are printed by the program itself, never by the C library's
  // locale; only the language of messages and of the system's reasons
  // (strerror) follows the user.
  std::setlocale(LC_NUMERIC, "C");
#endif
  UseCatalogues();
}

void InitMessagesIn(const char* language) {
#ifdef _WIN32
  ::_putenv_s("LANGUAGE", language);
#else
  ::setenv("LANGUAGE", language, 1);
  // GNU gettext heeds LANGUAGE in any locale but "C"; C.UTF-8 is C's rules
  // by another name, and present wherever the C library is.
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (!messages || std::string_view(messages) == "C" || std::string_view(messages) == "POSIX") {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
#endif
  UseCatalogues();
}

const char* Tr(const char* english) {
  return dgettext(kDomain, english);
}

const char* TrCount(const char* one, const char* many, unsigned long n) {
  return dngettext(kDomain, one, many, n);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  const std::vector<std::string_view> given(values);
  std::string filled;
  filled.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const size_t index = static_cast<size_t>(pattern[i + 1] - '1');
      if (index < given.size()) {
        filled += given[index];
        i += 2;
        continue;
      }
    }
    filled += pattern[i];
  }
  return filled;
}

std::string Translated(const char* pattern, std::initializer_list<std::string_view> values) {
  const char* translated = Tr(pattern);
  return translated == pattern ? "" : Fill(translated, values);
}

}  // namespace s13pk
