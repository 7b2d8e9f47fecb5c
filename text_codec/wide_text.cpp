/*
 * Converts between UTF-8 and UTF-16 by calling the Windows API twice, once to measure the result
 * and once to fill a buffer of that size.
 */
#include "text_codec/wide_text.h"

#include <windows.h>

namespace s13pk {

bool WideFromUtf8(std::string_view utf8, std::wstring* wide) {
  wide->clear();
  // Windows reports failure for a zero length, so empty text, which is valid, has to succeed here.
  if (utf8.empty()) return true;
  const int size = static_cast<int>(utf8.size());
  const int length =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide->resize(static_cast<size_t>(length));
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide->data(),
                               length) == length;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length > 0 ? length : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace s13pk
