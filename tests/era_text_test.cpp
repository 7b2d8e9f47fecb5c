// The era's language through both mappings: sentences in the style of the
// biographies of the late Han and the Three Kingdoms (campaigns,
// appointments, summons, deaths, battles, places), each beside the form the
// traditional editions of the histories give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text_codec/code_page.h"
#include "text_codec/gb2big.h"

namespace s13pk {
namespace {

struct EraSentence {
  const char* simplified;
  const char* traditional;
};

const std::vector<EraSentence>& EraSentences() {
  static const std::vector<EraSentence> sentences = {
      {"太祖征吕布，从征张鲁。", "太祖征呂布，從征張魯。"},
      {"建安十三年，太祖南征刘表。", "建安十三年，太祖南征劉表。"},
      {"拜征西将军，假节。", "拜征西將軍，假節。"},
      {"迁征虏将军，封都亭侯。", "遷征虜將軍，封都亭侯。"},
      {"征东将军曹休督诸军向寻阳。", "征東將軍曹休督諸軍向尋陽。"},
      {"先主亲征孙权，至于猇亭。", "先主親征孫權，至於猇亭。"},
      {"诸葛亮率众出征，屯于汉中。", "諸葛亮率眾出征，屯於漢中。"},
      {"拜征南将军，屯襄阳。", "拜征南將軍，屯襄陽。"},
      {"征北将军，都督幽并诸军事。", "征北將軍，都督幽并諸軍事。"},
      {"太祖征刘备，备走奔袁绍。", "太祖征劉備，備走奔袁紹。"},
      {"太祖西征马超，战于潼关。", "太祖西征馬超，戰於潼關。"},
      {"诸葛瑾从孙权征关羽。", "諸葛瑾從孫權征關羽。"},
      {"从征乌桓，斩蹋顿。", "從征烏桓，斬蹋頓。"},
      {"从太祖征张绣于宛。", "從太祖征張繡於宛。"},
      {"夏侯惇从征吕布，为流矢所中，伤左目。", "夏侯惇從征呂布，為流矢所中，傷左目。"},
      {"诸葛亮北征，以魏延为先锋。", "諸葛亮北征，以魏延為先鋒。"},
      {"曹操南征，刘琮迎降。", "曹操南征，劉琮迎降。"},
      {"灵帝征为议郎，不就。", "靈帝徵為議郎，不就。"},
      {"公车征，不至。", "公車徵，不至。"},
      {"后被征还，拜尚书令。", "後被徵還，拜尚書令。"},
      {"征拜太中大夫。", "徵拜太中大夫。"},
      {"太祖征为司空军谋祭酒。", "太祖徵為司空軍謀祭酒。"},
      {"以疾征还，拜光禄大夫。", "以疾徵還，拜光祿大夫。"},
      {"明帝征为尚书。", "明帝徵為尚書。"},
      {"征辟皆不就。", "徵辟皆不就。"},
      {"华歆被征，将行。", "華歆被徵，將行。"},
      {"管宁累征不至。", "管寧累徵不至。"},
      {"诏征孔融为将作大匠。", "詔徵孔融為將作大匠。"},
      {"朝廷征兵于四方。", "朝廷徵兵於四方。"},
      {"此乃天命之象征也。", "此乃天命之象徵也。"},
      {"州郡辟召，皆不应。", "州郡辟召，皆不應。"},
      {"少有才名，州郡并辟，皆不就。", "少有才名，州郡並辟，皆不就。"},
      {"传云：“关羽刮骨疗毒。”", "傳云：“關羽刮骨療毒。”"},
      {"魏略云：太祖少好飞鹰走狗。", "魏略云：太祖少好飛鷹走狗。"},
      {"书云：民惟邦本。", "書云：民惟邦本。"},
      {"扬雄字子云，蜀郡成都人。", "揚雄字子雲，蜀郡成都人。"},
      {"孔子云：“仁者爱人。”", "孔子云：“仁者愛人。”"},
      {"夫子云：“君子不器。”", "夫子云：“君子不器。”"},
      {"或云：备以兵袭之。", "或云：備以兵襲之。"},
      {"时人云云，不足信也。", "時人云云，不足信也。"},
      {"诏云：“朕甚嘉之。”", "詔云：“朕甚嘉之。”"},
      {"裴松之注云：“此言非也。”", "裴松之注云：“此言非也。”"},
      {"献帝春秋云：“布欲降。”", "獻帝春秋云：“布欲降。”"},
      {"蜀书云：后主降魏。", "蜀書云：後主降魏。"},
      {"孙盛曰：“或云非也。”", "孫盛曰：“或云非也。”"},
      {"赵云字子龙，常山真定人也。", "趙雲字子龍，常山真定人也。"},
      {"云长威震华夏。", "雲長威震華夏。"},
      {"赵云身长八尺，姿颜雄伟。", "趙雲身長八尺，姿顏雄偉。"},
      {"何后兄何进为大将军。", "何后兄何進為大將軍。"},
      {"文帝即位，甄后见杀。", "文帝即位，甄后見殺。"},
      {"伏后与父完书，言曹公残逼之状。", "伏后與父完書，言曹公殘逼之狀。"},
      {"卞后性约俭，不尚华丽。", "卞后性約儉，不尚華麗。"},
      {"董卓废少帝，鸩杀何后。", "董卓廢少帝，鴆殺何后。"},
      {"黄初三年，立郭后。", "黃初三年，立郭后。"},
      {"为何后来不至？", "為何後來不至？"},
      {"其后太祖破袁绍于官渡。", "其後太祖破袁紹於官渡。"},
      {"吕布，五原九原人也，以骁武给并州。", "呂布，五原九原人也，以驍武給并州。"},
      {"丁原为并州刺史。", "丁原為并州刺史。"},
      {"刘备领豫州牧。", "劉備領豫州牧。"},
      {"曹操自领兖州牧。", "曹操自領兗州牧。"},
      {"马腾、韩遂起兵凉州。", "馬騰、韓遂起兵涼州。"},
      {"袁绍据冀州，都邺。", "袁紹據冀州，都鄴。"},
      {"太祖拔邺城，领冀州牧。", "太祖拔鄴城，領冀州牧。"},
      {"孙权筑坞于濡须口。", "孫權築塢於濡須口。"},
      {"关羽败走麦城，为吴将所获。", "關羽敗走麥城，為吳將所獲。"},
      {"张飞据水断桥于长阪。", "張飛據水斷橋於長阪。"},
      {"先主败于当阳长阪。", "先主敗於當陽長阪。"},
      {"周瑜、程普大破曹公于赤壁。", "周瑜、程普大破曹公於赤壁。"},
      {"张辽大破孙权于合肥。", "張遼大破孫權於合肥。"},
      {"邓艾自阴平道行无人之地七百余里。", "鄧艾自陰平道行無人之地七百餘里。"},
      {"钟会伐蜀，姜维退守剑阁。", "鍾會伐蜀，姜維退守劍閣。"},
      {"时钟繇来投。", "時鍾繇來投。"},
      {"时钟会伐蜀。", "時鍾會伐蜀。"},
      {"诸葛亮屯于五丈原，病卒于军。", "諸葛亮屯於五丈原，病卒於軍。"},
      {"马谡违亮节度，为张郃所破于街亭。", "馬謖違亮節度，為張郃所破於街亭。"},
      {"曹真督诸军出斜谷。", "曹真督諸軍出斜谷。"},
      {"夏侯渊为黄忠所斩于定军山。", "夏侯淵為黃忠所斬於定軍山。"},
      {"孙坚讨董卓，屯于鲁阳。", "孫堅討董卓，屯於魯陽。"},
      {"太祖迎天子都许。", "太祖迎天子都許。"},
      {"司马懿诛曹爽于洛阳。", "司馬懿誅曹爽於洛陽。"},
      {"羽围曹仁于樊，于禁等七军皆没。", "羽圍曹仁於樊，于禁等七軍皆沒。"},
      {"于是于禁降于关羽。", "於是于禁降於關羽。"},
      {"单于呼厨泉入朝。", "單于呼廚泉入朝。"},
      {"太祖破乌桓于柳城。", "太祖破烏桓於柳城。"},
      {"公孙瓒与袁绍战于界桥。", "公孫瓚與袁紹戰於界橋。"},
      {"建安五年，太祖与袁绍相拒于官渡。", "建安五年，太祖與袁紹相拒於官渡。"},
      {"太祖烧乌巢，绍军大溃。", "太祖燒烏巢，紹軍大潰。"},
      {"章武元年，先主即皇帝位于成都。", "章武元年，先主即皇帝位於成都。"},
      {"先主殂于永安宫，时年六十三。", "先主殂於永安宮，時年六十三。"},
      {"建兴十二年，亮卒于渭南。", "建興十二年，亮卒於渭南。"},
      {"关羽为孙权所杀，传首于洛阳。", "關羽為孫權所殺，傳首於洛陽。"},
      {"遂发病卒，时年四十九。", "遂發病卒，時年四十九。"},
      {"太祖崩于洛阳，年六十六。", "太祖崩於洛陽，年六十六。"},
      {"周瑜还江陵，道于巴丘病卒。", "周瑜還江陵，道於巴丘病卒。"},
      {"孙策为许贡客所伤，至夜卒。", "孫策為許貢客所傷，至夜卒。"},
      {"拜偏将军，领南郡太守。", "拜偏將軍，領南郡太守。"},
      {"迁前将军，假节钺。", "遷前將軍，假節鉞。"},
      {"以功拜讨逆将军，封平阳亭侯。", "以功拜討逆將軍，封平陽亭侯。"},
      {"迁丞相长史，封关内侯。", "遷丞相長史，封關內侯。"},
      {"领益州牧，进位大司马。", "領益州牧，進位大司馬。"},
      {"举孝廉，除郎中。", "舉孝廉，除郎中。"},
      {"辟大将军府，出补县令。", "辟大將軍府，出補縣令。"},
      {"察孝廉，为郎，稍迁谏议大夫。", "察孝廉，為郎，稍遷諫議大夫。"},
      {"太守举为计吏。", "太守舉為計吏。"},
      {"累迁至尚书仆射。", "累遷至尚書僕射。"},
      {"出为东郡太守。", "出為東郡太守。"},
      {"曹公表为司空掾，不就。", "曹公表為司空掾，不就。"},
      {"曹丕废汉帝，自立为帝，改元黄初。", "曹丕廢漢帝，自立為帝，改元黃初。"},
      {"孙权称尊号于武昌。", "孫權稱尊號於武昌。"},
      {"陆逊大破先主于夷陵。", "陸遜大破先主於夷陵。"},
      {"吕蒙白衣渡江，袭取南郡。", "呂蒙白衣渡江，襲取南郡。"},
      {"甘宁以百骑劫魏营。", "甘寧以百騎劫魏營。"},
      {"太史慈与孙策战于神亭。", "太史慈與孫策戰於神亭。"},
      {"黄盖诈降，火烧曹军。", "黃蓋詐降，火燒曹軍。"},
      {"庞统为流矢所中，卒于雒城。", "龐統為流矢所中，卒於雒城。"},
      {"马超败走汉中，依张鲁。", "馬超敗走漢中，依張魯。"},
      {"曹仁守江陵，周瑜攻之。", "曹仁守江陵，周瑜攻之。"},
      {"袁术僭号于寿春。", "袁術僭號於壽春。"},
      {"孙坚为黄祖军士所射杀于岘山。", "孫堅為黃祖軍士所射殺於峴山。"},
      {"张郃追亮至木门，中流矢卒。", "張郃追亮至木門，中流矢卒。"},
      {"太祖以荀彧为侍中，守尚书令。", "太祖以荀彧為侍中，守尚書令。"},
      {"后主立，封武乡侯，领益州牧。", "後主立，封武鄉侯，領益州牧。"},
      {"曹操挟天子以令诸侯。", "曹操挾天子以令諸侯。"},
      {"关羽水淹七军，威震华夏。", "關羽水淹七軍，威震華夏。"},
      {"孙权遣吕蒙袭荆州。", "孫權遣呂蒙襲荊州。"},
      {"周瑜卒于巴丘，时年三十六。", "周瑜卒於巴丘，時年三十六。"},
      {"刘表卒，子琮举州降。", "劉表卒，子琮舉州降。"},
      {"袁绍发病，呕血而死。", "袁紹發病，嘔血而死。"},
      {"吕布据下邳，太祖围之三月。", "呂布據下邳，太祖圍之三月。"},
      {"张鲁据汉中，以鬼道教民。", "張魯據漢中，以鬼道教民。"},
      {"陈寿著《三国志》。", "陳壽著《三國志》。"},
      {"孙策杀于吉。", "孫策殺于吉。"},
      {"刘备，涿郡涿县人，汉景帝子中山靖王胜之后也。",
       "劉備，涿郡涿縣人，漢景帝子中山靖王勝之後也。"},
      {"刘繇屯历阳。", "劉繇屯歷陽。"},
      {"迁范阳太守。", "遷范陽太守。"},
      {"西域于阗遣使奉献。", "西域于闐遣使奉獻。"},
      {"钟繇以侍中守司隶校尉。", "鍾繇以侍中守司隸校尉。"},
      {"郭嘉卒，太祖临其丧，哀甚。", "郭嘉卒，太祖臨其喪，哀甚。"},
      {"荀彧以忧薨于寿春。", "荀彧以憂薨於壽春。"},
      {"诸葛亮七擒孟获于南中。", "諸葛亮七擒孟獲於南中。"},
      {"丁奉雪中奋短兵。", "丁奉雪中奮短兵。"},
      {"自云中来降。", "自雲中來降。"},
      {"并凉之兵皆会于长安。", "并涼之兵皆會於長安。"},
      {"羊祜，泰山钜平人也。", "羊祜，泰山鉅平人也。"},
      {"张角，钜鹿人也。", "張角，鉅鹿人也。"},
      {"家累钜万，僮客万人。", "家累鉅萬，僮客萬人。"},
      {"其富巨万，巨细皆亲。", "其富巨萬，巨細皆親。"},  // 巨細 in the books, 64 to 3
      {"今之巨鹿，古之钜鹿也。", "今之巨鹿，古之鉅鹿也。"},
      {"费以巨款，兴师钜万。", "費以鉅款，興師鉅萬。"},
      {"麹义先登，大破公孙瓒。", "麴義先登，大破公孫瓚。"},
      {"众皆抬棺而行，亲昵如故。", "眾皆抬棺而行，親暱如故。"},
      // Where the tables are silent, the forms the books write in context.
      {"众咸服其勇。", "眾咸服其勇。"},
      {"咸熙元年，司马昭进爵为王。", "咸熙元年，司馬昭進爵為王。"},
      {"拜尚书令，迁尚书台。", "拜尚書令，遷尚書臺。"},
      {"运粮谷以给军。", "運糧穀以給軍。"},
      {"去城十里下寨。", "去城十里下寨。"},
      {"覆军杀将，威震天下。", "覆軍殺將，威震天下。"},
  };
  return sentences;
}

TEST(EraText, StoresEachSentenceInTheHistoriesForms) {
  ASSERT_GE(EraSentences().size(), 100u);
  for (const EraSentence& sentence : EraSentences()) {
    EXPECT_EQ(ToTraditional(sentence.simplified), sentence.traditional) << sentence.simplified;
  }
}

// What a user typed is what the stored text shows again.
TEST(EraText, ShowsEachStoredSentenceAsTyped) {
  for (const EraSentence& sentence : EraSentences()) {
    EXPECT_EQ(ToSimplified(sentence.traditional), sentence.simplified) << sentence.traditional;
    EXPECT_EQ(Big5TextToSimplified(SimplifiedToBig5Text(sentence.simplified)), sentence.simplified);
  }
}

// A name of the era's tables wins over a word that overlaps its first
// character, and gives way to a common word that starts inside it and runs
// past its end; words with no name in them stay whole.
TEST(EraText, FindsNamesBeforeWords) {
  const std::vector<EraSentence> cases = {
      {"时钟繇来投", "時鍾繇來投"},
      {"在此时钟会已至", "在此時鍾會已至"},
      {"时钟响了", "時鐘響了"},
      {"时钟会议", "時鐘會議"},
      {"关于吉祥", "關於吉祥"},
      {"对于禁止", "對於禁止"},
      {"王孙权贵", "王孫權貴"},
      {"合并州郡", "合併州郡"},
      {"吕布，并州人", "呂布，并州人"},
      {"并州牧丁原", "并州牧丁原"},
      {"时曹冲来投", "時曹沖來投"},
      {"曹冲来投", "曹沖來投"},
      {"是时曹冲年五六岁", "是時曹沖年五六歲"},
  };
  for (const EraSentence& c : cases) {
    EXPECT_EQ(ToTraditional(c.simplified), c.traditional) << c.simplified;
    EXPECT_EQ(ToSimplified(c.traditional), c.simplified) << c.traditional;
  }
}

// A character default that shows its stored form as the character typed,
// alone and in the field it names; the other characters OpenCC's phrases
// write with that stored form still show as typed.
TEST(EraText, ShowsTheErasDefaultsAndThePhrasesSharingTheirFormsAsTyped) {
  struct Case {
    const char* typed;
    TextRole role;
    const char* stored;
  };
  const std::vector<Case> cases = {
      {"麹", TextRole::kSurname, "麴"},     {"麹义", TextRole::kGeneral, "麴義"},
      {"曲", TextRole::kSurname, "曲"},     {"酒曲", TextRole::kGeneral, "酒麴"},
      {"曲酒", TextRole::kGeneral, "麴酒"}, {"钜", TextRole::kGeneral, "鉅"},
      {"巨", TextRole::kGeneral, "巨"},     {"巨款", TextRole::kGeneral, "鉅款"},
      {"艰巨", TextRole::kGeneral, "艱鉅"}, {"巨野", TextRole::kGeneral, "鉅野"},
      {"钜万", TextRole::kGeneral, "鉅萬"}, {"巨万", TextRole::kGeneral, "巨萬"},
      {"抬", TextRole::kGeneral, "抬"},     {"亲昵", TextRole::kGeneral, "親暱"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToTraditional(c.typed, c.role), c.stored) << c.typed;
    EXPECT_EQ(Big5TextToSimplified(SimplifiedToBig5Text(c.typed, c.role)), c.typed) << c.typed;
  }
}

// Each common simplified character (GB2312's 6,763: code page 936's pairs
// of lead byte B0-F7 and trail byte A1-FE, but for D7FA-D7FE, which GB2312
// leaves empty), typed alone, is stored and shows again as typed, as a
// given name and as a surname; a character whose traditional form Big5
// lacks is refused, and is not this test's business.
//
// The characters that cannot: each shares its stored form with a far more
// common character, which shows in its place. They come back in OpenCC's
// phrases and the era's words, where those tell them apart.
constexpr std::string_view kSharedForms[] = {
    "乾",  // 乾 is also 干 (dry), in hundreds of phrases; 乾坤 shows as typed
    "著",  // 著 is also the particle 着; 著作, 所著 and 著《 show as typed
    "谘",  // 諮 is also 咨, the common form (咨询)
    "菸",  // 菸 is also 烟 (tobacco)
    "薹",  // 薹 is also 苔
    "捱",  // 捱 is also 挨
    "摺",  // 摺 is also 折 (摺疊)
    "吒",  // 吒 is also 咤
    "後",  // 後 is also 后 (after)
    "徵",  // 徵 is also 征; the era's words tell the summons (征为) apart
    "夥",  // 夥 is also 伙
    "馀",  // 餘 is also 余 (七百余里)
    "渖",  // 瀋 is also 沈 (沈阳)
    "甯",  // 甯 is also 宁
    "於",  // 於 is also the preposition 于
    "锺",  // 鍾 is also 钟 (钟繇)
    "麴",  // 麴 is 麹, the form of the era's names (麹义)
    "麽",  // 麼 is also 么 (什么)
    "颚",  // 顎 is also 腭, the Taiwan form of both
    "鲶",  // 鯰 is also 鲇, the Taiwan form of both
};

TEST(EraText, ShowsEachCommonCharacterAsTyped) {
  std::vector<std::string> not_as_typed;
  size_t checked = 0;
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail >= 0xFA) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string character = DecodeCodePage(CodePage::k936, std::string_view(pair, 2));
      ++checked;
      if (std::find(std::begin(kSharedForms), std::end(kSharedForms), character) !=
          std::end(kSharedForms)) {
        continue;
      }
      for (const TextRole role : {TextRole::kGeneral, TextRole::kSurname}) {
        if (!CharactersWithoutBig5(character, role).empty()) continue;
        const std::string shown = Big5TextToSimplified(SimplifiedToBig5Text(character, role));
        if (shown != character) {
          not_as_typed.push_back(character + " " + ToTraditional(character, role) + " " + shown);
        }
      }
    }
  }
  EXPECT_EQ(checked, 6763u);
  EXPECT_TRUE(not_as_typed.empty()) << ::testing::PrintToString(not_as_typed);
}

// A character that comes to show as typed leaves the list, so that the
// test above checks it from then on.
TEST(EraText, ListsOnlyCharactersThatShowAsAnother) {
  for (const std::string_view character : kSharedForms) {
    EXPECT_NE(Big5TextToSimplified(SimplifiedToBig5Text(character)), character) << character;
  }
}

}  // namespace
}  // namespace s13pk
