// PROBLEM, PRINT and CONTROL as records: what the reader holds of each key
// (read off the lines by hand), the records written and read back over
// every shipped model and over keys the shipped models do not give, and the
// whole deck written with them still reading back the same.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/testing/deck_testing.h"
#include "zandor/deck/input_deck.h"
#include "zandor/deck/run_control_deck.h"

namespace zandor::deck {
namespace {

namespace fs = std::filesystem;

RunControlDeck parse(const std::string& text) {
  std::istringstream in(text);
  return read_run_control_deck(in);
}

std::string written(const RunControlDeck& d) {
  std::ostringstream out;
  write_run_control_deck(d, out);
  return out.str();
}

// What reading told, dropped; returns how many messages there were.
std::size_t forget_messages(RunControlDeck& d) {
  std::size_t n = 0;
  const auto forget = [&n](HeldMessages& h) {
    n += h.size();
    h.clear();
  };
  const auto forget_card = [&](CardMessages& c) {
    forget(c.messages);
    c.at_end = false;
  };
  if (d.print) {
    forget_card(d.print->card);
    for (auto& k : d.print->switches) forget(k.messages);
  }
  if (d.control) {
    ControlDeck& c = *d.control;
    forget_card(c.line1.card);
    for (auto* k : {&c.line1.u, &c.line1.s, &c.line1.p, &c.line1.n, &c.line1.z}) forget(k->messages);
    forget(c.line1.v.messages);
    forget(c.line1.counts_held);
    forget_card(c.line2.card);
    forget(c.line2.s.messages);
    forget(c.line2.t.messages);
    forget(c.line2.p.messages);
    forget_card(c.line3.card);
    forget(c.line3.i.messages);
    forget(c.line3.t.messages);
  }
  return n;
}

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* const control_lines = "CONTROL\n 1 U=0 N=11\n S=2 P=1\n I=10 T=0.001\n";

TEST(RunControlDeck, HoldsEachKeyAsTyped) {
  const RunControlDeck d = parse(
      "PROBLEM\nPier 3, fixed head  \n\n:\nPRINT\n L=1 I=5 C=\nCONTROL\n"
      " U=1 4 V=1.5 N=21 7 S=1 Z=1 : remark P=9\n S=-2 T=1\n I=30 T=0.5\n");
  ASSERT_TRUE(d.problem);
  EXPECT_EQ(d.problem->title, "Pier 3, fixed head");
  EXPECT_EQ(d.problem->second_line, "");
  ASSERT_TRUE(d.print);
  EXPECT_EQ(d.print->switches[0].value, 1);   // L
  EXPECT_FALSE(d.print->switches[1].given());  // M
  EXPECT_EQ(d.print->switches[8].value, 0);   // C= without a value
  EXPECT_EQ(d.print->switches[10].value, 5);  // I
  ASSERT_TRUE(d.control);
  const ControlDeck& c = *d.control;
  EXPECT_EQ(c.line1.u.value, 1);
  EXPECT_EQ(c.line1.v.value, 1.5);
  EXPECT_EQ(c.line1.n.value, 21);
  EXPECT_EQ(c.line1.s.value, 1);
  EXPECT_EQ(c.line1.z.value, 1);
  EXPECT_FALSE(c.line1.p.given());  // after the remark
  EXPECT_EQ(c.line1.counts, (std::array<int, 2>{4, 7}));
  EXPECT_EQ(c.line2.s.value, -2);
  EXPECT_EQ(c.line2.t.value, std::vector<double>{1.0});
  EXPECT_FALSE(c.line2.p.given());
  EXPECT_EQ(c.line3.i.value, 30);
  EXPECT_EQ(c.line3.t.value, 0.5);
}

TEST(RunControlDeck, MessagesStayWithTheKeyOrCardThatCausedThem) {
  RunControlDeck d = parse(
      "PRINT\n M=99999999999\nCONTROL\nC first\n 1 V=1/0\n S=0 T=2 1/0 P=1\nc last\n I=5\n");
  ASSERT_TRUE(d.print && d.control);
  ASSERT_FALSE(d.print->switches[1].messages.empty());
  EXPECT_NE(d.print->switches[1].messages[0].lines[0].find("Integer out of range after M="), std::string::npos);
  EXPECT_TRUE(d.print->switches[0].messages.empty() && d.print->switches[2].messages.empty());
  EXPECT_EQ(d.print->switches[1].value, 0);
  // Passed as a comment card after PRINT's line, CONTROL's header ends
  // PRINT's comments: the one after it is CONTROL's.
  EXPECT_TRUE(d.print->closing_comments.empty());
  const ControlDeck& c = *d.control;
  // The comment card as the file has it, then what the reader told of it.
  ASSERT_EQ(c.line1.card.messages.size(), 2u);
  EXPECT_EQ(comment_cards(c.line1.card.messages), std::vector<std::string>{"C first"});
  EXPECT_EQ(c.line1.card.messages[1].lines, std::vector<std::string>{" C FIRST"});
  EXPECT_FALSE(c.line1.v.messages.empty());
  EXPECT_TRUE(c.line1.u.messages.empty());
  EXPECT_TRUE(c.line1.counts_held.empty());
  EXPECT_FALSE(c.line2.t.messages.empty());
  EXPECT_TRUE(c.line2.s.messages.empty() && c.line2.p.messages.empty());
  ASSERT_EQ(c.line3.card.messages.size(), 2u);
  EXPECT_EQ(comment_cards(c.line3.card.messages), std::vector<std::string>{"c last"});
  EXPECT_EQ(c.line3.card.messages[1].lines, std::vector<std::string>{" C LAST"});
  EXPECT_FALSE(c.line3.card.at_end);

  // Lines past the end of the file are blank cards with the end's messages.
  const RunControlDeck short_file = parse("CONTROL\n 1 U=0\n");
  ASSERT_TRUE(short_file.control);
  EXPECT_FALSE(short_file.control->line1.card.at_end);
  EXPECT_TRUE(short_file.control->line2.card.at_end);
  EXPECT_EQ(short_file.control->line2.card.messages, end_of_file_messages());
  EXPECT_TRUE(short_file.control->line3.card.at_end);
  EXPECT_FALSE(short_file.control->line2.p.given());
}

TEST(RunControlDeck, SectionsTheFileDoesNotHoldAreNothing) {
  const struct Case {
    const char* what;
    const char* text;
    bool problem, print, control;
  } cases[] = {
      {"an empty file", "", false, false, false},
      {"only PROBLEM", "PROBLEM\nt1\nt2\n", true, false, false},
      // The title lines and every line up to the ':' line are passed over.
      {"no ':' line after the title", "PROBLEM\nt1\nt2\nPRINT\n L=1\nCONTROL\n 1\n", true, false, false},
      {"sections out of order", "CONTROL\n 1\n P=1\n\nPRINT\n L=1\nPROBLEM\nt1\nt2\n:\n", true, true, true},
      {"a title that looks like a header", "PROBLEM\nCONTROL\nPRINT\n:\nCONTROL\n 2\n", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunControlDeck d = parse(c.text);
    EXPECT_EQ(d.problem.has_value(), c.problem);
    EXPECT_EQ(d.print.has_value(), c.print);
    EXPECT_EQ(d.control.has_value(), c.control);
  }
  const RunControlDeck titled = parse("PROBLEM\nCONTROL\nPRINT\n:\nCONTROL\n 2\n");
  EXPECT_EQ(titled.problem->title, "CONTROL");
  EXPECT_EQ(titled.control->line1.counts[0], 2);
}

// The title lines as read, and how many of them the file holds before its end.
TEST(RunControlDeck, TitleLinesAndHowManyTheFileHolds) {
  const struct Case {
    const char* what;
    const char* text;
    const char* title;
    const char* second;
    int lines;
  } cases[] = {
      {"both lines", "PROBLEM\nPier 3  \n  kips\n:\n", "Pier 3", "  kips", 2},
      {"an empty second line", "PROBLEM\nPier 3\n\n:\n", "Pier 3", "", 2},
      {"one line, then the end of the file", "PROBLEM\nPier 3", "Pier 3", "", 1},
      {"the header last", "PROBLEM\n", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunControlDeck d = parse(c.text);
    ASSERT_TRUE(d.problem);
    EXPECT_EQ(d.problem->title, c.title);
    EXPECT_EQ(d.problem->second_line, c.second);
    EXPECT_EQ(d.problem->lines_in_file, c.lines);
  }
}

TEST(RunControlDeck, EveryShippedModelReadsBackAsTheSameRecords) {
  const auto files = testing::shipped_models(ZANDOR_SOURCE_DIR);
  ASSERT_GT(files.size(), 20u);
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    RunControlDeck first = parse(file_text(f));
    forget_messages(first);
    ASSERT_TRUE(first.problem && first.control);
    const std::string text = written(first);
    RunControlDeck again = parse(text);
    EXPECT_EQ(forget_messages(again), 0u) << text;
    EXPECT_EQ(again, first) << text;
  }
}

// U= and V= as the run takes them, read off the lines by hand: the mixed
// English units come from U= 3 or from V= 1.00 (or later) with U= 0.
TEST(RunControlDeck, UnitsOptionOfUAndV) {
  const struct {
    const char* line;
    int version;
    UnitsOption units;
  } cases[] = {
      {" 1 U=0", 0, UnitsOption::kips_inches},
      {" 1 U=0 V=1.00", 100, UnitsOption::english_mixed},
      {" 1 U=0 V=0.996", 100, UnitsOption::english_mixed},
      {" 1 U=0 V=0.994", 99, UnitsOption::kips_inches},
      {" 1 U=3", 0, UnitsOption::english_mixed},
      {" 1 U=3 V=2.5", 250, UnitsOption::english_mixed},
      {" 1 U=1 V=1.00", 100, UnitsOption::metric_m_kn},
      {" 1 U=2", 0, UnitsOption::metric_mm_kn},
      {" 1 U=5", 0, UnitsOption::metric_mm_kn},
      {" 1 U=-1 V=1", 100, UnitsOption::english_mixed},
      {" 1 V=-0.5", -50, UnitsOption::kips_inches},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const RunControlDeck d = parse(std::string("CONTROL\n") + c.line + "\n S=0 P=1\n I=1\n");
    ASSERT_TRUE(d.control);
    const ControlLine1& l1 = d.control->line1;
    const int version = layout_version(l1.v.value_or(0.0));
    EXPECT_EQ(version, c.version);
    EXPECT_EQ(units_option(l1.u.value_or(0), version), c.units);
  }
}

TEST(RunControlDeck, KeysTheShippedModelsDoNotGiveReadBack) {
  const struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"version, axial batter, solver choice and P=",
       "CONTROL\n 3 1 U=0 V=1.00 S=0 P=2 N=5 Z=1\n S=-5 T=1 1E+20 P=3\n I=7 T=1.5\n"},
      {"counts after the keys, negative and unusual values",
       "CONTROL\n U=-4 N=-1 V=-0.0 -7 -2\n S=-2147483648 T=-0 P=-1\n I=-3 T=-0.001\n"},
      {"keys without values", "CONTROL\n 1 U= V= S=\n S= T= P=\n I= T=\n"},
      {"one tip value, no third line keys", "CONTROL\n 1\n T=2.6\n\n"},
      {"values no short decimal gives back", "CONTROL\n 1 V=0.123\n T=0.1 0.30000000000000004 P=1\n T=1E-7\n"},
      {"every print switch, and none", "PRINT\n L=1 M=1 D=1 O=1 S=1 P=1 T=1 F=1 C=1 B=1 I=7\n"},
      {"a print line without keys", "PRINT\n\nCONTROL\n 1\n P=1\n T=1\n"},
      {"long and blank title lines, trailing blanks dropped",
       "PROBLEM\nA title of more than eighty columns, ................................. cut at 80\n   \n:\n"},
      {"a title holding ':' and the word LOAD", "PROBLEM\nJob: 7\nLOAD 1\n:\n"},
      {"sections in another order", "CONTROL\n 1\n P=1\n I=1\nPRINT\n F=1\nPROBLEM\nt\nu\n:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunControlDeck first = parse(c.text);
    EXPECT_EQ(forget_messages(first), 0u);
    const std::string text = written(first);
    RunControlDeck again = parse(text);
    EXPECT_EQ(forget_messages(again), 0u) << text;
    EXPECT_EQ(again, first) << text;
  }
  // The sign of zero comes back.
  const RunControlDeck d = parse(written(parse("CONTROL\n 1\n T=0*-1 1E+20\n\n")));
  EXPECT_TRUE(std::signbit(d.control->line2.t.value->at(0)));
  EXPECT_EQ(d.control->line2.t.value->at(1), 1e20);
}

// The pre-processor's layouts, key by key: a key the record does not hold
// is not written (the run would read the writer's value for its own
// default), and a real whose field does not read back as the value held is
// written in the fewest digits that do.
TEST(RunControlDeck, WrittenInThePreProcessorsLayoutsWithTheKeysHeld) {
  const struct Case {
    const char* what;
    const char* text;  // read, then written
    std::string lines;
  } cases[] = {
      {"every key", "CONTROL\n 3 2 U=1 S=0 V=1 P=4 N=5 Z=1\n S=1 T=1 250.5 P=3\n I=80 T=0.05\n",
       "CONTROL\n3 2 U= 1 S= 0 V= 1. P= 4 N= 5 Z= 1 : NUMLC\nS= 1 T= 1 250.5 P= 3\nI= 80 T= 0.05\n:\n"},
      {"keys not given stay unwritten, a lone count too", "CONTROL\n 4\n P=2\n\n",
       "CONTROL\n4 : NUMLC\nP= 2\n\n:\n"},
      {"a short T= last on its line; a tip option not whole as a real", "CONTROL\n 1\n P=1 T=2.5\n I=5\n",
       "CONTROL\n1 : NUMLC\nP= 1 T= 2.5\nI= 5\n:\n"},
      {"more digits than the fields show", "CONTROL\n 1 V=1.125\n T=1 0.123456789 P=1\n T=0.0000636\n",
       "CONTROL\n1 V= 1.125 : NUMLC\nT= 1 0.123456789 P= 1\nT= 0.0000636\n:\n"},
      {"a line of C= alone starts one column on: a C in column 1 is a comment", "PRINT\n C=1\n",
       "PRINT\n C=1\n:\n"},
      {"print switches held", "PRINT\n L=1 F=1 I=12\n",
       "PRINT\nL=1 F=1 I= 12\n:\n"},
      {"a comment before each line stays before that line, PROBLEM's after the titles",
       "PROBLEM\nPier 7\nkips\nC titled\n:\nPRINT\nC print\n L=1\nC printed\n:\n"
       "CONTROL\nC one\n 1\nC two\n P=1\nC three\n I=5\nC controlled\n:\n",
       "PROBLEM\nPier 7" + std::string(73, ' ') + "\nkips" + std::string(75, ' ') + "\nC titled\n:\n"
       "PRINT\nC print\nL=1\nC printed\n:\nCONTROL\nC one\n1 : NUMLC\nC two\nP= 1\nC three\nI= 5\nC controlled\n:\n"},
      {"title lines fill 79 columns", "PROBLEM\nPier 7\n\n:\n",
       "PROBLEM\nPier 7                                                                         \n"
       "                                                                               \n:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(written(parse(c.text)), c.lines);
  }
}

TEST(RunControlDeck, WholeDeckWrittenWithThemReadsBackTheSame) {
  // The run-control sections come first and the title's ':' line closes
  // what the reader passes over: without it no later section is found.
  const DeckSettings settings{.numlc = 50, .nlopt = 1, .nodes_per_pile = 11};
  for (const fs::path& f : testing::shipped_models(ZANDOR_SOURCE_DIR)) {
    SCOPED_TRACE(f.filename().string());
    std::ifstream in(f, std::ios::binary);
    InputDeck first = read_deck(in, settings);
    std::ostringstream text;
    write_deck(first, text);
    std::istringstream again_in(text.str());
    InputDeck again = read_deck(again_in, settings);
    std::ostringstream again_text;
    write_deck(again, again_text);
    EXPECT_EQ(again_text.str(), text.str());
    forget_messages(first.control);
    forget_messages(again.control);
    EXPECT_EQ(again.control, first.control);
    EXPECT_EQ(again.foundation.pile.has_value(), first.foundation.pile.has_value());
  }
}

}  // namespace
}  // namespace zandor::deck
