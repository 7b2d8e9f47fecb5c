#include "cli/messages.h"

#ifndef _WIN32
#include <libintl.h>
#else
// The Windows build has no GNU gettext: its messages are English.
#define dgettext(domain, text) (text)
#define dngettext(domain, one, many, n) ((n) == 1 ? (one) : (many))
#endif

#include <clocale>
#include <filesystem>
#include <vector>

namespace s13pk {
namespace {

constexpr const char* kDomain = "s13pk";

std::string CatalogueDirectory() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path directory = program.parent_path();
  for (const auto& candidate :
       {directory / "locale", directory / S13PK_DATA_FROM_PROGRAM / "locale"}) {
    if (std::filesystem::is_directory(candidate, error)) return candidate.string();
  }
  return {};
}

}  // namespace

void InitMessages() {
#ifndef _WIN32
  std::setlocale(LC_ALL, "");
  // Numbers are printed by the program itself, never by the C library's
  // locale; only the language of messages and of the system's reasons
  // (strerror) follows the user.
  std::setlocale(LC_NUMERIC, "C");
  const std::string directory = CatalogueDirectory();
  if (!directory.empty()) bindtextdomain(kDomain, directory.c_str());
  // Everything printed is UTF-8, whatever character set the locale names:
  // with LC_MESSAGES=zh_TW.UTF-8 and LANG=C the C library would otherwise
  // turn its own Chinese reasons (strerror) into question marks for ASCII.
  bind_textdomain_codeset(kDomain, "UTF-8");
  bind_textdomain_codeset("libc", "UTF-8");
  textdomain(kDomain);
#endif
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
