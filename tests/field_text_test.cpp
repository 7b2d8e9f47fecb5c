#include "officer_file/field_text.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "tests/test_files.h"

namespace s13pk {
namespace {

using testing::Bytes;

Bytes Encode(FieldId field, const Bytes& old_bytes, std::string_view display,
             TextView view = TextView::kSimplified) {
  const Result<std::vector<uint8_t>> encoded = FieldEncoder(field, old_bytes, view).Encode(display);
  EXPECT_TRUE(encoded.ok()) << display << ": " << (encoded.ok() ? "" : encoded.error().reason);
  return encoded.ok() ? encoded.value() : Bytes{};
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

TEST(FieldBytesToDisplay, WidensBiographyLineFeedsInEitherView) {
  EXPECT_EQ(FieldBytesToDisplay(FieldId::kBiography, Bytes{0x41, 0x0A, 0x42}), "A\r\nB");
  EXPECT_EQ(FieldBytesToDisplay(FieldId::kSurname, Bytes{0xBB, 0xAF}), "赵");
  EXPECT_EQ(FieldBytesToDisplay(FieldId::kSurname, Bytes{0xBB, 0xAF}, TextView::kTraditional),
            "趙");
}

TEST(FieldEncoder, EncodesNewTextAsBig5OfItsTraditionalForm) {
  EXPECT_EQ(Encode(FieldId::kGivenName, {}, "云"), testing::Big5Bytes("雲"));
  EXPECT_EQ(Encode(FieldId::kBiography, {}, "A\r\nB"), (Bytes{0x41, 0x0A, 0x42}));
  EXPECT_EQ(Encode(FieldId::kBiography, {}, "A\nB"), (Bytes{0x41, 0x0A, 0x42}));
  EXPECT_EQ(Encode(FieldId::kBiography, {},
                   "A\x7F"
                   "B"),
            (Bytes{0x41, 0x7F, 0x42}));
  EXPECT_EQ(Encode(FieldId::kSurname, {}, "于"), testing::Big5Bytes("于"));
  EXPECT_EQ(Encode(FieldId::kGivenName, {}, "于"), testing::Big5Bytes("於"));
  EXPECT_TRUE(Encode(FieldId::kBiography, {}, "").empty());
  // The traditional view stores what is typed, unmapped.
  EXPECT_EQ(Encode(FieldId::kBiography, {}, "皇后髮", TextView::kTraditional),
            testing::Big5Bytes("皇后髮"));
}

TEST(FieldEncoder, ConvertsEditsInContextAndKeepsWhatTheEditDidNotTouch) {
  // Each case: the biography as stored (traditional), the text the user
  // leaves in the simplified view, and what the file must then hold.
  const std::array<const char*, 3> cases[] = {
      {"頭髮", "发现", "發現"},              // a kept 发 whose neighbour changed converts anew
      {"懷抱後主", "怀抱皇后", "懷抱皇后"},  // a kept 后 that is now part of 皇后
      {"頭", "头发", "頭髮"},                // a typed character converts with its neighbour
      {"皇后", "皇后A", "皇后A"},            // appending after kept characters
      {"後來", "后来了", "後來了"},
      {"后來", "后来了", "后來了"},    // a 后 the file stores as 后 stays
      {"理髮店", "理发师", "理髮師"},  // replacing a character inside a phrase
      {"頭髮", "发", "發"},            // deleting a phrase's neighbour
      {"皇后\n趙雲", "皇后赵范", "皇后趙範"},
  };
  for (const auto& [stored, edited, expected] : cases) {
    EXPECT_EQ(Encode(FieldId::kBiography, testing::Big5Bytes(stored), edited),
              testing::Big5Bytes(expected))
        << stored << " -> " << edited;
  }
}

TEST(FieldEncoder, KeepsCodesTheMappingWouldNotGiveBack) {
  // Big5 has two codes for 十; an edit beside it keeps the one the file has.
  const Bytes ten_alternative = {0xA2, 0xCC, 0x0A, 0x41};
  ASSERT_EQ(FieldBytesToDisplay(FieldId::kBiography, ten_alternative), "十\r\nA");
  EXPECT_EQ(Encode(FieldId::kBiography, ten_alternative, "十\r\nB"),
            (Bytes{0xA2, 0xCC, 0x0A, 0x42}));
  EXPECT_EQ(Encode(FieldId::kBiography, ten_alternative, "十\r\nB", TextView::kTraditional),
            (Bytes{0xA2, 0xCC, 0x0A, 0x42}));
  // An unchanged text gives back its bytes exactly, whatever they are.
  const Bytes empress = testing::Big5Bytes("皇后");
  EXPECT_EQ(Encode(FieldId::kBiography, empress, "皇后"), empress);
}

struct RefusalCase {
  const char* name;
  FieldId field;
  std::string text;
  ErrorKind kind;
  std::vector<UnstorableCharacter> characters;
};

TEST(FieldEncoder, RefusesWhatWouldNotBeStoredWhole) {
  std::string pasted = "皇后";
  while (pasted.size() < (1 << 20)) pasted += "ab\r\n";
  const RefusalCase cases[] = {
      {"NUL", FieldId::kBiography, std::string("a\0b", 3), ErrorKind::kInvalidText, {}},
      {"not UTF-8", FieldId::kBiography, "\xD6\xD0\xCE\xC4", ErrorKind::kInvalidText, {}},
      {"no Big5 code", FieldId::kGivenName, "云😀", ErrorKind::kUnencodable, {{"😀", 0x1F600, ""}}},
      {"single byte above 0x7F",
       FieldId::kBiography,
       "a\u0080b",
       ErrorKind::kUnencodable,
       {{"\u0080", 0x80, ""}}},
      {"stand-ins offered, never put in",
       FieldId::kBiography,
       "战于长坂坡，朱儁、幷州",
       ErrorKind::kUnencodable,
       {{"坂", 0x5742, "阪"}, {"儁", 0x5101, "俊"}, {"幷", 0x5E77, "并"}}},
      {"euro: one byte in 936, two in Big5", FieldId::kSurname, "€€€", ErrorKind::kTextTooLong, {}},
      {"pasted megabyte", FieldId::kBiography, pasted, ErrorKind::kTextTooLong, {}},
  };
  for (const RefusalCase& c : cases) {
    const Result<std::vector<uint8_t>> encoded =
        FieldEncoder(c.field, {}, TextView::kSimplified).Encode(c.text);
    ASSERT_FALSE(encoded.ok()) << c.name;
    ASSERT_EQ(encoded.error().kind(), c.kind) << c.name << ": " << encoded.error().reason;
    EXPECT_EQ(encoded.error().Refusal()->field, c.field) << c.name;
    const auto* unencodable = encoded.error().GetIf<UnencodableError>();
    EXPECT_EQ(unencodable ? unencodable->characters : std::vector<UnstorableCharacter>{},
              c.characters)
        << c.name;
    EXPECT_NE(encoded.error().reason.find(FieldName(c.field)), std::string::npos) << c.name;
  }
  const Result<std::vector<uint8_t>> gbk =
      FieldEncoder(FieldId::kBiography, {}, TextView::kSimplified).Encode("ab\xD6\xD0");
  EXPECT_EQ(gbk.error().Get<InvalidTextError>().byte_offset, 2u);
  EXPECT_NE(gbk.error().reason.find("not UTF-8 text"), std::string::npos);
}

// A carriage return typed or pasted is a line break; a 0x0D the biography
// stores is a character that keeps its byte until it is deleted.
TEST(FieldEncoder, StoresCarriageReturnsAsTypedLineBreaksOrKeptBytes) {
  struct Case {
    const char* name;
    std::string stored;
    const char* edited;
    std::string expected;
  };
  const auto expect_stored = [](const Case& c) {
    EXPECT_EQ(Encode(FieldId::kBiography, testing::Big5Bytes(c.stored), c.edited),
              testing::Big5Bytes(c.expected))
        << c.name;
  };
  // Into a biography that stores none.
  for (const auto& [name, edited, expected] : {std::tuple{"lone CR typed", "甲\r乙", "甲\n乙"},
                                               {"CR LF typed", "甲\r\n乙", "甲\n乙"},
                                               {"old-style lines", "甲\r乙\r丙", "甲\n乙\n丙"}}) {
    expect_stored({name, "", edited, expected});
  }
  const Case kept_or_not[] = {
      {"stored 0x0D kept by an edit elsewhere", "甲\r乙", "甲\r乙丙", "甲\r乙丙"},
      {"stored 0x0D before a line feed kept", "甲\r\n乙", "甲\r\r\n乙丙", "甲\r\n乙丙"},
      {"stored 0x0D deleted", "甲\r乙", "甲乙丙", "甲乙丙"},
      {"stored 0x0D replaced by a line break", "甲\r乙", "甲\r\n乙", "甲\n乙"},
      {"CR typed beside a stored one", "甲\r乙", "甲\r乙\r", "甲\r乙\n"},
  };
  for (const Case& c : kept_or_not) expect_stored(c);
  EXPECT_EQ(FieldBytesToDisplay(FieldId::kBiography, testing::Big5Bytes("甲\r\n乙")), "甲\r\r\n乙");
  EXPECT_TRUE(SameFieldText(FieldId::kBiography, "甲\r\n乙", "甲\n乙"));
  EXPECT_FALSE(SameFieldText(FieldId::kBiography, "甲\r乙", "甲乙"));
}

TEST(FieldEncoder, CountsALineBreakAsTheOneByteItIsStoredAs) {
  // 498 bytes of text and two line breaks: exactly the field's 500.
  const std::string line(249, 'a');
  const std::string text = line + "\r\n" + line.substr(0, 248) + "\r\nb";
  ASSERT_EQ(StoredLineBreaks(FieldId::kBiography, text).size(), 500u);
  EXPECT_EQ(Encode(FieldId::kBiography, {}, text).size(), 500u);
  const Result<std::vector<uint8_t>> over =
      FieldEncoder(FieldId::kBiography, {}, TextView::kSimplified).Encode(text + "\r\n");
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().kind(), ErrorKind::kTextTooLong);
}

// The encoder keeps what it worked out for the last keystroke; whatever came
// before, each text must encode as a fresh encoder encodes it. The
// keystrokes type and take back characters that change how their
// neighbours convert (发 after 头, 后 after 皇; 繇 after 时钟 makes the name
// 钟繇, 议 after 钟会 the word 会议), far from and next to the old text's own
// phrases and names, in a biography long enough to hold many of them.
TEST(FieldEncoder, EncodesEachKeystrokeAsAFreshEncoderDoes) {
  struct Case {
    const char* stored_line;
    std::vector<std::string> typed;
  };
  const Case cases[] = {
      {"皇后理髮，頭髮後來\n", {"头", "发", "皇", "后", "来", "了"}},
      {"時鍾繇來投，關於吉祥\n", {"时", "钟", "繇", "会", "议", "于", "吉", "祥"}},
  };
  for (const Case& c : cases) {
    std::string stored;
    for (int i = 0; i < 12; ++i) stored += c.stored_line;
    const Bytes old_bytes = testing::Big5Bytes(stored);
    const FieldEncoder kept(FieldId::kBiography, old_bytes, TextView::kSimplified);
    std::string shown = FieldBytesToDisplay(FieldId::kBiography, old_bytes);
    std::vector<std::string> texts;
    for (const size_t at : {size_t{0}, shown.size() / 2, shown.size()}) {
      std::string text = shown;
      size_t cursor = at;
      for (const std::string& character : c.typed) {
        text.insert(cursor, character);
        cursor += character.size();
        texts.push_back(text);
      }
      while (cursor > at) {
        cursor -= 3;
        text.erase(cursor, 3);
        texts.push_back(text);
      }
    }
    texts.push_back("皇后来了");  // the whole text replaced
    texts.push_back(shown.substr(0, shown.size() / 3) + "头发");
    for (const std::string& text : texts) {
      const FieldEncoder fresh(FieldId::kBiography, old_bytes, TextView::kSimplified);
      const Result<std::vector<uint8_t>> expected = fresh.Encode(text);
      const Result<std::vector<uint8_t>> encoded = kept.Encode(text);
      ASSERT_EQ(encoded.ok(), expected.ok()) << text;
      if (expected.ok()) {
        EXPECT_EQ(encoded.value(), expected.value()) << text;
      }
    }
  }
}

// Each byte that is part of no character shows as a placeholder naming it
// and is stored again while the placeholder stays, whatever else is edited.
TEST(FieldEncoder, ShowsAndKeepsBytesThatAreNotBig5) {
  struct Case {
    const char* what;
    FieldId field;
    Bytes old_bytes;
    std::string shown;
    std::string edited;
    Bytes stored;
  };
  const Case cases[] = {
      {"two bytes of no character",
       FieldId::kSurname,
       {0xFF, 0xFF},
       "⟦FF⟧⟦FF⟧",
       "⟦FF⟧⟦FF⟧李",
       {0xFF, 0xFF, 0xA7, 0xF5}},
      {"a pair of no character before ASCII",
       FieldId::kGivenName,
       {0xFF, 0xA4, 0x40},
       "⟦FF⟧⟦A4⟧@",
       "x⟦FF⟧⟦A4⟧@",
       {0x78, 0xFF, 0xA4, 0x40}},
      {"a placeholder deleted",
       FieldId::kGivenName,
       {0xFF, 0xA4, 0x40},
       "⟦FF⟧⟦A4⟧@",
       "⟦A4⟧@",
       {0xA4, 0x40}},
      {"a lone lead byte at the end",
       FieldId::kCourtesyName,
       {0xA4, 0x40, 0xA4},
       "一⟦A4⟧",
       "一⟦A4⟧",
       {0xA4, 0x40, 0xA4}},
      // Pairs the reader takes whole that are no Big5 character.
      {"pairs of no Big5 character",
       FieldId::kSurname,
       {0xC8, 0xA1, 0xFE, 0xFE},
       "⟦C8⟧⟦A1⟧⟦FE⟧⟦FE⟧",
       "⟦C8⟧⟦A1⟧⟦FE⟧⟦FE⟧",
       {0xC8, 0xA1, 0xFE, 0xFE}},
      {"one beside a character",
       FieldId::kGivenName,
       {0x81, 0x40, 0xA4, 0x40},
       "⟦81⟧⟦40⟧一",
       "⟦81⟧⟦40⟧二",
       {0x81, 0x40, 0xA4, 0x47}},
      // The lead byte takes the carriage return the reader adds before the
      // line feed: it makes no character, and shows.
      {"a lead byte before a line feed",
       FieldId::kBiography,
       {0xA4, 0x0A, 0x41},
       "⟦A4⟧\r\nA",
       "⟦A4⟧\r\nAB",
       {0xA4, 0x0A, 0x41, 0x42}},
      {"its placeholder deleted",
       FieldId::kBiography,
       {0xA4, 0x0A, 0x41},
       "⟦A4⟧\r\nA",
       "\r\nAB",
       {0x0A, 0x41, 0x42}},
  };
  for (const Case& c : cases) {
    for (const TextView view : {TextView::kSimplified, TextView::kTraditional}) {
      EXPECT_EQ(FieldBytesToDisplay(c.field, c.old_bytes, view), c.shown) << c.what;
      const FieldEncoder encoder(c.field, c.old_bytes, view);
      EXPECT_EQ(encoder.old_display(), c.shown) << c.what;
      const Result<std::vector<uint8_t>> encoded = encoder.Encode(c.edited);
      ASSERT_TRUE(encoded.ok()) << c.what << ": " << encoded.error().reason;
      EXPECT_EQ(encoded.value(), c.stored) << c.what;
    }
  }
}

// A placeholder is its one byte when the field's fit is checked: a name of
// four such bytes fits, and the window's count sees four bytes.
TEST(FieldEncoder, CountsAPlaceholderAsItsOneByte) {
  const Bytes four = {0xFF, 0xFF, 0xFF, 0xFF};
  const std::string shown = FieldBytesToDisplay(FieldId::kGivenName, four);
  EXPECT_EQ(CountedText(FieldId::kGivenName, shown).size(), 4u);
  const FieldEncoder encoder(FieldId::kGivenName, four, TextView::kSimplified);
  const Result<std::vector<uint8_t>> edited = encoder.Encode("⟦FF⟧⟦FF⟧⟦FF⟧⟦FE⟧");
  ASSERT_TRUE(edited.ok()) << edited.error().reason;
  EXPECT_EQ(edited.value(), (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
  const Result<std::vector<uint8_t>> over = encoder.Encode(shown + "⟦FF⟧");
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().kind(), ErrorKind::kTextTooLong);
  // The brackets alone are no text Big5 stores, so none reads as a placeholder.
  for (const char* bracket : {"⟦", "⟧", "⟦ff⟧"}) {
    const Result<std::vector<uint8_t>> typed = encoder.Encode(bracket);
    ASSERT_FALSE(typed.ok()) << bracket;
    EXPECT_EQ(typed.error().kind(), ErrorKind::kUnencodable) << bracket;
  }
}

// The officer's own names come before the words and the context model,
// wherever they stand: 趙雲's biography stores his lone 云 as 雲, not 云 "says".
TEST(FieldEncoder, StoresTheOfficersOwnNamesInTheirFieldsForms) {
  const std::vector<OfficerName> zhao_yun = {{"赵", "趙"}, {"云", "雲"}, {"子龙", "子龍"}};
  const std::vector<OfficerName> zhong_yao = {{"钟", "鍾"}, {"繇", "繇"}, {"元常", "元常"}};
  const std::vector<OfficerName> huang_zhong = {{"黄", "黃"}, {"忠", "忠"}, {"汉升", "漢昇"}};
  const std::vector<OfficerName> liu_bei = {{"刘", "劉"}, {"备", "備"}, {"玄德", "玄德"}};
  const struct {
    std::string_view typed;
    const std::vector<OfficerName>& names;
    std::string_view stored;
  } cases[] = {
      {"，云身抱弱子", zhao_yun, "，雲身抱弱子"},  // the given name alone, mid-sentence
      {"云身抱弱子，", zhao_yun, "雲身抱弱子，"},  // at the sentence's start
      {"先主曰：子龙一身都是胆也。", zhao_yun, "先主曰：子龍一身都是膽也。"},
      {"闻钟至，乃出。", zhong_yao, "聞鍾至，乃出。"},  // the surname alone
      {"汉升年虽老，", huang_zhong, "漢昇年雖老，"},    // the courtesy name's own form
      {"刘备住沛，", liu_bei, "劉備住沛，"},
      {"子龙曰：云云", zhao_yun, "子龍曰：云云"},  // a word of the era, not the name
      // 云 "says" where the books' neighbours say so loudly
      {"先主尝云：子龙一身都是胆也。", zhao_yun, "先主嘗云：子龍一身都是膽也。"},
      {"诸葛亮每云，", zhao_yun, "諸葛亮每云，"},
  };
  for (const auto& c : cases) {
    const FieldEncoder encoder(FieldId::kBiography, {}, TextView::kSimplified);
    const Result<std::vector<uint8_t>> encoded = encoder.Encode(c.typed, c.names);
    ASSERT_TRUE(encoded.ok()) << c.typed;
    EXPECT_EQ(encoded.value(), testing::Big5Bytes(c.stored)) << c.typed;
  }
  // Without the names the lone characters take the words' and the model's
  // forms, and a text that holds none of the names converts as before.
  EXPECT_NE(Encode(FieldId::kBiography, {}, "，云身抱弱子"), testing::Big5Bytes("，雲身抱弱子"));
  EXPECT_NE(Encode(FieldId::kBiography, {}, "汉升年虽老，"), testing::Big5Bytes("漢昇年雖老，"));
  for (const std::string_view text : {"诸葛亮曰：后主宽仁，众咸服其勇。", "皇后髮，时钟繇来投"}) {
    const FieldEncoder encoder(FieldId::kBiography, {}, TextView::kSimplified);
    EXPECT_EQ(encoder.Encode(text, zhao_yun).value(), Encode(FieldId::kBiography, {}, text))
        << text;
  }
}

// The old text keeps its bytes while its names stay; a name given anew
// changes the kept characters it names, as a changed context does.
TEST(FieldEncoder, FollowsANameThatChangesBesideTheKeptText) {
  const std::vector<OfficerName> zhao_yun = {{"赵", "趙"}, {"云", "雲"}};
  const std::vector<OfficerName> zhao_long = {{"赵", "趙"}, {"龙", "龍"}};
  const Bytes stored = testing::Big5Bytes("，雲身抱弱子");
  const FieldEncoder encoder(FieldId::kBiography, stored, TextView::kSimplified, zhao_yun);
  EXPECT_EQ(encoder.Encode("，云身抱弱子。", zhao_yun).value(),
            testing::Big5Bytes("，雲身抱弱子。"));
  EXPECT_EQ(encoder.Encode("，云身抱弱子。", zhao_long).value(),
            Encode(FieldId::kBiography, {}, "，云身抱弱子。"));
  EXPECT_EQ(encoder.Encode("，云身抱弱子。", zhao_yun).value(),
            testing::Big5Bytes("，雲身抱弱子。"));
}

}  // namespace
}  // namespace s13pk
