/*
 * Table-driven tests of parse_command_line and store_words. Each case feeds a list of argument
 * words and checks the parsed megabytes, input and output names, usage flag, leftover unknown
 * words and the bad-megabytes flag. Together the cases pin down the parser's rules: keys work in
 * either case, and a name's later words are joined with one blank until the next key. A "?" or
 * "/?" ends parsing where it stands, and "s:" is allowed only as the first word. store_words is
 * checked on its own against the megabyte rule stated beside its table.
 */
#include "zandor/driver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zandor::driver {
namespace {

// Every case here must leave bad_megabytes false; values after m: that are not whole numbers have
// their own test below.
TEST(CommandLine, OptionsAndJoinedNames) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int megabytes;
    std::string input;
    std::string output;
    bool usage;
  };
  // In the "?" case the i: after it leaves input empty, so parsing stops rather than only setting
  // usage; an empty word inside a name adds no second blank, giving "a b.in".
  const Case cases[] = {
      {"nothing", {}, 0, "", "", false},
      {"all three", {"m:9", "i:x.in", "o:x.out"}, 9, "x.in", "x.out", false},
      {"upper-case keys", {"M:20", "I:a.in", "O:b.out"}, 20, "a.in", "b.out", false},
      {"a path split at one blank is joined", {"i:my", "pier.in", "o:r.out"}, 0, "my pier.in", "r.out", false},
      {"two blanks come back as one", {"i:a", "", "b.in"}, 0, "a b.in", "", false},
      {"m: ends the collecting of a name", {"i:a.in", "m:12", "stray"}, 12, "a.in", "", false},
      {"words before any name are ignored", {"stray", "o:r.out"}, 0, "", "r.out", false},
      {"? stops where it is met", {"m:9", "?", "i:never.in"}, 9, "", "", true},
      {"/? after a name", {"i:x.in", "/?"}, 0, "x.in", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto line = parse_command_line(c.args);
    EXPECT_EQ(line.megabytes, c.megabytes);
    EXPECT_EQ(line.input, c.input);
    EXPECT_EQ(line.output, c.output);
    EXPECT_EQ(line.usage, c.usage);
    EXPECT_FALSE(line.bad_megabytes);
  }
}

// A word lands in unknown when it comes before any name, has an unrecognised key, or is an s: that
// is not first; words after an i: or o: join that name instead.
TEST(CommandLine, UnknownOptionsAreKeptToBeNamed) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> unknown;
  };
  const Case cases[] = {
      {"none", {"m:9", "i:x.in", "o:x.out"}, {}},
      {"a stray word before any name", {"stray", "o:r.out"}, {"stray"}},
      {"an unknown key", {"x:3", "i:a.in"}, {"x:3"}},
      {"s: first is the graphics start-up's", {"s:1", "i:a.in"}, {}},
      {"s: later is unknown", {"m:9", "s:1"}, {"s:1"}},
      {"words after a name belong to it", {"i:a", "b.in"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parse_command_line(c.args).unknown, c.unknown);
  }
}

// Each string has an empty, fractional or letter-tailed value after m:, and each must set
// bad_megabytes.
TEST(CommandLine, NonNumericMegabytesIsFlagged) {
  for (const char* arg : {"m:", "m:abc", "m:1.5", "m:12x"}) {
    SCOPED_TRACE(arg);
    const std::vector<std::string> args = {arg};
    EXPECT_TRUE(parse_command_line(args).bad_megabytes);
  }
}

TEST(CommandLine, StoreWordsFollowTheMegabyteRule) {
  struct Case {
    int megabytes;
    long long words;
  };
  // (m - 2.5) x 1,000,000 / 8 above 8 MB, capped at 2,000 MB; the fixed default below.
  const Case cases[] = {{0, 2'350'000},   {8, 2'350'000},     {-3, 2'350'000},      {9, 812'500},
                        {16, 1'687'500},  {2000, 249'687'500}, {5000, 249'687'500}};
  // For example, 16 gives (16 - 2.5) x 1,000,000 / 8 = 1,687,500; 0, 8 and -3 take the default
  // 2,350,000; 5000 is held to 2000, giving 249,687,500.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.megabytes);
    EXPECT_EQ(store_words(c.megabytes), c.words);
  }
}

}  // namespace
}  // namespace zandor::driver
