#include "zandor/deck/held_messages.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zandor::deck {
namespace {

// Records what it hears as "S:" and "R:" lines, so that order and kind show.
class Transcript final : public ReaderEcho {
 public:
  void screen(std::string_view line) override { heard.push_back("S:" + std::string(line)); }
  void report(std::span<const std::string> lines) override {
    std::string all = "R:";
    for (const std::string& l : lines) all += l + "|";
    heard.push_back(all);
  }
  std::vector<std::string> heard;
};

TEST(HeldMessages, ReplayTellsWhatTheReaderSaidInItsOrderAndTakeStartsAfresh) {
  HoldingEcho held;
  std::istringstream in("PROBLEM\n T1\n T2\n:\nPILE\n X=1.0/0\n");
  FreeFormatReader reader(in, held);
  ASSERT_TRUE(reader.find_section("PILE"));
  reader.read_card();
  double x = 0.0;
  reader.read_reals('X', {&x, 1});  // a division by zero: the reader says so

  Transcript direct;
  std::istringstream again(in.str());
  FreeFormatReader told(again, direct);
  ASSERT_TRUE(told.find_section("PILE"));
  told.read_card();
  told.read_reals('X', {&x, 1});

  const HeldMessages first = held.take();
  Transcript replayed;
  replay(first, replayed);
  EXPECT_FALSE(direct.heard.empty());
  EXPECT_EQ(replayed.heard, direct.heard);
  EXPECT_TRUE(held.take().empty());
}

// The comment cards before a card come back with that card's messages, as
// the file has them (a continued card as one), whichever way the reader treats comments; telling the
// messages again says what the reader said and nothing of the kept text.
TEST(HeldMessages, CommentCardsBeforeACardAreKeptWithItsMessagesAsTheFileHasThem) {
  const std::string text =
      "PROBLEM\n T1\n T2\n:\nPILE\nc first: Lower case kept   \nC  second\\\n continued\n G=2\n"
      "C third\n G=3\n";
  ReaderOptions quiet;
  quiet.comments = CommentCards::skip;
  quiet.end_of_file = EndOfFile::silent;
  struct Case {
    const char* what;
    ReaderOptions options;
  };
  for (const Case& c : {Case{"comments echoed", ReaderOptions{}}, Case{"comments skipped", quiet}}) {
    SCOPED_TRACE(c.what);
    std::istringstream in(text);
    HoldingEcho held;
    FreeFormatReader reader(in, held, c.options);
    ASSERT_TRUE(reader.find_section("PILE"));
    reader.read_card();
    const HeldMessages first = held.take();
    reader.read_card();
    const HeldMessages second = held.take();
    EXPECT_EQ(comment_cards(first),
              (std::vector<std::string>{"c first: Lower case kept", "C  second continued"}));
    EXPECT_EQ(comment_cards(second), std::vector<std::string>{"C third"});

    std::istringstream again(text);
    Transcript direct;
    FreeFormatReader told(again, direct, c.options);
    ASSERT_TRUE(told.find_section("PILE"));
    told.read_card();
    told.read_card();
    Transcript replayed;
    replay(first, replayed);
    replay(second, replayed);
    EXPECT_EQ(replayed.heard, direct.heard);
  }
}

}  // namespace
}  // namespace zandor::deck
