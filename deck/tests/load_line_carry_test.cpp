// What a LOAD line takes from the line before it, as the engine's load
// readers and Zandor_gen's Retrieve both take it: a table of lines read from
// a LOAD section, the forces and the type code each one stands under.
#include "zandor/deck/load_line_carry.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace zandor::deck
