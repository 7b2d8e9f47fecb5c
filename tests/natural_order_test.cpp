// The one order of file names both programs show a folder in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text_codec/natural_order.h"

namespace s13pk {
namespace {

// Numbers by value, ASCII letters without regard to case, Chinese names by
// code point (radical and stroke: 关 U+5173, 张 U+5F20, 曹 U+66F9, 張 U+5F35),
// not by their pinyin (cao, guan, zhang) nor by the user's language.
TEST(NaturalOrderTest, SortsNamesByOneRule) {
  std::vector<std::string> names = {"曹操.s13pk", "张飞10.s13pk", "B.s13pk",   "張飛.s13pk",
                                    "关羽.s13pk", "张飞2.s13pk",  "a10.s13pk", "a9.s13pk",
                                    "A9.s13pk",   "10.s13pk",     "2.s13pk",   "02.s13pk"};
  std::sort(names.begin(), names.end(), NaturallyBefore);
  const std::vector<std::string> expected = {
      "02.s13pk", "2.s13pk",    "10.s13pk",    "A9.s13pk",     "a9.s13pk",   "a10.s13pk",
      "B.s13pk",  "关羽.s13pk", "张飞2.s13pk", "张飞10.s13pk", "張飛.s13pk", "曹操.s13pk"};
  EXPECT_EQ(names, expected);
}

TEST(NaturalOrderTest, AlikeNamesCompareEqualButSortByTheirBytes) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // of CompareNaturally
  };
  const Case cases[] = {
      {"a.s13pk", "A.s13pk", 0}, {"2", "02", 0},       {"9", "10", -1},
      {"x", "x1", -1},           {"关羽", "曹操", -1}, {"file", "file", 0},
      {"00010", "9", 1},         {"赵云", "Zhao", 1},  {"", "a", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
    const int order = CompareNaturally(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.order);
    EXPECT_EQ((CompareNaturally(c.b, c.a) > 0) - (CompareNaturally(c.b, c.a) < 0), -c.order);
    // A strict order: of two different names exactly one comes first.
    if (std::string(c.a) != c.b) EXPECT_NE(NaturallyBefore(c.a, c.b), NaturallyBefore(c.b, c.a));
  }
}

}  // namespace
}  // namespace s13pk
