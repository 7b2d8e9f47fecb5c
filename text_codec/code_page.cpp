#include "text_codec/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <mutex>

#include "text_codec/utf8.h"

#ifdef _WIN32
#include <windows.h>

#include "text_codec/wide_text.h"
#endif

namespace s13pk {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// A page other than k936 gets the 950 table, so a new CodePage value needs a branch here and a
// larger outer array in ConverterCache.
const char* IcuName(CodePage page) {
  return page == CodePage::k936 ? "windows-936-2000" : "windows-950-2000";
}

// The values index ConverterCache's inner arrays, whose size of 4 has to match the number of
// purposes.
enum class Purpose { kEncodeWithQuestionMark, kDecode, kEncodeStrict, kDecodeStrict };

ConverterPtr OpenConverter(CodePage page, Purpose purpose) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open(IcuName(page), &status));
  if (U_FAILURE(status)) return nullptr;
  UConverter* const opened = converter.get();
  switch (purpose) {
    case Purpose::kDecode:
      break;
    case Purpose::kEncodeWithQuestionMark:
      ucnv_setSubstChars(opened, "?", 1, &status);
      break;
    // The strict ones stop at the first character or byte they cannot
    // convert, which the caller then reports.
    case Purpose::kEncodeStrict:
      ucnv_setFromUCallBack(opened, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
      break;
    case Purpose::kDecodeStrict:
      ucnv_setToUCallBack(opened, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
      break;
  }
  return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

// opened records the attempt, not its success: a converter that failed to open leaves true beside
// a null pointer and is not tried again in that thread.
struct ConverterCache {
  std::array<std::array<ConverterPtr, 4>, 2> converters;
  std::array<std::array<bool, 4>, 2> opened{};
};

#ifdef _WIN32
// MinGW frees a thread's thread_local storage before it runs the
// destructors of its thread_local objects, which then close converters
// through freed memory. A fiber-local slot hands its value to the callback
// when the thread ends instead.
ConverterCache& ThreadCache() {
  static const DWORD slot =
      ::FlsAlloc([](void* cache) { delete static_cast<ConverterCache*>(cache); });
  // The slot number is shared by the process, but its value is null in a thread that has stored
  // nothing yet, so such a thread makes its own cache.
  auto* cache = static_cast<ConverterCache*>(::FlsGetValue(slot));
  if (!cache) {
    cache = new ConverterCache;
    ::FlsSetValue(slot, cache);
  }
  return *cache;
}
#else
ConverterCache& ThreadCache() {
  thread_local ConverterCache cache;
  return cache;
}
#endif

// One converter per code page and purpose and thread, opened on first use
// and reset before each: the field check runs these per character on every
// keystroke. Null if ICU lacks the table.
UConverter* Converter(CodePage page, Purpose purpose) {
  ConverterCache& cache = ThreadCache();
  const auto p = static_cast<size_t>(page);
  const auto q = static_cast<size_t>(purpose);
  if (!cache.opened[p][q]) {
    cache.converters[p][q] = OpenConverter(page, purpose);
    cache.opened[p][q] = true;
  }
  UConverter* converter = cache.converters[p][q].get();
  // The reset drops any state an earlier conversion left behind. The cache still owns the pointer:
  // callers must not close it or hand it to another thread.
  if (converter) ucnv_reset(converter);
  return converter;
}

std::string Encode(UConverter* converter, const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  // The first pass has no buffer and only measures, so an overflow is the expected status; an
  // ASCII letter and a Chinese character need 3 bytes. The second pass fills a string of just that
  // size, which leaves no room for a terminating zero.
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
  UConverter* converter = Converter(page, Purpose::kEncodeWithQuestionMark);
  if (!converter) return {};
  return Encode(converter, icu::UnicodeString::fromUTF8(utf8));
}

std::string DecodeCodePage(CodePage page, std::string_view bytes) {
  UConverter* converter = Converter(page, Purpose::kDecode);
  if (!converter) return {};
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter, status);
  std::string utf8;
  if (U_SUCCESS(status)) text.toUTF8String(utf8);
  return utf8;
}

std::optional<DecodedText> DecodeStrictlyWithTable(const char* icu_name, std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  const ConverterPtr converter(ucnv_open(icu_name, &status));
  if (U_FAILURE(status)) return std::nullopt;
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  // A byte never gives more than one UTF-16 unit, a sequence of four at
  // most two.
  std::vector<UChar> units(bytes.size() + 1);
  UChar* target = units.data();
  const char* source = bytes.data();
  // The true argument marks the end of the input, so a lead byte with nothing after it fails
  // instead of waiting for more.
  ucnv_toUnicode(converter.get(), &target, units.data() + units.size(), &source,
                 bytes.data() + bytes.size(), nullptr, true, &status);
  if (U_FAILURE(status)) {
    char invalid[32];
    int8_t invalid_length = sizeof invalid;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidChars(converter.get(), invalid, &invalid_length, &ignored);
    // ICU has already moved source past the offending bytes, so their number is taken off again:
    // source at 3 with 2 invalid bytes gives offset 1. The min keeps the unsigned subtraction from
    // wrapping.
    const auto consumed = static_cast<size_t>(source - bytes.data());
    return DecodedText{
        {}, consumed - std::min<size_t>(consumed, U_SUCCESS(ignored) ? invalid_length : 0)};
  }
  DecodedText decoded;
  icu::UnicodeString(units.data(), static_cast<int32_t>(target - units.data()))
      .toUTF8String(decoded.utf8);
  return decoded;
}

std::vector<std::string> CharactersMissingFrom(CodePage page, std::string_view utf8) {
  std::vector<std::string> missing;
  UConverter* converter = Converter(page, Purpose::kEncodeStrict);
  if (!converter) return SplitCharacters(utf8);
  for (const std::string& character : SplitCharacters(utf8)) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(character);
    char buffer[8];
    UErrorCode status = U_ZERO_ERROR;
    // Each character is encoded alone, so a failure belongs to exactly that one, and the reset
    // keeps it from affecting the next.
    ucnv_resetFromUnicode(converter);
    text.extract(buffer, sizeof buffer, converter, status);
    const bool encodable = U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
    if (!encodable && std::find(missing.begin(), missing.end(), character) == missing.end()) {
      missing.push_back(character);
    }
  }
  return missing;
}

size_t CountCodePageBytes(CodePage page, std::string_view utf8, size_t limit) {
  // Every character takes at least one byte, so the first limit + 1
  // characters decide whether the text is over the limit.
  size_t prefix_end = 0;
  for (size_t characters = 0; prefix_end < utf8.size() && characters <= limit; ++characters) {
    prefix_end = NextCharacterEnd(utf8, prefix_end);
  }
  // With limit 4, ten Chinese characters are cut to five, which encode to 10 bytes, and the result
  // is 5; three ASCII letters give 3.
  return std::min(EncodeCodePage(page, utf8.substr(0, prefix_end)).size(), limit + 1);
}

const char* CodePageConverterName(CodePage page) {
  return IcuName(page);
}

void LoadCodePageTables() {
  for (const CodePage page : {CodePage::k936, CodePage::k950}) {
    UErrorCode status = U_ZERO_ERROR;
    // A failed open gives null, which ucnv_close accepts, so a missing table passes silently here
    // and shows only when a conversion asks for it.
    ucnv_close(ucnv_open(IcuName(page), &status));
  }
}

namespace {

bool DecodesAsCodePage936Pair(unsigned char lead, unsigned char trail) {
  UConverter* converter = Converter(CodePage::k936, Purpose::kDecodeStrict);
  if (!converter) return false;
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  UChar out[4];
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUChars(converter, out, 4, pair, 2, &status);
  return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
}

}  // namespace

// Asked for every byte pair of every text read or shown: the answers for a
// lead byte are worked out once, at its first use, rather than a decode a
// pair.
bool IsCodePage936Pair(unsigned char lead, unsigned char trail) {
  if (lead < 0x81 || lead == 0xFF || trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  static std::array<std::once_flag, 256> worked_out;
  static std::array<std::bitset<256>, 256> pairs;
  // One thread fills the lead's row while others wanting the same row wait, so the read below sees
  // it finished. Lead 0xB0 costs 190 decodes once, for trails 0x40 to 0xFE without 0x7F, and a bit
  // lookup afterwards.
  std::call_once(worked_out[lead], [lead] {
    for (unsigned t = 0x40; t < 0xFF; ++t) {
      pairs[lead][t] = t != 0x7F && DecodesAsCodePage936Pair(lead, static_cast<unsigned char>(t));
    }
  });
  return pairs[lead][trail];
}

std::optional<unsigned> SystemAnsiCodePage() {
#ifdef _WIN32
  // The system locale's, not GetACP(): the program's manifest makes its own
  // code page UTF-8.
  DWORD code_page = 0;
  if (::GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&code_page),
                       sizeof code_page / sizeof(wchar_t)) == 0 ||
      code_page == 0) {
    return std::nullopt;
  }
  // A code page of one byte a character holds no Chinese text: a file that
  // is not UTF-8 there came from elsewhere, and is better refused with the
  // encoding it looks like than read as accented letters.
  CPINFO info{};
  if (!::GetCPInfo(code_page, &info) || info.MaxCharSize < 2) return std::nullopt;
  return static_cast<unsigned>(code_page);
#else
  return std::nullopt;
#endif
}

#ifdef _WIN32
DecodedText DecodeWithWindowsTable(unsigned code_page, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int needed =
      ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
  if (needed <= 0) {
    const auto non_ascii = std::find_if(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return {{}, non_ascii == bytes.end() ? 0 : static_cast<size_t>(non_ascii - bytes.begin())};
  }
  std::wstring wide(static_cast<size_t>(needed), L'\0');
  ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), needed);
  return {Utf8FromWide(wide)};
}
#endif

}  // namespace s13pk
