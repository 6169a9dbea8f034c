// LRFD load combinations: counting, generation, the COMBINATION reader and the
// printed factor matrix. Expected factors come from the engine's limit-state
// table (1.25 DC, 1.75 LL/IM/BR in STRENGTH I, ...) and the sign order of the
// reversible types (bit 0 the first listed type).
#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <algorithm>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/testing/held_reader.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/deck/load_type_codes.h"
#include "zandor/driver/lrfd.h"
#include "zandor/report/lrfd_report.h"

namespace zandor::driver {
namespace {

// Maps each code through deck::load_type_code and keeps it only once, in the order first seen, so
// list.count can be smaller than the number of codes given. For example, {"DC", "LL", "DC"} gives
// count 2. generate() still passes the full codes.size() as the number of cases.
model::LoadTypeCodeList code_list(const std::vector<std::string>& codes) {
  model::LoadTypeCodeList list;
  for (const auto& c : codes) {
    const std::string code = deck::load_type_code(c);
    // The search covers only the first count slots, so a repeated code leaves the list and its
    // count unchanged.
    if (std::find(list.codes.begin(), list.codes.begin() + list.count, code) == list.codes.begin() + list.count)
      list.codes[static_cast<std::size_t>(list.count++)] = code;
  }
  return list;
}

// Sets the switch of state s to 1 and the option. In the cases below, option 0 forms unsigned
// rows, option 1 adds the sign permutations of the reversible types, and option 2 forms none.
model::LrfdControl only(LimitState s, int option) {
  model::LrfdControl c;
  c.switches[static_cast<std::size_t>(s)] = 1;
  c.option = option;
  return c;
}

// The generated matrix as rows (combination j -> factors of cases 1..nlc).
std::vector<std::vector<double>> generate(const model::LrfdControl& control, const std::vector<std::string>& codes) {
  // Counting and generation are run separately, and the check below ties them together.
  const model::LoadTypeCodeList list = code_list(codes);
  const int nlc = static_cast<int>(codes.size());
  const int ncomb = count_lrfd_combinations(control, list, nlc);
  // Every slot starts at -99, so any factor the generator leaves unwritten shows up as a mismatch
  // rather than passing as 0.0.
  std::vector<double> m(static_cast<std::size_t>(ncomb * nlc), -99.0);
  // The generator must report exactly as many rows as the count promised.
  const int rows = lrfd_combinations(m, ncomb, nlc, control, list);
  EXPECT_EQ(rows, ncomb);
  std::vector<std::vector<double>> out(static_cast<std::size_t>(ncomb));
  for (int j = 0; j < ncomb; ++j)
    for (int i = 0; i < nlc; ++i) out[static_cast<std::size_t>(j)].push_back(m[static_cast<std::size_t>(j + ncomb * i)]);
  return out;
}

// Sign rows follow a binary count over the reversible types, the first listed type taking bit 0.
// With FR at bit 0 and BR at bit 1, row 2 (count 1) flips only FR and row 3 (count 2) flips only
// BR.
TEST(LrfdGeneration, ExamplesGiveTheTabledRowsInSignOrder) {
  struct Case {
    const char* what;
    LimitState state;
    int option;
    std::vector<std::string> codes;
    std::vector<std::vector<double>> rows;
  };
  const std::vector<Case> cases = {
      {"STRENGTH I, no signs: DC 1.25, LL and IM 1.75", LimitState::strength1, 0,
       {"DC", "LL1", "IM1"}, {{1.25, 1.75, 1.75}}},
      {"STRENGTH I, signs of FR (bit 0) and BR (bit 1)", LimitState::strength1, 1,
       {"DC", "LL1", "IM1", "BR1", "FR"},
       {{1.25, 1.75, 1.75, 1.75, 1.0},
        {1.25, 1.75, 1.75, 1.75, -1.0},
        {1.25, 1.75, 1.75, -1.75, 1.0},
        {1.25, 1.75, 1.75, -1.75, -1.0}}},
      {"EXTREME EVENT II: CV bit 0, CT bit 1, IC never permuted", LimitState::extreme2, 1,
       {"IC", "CT", "CV", "LL"},
       {{1.0, 1.0, 1.0, 0.5}, {1.0, 1.0, -1.0, 0.5}, {1.0, -1.0, 1.0, 0.5}, {1.0, -1.0, -1.0, 0.5}}},
      {"STRENGTH IV without LL: one row of the permanent loads", LimitState::strength4, 0,
       {"DC", "DD", "LL"}, {{1.5, 0.0, 0.0}}},
      {"STRENGTH IV: TU bit 0, FR bit 1", LimitState::strength4, 1,
       {"FR", "TU"}, {{1.0, 0.5}, {1.0, -0.5}, {-1.0, 0.5}, {-1.0, -0.5}}},
      {"SERVICE II: TU, CR and SH at 1.0", LimitState::service2, 0,
       {"TU", "CR", "SH", "LL"}, {{1.0, 1.0, 1.0, 1.3}}},
      {"STRENGTH V: WL 0.4 takes the sign of its WS case, SE 0.35", LimitState::strength5, 1,
       {"WS1", "WL1", "LL1", "SE"},
       {{0.4, 0.4, 1.35, 0.35}, {-0.4, -0.4, 1.35, 0.35}}},
      {"SERVICE I: WS and WL 0.3", LimitState::service1, 0,
       {"WS", "WL", "LL", "DC"}, {{0.3, 0.3, 1.0, 1.0}}},
      {"STRENGTH III: WS 1.4 by WS case, the WS sign the highest bit", LimitState::strength3, 1,
       {"WS1", "WS2", "TG", "LL"},
       {{1.4, 0.0, 1.0, 0.0}, {0.0, 1.4, 1.0, 0.0}, {1.4, 0.0, -1.0, 0.0}, {0.0, 1.4, -1.0, 0.0},
        {-1.4, 0.0, 1.0, 0.0}, {0.0, -1.4, 1.0, 0.0}, {-1.4, 0.0, -1.0, 0.0}, {0.0, -1.4, -1.0, 0.0}}},
      {"FATIGUE: CE, LL, IM at 0.75, nothing else", LimitState::fatigue, 1,
       {"DC", "CE", "LL", "IM", "BR", "FR"}, {{0.0, 0.75, 0.75, 0.75, 0.0, 0.0}}},
      {"EXTREME EVENT II without IC, CT, CV: permanent, live and FR loads only", LimitState::extreme2, 0,
       {"DC", "EQ", "LL", "IM", "BR", "CE", "PL", "LS", "WA", "FR", "TU", "WS"},
       {{1.25, 0.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1.0, 1.0, 0.0, 0.0}}},
      {"LL cases 3 and 5: the first combination uses case 3", LimitState::strength1, 0,
       {"DC", "DW", "LL1", "CE", "LL2"}, {{1.25, 1.5, 1.75, 1.75, 0.0}, {1.25, 1.5, 0.0, 1.75, 1.75}}},
      {"unknown and blank codes take no part", LimitState::strength1, 0,
       {"DCX", "   ", "LLA", "XYZ"}, {{0.0, 0.0, 1.75, 0.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case switches on a single limit state, so every expected row comes from that state's
    // line of the table alone.
    const auto rows = generate(only(c.state, c.option), c.codes);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t j = 0; j < rows.size(); ++j) {
      SCOPED_TRACE("row " + std::to_string(j + 1));
      // Every factor of every row is checked, so both a wrong sign and a wrong place fail.
      for (std::size_t i = 0; i < c.codes.size(); ++i) EXPECT_DOUBLE_EQ(rows[j][i], c.rows[j][i]) << "case " << i + 1;
    }
  }
}

TEST(LrfdGeneration, TwoLiveLoadsWithFrictionAndGradientGiveSixteenRows) {
  // Cases: 1 LL1, 2 LL2, 3 IM1, 4 IM2, 5 BR1, 6 BR2, 7 FR, 8 TG. Sign blocks
  // over (TG, FR, BR); LL1 and LL2 innermost.
  const auto rows = generate(only(LimitState::strength1, 1), {"LL1", "LL2", "IM1", "IM2", "BR1", "BR2", "FR", "TG"});
  // Two LL pairs times 2^3 sign blocks over TG, FR and BR gives 16.
  ASSERT_EQ(rows.size(), 16u);
  for (int j = 0; j < 16; ++j) {
    SCOPED_TRACE("row " + std::to_string(j + 1));
    // Row j = 5 traces to k = 1 and block 2. TG and BR stay positive and FR is -1, so LL2, IM2 and
    // BR2 carry 1.75 and their first-pair partners carry 0.
    const int k = j % 2;  // LL pair
    const int block = j / 2;
    const double tg = (block & 1) ? -1.0 : 1.0;
    const double fr = (block & 2) ? -1.0 : 1.0;
    const double br = (block & 4) ? -1.0 : 1.0;
    const auto& r = rows[static_cast<std::size_t>(j)];
    EXPECT_DOUBLE_EQ(r[0], k == 0 ? 1.75 : 0.0);
    EXPECT_DOUBLE_EQ(r[1], k == 1 ? 1.75 : 0.0);
    EXPECT_DOUBLE_EQ(r[2], k == 0 ? 1.75 : 0.0);
    EXPECT_DOUBLE_EQ(r[3], k == 1 ? 1.75 : 0.0);
    EXPECT_DOUBLE_EQ(r[4], k == 0 ? 1.75 * br : 0.0);
    EXPECT_DOUBLE_EQ(r[5], k == 1 ? 1.75 * br : 0.0);
    EXPECT_DOUBLE_EQ(r[6], fr);
    EXPECT_DOUBLE_EQ(r[7], tg);
  }
}

// Limit states come out in the table's order, whatever the order their switches were set in.
TEST(LrfdGeneration, LimitStatesFollowInTableOrder) {
  model::LrfdControl control;
  control.switches[static_cast<std::size_t>(LimitState::service3)] = 1;
  control.switches[static_cast<std::size_t>(LimitState::strength1)] = 1;
  const auto rows = generate(control, {"DC", "LL"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_DOUBLE_EQ(rows[0][1], 1.75);  // STRENGTH I first
  EXPECT_DOUBLE_EQ(rows[1][1], 0.8);   // then SERVICE III
}

TEST(LrfdCount, MatchesTheWorkedCounts) {
  struct Case {
    const char* what;
    LimitState state;
    int option;
    std::vector<std::string> codes;
    int count;
  };
  const std::vector<Case> cases = {
      {"STRENGTH I plain", LimitState::strength1, 0, {"LL", "IM", "BR", "DC", "DW", "FR", "TU"}, 1},
      {"STRENGTH I signed: BR, FR, TU present", LimitState::strength1, 1, {"LL", "IM", "BR", "DC", "DW", "FR", "TU"}, 8},
      {"STRENGTH V plain, two LL and two WS", LimitState::strength5, 0, {"LL1", "LL2", "WS1", "WS2"}, 4},
      {"STRENGTH V signed adds the WS sign", LimitState::strength5, 1, {"LL1", "LL2", "WS1", "WS2"}, 8},
      {"STRENGTH IV without loads", LimitState::strength4, 0, {}, 1},
      {"STRENGTH IV signed with FR", LimitState::strength4, 1, {"FR"}, 2},
      {"STRENGTH III without WS", LimitState::strength3, 1, {"LL", "TG"}, 0},
      {"option 2 gives nothing", LimitState::strength4, 2, {"FR"}, 0},
  };
  // STRENGTH III without WS gives 0, because it is multiplied out over WS cases. STRENGTH IV gives
  // 1 even with no codes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto list = code_list(c.codes);
    EXPECT_EQ(count_lrfd_combinations(only(c.state, c.option), list, static_cast<int>(c.codes.size())), c.count);
  }
}

TEST(LrfdCount, AnyNonZeroSwitchIsOnInCountAndGeneration) {
  model::LrfdControl control;
  control.switches[0] = 2;
  control.switches[3] = -1;
  const auto list = code_list({"DC", "LL"});
  EXPECT_EQ(count_lrfd_combinations(control, list, 2), 2);
  // Generation must honour the same non-zero rule, or its row count would differ from the count.
  EXPECT_EQ(generate(control, {"DC", "LL"}).size(), 2u);
}

// Over random code sets, the generator's row count must equal count_lrfd_combinations for every
// mix of switches and options.
TEST(LrfdCount, EqualsTheGeneratedRowsOverRandomCodeSets) {
  const std::vector<std::string> pool = {"DC", "DD", "DW", "EH", "EV", "ES", "CE", "PL", "LS", "WA", "FR",
                                         "TU", "CR", "SH", "TG", "SE", "EQ", "IC", "CT", "CV", "XX", "   "};
  // A fixed seed makes the 500 trials the same on every run, so a failing trial number can be
  // replayed.
  std::mt19937 rng(20261214);
  for (int trial = 0; trial < 500; ++trial) {
    std::vector<std::string> codes;
    for (const auto& c : pool)
      if (rng() % 3 == 0) codes.push_back(c);
    // Paired list types with consistent counts (0 or equal).
    const int nll = static_cast<int>(rng() % 4);
    const int nws = static_cast<int>(rng() % 3);
    const bool im = rng() % 2, br = rng() % 2, wl = rng() % 2;
    for (int k = 0; k < nll; ++k) {
      codes.push_back("LL" + std::to_string(k));
      if (im) codes.push_back("IM" + std::to_string(k));
      if (br) codes.push_back("BR" + std::to_string(k));
    }
    for (int m = 0; m < nws; ++m) {
      codes.push_back("WS" + std::to_string(m));
      if (wl) codes.push_back("WL" + std::to_string(m));
    }
    // Shuffling checks that the counts do not depend on where the paired types sit in the list.
    std::shuffle(codes.begin(), codes.end(), rng);
    model::LrfdControl control;
    // Switch values 0 to 2 and options 0 to 2 cover both the non-zero-is-on rule and the option
    // that forms nothing.
    for (auto& s : control.switches) s = static_cast<int>(rng() % 3);
    control.option = static_cast<int>(rng() % 3);

    const model::LoadTypeCodeList list = code_list(codes);
    // Here the number of cases is the count of distinct codes, unlike generate(), which uses every
    // code given.
    const int nlc = list.count;
    const int ncomb = count_lrfd_combinations(control, list, nlc);
    // The extra slot keeps the buffer non-empty when ncomb or nlc is 0.
    std::vector<double> m(static_cast<std::size_t>(ncomb * nlc) + 1, 0.0);
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Only the returned row count is compared here; factor values are checked by the tabled cases.
    EXPECT_EQ(lrfd_combinations(m, ncomb, nlc, control, list), ncomb);
  }
}

// Trailing blanks of a line carry no meaning in the report.
std::string trim_lines(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line)) {
    // A line of spaces only erases to empty, because npos + 1 wraps to 0. Every line is re-ended
    // with a newline, so a missing final newline does not matter.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + '\n';
  }
  return out;
}

struct ReadFixture {
  // report_out is declared before report, so the stream exists when the Report is built on it.
  // Attaching the sink to both streams lets the tests find each message on the screen and in the
  // report.
  explicit ReadFixture(std::string text) : text(std::move(text)), report(report_out, "test.in", RunDate{}) {
    sink.attach(&screen, &report);
  }
  // The COMBINATION record as the deck holds it.
  deck::CombinationDeck combination() const {
    // Each call parses the text afresh through its own HeldReader, so combination() and load() do
    // not depend on each other's read position.
    deck::HeldReader r(text);
    // A deck that fails to read gives a default CombinationDeck instead of an empty optional.
    return deck::read_combination_deck(r.reader, r.echo).value_or(deck::CombinationDeck{});
  }
  // The LOAD section's record as the deck holds it.
  std::optional<std::vector<deck::LoadLine>> load() const {
    // The LOAD section is optional in the result, so a deck without one gives no load cards.
    deck::HeldReader r(text);
    return deck::read_structure_deck(r.reader, r.echo, deck::DeckSettings{}).load;
  }
  std::string text;
  std::ostringstream screen;
  std::ostringstream report_out;
  Report report;
  PageCheck page_check{report_out, report};
  DiagnosticSink sink;
  SinkEcho echo{sink};
};

TEST(LrfdReader, ReadsSwitchesOptionAndCodesOfTheLoadCards) {
  ReadFixture f(
      "COMBINATION\n"
      "K=1 0 0 1 0 0 0 0 0 0 0\n"
      "N=1\n"
      "LOAD\n"
      " 5 L=1 F=1.0 T=DC\n"
      " 6 L=1 F=2.0\n"
      " 5 L=2 F=0 0 3.0 T=LL1\n"
      " 6 L=3 F=1.0\n"
      " 7 L=1 3 T=DC\n"
      " 7 L=2 3 2 T=DC\n"
      "0\n");
  model::LrfdControl control;
  model::LoadTypeCodeList codes;
  // The flag after the sink marks a stiffness run (see StiffnessRunHasNoCombinations). The 3 is
  // the number of load cases, and the return value is the number of combinations.
  const int ncomb = read_lrfd_controls(f.combination(), f.load(), f.echo, f.sink, false, 3, control, codes);
  EXPECT_EQ(control.switches[0], 1);
  EXPECT_EQ(control.switches[3], 1);
  EXPECT_EQ(control.option, 1);
  // Case 3 repeats LL1 and so has a blank code: STRENGTH I 1 + STRENGTH IV 1.
  EXPECT_EQ(codes.count, 2);
  // Codes are stored padded to three characters, so "DC" reads back as "DC ".
  EXPECT_EQ(codes.codes[0], "DC ");
  EXPECT_EQ(codes.codes[1], "LL1");
  // The slot past count holds the blank code the repeated LL1 leaves.
  EXPECT_EQ(codes.codes[2], "   ");
  EXPECT_EQ(ncomb, 2);
  // The last card (case 3, code LL1 of case 2) is warned about.
  EXPECT_NE(f.screen.str().find(" *** Warning - LOAD card of load case   3 has load type code LL1"), std::string::npos);
  EXPECT_NE(f.report_out.str().find("the code of load case   2"), std::string::npos);
  // A range that holds the code's case is not warned about; one that misses it is.
  EXPECT_EQ(f.screen.str().find("load case   1 has"), std::string::npos);
  EXPECT_NE(f.screen.str().find("load case   2 has load type code DC"), std::string::npos);
}

TEST(LrfdReader, TellsWhatReadingTheLoadCardsToldOnce) {
  // The pass reads the first joint, T=, L= and C= of each card up to the
  // closing one; a bad value of those is told where the pass stands, a bad
  // load value (F=) or joint after the first only where the loads are read.
  ReadFixture f(
      "COMBINATION\n"
      "K=1\n"
      "N=0\n"
      "LOAD\n"
      " 5 L=1 99999999999 T=DC\n"
      " 6 L=1 F=1.0 1/0\n"
      "0 99999999999\n");
  model::LrfdControl control;
  model::LoadTypeCodeList codes;
  read_lrfd_controls(f.combination(), f.load(), f.echo, f.sink, false, 1, control, codes);
  const std::string warning = " *** Warning - Integer out of range after L= in the input line below";
  const std::string screen = f.screen.str();
  const auto at = screen.find(warning);
  ASSERT_NE(at, std::string::npos) << screen;
  // A search from just past the first hit proves the warning appears once, not once per pass over
  // the cards.
  EXPECT_EQ(screen.find(warning, at + 1), std::string::npos) << screen;
  // The bad F= value and the second joint are read only in the load pass, so this pass must stay
  // silent on them.
  EXPECT_EQ(screen.find("Division by zero"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Integer out of range in"), std::string::npos) << screen;
  // The first card's DC code still counts, even though its L= value is out of range.
  EXPECT_EQ(codes.count, 1);
}

TEST(LrfdReader, MissingLoadSectionCountsOverBlankCodes) {
  ReadFixture f("COMBINATION\nK=0 0 0 1 0 0 0 0 0 0 1\nN=0\n");
  model::LrfdControl control;
  model::LoadTypeCodeList codes;
  // K= switches on STRENGTH IV and the last state, FATIGUE. Without a LOAD section every code is
  // blank, so STRENGTH IV's one unconditional row gives 1 and FATIGUE adds nothing.
  EXPECT_EQ(read_lrfd_controls(f.combination(), f.load(), f.echo, f.sink, false, 2, control, codes), 1);
  EXPECT_EQ(codes.count, 0);
}

TEST(LrfdReader, StiffnessRunHasNoCombinations) {
  ReadFixture f("COMBINATION\nK=1 1 1 1 1 1 1 1 1 1 1\nN=0\nLOAD\n 1 T=LL\n0\n");
  model::LrfdControl control;
  model::LoadTypeCodeList codes;
  // In a stiffness run every limit state is on, yet no combination is formed.
  EXPECT_EQ(read_lrfd_controls(f.combination(), f.load(), f.echo, f.sink, true, 1, control, codes), 0);
}

TEST(LrfdReader, InputBeyondTheTablesStopsWithAMessage) {
  const auto load_cards = [](const std::vector<std::string>& codes) {
    std::string s = "COMBINATION\nK=1\nN=0\nLOAD\n";
    for (std::size_t i = 0; i < codes.size(); ++i)
      s += " 1 L=" + std::to_string(i + 1) + " T=" + codes[i] + "\n";
    return s + "0\n";
  };
  std::vector<std::string> many;
  // Fifty-one distinct codes Z0 to Z50 pass the 50-code limit by one.
  for (int i = 0; i < 51; ++i) many.push_back("Z" + std::to_string(i));
  std::vector<std::string> lls;
  // The codes LLA onward are 21 distinct LL codes, one past the limit of 20.
  for (int i = 0; i < 21; ++i) lls.push_back("LL" + std::string(1, static_cast<char>('A' + i)));
  struct Case {
    const char* what;
    std::string input;
    int nlc;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"51 load cases", load_cards({"DC"}), 51, " *** ERROR - More than 50 load cases given with load combinations"},
      {"51 distinct codes", load_cards(many), 50, " *** ERROR - More than 50 load type codes (T=) in the LOAD section"},
      {"21 LL cases", load_cards(lls), 21, " *** ERROR - More than 20 load cases of load type LL"},
      {"IM count differs from LL count", load_cards({"LL1", "LL2", "IM1"}), 3,
       " *** ERROR - Number of IM load cases must be 0 or equal to the number of LL load cases"},
      {"BR count differs from LL count", load_cards({"LL1", "BR1", "BR2"}), 3,
       " *** ERROR - Number of BR load cases must be 0 or equal to the number of LL load cases"},
      {"WL count differs from WS count", load_cards({"WS1", "WL1", "WL2"}), 3,
       " *** ERROR - Number of WL load cases must be 0 or equal to the number of WS load cases"},
      {"a load card for a combination case", load_cards({"DC", "LL"}), 1,
       " *** ERROR - LOAD card for load case   2 but only   1 load cases are given"},
      {"a case list reaching a combination case", "COMBINATION\nK=1\nN=0\nLOAD\n 1 C=1,3 T=DC\n0\n", 2,
       " *** ERROR - LOAD card for load case   3 but only   2 load cases are given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFixture f(c.input);
    model::LrfdControl control;
    model::LoadTypeCodeList codes;
    // Each limit stops the run with RunStop, and the message must appear on both the screen and
    // the report.
    EXPECT_THROW(read_lrfd_controls(f.combination(), f.load(), f.echo, f.sink, false, c.nlc, control, codes), RunStop);
    EXPECT_NE(f.screen.str().find(c.message), std::string::npos) << f.screen.str();
    EXPECT_NE(f.report_out.str().find(c.message), std::string::npos);
  }
}

TEST(LrfdReader, SwitchedOnLimitStateWithoutItsCasesIsWarnedAbout) {
  // A limit state multiplied out over LL or WS cases forms nothing without
  // them; STRENGTH IV, formed once whatever the cases, never warns.
  struct Case {
    const char* what;
    const char* switches;
    std::vector<std::string> codes;
    std::vector<std::string> warnings;  // the first lines, in order
  };
  const std::vector<Case> cases = {
      {"SERVICE I without WS", "K=0 0 0 0 0 0 0 1", {"DC", "LL"},
       {" *** Warning - SERVICE I is switched on but forms no load combination"}},
      {"STRENGTH V without WS or LL", "K=0 0 0 0 1", {"DC"},
       {" *** Warning - STRENGTH V is switched on but forms no load combination"}},
      {"STRENGTH I without LL, STRENGTH IV beside it", "K=1 0 0 1", {"DC", "WS"},
       {" *** Warning - STRENGTH I is switched on but forms no load combination"}},
      {"STRENGTH III and FATIGUE without their cases", "K=0 0 1 0 0 0 0 0 0 0 1", {"DC"},
       {" *** Warning - STRENGTH III is switched on but forms no load combination",
        " *** Warning - FATIGUE is switched on but forms no load combination"}},
      {"every case there", "K=1 1 1 1 1 1 1 1 1 1 1", {"DC", "LL", "WS"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string input = std::string("COMBINATION\n") + c.switches + "\nN=0\nLOAD\n";
    for (std::size_t i = 0; i < c.codes.size(); ++i)
      input += " 1 L=" + std::to_string(i + 1) + " T=" + c.codes[i] + "\n";
    ReadFixture f(input + "0\n");
    model::LrfdControl control;
    model::LoadTypeCodeList codes;
    read_lrfd_controls(f.combination(), f.load(), f.echo, f.sink, false, static_cast<int>(c.codes.size()), control,
                       codes);
    // Only warning lines are kept, and they are compared in order, so an empty expectation means
    // no warning at all.
    std::vector<std::string> warned;
    for (const std::string& line : text_lines(f.screen.str()))
      if (line.starts_with(" *** Warning - ")) warned.push_back(line);
    EXPECT_EQ(warned, c.warnings);
    // Each warning must reach the report as well as the screen.
    for (const std::string& w : c.warnings) EXPECT_NE(f.report_out.str().find(w), std::string::npos);
  }
  // The second line names the missing type.
  ReadFixture f("COMBINATION\nK=0 0 0 0 1 0 0 1\nN=1\nLOAD\n 1 L=1 T=WS\n0\n");
  model::LrfdControl control;
  model::LoadTypeCodeList codes;
  read_lrfd_controls(f.combination(), f.load(), f.echo, f.sink, false, 1, control, codes);
  EXPECT_NE(f.screen.str().find(" *** Warning - STRENGTH V is switched on but forms no load combination\n"
                                " No load case has load type LL\n"),
            std::string::npos)
      << f.screen.str();
  // With only DC, STRENGTH V has neither of the types it multiplies out over, and the line names
  // both.
  ReadFixture g("COMBINATION\nK=0 0 0 0 1\nN=0\nLOAD\n 1 L=1 T=DC\n0\n");
  read_lrfd_controls(g.combination(), g.load(), g.echo, g.sink, false, 1, control, codes);
  EXPECT_NE(g.screen.str().find(" No load case has load type LL or WS\n"), std::string::npos) << g.screen.str();
}

TEST(LrfdReader, ManyCasesAndCodesRunWhenNoCombinationIsAskedFor) {
  // Sixty cases and sixty codes exceed both limits of 50. Yet with nothing switched on, or with
  // option 2 (which forms no rows), no combination is formed and reading must not stop.
  for (const char* cards : {"K=0\nN=0\n", "K=1\nN=2\n"}) {
    SCOPED_TRACE(cards);
    std::string load = "LOAD\n";
    for (int i = 1; i <= 60; ++i) load += " 1 L=" + std::to_string(i) + " T=Z" + std::to_string(i) + "\n";
    ReadFixture f(std::string("COMBINATION\n") + cards + load + "0\n");
    model::LrfdControl control;
    model::LoadTypeCodeList codes;
    EXPECT_EQ(read_lrfd_controls(f.combination(), f.load(), f.echo, f.sink, false, 60, control, codes), 0);
  }
}

TEST(LrfdPrint, MatrixInBlocksOfSixCases) {
  std::ostringstream out;
  Report report(out, "test.in", RunDate{});
  PageCheck page_check(out, report);
  set_page_position(report, report.page_number(), 10);  // mid-page: no page break
  const std::vector<std::string> codes = {"DC", "DW", "LL1", "IM1", "BR1", "FR", "TU"};
  const auto list = code_list(codes);
  const model::LrfdControl control = only(LimitState::strength1, 0);
  const int ncomb = count_lrfd_combinations(control, list, 7);
  ASSERT_EQ(ncomb, 1);
  std::vector<double> m(7);
  lrfd_combinations(m, ncomb, 7, control, list);
  // Seven cases print as a block of six columns and then a block holding TU alone.
  report::print_combination_matrix(report, m, ncomb, 7, list);
  const std::string expected =
      "\n"
      " Load Combination Matrix\n"
      " Combination Factors for Each Load Case\n"
      "\n"
      " LOAD CASE     DC         DW         LL1        IM1        BR1        FR    \n"
      " Comb.   1 0.1250E+01 0.1500E+01 0.1750E+01 0.1750E+01 0.1750E+01 0.1000E+01\n"
      "\n"
      " LOAD CASE     TU    \n"
      " Comb.   1 0.5000E+00\n";
  EXPECT_EQ(trim_lines(out.str()), trim_lines(expected));
  EXPECT_EQ(report.lines_used(), 10 + 3 + 2 + 1 + 2 + 1);
}

TEST(LrfdPrint, NewPageRepeatsHeadingAndCaseLine) {
  std::ostringstream out;
  Report report(out, "test.in", RunDate{});
  PageCheck page_check(out, report);
  set_page_position(report, 1, 60);  // heading (3), case line (2) and one row fit on the page
  const auto list = code_list({"LL1", "LL2"});
  const model::LrfdControl control = only(LimitState::strength1, 0);
  std::vector<double> m(4);
  lrfd_combinations(m, 2, 2, control, list);
  report::print_combination_matrix(report, m, 2, 2, list);
  const std::string text = out.str();
  // The page header's "Page" marks where the second page begins.
  const auto second_page = text.find("Page");
  ASSERT_NE(second_page, std::string::npos);
  const std::string after = text.substr(second_page);
  EXPECT_NE(after.find(" Load Combination Matrix"), std::string::npos);
  EXPECT_NE(after.find(" LOAD CASE     LL1        LL2"), std::string::npos);
  EXPECT_NE(after.find(" Comb.   2"), std::string::npos);
  // Combination 1 stays on the first page; only the heading and case line repeat.
  EXPECT_EQ(after.find(" Comb.   1"), std::string::npos);
}

TEST(LrfdLoads, CombinationColumnsAreTheFactoredSumsOfTheGivenOnes) {
  // Three given cases of two values each, two combinations; the combination
  // columns start with leftovers that must not survive, and a factor of 0.0
  // leaves out a case whose loads are not finite.
  const double inf = std::numeric_limits<double>::infinity();
  // Each case is a column of two values: case 1 is 1, 2; case 2 is 10, -4; case 3 is infinite. The
  // two combination columns hold leftover 7s.
  std::vector<double> loads{1.0, 2.0, 10.0, -4.0, inf, inf, 7.0, 7.0, 7.0, 7.0};
  // factors (j, i) column by column: combination 1 = 1.25 c1 + 1.75 c2, combination 2 = -0.5 c2 + 0 c3.
  const std::vector<double> factors{1.25, 0.0, 1.75, -0.5, 0.0, 0.0};
  // The arguments are values per case (2), given cases (3) and combinations (2). Multiplying
  // infinity by 0.0 gives NaN, so the finite results show that a zero factor skips its case rather
  // than multiplying it.
  form_combination_loads(loads, 2, 3, 2, factors);
  EXPECT_EQ(loads[6], 1.25 * 1.0 + 1.75 * 10.0);
  EXPECT_EQ(loads[7], 1.25 * 2.0 + 1.75 * -4.0);
  // Combination 2 is -0.5 x 10 = -5 and -0.5 x -4 = 2, with case 3 left out by its 0.0 factor.
  EXPECT_EQ(loads[8], -5.0);
  EXPECT_EQ(loads[9], 2.0);
  EXPECT_EQ(loads[0], 1.0);  // the given cases stay as they are
  EXPECT_EQ(loads[3], -4.0);
}

}  // namespace
}  // namespace zandor::driver
