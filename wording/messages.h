// The programs' messages in the user's language: GNU gettext, with
// catalogues for simplified (zh_CN) and traditional (zh_TW) Chinese, chosen
// by the locale as usual (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); English
// otherwise. Exit statuses do not depend on the language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace s13pk {

// Takes the locale from the environment and finds the catalogues: beside
// the program in the build tree, else in the data folder's locale/.
void InitMessages();
// As InitMessages, but in language ("zh_TW") whatever the locale names: the
// window speaks traditional Chinese to every user. Call it after anything
// that sets the C library's locale (QApplication does).
void InitMessagesIn(const char* language);

// The message in the user's language, or english itself.
const char* Tr(const char* english);
// One of two messages by the count n, as the language counts.
const char* TrCount(const char* one, const char* many, unsigned long n);

// The pattern with {1}, {2}, ... replaced by values, in any order: a
// translation may put them where its grammar wants them.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// The translation of pattern, filled with values; "" when the user's
// language has none, so that the caller's own English wording stands.
std::string Translated(const char* pattern, std::initializer_list<std::string_view> values);

}  // namespace s13pk
