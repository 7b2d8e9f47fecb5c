#include "officer_file/field_text.h"

#include <gtest/gtest.h>

#include "tests/test_files.h"

namespace s13pk {
namespace {

using testing::Bytes;
using testing::BytesOf;

Bytes Encode(FieldId field, const Bytes& old_bytes, std::string_view display) {
  const EncodedField encoded = EncodeFieldText(field, old_bytes, display);
  EXPECT_TRUE(encoded.unencodable.empty()) << display;
  return encoded.text_bytes;
}

TEST(FieldTextBytes, StopsAtTheTerminatorAndNeverShowsANamesFifthByte) {
  const Bytes name = {0xBB, 0xAF, 0xB6, 0xB3, 0x41};
  EXPECT_EQ(Bytes(FieldTextBytes(FieldId::kSurname, name).begin(),
                  FieldTextBytes(FieldId::kSurname, name).end()),
            (Bytes{0xBB, 0xAF, 0xB6, 0xB3}));
  EXPECT_TRUE(FieldTextBytes(FieldId::kGivenName, Bytes{0, 0x41, 0, 0, 0}).empty());
  const Bytes full(501, 0x41);
  EXPECT_EQ(FieldTextBytes(FieldId::kBiography, full).size(), 501u);
}

TEST(FieldBytesToDisplay, WidensBiographyLineFeeds) {
  EXPECT_EQ(FieldBytesToDisplay(FieldId::kBiography, Bytes{0x41, 0x0A, 0x42}), "A\r\nB");
  EXPECT_EQ(FieldBytesToDisplay(FieldId::kSurname, Bytes{0xBB, 0xAF}), "赵");
  EXPECT_EQ(FieldBytesToTraditional(FieldId::kSurname, Bytes{0xBB, 0xAF}), "趙");
}

TEST(EncodeFieldText, EncodesNewTextAsBig5OfItsTraditionalForm) {
  EXPECT_EQ(Encode(FieldId::kGivenName, {}, "云"), (Bytes{0xB6, 0xB3}));
  EXPECT_EQ(Encode(FieldId::kBiography, {}, "A\r\nB"), (Bytes{0x41, 0x0A, 0x42}));
  EXPECT_EQ(Encode(FieldId::kBiography, {}, "A\nB"), (Bytes{0x41, 0x0A, 0x42}));
  EXPECT_EQ(Encode(FieldId::kBiography, {},
                   "A\x7F"
                   "B"),
            (Bytes{0x41, 0x7F, 0x42}));
  EXPECT_EQ(Encode(FieldId::kSurname, {}, "于"), (Bytes{0xA4, 0x5F}));
  EXPECT_EQ(Encode(FieldId::kGivenName, {}, "于"), (Bytes{0xA9, 0xF3}));
  EXPECT_TRUE(Encode(FieldId::kBiography, {}, "").empty());
}

TEST(EncodeFieldText, KeepsTheBytesOfCharactersTheUserDidNotChange) {
  // 皇后 shows as 皇后 and, converted afresh, would come back as 皇後.
  const Bytes empress = {0xAC, 0xD3, 0xA6, 0x5A};
  ASSERT_EQ(FieldBytesToDisplay(FieldId::kBiography, empress), "皇后");
  EXPECT_EQ(Encode(FieldId::kBiography, empress, "皇后"), empress);
  EXPECT_EQ(Encode(FieldId::kBiography, empress, "A皇后"), (Bytes{0x41, 0xAC, 0xD3, 0xA6, 0x5A}));

  // Big5 has two codes for 十; an edit elsewhere keeps the one the file has.
  const Bytes ten_alternative = {0xA2, 0xCC, 0x0A, 0x41};
  ASSERT_EQ(FieldBytesToDisplay(FieldId::kBiography, ten_alternative), "十\r\nA");
  EXPECT_EQ(Encode(FieldId::kBiography, ten_alternative, "十\r\nB"),
            (Bytes{0xA2, 0xCC, 0x0A, 0x42}));
}

TEST(EncodeFieldText, ChangesOnlyTheBytesOfWhatWasEdited) {
  const Bytes old_bytes = {0xAC, 0xD3, 0xA6, 0x5A, 0x0A, 0xBB, 0xAF, 0xB6, 0xB3};  // 皇后\n趙雲
  const std::string old_display = FieldBytesToDisplay(FieldId::kBiography, old_bytes);
  ASSERT_EQ(old_display, "皇后\r\n赵云");
  // Deleting the line break and replacing 云 by 范 leaves 皇后 and 趙 as they were.
  EXPECT_EQ(Encode(FieldId::kBiography, old_bytes, "皇后赵范"),
            (Bytes{0xAC, 0xD3, 0xA6, 0x5A, 0xBB, 0xAF, 0xBD, 0x64}));
}

TEST(EncodeFieldText, ReportsCharactersBig5LacksAndTheTrueByteCount) {
  const EncodedField emoji = EncodeFieldText(FieldId::kGivenName, {}, "云😀");
  EXPECT_EQ(emoji.unencodable, (std::vector<std::string>{"😀"}));

  // The euro sign is one byte in code page 936 but two in Big5.
  const EncodedField euro = EncodeFieldText(FieldId::kSurname, {}, "€€€");
  EXPECT_TRUE(euro.unencodable.empty());
  EXPECT_EQ(euro.text_bytes.size(), 6u);
}

TEST(EncodeFieldText, CountsTextsFarOverTheLimit) {
  const Bytes old_bytes = {0xAC, 0xD3, 0xA6, 0x5A};  // 皇后
  std::string pasted = "皇后";
  for (int i = 0; i < 20000; ++i) pasted += "ab\r\n";
  const EncodedField encoded = EncodeFieldText(FieldId::kBiography, old_bytes, pasted);
  EXPECT_EQ(encoded.text_bytes.size(), 4u + 20000u * 3u);
  EXPECT_TRUE(encoded.unencodable.empty());
}

TEST(EncodeFieldText, NeverBringsBackBytesTheReaderDropped) {
  // A lead byte before a line feed takes the widened carriage return with it
  // when the reader walks the hex text, so the display is "\nA"; a save of an
  // edited text must not bring that stray byte back.
  const Bytes corrupt = {0xA4, 0x0A, 0x41};
  ASSERT_EQ(FieldBytesToDisplay(FieldId::kBiography, corrupt), "\nA");
  EXPECT_EQ(Encode(FieldId::kBiography, corrupt, "\nAB"), (Bytes{0x0A, 0x41, 0x42}));
}

}  // namespace
}  // namespace s13pk
