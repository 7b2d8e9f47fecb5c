#include "officer_file/field_text.h"

#include <algorithm>

#include "text_codec/asc2hex.h"
#include "text_codec/code_page.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;

TextRole RoleOf(FieldId field) {
  return field == FieldId::kSurname ? TextRole::kSurname : TextRole::kGeneral;
}

// The hex text the reader decodes: each biography line feed is widened to
// the hex of a carriage return and line feed.
std::string FieldHex(FieldId field, std::span<const uint8_t> text_bytes) {
  if (field != FieldId::kBiography) return BytesToHex(text_bytes);
  static const std::string widened_line_feed = DisplayToHex("\r\n") + " ";
  std::string hex;
  for (const uint8_t byte : text_bytes) {
    hex += byte == kLineFeed ? widened_line_feed : BytesToHex({&byte, 1});
  }
  return hex;
}

// One character of the old display text and the field bytes it came from.
struct OldCharacter {
  std::string character;
  size_t begin = 0;
  size_t end = 0;
};

// Walks the field bytes the way the reader's hex walk does and tells which
// bytes each displayed character came from, carriage returns left out (the
// save drops them). Empty when the walk does not reproduce the displayed
// text exactly: then nothing is reused and the whole text is converted.
std::vector<OldCharacter> OldCharacters(FieldId field, std::span<const uint8_t> text_bytes,
                                        std::string_view old_display) {
  struct Unit {
    std::string bytes;
    size_t begin, end;
  };
  std::vector<Unit> units;
  std::vector<std::pair<uint8_t, size_t>> walk;  // byte and the field index it came from
  for (size_t i = 0; i < text_bytes.size(); ++i) {
    if (field == FieldId::kBiography && text_bytes[i] == kLineFeed)
      walk.emplace_back(kCarriageReturn, i);
    walk.emplace_back(text_bytes[i], i);
  }
  for (size_t j = 0; j < walk.size();) {
    const auto [byte, source] = walk[j];
    if (byte <= 0x7F) {
      units.push_back({std::string(1, static_cast<char>(byte)), source, source + 1});
      j += 1;
      continue;
    }
    if (j + 1 < walk.size() && IsCodePage936Pair(byte, walk[j + 1].first)) {
      const std::string pair{static_cast<char>(byte), static_cast<char>(walk[j + 1].first)};
      units.push_back({pair, source, walk[j + 1].second + 1});
    }
    j += 2;
  }

  std::string traditional;
  std::vector<size_t> lengths;
  for (const Unit& unit : units) {
    const std::string decoded = DecodeCodePage(CodePage::k950, unit.bytes);
    lengths.push_back(CountCharacters(decoded));
    traditional += decoded;
  }
  const std::vector<std::string> simplified = SplitCharacters(ToSimplified(traditional));

  std::vector<OldCharacter> characters;
  std::string rebuilt;
  size_t next = 0;
  for (size_t u = 0; u < units.size(); ++u) {
    std::string shown;
    for (size_t k = 0; k < lengths[u] && next < simplified.size(); ++k) shown += simplified[next++];
    rebuilt += shown;
    if (shown != "\r") characters.push_back({shown, units[u].begin, units[u].end});
  }
  if (rebuilt != old_display) return {};
  return characters;
}

// For each new character, the index of the old character it keeps, or -1.
// A longest common subsequence: edits keep as many old characters as can be.
std::vector<int> AlignWithOld(const std::vector<OldCharacter>& old_characters,
                              const std::vector<std::string>& new_characters) {
  const size_t n = old_characters.size();
  const size_t m = new_characters.size();
  std::vector<uint16_t> table((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint16_t& { return table[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;) {
      at(i, j) = old_characters[i].character == new_characters[j]
                     ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                     : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  std::vector<int> kept(m, -1);
  for (size_t i = 0, j = 0; i < n && j < m;) {
    if (old_characters[i].character == new_characters[j]) {
      kept[j++] = static_cast<int>(i++);
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return kept;
}

// New text to Big5 bytes the way the save path always has: hex text, cut at
// its first empty token, each token parsed into one byte.
std::vector<uint8_t> EncodeRun(std::string_view run, TextRole role) {
  std::string tokens;
  size_t count = 0;
  const std::string hex = DisplayToHex(run, role);
  for (size_t start = 0; start < hex.size();) {
    const size_t space = hex.find(' ', start);
    const std::string_view token = std::string_view(hex).substr(start, space - start);
    if (token.empty()) break;
    tokens += "&H" + std::string(token) + " ";
    ++count;
    start = space + 1;
  }
  std::vector<uint8_t> bytes(count, 0);
  HexToBytes(tokens, bytes);
  return bytes;
}

void AppendUnencodable(std::vector<std::string>& all, const std::vector<std::string>& more) {
  for (const std::string& character : more) {
    if (std::find(all.begin(), all.end(), character) == all.end()) all.push_back(character);
  }
}

}  // namespace

std::span<const uint8_t> FieldTextBytes(FieldId field, std::span<const uint8_t> field_bytes) {
  const size_t limit = field == FieldId::kBiography ? kBiographyFieldSize : kNameTextLimit;
  const auto bytes = field_bytes.first(std::min(limit, field_bytes.size()));
  const auto terminator = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  return bytes.first(static_cast<size_t>(terminator - bytes.begin()));
}

std::string FieldBytesToDisplay(FieldId field, std::span<const uint8_t> text_bytes) {
  return HexToDisplay(FieldHex(field, text_bytes));
}

std::string FieldBytesToTraditional(FieldId field, std::span<const uint8_t> text_bytes) {
  return HexToTraditional(FieldHex(field, text_bytes));
}

EncodedField EncodeFieldText(FieldId field, std::span<const uint8_t> old_text_bytes,
                             std::string_view display) {
  EncodedField encoded;
  const std::string old_display = FieldBytesToDisplay(field, old_text_bytes);
  if (display == old_display) {
    encoded.text_bytes.assign(old_text_bytes.begin(), old_text_bytes.end());
    return encoded;
  }
  const TextRole role = RoleOf(field);
  const std::string text =
      field == FieldId::kBiography ? RemoveChar(display, "\r") : std::string(display);
  const std::vector<std::string> new_characters = SplitCharacters(text);
  // Every character takes at least one byte, so a text with more characters
  // than the field has bytes cannot fit whatever is kept: skip the alignment,
  // whose table grows with the text (a paste of a whole book, say).
  const bool can_fit = new_characters.size() <= FieldTextLimit(field);
  const std::vector<OldCharacter> old_characters =
      can_fit ? OldCharacters(field, old_text_bytes, old_display) : std::vector<OldCharacter>();
  const std::vector<int> kept = AlignWithOld(old_characters, new_characters);

  std::string run;
  auto flush_run = [&] {
    if (run.empty()) return;
    AppendUnencodable(encoded.unencodable, CharactersWithoutBig5(run, role));
    const std::vector<uint8_t> bytes = EncodeRun(run, role);
    encoded.text_bytes.insert(encoded.text_bytes.end(), bytes.begin(), bytes.end());
    run.clear();
  };
  for (size_t j = 0; j < new_characters.size(); ++j) {
    if (kept[j] < 0) {
      run += new_characters[j];
      continue;
    }
    flush_run();
    const OldCharacter& old = old_characters[static_cast<size_t>(kept[j])];
    encoded.text_bytes.insert(encoded.text_bytes.end(), old_text_bytes.begin() + old.begin,
                              old_text_bytes.begin() + old.end);
  }
  flush_run();
  return encoded;
}

}  // namespace s13pk
