// What a LOAD line takes from the line before it, as the engine's load
// readers and Zandor_gen's Retrieve both take it: a table of lines read from
// a LOAD section, the forces and the type code each one stands under; and
// the load type codes the combinations give the cases from those lines, with
// the T= words a LOAD section written case by case needs to give them back.
#include "zandor/deck/load_line_carry.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/load_type_codes.h"
#include "zandor/deck/structure_deck.h"

namespace zandor::deck {
namespace {

std::vector<LoadLine> load_lines(const std::string& section) {
  std::istringstream in(section);
  HoldingEcho echo;
  FreeFormatReader reader(in, echo);
  const StructureDeck d = read_structure_deck(reader, echo, {.numlc = 3});
  EXPECT_TRUE(d.load.has_value());
  return d.load.value_or(std::vector<LoadLine>{});
}

TEST(LoadLineCarry, ForcesAndTypeCodeFromTheLineBefore) {
  const std::vector<LoadLine> lines = load_lines(
      "LOAD\n"
      " 1 L= 1\n"                               // no F= yet: nothing
      " 2 L= 1 F= 1, 2, 3, 4, 5, 6 T= DCX\n"   // its own
      " 3 L= 2\n"                               // the line before's
      " 4 5 1 C= 2, 3\n"                        // and still
      " 6 L= 3 F= 7.5, -2 T= LL\n"              // two given: the rest 0.0, not carried
      " 7 L= 3 F=\n"                            // F= with no value: all 0.0
      " 8 L= 1 F= 1E1\n"
      " 0\n"
      ":\n");
  struct Expected {
    std::array<double, 6> forces;
    std::string code;
  };
  const std::vector<Expected> expected = {
      {{0, 0, 0, 0, 0, 0}, ""},
      {{1, 2, 3, 4, 5, 6}, "DCX"},
      {{1, 2, 3, 4, 5, 6}, "DCX"},
      {{1, 2, 3, 4, 5, 6}, "DCX"},
      {{7.5, -2, 0, 0, 0, 0}, "LL"},
      {{0, 0, 0, 0, 0, 0}, "LL"},
      {{10, 0, 0, 0, 0, 0}, "LL"},
  };
  ASSERT_EQ(lines.size(), expected.size() + 1);  // and the line that ends them
  std::array<double, 6> forces{};
  std::string code;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    forces = load_line_forces(lines[k].f, forces);
    code = load_line_type_code(lines[k].t, code);
    EXPECT_EQ(forces, expected[k].forces) << "line " << k + 1;
    EXPECT_EQ(code, expected[k].code) << "line " << k + 1;
  }
}

// The codes the lines give the cases, to the line that ends them.
std::vector<std::string> codes_of(const std::vector<LoadLine>& lines) {
  LoadCaseTypeCodes types;
  for (const LoadLine& line : lines)
    if (line.nodes.value && line.nodes.value->front() != 0) types.take(line.t);
  return types.codes();
}

// Entry i is the code of case i + 1 by the order of first appearance alone:
// the cases the lines name do not enter.
TEST(LoadTypeCodes, DistinctCodesInTheOrderTheyFirstAppear) {
  const struct {
    const char* what;
    const char* lines;
    std::vector<std::string> codes;
  } cases[] = {
      {"one code a case, in case order", " 7 L=1 F=1 T=DC\n 8 L=1 F=1\n 7 L=2 F=1 T=LL1\n", {"DC ", "LL1"}},
      {"two codes on the lines of case 1", " 7 L=1 F=1 T=DC\n 8 L=1 F=1 T=DW\n 7 L=2 F=1 T=LL\n",
       {"DC ", "DW ", "LL "}},
      {"the cases in another order", " 7 L=2 F=1 T=LL\n 7 L=1 F=1 T=DC\n", {"LL ", "DC "}},
      {"no T= before the first: a blank code", " 7 L=2 F=1\n 7 L=1 F=1 T=DC\n", {"   ", "DC "}},
      {"two cases of one code: the second blank", " 7 L=1 F=1 T=DC\n 7 L=2 F=1 T=DC\n 7 L=3 F=1 T=WS\n",
       {"DC ", "WS "}},
      {"cut to three characters", " 7 L=1 F=1 T=LL12\n 7 L=2 F=1 T=LL1\n", {"LL1"}},
      {"T= with no word: a blank code", " 7 L=1 F=1 T=DC\n 7 L=2 F=1 T=\n 7 L=3 F=1 T=LL\n",
       {"DC ", "   ", "LL "}},
      {"no T= at all", " 7 L=1 F=1\n 7 L=2 F=1\n", {"   "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(codes_of(load_lines(std::string("LOAD\n") + c.lines + " 0\n")), c.codes);
  }
  LoadCaseTypeCodes types;
  EXPECT_EQ(types.line_code(), "   ");
  Key<std::vector<std::string>> dc;
  dc.value = std::vector<std::string>{"DC"};
  EXPECT_EQ(types.take(dc), 0u);
  EXPECT_EQ(types.take({}), 0u);  // carried
  EXPECT_EQ(types.line_code(), "DC ");
}

// A section written case by case with the words case_type_word gives, and a
// line for each case that holds a place, lists the codes again: the
// combinations take the same code for every case.
TEST(LoadTypeCodes, TheWordsOfACaseByCaseSectionGiveTheCodesBack) {
  const std::vector<std::vector<std::string>> lists = {
      {"DC", "LL1"}, {"DC", "DW", "LL"}, {"LL", "DC"}, {"", "DC"}, {"DC", "", "LL"},
      {"DC", "WS", ""}, {""}, {}, {"DC", "", ""},
  };
  for (const auto& codes : lists) {
    std::string text = "LOAD\n";
    for (int c = 1; c <= 4; ++c) {
      // Cases 2 and 4 have loads; the others only a line where they hold a place.
      if (c % 2 == 1 && !case_holds_type_place(codes, c)) continue;
      const std::optional<std::string> word = case_type_word(codes, c);
      text += " 7 L=" + std::to_string(c) + " F=1" + (word ? " T=" + *word : std::string()) + "\n";
      text += " 8 L=" + std::to_string(c) + " F=1\n";
    }
    std::vector<std::string> got = codes_of(load_lines(text + " 0\n"));
    SCOPED_TRACE(text);
    for (int c = 1; c <= 4; ++c) {
      const auto at = static_cast<std::size_t>(c - 1);
      const std::string want = load_type_code(at < codes.size() ? codes[at] : "");
      EXPECT_EQ(load_type_code(at < got.size() ? got[at] : ""), want) << "case " << c;
    }
  }
}

// The combination tables' lists: IM and BR as many cases as LL, WL as many
// as WS (or none), and 20 cases of a type at most; only the first NLC
// codes are cases.
TEST(LoadTypeCodes, ListedTypesCountedAndPaired) {
  const auto twenty_one_ll = [] {
    std::vector<std::string> codes;
    for (int k = 0; k < 21; ++k) codes.push_back("LL" + std::string(1, static_cast<char>('A' + k)));
    return codes;
  }();
  const struct {
    std::vector<std::string> codes;
    int nlc;
    std::array<int, 5> counts;
    const char* words;  // none: the tables take them
  } cases[] = {
      {{"DC", "LL1", "IM1"}, 3, {1, 1, 0, 0, 0}, nullptr},
      {{"DC", "LL1", "LL2", "IM1"}, 4, {2, 1, 0, 0, 0}, "Number of IM load cases must be 0 or equal to the number of LL"},
      {{"DC", "LL1", "LL2", "IM1", "IM2", "BR"}, 6, {2, 2, 1, 0, 0}, "Number of BR load cases"},
      {{"DC", "LL1", "LL2", "IM1"}, 3, {2, 0, 0, 0, 0}, nullptr},
      {{"WS1", "WS2", "WL1", "WL2"}, 4, {0, 0, 0, 2, 2}, nullptr},
      {{"WS1", "WL1", "WL2"}, 3, {0, 0, 0, 1, 2}, "Number of WL load cases must be 0 or equal to the number of WS"},
      {{"DC", "IMP"}, 2, {0, 1, 0, 0, 0}, "Number of IM load cases"},
      {{"DC", "LLX"}, 2, {1, 0, 0, 0, 0}, nullptr},
      {twenty_one_ll, 20, {20, 0, 0, 0, 0}, nullptr},
      {twenty_one_ll, 21, {21, 0, 0, 0, 0}, "More than 20 load cases of load type LL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.codes.size()) + " codes, NLC " + std::to_string(c.nlc));
    EXPECT_EQ(listed_type_counts(c.codes, c.nlc), c.counts);
    const auto stop = listed_type_counts_stop(c.counts);
    ASSERT_EQ(stop.has_value(), c.words != nullptr);
    if (stop) EXPECT_NE(stop->lines().front().find(c.words), std::string::npos) << stop->lines().front();
  }
}

}  // namespace
}  // namespace zandor::deck
