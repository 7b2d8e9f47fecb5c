#include "text_codec/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "text_codec/utf8.h"

namespace s13pk {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

const char* IcuName(CodePage page) {
  return page == CodePage::k936 ? "windows-936-2000" : "windows-950-2000";
}

// A fresh converter per call keeps callbacks from leaking between callers;
// ICU caches the table data, so opening one is cheap.
ConverterPtr OpenConverter(CodePage page) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open(IcuName(page), &status));
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

std::string Encode(UConverter* converter, const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  const int32_t needed = text.extract(nullptr, 0, converter, status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
  std::string bytes(static_cast<size_t>(needed), '\0');
  status = U_ZERO_ERROR;
  ucnv_resetFromUnicode(converter);
  text.extract(bytes.data(), needed, converter, status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
  return bytes;
}

}  // namespace

std::string EncodeCodePage(CodePage page, std::string_view utf8) {
  ConverterPtr converter = OpenConverter(page);
  if (!converter) return {};
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setSubstChars(converter.get(), "?", 1, &status);
  return Encode(converter.get(), icu::UnicodeString::fromUTF8(utf8));
}

std::string DecodeCodePage(CodePage page, std::string_view bytes) {
  ConverterPtr converter = OpenConverter(page);
  if (!converter) return {};
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter.get(),
                          status);
  std::string utf8;
  if (U_SUCCESS(status)) text.toUTF8String(utf8);
  return utf8;
}

std::vector<std::string> CharactersMissingFrom(CodePage page, std::string_view utf8) {
  std::vector<std::string> missing;
  ConverterPtr converter = OpenConverter(page);
  if (!converter) return SplitCharacters(utf8);
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  for (const std::string& character : SplitCharacters(utf8)) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(character);
    char buffer[8];
    status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter.get());
    text.extract(buffer, sizeof buffer, converter.get(), status);
    const bool encodable = U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
    if (!encodable && std::find(missing.begin(), missing.end(), character) == missing.end()) {
      missing.push_back(character);
    }
  }
  return missing;
}

bool IsCodePage936Pair(unsigned char lead, unsigned char trail) {
  if (lead < 0x81 || lead == 0xFF || trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  ConverterPtr converter = OpenConverter(CodePage::k936);
  if (!converter) return false;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  UChar out[4];
  status = U_ZERO_ERROR;
  ucnv_toUChars(converter.get(), out, 4, pair, 2, &status);
  return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
}

}  // namespace s13pk
