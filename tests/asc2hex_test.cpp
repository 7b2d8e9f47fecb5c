#include "text_codec/asc2hex.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace s13pk {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(HexToText, ReadsTwoDigitBytesWithOrWithoutSpaces) {
  const std::pair<const char*, const char*> cases[] = {
      {"53 41 4E 31 33 45 4E 54 52 59 ", "SAN13ENTRY"},
      {"53414E3133454E545259", "SAN13ENTRY"},
      {"0D 0A ", "\r\n"},
      {"", ""}};
  for (const auto& [hex, text] : cases) EXPECT_EQ(HexToText(hex), text) << hex;
}

TEST(HexToText, TakesFourDigitsForAByteAbove7F) {
  // 中 in Big5 is A4 A4, which is also a well-formed code page 936 pair.
  EXPECT_EQ(HexToText("A4 A4 41 "),
            "\xA4\xA4"
            "A");
}

TEST(HexToText, SkipsWhatMakesNoCharacter) {
  struct Case {
    const char* hex;
    std::string carrier;
  };
  const std::vector<Case> cases = {
      {"41 A4 ", "A"},     // a lead byte with nothing after it
      {"A4 0A 42 ", "B"},  // a lead byte followed by a line feed: both go
      {"ZZ 41 ", "A"},     // digits that are not hexadecimal
      {"81 7F 43 ", "C"},  // 7F is never a trail byte
  };
  for (const Case& c : cases) EXPECT_EQ(HexToText(c.hex), c.carrier) << c.hex;
}

TEST(TextToHex, WritesOneTokenPerByte) {
  struct Case {
    std::string carrier;
    const char* hex;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"A", "41 "},
      {"\r\n", "0D 0A "},
      {"\x1B", "01B "},  // control characters get a "0" before their digits
      {"\x05", "05 "},
      {"\xA4\xA4", "A4 A4 "},  // a two-byte character: lead, then trail
      {"A\x7F"
       "B",
       "41 7F 42 "},  // DEL is a plain byte and does not end the text
      {std::string("\x80"
                   "A",
                   2),
       "80  41 "},  // a lone high byte is followed by an empty token
  };
  for (const Case& c : cases) EXPECT_EQ(TextToHex(c.carrier), c.hex) << c.hex;
}

TEST(HexToBytes, FillsAFixedBufferAndIgnoresWhatDoesNotFit) {
  Bytes buffer(5, 0);
  EXPECT_EQ(HexToBytes("&H41 &H42 ", buffer), 3);
  EXPECT_EQ(buffer, (Bytes{0x41, 0x42, 0, 0, 0}));

  Bytes full(5, 0);
  EXPECT_EQ(HexToBytes("&H31 &H32 &H33 &H34 &H35 &H36 &H37 ", full), 8);
  EXPECT_EQ(full, (Bytes{0x31, 0x32, 0x33, 0x34, 0x35}));
}

TEST(HexToBytes, ParsesTokensAsSigned16BitNumbers) {
  Bytes buffer(6, 0xEE);
  HexToBytes("&H01B &HFF &HFFFF &H100 &Hxyz ", buffer);
  // "&H01B" is 27; -1, 256 and junk leave their elements alone; the empty
  // last token too.
  EXPECT_EQ(buffer, (Bytes{27, 0xFF, 0xEE, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(HexToBytes("", buffer), 0);
}

TEST(RemoveChar, RemovesEveryOccurrence) {
  EXPECT_EQ(RemoveChar("A B  C", " "), "ABC");
  EXPECT_EQ(RemoveChar("a\r\nb\r\n", "\r"), "a\nb\n");
  EXPECT_EQ(RemoveChar("", " "), "");
}

TEST(DisplayHex, RoundTripsThroughBig5) {
  EXPECT_EQ(DisplayToHex("中"), "A4 A4 ");
  const std::pair<const char*, const char*> round_trips[] = {{"赵云", "BB AF B6 B3 "},
                                                             {"A\r\nB", "41 0D 0A 42 "}};
  for (const auto& [display, hex] : round_trips) {
    EXPECT_EQ(DisplayToHex(display), hex);
    EXPECT_EQ(HexToDisplay(hex), display);
  }
  EXPECT_EQ(HexToTraditional("BB AF B6 B3 "), "趙雲");
}

}  // namespace
}  // namespace s13pk
