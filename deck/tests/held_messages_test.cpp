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

}  // namespace
}  // namespace zandor::deck
