// The domains of the load, spring, section, member and geometry values at
// each side of each limit: the engine and Retrieve both take these rules, so
// a limit moved by one step would refuse a file the other program runs, or
// run a value that has no physical meaning.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "zandor/deck/group_line_carry.h"
#include "zandor/deck/structure_domains.h"

namespace zandor::deck {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

std::string words(const std::optional<Message>& m) {
  std::string text;
  if (m)
    for (const std::string& l : m->lines()) text += l + "\n";
  return text;
}

// Sets 2 onward, each used by a member and named by `group` (set 1, the
// connectors', unused).
std::optional<Message> used_sets(std::vector<std::array<double, 6>> sets, int group) {
  sets.insert(sets.begin(), std::array<double, 6>{});
  std::vector<bool> used(sets.size(), true);
  used[0] = false;
  const std::vector<int> groups(sets.size(), group);
  return used_member_set_stop(sets, used, groups, false);
}

// The elastic line of pier.in (L=480 E=4000 I=16286 J=32572 A=452) of
// shape `k` and the given size.
LinearSectionValues elastic(int k, double diameter, double width, double depth) {
  LinearSectionValues v;
  v.k = k;
  v.length = 480.0;
  v.e = 4000.0;
  v.i = {16286.0, 16286.0};
  v.j = 32572.0;
  v.a = 452.0;
  v.diameter = diameter;
  v.width = width;
  v.depth = depth;
  return v;
}

TEST(StructureDomains, EachLimitFromBothSides) {
  const std::array<double, 6> zero{};
  const std::array<double, 6> negative_yy{0.0, 0.0, 0.0, 0.0, -1.0e-6, 0.0};
  const struct {
    const char* what;
    std::function<std::optional<Message>()> rule;
    const char* words;  // in the stop; none: the value is inside
  } cases[] = {
      {"LOAD first node 1", [] { return load_node_stop(1); }, nullptr},
      {"LOAD first node -19", [] { return load_node_stop(-19); }, "Load applied to node     -19"},
      {"LOAD L= 0 0 0 (case 1)", [] { return load_case_sign_stop(std::vector<int>{0}, std::vector<int>{0, 0, 0}); }, nullptr},
      {"LOAD L= 1 2 -1 (the step taken as 1)",
       [] { return load_case_sign_stop(std::vector<int>{0}, std::vector<int>{1, 2, -1}); }, nullptr},
      {"LOAD L= -1", [] { return load_case_sign_stop(std::vector<int>{0}, std::vector<int>{-1, 0, 0}); }, "L=      -1"},
      {"LOAD L= 1 -2", [] { return load_case_sign_stop(std::vector<int>{0}, std::vector<int>{1, -2, 0}); }, "L=      -2"},
      {"LOAD C= -1", [] { return load_case_sign_stop(std::vector<int>{-1, 0}, std::vector<int>{0, 0, 0}); }, "C=      -1"},
      {"LOAD C= 2 -3 past the list's 0", [] { return load_case_sign_stop(std::vector<int>{2, 0, -3}, std::vector<int>{}); }, nullptr},
      {"LOAD nodes 19 to 24", [] { return load_range_stop(std::vector<int>{19, 24, 5}, std::vector<int>{0}, std::vector<int>{2, 0, 0}); }, nullptr},
      {"LOAD node 19 alone (last 0)", [] { return load_range_stop(std::vector<int>{19, 0, 0}, std::vector<int>{0}, std::vector<int>{}); }, nullptr},
      {"LOAD nodes 19 to 19", [] { return load_range_stop(std::vector<int>{19, 19, 1}, std::vector<int>{0}, std::vector<int>{}); }, nullptr},
      {"LOAD nodes 19 to 18", [] { return load_range_stop(std::vector<int>{19, 18, 1}, std::vector<int>{0}, std::vector<int>{}); }, "nodes      19 to      18"},
      {"LOAD L= 2 2", [] { return load_range_stop(std::vector<int>{19, 0, 0}, std::vector<int>{0}, std::vector<int>{2, 2, 0}); }, nullptr},
      {"LOAD L= 0 1 (case 1 to 1)", [] { return load_range_stop(std::vector<int>{19, 0, 0}, std::vector<int>{0}, std::vector<int>{0, 1, 0}); }, nullptr},
      {"LOAD L= 2 1", [] { return load_range_stop(std::vector<int>{19, 0, 0}, std::vector<int>{0}, std::vector<int>{2, 1, 0}); }, "L=       2       1"},
      {"LOAD L= 2 1 beside a list C= 3 (the list is used)",
       [] { return load_range_stop(std::vector<int>{19, 0, 0}, std::vector<int>{3, 0}, std::vector<int>{2, 1, 0}); }, nullptr},
      {"SPRING count 0", [] { return spring_count_stop(0); }, nullptr},
      {"SPRING count -1", [] { return spring_count_stop(-1); }, "gives      -1 springs"},
      {"STRUCT T=0 0", [] { return structure_count_stop("T", std::vector<int>{0, 0}); }, nullptr},
      {"STRUCT T=3 -1", [] { return structure_count_stop("T", std::vector<int>{3, -1}); }, "STRUCTURE COUNT T=        -1"},
      {"STRUCT A=-1 0", [] { return structure_count_stop("A", std::vector<int>{-1, 0}); }, "STRUCTURE COUNT A=        -1"},
      {"spring 3 of 2 on joint 0 (the list's end)", [] { return spring_joint_zero_stop(3, 2); }, nullptr},
      {"spring 2 of 2 on joint 0", [] { return spring_joint_zero_stop(2, 2); }, "Spring     2 of the     2"},
      {"spring of zeros", [&] { return spring_stiffness_stop(7, zero); }, nullptr},
      {"spring YY below 0", [&] { return spring_stiffness_stop(7, negative_yy); }, "stiffness YY"},
      {"COLUMN end 0 (the end)", [] { return column_end_code_stop(1, 0); }, nullptr},
      {"COLUMN end 2", [] { return column_end_code_stop(1, 2); }, nullptr},
      {"COLUMN end 17, the tip node Zandor_gen writes", [] { return column_end_code_stop(2, 17); }, nullptr},
      {"COLUMN end -1", [] { return column_end_code_stop(2, -1); }, "end code      -1"},
      {"COLUMN tip spring YY below 0", [&] { return column_spring_stop(1, negative_yy); }, "COLUMN tip spring Theta-Y"},
      {"elastic circle of pier.in", [] { return linear_section_stop(elastic(1, 24.0, 0.0, 0.0)); }, nullptr},
      {"elastic circle of D=0", [] { return linear_section_stop(elastic(1, 0.0, 0.0, 0.0)); }, "BELOW MUST BE POSITIVE"},
      {"elastic rectangle, depth 0 is the width", [] { return linear_section_stop(elastic(2, 0.0, 14.0, 0.0)); }, nullptr},
      {"elastic H-pile of no W=", [] { return linear_section_stop(elastic(3, 0.0, 0.0, 14.1)); }, "WIDTH     DEPTH"},
      {"elastic circle of J=0", [] { auto v = elastic(1, 24.0, 0.0, 0.0); v.j = 0.0; return linear_section_stop(v); },
       "BELOW MUST BE POSITIVE"},
      {"elastic circle of I3 0 (I2 taken)", [] { auto v = elastic(1, 24.0, 0.0, 0.0); v.i[1] = 0.0; return linear_section_stop(v); },
       nullptr},
      {"elastic circle of L=-1", [] { auto v = elastic(1, 24.0, 0.0, 0.0); v.length = -1.0; return linear_section_stop(v); },
       "BELOW MUST BE POSITIVE"},
      {"shaft concrete not given", [] { return shaft_concrete_stop(0.0, 0.0); }, nullptr},
      {"shaft concrete of 7 in slump, 150 pcf", [] { return shaft_concrete_stop(7.0, 150.0 / 1728000.0); }, nullptr},
      {"shaft concrete slump below 0", [] { return shaft_concrete_stop(-1.0, 0.0); }, "SLUMP S= -0.1000E+01"},
      {"shaft concrete weight below 0", [] { return shaft_concrete_stop(7.0, -0.15); }, "UNIT WEIGHT M= -0.1500E+00"},
      {"TSTIF 0, ITIP 1", [] { return tip_stiffness_stop(1, 0.0); }, nullptr},
      {"TSTIF -1, ITIP 0 (no tip spring)", [] { return tip_stiffness_stop(0, -1.0); }, nullptr},
      {"TSTIF -1, ITIP 2", [] { return tip_stiffness_stop(2, -1.0); }, "TSTIF = -0.1000E+01"},
      {"first spacing 1e-6", [] { return first_pile_spacing_stop("X", 1.0e-6); }, nullptr},
      {"first spacing 0 (no spacing before it to repeat)", [] { return first_pile_spacing_stop("X", 0.0); },
       "First pile spacing in X =  0.0000     - it must be greater than 0.0"},
      {"first spacing -8", [] { return first_pile_spacing_stop("Y", -8.0); }, "First pile spacing in Y = -8.0000"},
      {"first spacing not a number", [] { return first_pile_spacing_stop("Y", std::nan("")); }, "First pile spacing in Y"},
      {"COLUMN case 1 of 1", [] { return column_load_case_stop(1, 1); }, nullptr},
      {"COLUMN case 2 of 2", [] { return column_load_case_stop(2, 2); }, nullptr},
      {"COLUMN case 2 of 1", [] { return column_load_case_stop(2, 1); },
       "COLUMN load case number L=     2 is outside the load cases 1 to     1"},
      {"COLUMN case 0 (no L=)", [] { return column_load_case_stop(0, 2); }, "L=     0 is outside the load cases 1 to     2"},
      {"COLUMN case 1 of none (a stiffness run of NUMLC 0)", [] { return column_load_case_stop(1, 0); }, "1 to     0"},
      {"spacing 1e-6", [] { return pile_spacing_stop("X", 1, 1.0e-6, UnitsOption::kips_inches); }, nullptr},
      {"spacing negative", [] { return pile_spacing_stop("Y", 2, -72.0, UnitsOption::kips_inches); }, "Pile spacing   2 in Y = -72.000"},
      {"spacing equal to the width (piles touch)", [] { return pile_overlap_warning("X", 1, 24.0, 24.0); }, nullptr},
      {"spacing below the width", [] { return pile_overlap_warning("Y", 2, 23.9, 24.0); }, "The piles overlap"},
      {"BATTER piles 1 to 3", [] { return batter_range_stop(std::vector<int>{1, 3, 1}, false); }, nullptr},
      {"BATTER pile 3 alone (last 0)", [] { return batter_range_stop(std::vector<int>{3, 0, 0}, false); }, nullptr},
      {"BATTER piles 3 to 3", [] { return batter_range_stop(std::vector<int>{3, 3, 1}, false); }, nullptr},
      {"BATTER piles 3 to 2", [] { return batter_range_stop(std::vector<int>{3, 2, 1}, false); }, "piles       3 to       2"},
      {"BATTER piles 3 to 2 beside a list P= (the list is used)",
       [] { return batter_range_stop(std::vector<int>{3, 2, 1}, true); }, nullptr},
      {"PILE S=0", [] { return free_length_subelements_stop(0); }, nullptr},
      {"PILE S=-1", [] { return free_length_subelements_stop(-1); }, "PILE line S=      -1"},
      {"batter 12 (old form, 1 to 1)", [] { return batter_stop("X", 12.0); }, nullptr},
      {"batter -12", [] { return batter_stop("Y", -12.0); }, nullptr},
      {"batter 12.01", [] { return batter_stop("C", 12.01); }, "BATTER C="},
      {"batter 100", [] { return batter_stop("X", 100.0); }, "8.3333"},
      {"cap gap 0", [] { return cap_gap_stop(0.0); }, nullptr},
      {"cap gap below 0", [] { return cap_gap_stop(-0.01); }, "CAP GAP Z="},
      {"cap cell T 1e-6", [] { return cap_cell_thickness_stop(1, 2, 1.0e-6); }, nullptr},
      {"cap cell T 0", [] { return cap_cell_thickness_stop(1, 2, 0.0); }, "CELL    1    2"},
      {"columns from 0 to the cap's edge", [] { return columns_on_cap_stop(0.0, 144.0, 2, 144.0, " (in)"); }, nullptr},
      {"first column at -36", [] { return columns_on_cap_stop(-36.0, 72.0, 2, 144.0, " (in)"); }, "COLUMN   1 AT X"},
      {"last column past the edge", [] { return columns_on_cap_stop(36.0, 72.0, 3, 144.0, " (in)"); }, "COLUMN   3 AT X"},
      {"O=1000", [] { return columns_on_cap_stop(1000.0, 72.0, 2, 144.0, " (in)"); }, "STANDS OFF THE CAP"},
      {"W 0", [] { return cantilever_length_stop(0.0); }, nullptr},
      {"W below 0", [] { return cantilever_length_stop(-1.0); }, "CANTILEVERS W="},
      {"wall 72 wide, loaded", [] { return wall_width_stop(72.0, std::array{0.0, 1.0}); }, nullptr},
      {"wall 0 wide, loaded in case 2", [] { return wall_width_stop(0.0, std::array{0.0, 1.0}); }, "WALL WIDTH S ="},
      {"wall -1 wide, factor below 0", [] { return wall_width_stop(-1.0, std::array{-0.5}); }, "WALL WIDTH S = -0.1000E+01"},
      {"wall 0 wide, unloaded", [] { return wall_width_stop(0.0, std::array{0.0, 0.0}); }, nullptr},
      {"wall -1 wide, no cases", [] { return wall_width_stop(-1.0, std::span<const double>{}); }, nullptr},
      {"pad spacing 1e-3", [] { return bearing_spacing_stop(1, 1.0e-3); }, nullptr},
      {"pad spacing 0 (two pads in one place)", [] { return bearing_spacing_stop(2, 0.0); }, "SPACING   2 BETWEEN"},
      {"pad spacing -20", [] { return bearing_spacing_stop(3, -20.0); }, "SPACING   3 BETWEEN"},
      {"J 0", [] { return member_torsion_stop(1, 0.0); }, nullptr},
      {"J below 0", [] { return member_torsion_stop(2, -5.0); }, "SET   2 : J ="},
      {"G 1e-9 where a member uses the set", [] { return member_property_stop(3, "G", 1.0e-9); }, nullptr},
      {"G 0 where a member uses the set", [] { return member_property_stop(3, "G", 0.0); }, "SET   3 : G ="},
      {"a property line of zeros (an unused set)", [] { return member_sign_stop(1, {}, UnitsOption::kips_inches); }, nullptr},
      {"a property line's J below 0",
       [] { return member_sign_stop(2, {80000.0, 80000.0, -1.0e5, 1000.0, 4000.0, 1700.0}, UnitsOption::kips_inches); }, "SET   2 : J = -0.1000E+06"},
      {"a property line's G below 0",
       [] { return member_sign_stop(1, {80000.0, 80000.0, 0.0, 1000.0, 4000.0, -1.0e-3}, UnitsOption::kips_inches); }, "SET   1 : G = -0.1000E-02"},
      {"a property line's second I below 0",
       [] { return member_sign_stop(4, {1.0, -1.0, 1.0, 1.0, 1.0, 1.0}, UnitsOption::kips_inches); }, "I (second value) = -0.1000E+01"},
      // The sets the members use, as the run takes them ({A, J, I3, I2, E,
      // G}, G 0 filled as E / 2.4, a taper graded at a quarter and three
      // quarters of the way from its first group to its top): set 1, the
      // connectors', unused here.
      {"a stem's group whole", [] { return used_sets({{1000.0, 1e5, 8e4, 5e4, 4000.0, 4000.0 / 2.4}}, 1); }, nullptr},
      {"a stem's E of 0", [] { return used_sets({{1000.0, 1e5, 8e4, 5e4, 0.0, 1700.0}}, 1); },
       "SET   1 : E =  0.0000E+00 MUST BE GREATER THAN 0.0"},
      {"a stem's E of 1e-9", [] { return used_sets({{1000.0, 1e5, 8e4, 5e4, 1e-9, 1e-9 / 2.4}}, 1); }, nullptr},
      {"a stem's A of 0", [] { return used_sets({{0.0, 1e5, 8e4, 5e4, 4000.0, 1700.0}}, 1); }, "SET   1 : A ="},
      {"an arm's second I of 0", [] { return used_sets({{1000.0, 1e5, 8e4, 0.0, 4000.0, 1700.0}}, 2); },
       "SET   2 : I (second value) ="},
      {"a stem's J of 0 (no torsional stiffness)", [] { return used_sets({{1000.0, 0.0, 8e4, 5e4, 4000.0, 1700.0}}, 1); },
       nullptr},
      {"a stem's J below 0, its A 0 too: J first", [] { return used_sets({{0.0, -1.0, 8e4, 5e4, 4000.0, 1700.0}}, 1); },
       "SET   1 : J = -0.1000E+01"},
      {"a taper's first A of 0, its top's 500 (125 and 375)",
       [] { return used_sets({{125.0, 1e5, 8e4, 5e4, 4000.0, 1700.0}, {375.0, 1e5, 8e4, 5e4, 4000.0, 1700.0}}, 1); },
       nullptr},
      {"a taper's first and top I of 0",
       [] { return used_sets({{875.0, 1e5, 0.0, 5e4, 4000.0, 1700.0}, {625.0, 1e5, 0.0, 5e4, 4000.0, 1700.0}}, 1); },
       "SET   1 : I (first value) =  0.0000E+00"},
      {"a taper's first E of 0 (every set's)",
       [] { return used_sets({{875.0, 1e5, 8e4, 5e4, 0.0, 0.0}, {625.0, 1e5, 8e4, 5e4, 0.0, 0.0}}, 1); }, "SET   1 : E ="},
      {"a set of zeros no member uses",
       [] {
         const std::vector<std::array<double, 6>> sets{{}, {1000.0, 1e5, 8e4, 5e4, 4000.0, 1700.0}, {}};
         return used_member_set_stop(sets, {false, true, false}, std::vector{1, 1, 2}, false);
       },
       nullptr},
      {"the same set used by an extra member",
       [] {
         const std::vector<std::array<double, 6>> sets{{}, {1000.0, 1e5, 8e4, 5e4, 4000.0, 1700.0}, {}};
         return used_member_set_stop(sets, {false, true, true}, std::vector{1, 1, 2}, false);
       },
       "SET   2 : A =  0.0000E+00"},
      {"set 3 of group 2 and set 2 of group 1 both of A 0: set 2 first",
       [] {
         const std::vector<std::array<double, 6>> sets{{}, {}, {}};
         return used_member_set_stop(sets, {true, true, true}, std::vector{1, 1, 2}, false);
       },
       "SET   1 : A ="},
      // The connectors' set 1, released (P= not 0): no I2, on purpose.
      {"released connectors without I2",
       [] {
         const std::vector<std::array<double, 6>> sets{{1e7, 0.0, 8e8, 0.0, 4000.0, 1700.0},
                                                       {1000.0, 1e5, 8e4, 5e4, 4000.0, 1700.0}};
         return used_member_set_stop(sets, {true, true}, std::vector{1, 1}, true);
       },
       nullptr},
      {"fixed connectors without I2",
       [] {
         const std::vector<std::array<double, 6>> sets{{1e7, 0.0, 8e8, 0.0, 4000.0, 1700.0},
                                                       {1000.0, 1e5, 8e4, 5e4, 4000.0, 1700.0}};
         return used_member_set_stop(sets, {true, true}, std::vector{1, 1}, false);
       },
       "SET   1 : I (second value) =  0.0000E+00"},
      {"a member 1e-9 long", [] { return member_length_stop(7, 3, 9, 1.0e-9); }, nullptr},
      {"a member from node 12 to itself", [] { return member_length_stop(17, 12, 12, 0.0); },
       "MEMBER    17 FROM JOINT    12 TO JOINT    12 HAS LENGTH  0.0000E+00"},
      {"an HP 14x73", [] { return h_pile_shape_stop(13.61, 14.585, 0.505, 0.505); }, nullptr},
      {"H-pile 1e-9 deep", [] { return h_pile_shape_stop(1.0e-9, 14.585, 0.505, 0.505); }, "DEPTH D MUST EXCEED TWICE"},
      {"H-pile web below 0", [] { return h_pile_shape_stop(13.61, 14.585, 0.505, -0.5); }, "WEB THICKNESS W MUST BE"},
      {"H-pile web as wide as its flange", [] { return h_pile_shape_stop(13.61, 14.585, 0.505, 14.585); }, nullptr},
      {"H-pile web wider than its flange", [] { return h_pile_shape_stop(13.61, 14.585, 0.505, 15.0); }, "MUST NOT EXCEED"},
      {"H-pile flange not a number", [] { return h_pile_shape_stop(13.61, nan, 0.505, 0.505); }, "FLANGE WIDTH B"},
      {"no shell", [] { return shell_thickness_stop(0.0, 36.0, false); }, nullptr},
      {"shell just below half the diameter", [] { return shell_thickness_stop(17.99, 36.0, false); }, nullptr},
      {"shell half the diameter: no core", [] { return shell_thickness_stop(18.0, 36.0, false); }, "BELOW HALF THE DIAMETER"},
      {"shell past half the diameter", [] { return shell_thickness_stop(18.01, 36.0, false); }, "SHELL THICKNESS H"},
      {"shell below 0", [] { return shell_thickness_stop(-0.5, 36.0, false); }, "SHELL THICKNESS H"},
      {"no shell confining (C=2)", [] { return shell_thickness_stop(0.0, 36.0, true); }, "SHELL THICKNESS H"},
      // An elastic pile's size: 30 m (1181.1 in, 30000 mm) at most.
      {"elastic circle of 1181 in", [] { return linear_section_size_stop(elastic(1, 1181.0, 0.0, 0.0), UnitsOption::kips_inches); }, nullptr},
      {"elastic circle of 1182 in", [] { return linear_section_size_stop(elastic(1, 1182.0, 0.0, 0.0), UnitsOption::kips_inches); },
       "PILE DIAMETER DIA MUST NOT BE ABOVE 1181.1"},
      {"elastic circle of 1e30 in", [] { return linear_section_size_stop(elastic(1, 1.0e30, 0.0, 0.0), UnitsOption::kips_inches); },
       "DIA = 1E+30"},
      {"elastic circle of 30 m", [] { return linear_section_size_stop(elastic(1, 30.0, 0.0, 0.0), UnitsOption::metric_m_kn); }, nullptr},
      {"elastic circle of 30.01 m", [] { return linear_section_size_stop(elastic(1, 30.01, 0.0, 0.0), UnitsOption::metric_m_kn); },
       "MUST NOT BE ABOVE 30"},
      {"elastic circle of 30001 mm", [] { return linear_section_size_stop(elastic(1, 30001.0, 0.0, 0.0), UnitsOption::metric_mm_kn); },
       "MUST NOT BE ABOVE 30000"},
      {"elastic circle of 1182 in, mixed units (inches)",
       [] { return linear_section_size_stop(elastic(1, 1182.0, 0.0, 0.0), UnitsOption::english_mixed); }, "ABOVE 1181.1"},
      {"elastic rectangle 14 wide, 1182 deep",
       [] { return linear_section_size_stop(elastic(2, 0.0, 14.0, 1182.0), UnitsOption::kips_inches); }, "WIDTH AND DEPTH"},
      {"elastic rectangle 1182 wide, depth 0 (the width)",
       [] { return linear_section_size_stop(elastic(2, 0.0, 1182.0, 0.0), UnitsOption::kips_inches); }, "WIDTH AND DEPTH"},
      {"elastic H-pile 1181 wide", [] { return linear_section_size_stop(elastic(3, 0.0, 1181.0, 14.0), UnitsOption::kips_inches); }, nullptr},
      // A circle's D= under the same ceiling, in each option.
      {"circle of 1181 in", [] { return circle_diameter_stop(1181.0, UnitsOption::kips_inches); }, nullptr},
      {"circle of 1182 in", [] { return circle_diameter_stop(1182.0, UnitsOption::kips_inches); },
       "THE CIRCLE DIAMETER D MUST NOT BE ABOVE 1181.1"},
      {"circle of 1182 in, mixed form", [] { return circle_diameter_stop(1182.0, UnitsOption::english_mixed); }, "ABOVE 1181.1"},
      {"circle of 1e4 in", [] { return circle_diameter_stop(1.0e4, UnitsOption::kips_inches); }, "D = 10000"},
      {"circle of 30 m", [] { return circle_diameter_stop(30.0, UnitsOption::metric_m_kn); }, nullptr},
      {"circle of 30.01 m", [] { return circle_diameter_stop(30.01, UnitsOption::metric_m_kn); }, "ABOVE 30"},
      {"circle of 30000 mm", [] { return circle_diameter_stop(30000.0, UnitsOption::metric_mm_kn); }, nullptr},
      {"circle of 30001 mm", [] { return circle_diameter_stop(30001.0, UnitsOption::metric_mm_kn); }, "ABOVE 30000"},
      {"circle of 1e30 mm", [] { return circle_diameter_stop(1.0e30, UnitsOption::metric_mm_kn); }, "D = 1E+30"},
      // A pier's count of bearing pads, taken to the nearest whole number.
      {"P= 0 pads", [] { return bearing_count_stop("P", 0.0); }, nullptr},
      {"P= -0.49 pads (0)", [] { return bearing_count_stop("P", -0.49); }, nullptr},
      {"P= -0.5 pads (-1)", [] { return bearing_count_stop("P", -0.5); }, "STRUCTURE COUNT P=        -1"},
      {"P= -2 pads", [] { return bearing_count_stop("P", -2.0); }, "STRUCTURE COUNT P=        -2 MUST NOT BE NEGATIVE"},
      {"P= -1e30 pads", [] { return bearing_count_stop("P", -1.0e30); }, "STRUCTURE COUNT P="},
      {"V= -3 pads", [] { return bearing_count_stop("V", -3.0); }, "STRUCTURE COUNT V=        -3"},
      // BOUNDA codes: R or F; a blank leaves the node's code.
      {"BOUNDA R F R F R F", [] { return boundary_code_stop(std::vector<int>{1, 4, 1}, std::vector<std::string>{"R", "F", "R", "F", "R", "F"}); }, nullptr},
      {"BOUNDA R and blanks", [] { return boundary_code_stop(std::vector<int>{1, 4, 1}, std::vector<std::string>{"R", "", " ", "", "", ""}); }, nullptr},
      {"BOUNDA X X X X X X", [] { return boundary_code_stop(std::vector<int>{1, 4, 1}, std::vector<std::string>{"X", "X", "X", "X", "X", "X"}); },
       "BOUNDA line      1      4      1 gives the code X in place 1 of F="},
      {"BOUNDA R F R F R 1", [] { return boundary_code_stop(std::vector<int>{2, 0, 0}, std::vector<std::string>{"R", "F", "R", "F", "R", "1"}); },
       "gives the code 1 in place 6"},
      // A LOAD line's nodes against the run's total: the first named when
      // past it, else the last of the range (first, last, step).
      {"LOAD node 24 of 24", [] { return load_node_past_stop(std::vector<int>{24, 0, 0}, 24); }, nullptr},
      {"LOAD nodes 19 to 24 of 24", [] { return load_node_past_stop(std::vector<int>{19, 24, 5}, 24); }, nullptr},
      {"LOAD node 25 of 24", [] { return load_node_past_stop(std::vector<int>{25, 0, 0}, 24); },
       "Load applied to node greater than total nodes\n Load applied to node number   25\n Analysis not run\n"},
      {"LOAD nodes 19 to 29 of 24 (the last named)", [] { return load_node_past_stop(std::vector<int>{19, 29, 5}, 24); },
       "node number   29"},
      {"LOAD nodes 30 to 40 of 24 (the first named)", [] { return load_node_past_stop(std::vector<int>{30, 40, 1}, 24); },
       "node number   30"},
      // An extra member's nodes: 1 to the structure's joints.
      {"extra member 1 to 24 of 24", [] { return extra_member_stop(1, 24, 24); }, nullptr},
      {"extra member 0 to 24", [] { return extra_member_stop(0, 24, 24); },
       " Extra member BAD! - connected to nodes           0          24  MUST remove"},
      {"extra member 19 to 25 of 24", [] { return extra_member_stop(19, 25, 24); }, "nodes          19          25"},
      {"extra member -3 to 19", [] { return extra_member_stop(-3, 19, 24); }, "nodes          -3          19"},
      // A mast's arm load needs an arm; none loaded takes any mast.
      {"mast arm, arm load 0.2", [] { return mast_arm_stop(true, 24.0, std::vector<double>{0.2}); }, nullptr},
      {"no mast arm, arm loads 0", [] { return mast_arm_stop(false, 0.0, std::vector<double>{0.0, 0.0}); }, nullptr},
      {"no mast arm, arm load in case 2", [] { return mast_arm_stop(false, 0.0, std::vector<double>{0.0, -0.1}); },
       "MAST ARM LOAD A= IS GIVEN BUT THE MAST HAS NO ARM\n Cantilever length W =  0.0000E+00 MUST BE GREATER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Message> stop = c.rule();
    ASSERT_EQ(stop.has_value(), c.words != nullptr) << words(stop);
    if (c.words) {
      EXPECT_NE(words(stop).find(c.words), std::string::npos) << words(stop);
    }
  }
}

// The ceilings of a pile spacing, a pile's or circle's size and a member's
// A, E and G, each as the manual states it in the option's own unit: the
// stated value itself is taken, the next double above it and one a
// millionth above it stop naming the key, with the value printed in digits
// that read as past the ceiling (not as the ceiling), and 1E30 stops too.
TEST(StructureDomains, StatedCeilingsInEveryUnitsOption) {
  const struct {
    UnitsOption units;
    double spacing, size, area, modulus;
  } options[] = {
      {UnitsOption::kips_inches, 1.0e4, 1181.1, 1.0e8, 1.0e10},
      {UnitsOption::english_mixed, 1.0e4, 1181.1, 1.0e8, 1.0e10},
      {UnitsOption::metric_m_kn, 254.0, 30.0, 6.46e4, 6.9e13},
      {UnitsOption::metric_mm_kn, 254000.0, 30000.0, 6.46e10, 6.9e7},
  };
  for (const auto& o : options) {
    SCOPED_TRACE(static_cast<int>(o.units));
    const auto value_read = [](const std::string& line, const std::string& before) {
      const std::size_t at = line.find(before);
      return at == std::string::npos ? std::nan("") : std::strtod(line.c_str() + at + before.size(), nullptr);
    };
    for (const double ceiling_factor : {1.0, 0.0, 1.0 + 1.0e-6, 1.0e30}) {
      SCOPED_TRACE(ceiling_factor);
      // 0.0 stands for the next double above the ceiling, or above the
      // ceiling's 4-byte image where that is above it (Zandor_gen's forms
      // hold 4-byte reals: the limit typed there is taken).
      const auto past = [&](double ceiling) {
        const double held = std::max(ceiling, static_cast<double>(static_cast<float>(ceiling)));
        return ceiling_factor == 0.0      ? std::nextafter(held, 2.0 * held)
               : ceiling_factor == 1.0e30 ? 1.0e30
                                          : ceiling * ceiling_factor;
      };
      const bool refused = ceiling_factor != 1.0;
      {
        const auto s = pile_spacing_stop("X", 3, past(o.spacing), o.units);
        ASSERT_EQ(s.has_value(), refused);
        if (s) {
          const std::string line = s->lines()[0];
          EXPECT_NE(line.find("Pile spacing   3 in X ="), std::string::npos) << line;
          EXPECT_GT(value_read(line, "in X = "), o.spacing) << line;
        }
      }
      {
        const auto c = circle_diameter_stop(past(o.size), o.units);
        ASSERT_EQ(c.has_value(), refused);
        if (c) EXPECT_GT(value_read(c->lines()[1], "D = "), o.size) << c->lines()[1];
        const auto d = linear_section_size_stop(elastic(1, past(o.size), 0.0, 0.0), o.units);
        ASSERT_EQ(d.has_value(), refused);
        if (d) EXPECT_GT(value_read(d->lines()[1], "DIA = "), o.size) << d->lines()[1];
      }
      const struct {
        std::size_t at;
        double ceiling;
        const char* key;
      } keys[] = {{3, o.area, "SET   2 : A = "}, {4, o.modulus, "SET   2 : E = "}, {5, o.modulus, "SET   2 : G = "}};
      for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // E on its ceiling with A and I small enough that E A and E I stay
        // below theirs.
        std::array<double, 6> v{1.0e-30, 1.0e-30, 1.0, 1.0e-30, 1.0, 1.0};
        v[k.at] = past(k.ceiling);
        const auto m = member_sign_stop(2, v, o.units);
        ASSERT_EQ(m.has_value(), refused) << words(m);
        if (!m) continue;
        const std::string line = m->lines()[1];
        EXPECT_GT(value_read(line, k.key), k.ceiling) << line;
        EXPECT_NE(line.find("MUST NOT BE ABOVE"), std::string::npos) << line;
      }
    }
  }
}

// E A and E I, the rigidities that swamp the piles' stiffness where each of
// E, A and I is within its own ceiling: at most 2 10^12 kips (8.9E12 kN) and
// 10^15 kip-in^2 (2.9E12 kN-m^2, 2.9E18 kN-mm^2). A rigid link of E 1E9 ksi
// on the columns of examples/pier.in (A 1000 in^2, I 80000 in^4) is taken
// in every option, converted by exact factors (1 in = 0.0254 m, 1 kip =
// 4.4482216152605 kN), and so is one on its cap beam (A 1200 in^2, I 90000
// in^4); the same on a section 10 times larger is not.
TEST(StructureDomains, RigiditiesOfAMemberInEveryUnitsOption) {
  const double kip = 4.4482216152605;
  const struct {
    UnitsOption units;
    double length, force, ea, ei;
  } options[] = {
      {UnitsOption::kips_inches, 1.0, 1.0, 2.0e12, 1.0e15},
      {UnitsOption::english_mixed, 1.0, 1.0, 2.0e12, 1.0e15},
      {UnitsOption::metric_m_kn, 0.0254, kip, 8.9e12, 2.9e12},
      {UnitsOption::metric_mm_kn, 25.4, kip, 8.9e12, 2.9e18},
  };
  for (const auto& o : options) {
    SCOPED_TRACE(static_cast<int>(o.units));
    const double stress = o.force / (o.length * o.length);  // a ksi in the option's stress unit
    const auto line = [&](double e, double a, double i2, double i3) {
      return std::array<double, 6>{i2 * std::pow(o.length, 4), i3 * std::pow(o.length, 4), 1.0,
                                   a * o.length * o.length, e * stress, 1700.0 * stress};
    };
    EXPECT_FALSE(member_sign_stop(1, line(1.0e9, 1000.0, 80000.0, 80000.0), o.units).has_value());
    EXPECT_FALSE(member_sign_stop(1, line(1.0e9, 1200.0, 90000.0, 90000.0), o.units).has_value());
    EXPECT_FALSE(member_sign_stop(1, line(4000.0, 1.0e8, 1.0e8, 1.0e8), o.units).has_value());
    const struct {
      const char* what;
      std::array<double, 6> v;
      const char* words;
    } cases[] = {
        {"A 10 times larger", line(1.0e9, 1.0e4, 80000.0, 80000.0), "SET   1 : E x A = "},
        {"first I 100 times larger", line(1.0e9, 1000.0, 8.0e6, 80000.0), "SET   1 : E x I (first value) = "},
        {"second I 100 times larger", line(1.0e9, 1000.0, 80000.0, 8.0e6), "SET   1 : E x I (second value) = "},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const auto m = member_sign_stop(1, c.v, o.units);
      ASSERT_TRUE(m.has_value());
      EXPECT_NE(words(m).find(c.words), std::string::npos) << words(m);
      EXPECT_NE(words(m).find("MUST NOT BE ABOVE"), std::string::npos) << words(m);
    }
    // On the ceiling itself, taken; just past it, refused.
    const double a = o.ea / (1.0e9 * stress);
    std::array<double, 6> v{1.0e-30, 1.0e-30, 1.0, a, 1.0e9 * stress, 1.0};
    while (v[4] * v[3] > o.ea) v[3] = std::nextafter(v[3], 0.0);
    EXPECT_FALSE(member_sign_stop(1, v, o.units).has_value());
    v[3] *= 1.0 + 1.0e-6;
    const auto m = member_sign_stop(1, v, o.units);
    ASSERT_TRUE(m.has_value());
    const std::string text = m->lines()[1];
    const std::size_t at = text.find("E x A = ");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_GT(std::strtod(text.c_str() + at + 8, nullptr), o.ea) << text;
  }
}

// The limit read back from the text of a refused value: the fewest digits
// past it, both ways, and no fewer than five.
TEST(StructureDomains, PastLimitTextReadsPastTheLimit) {
  const struct {
    double value, limit;
    bool above;
    const char* text;
  } cases[] = {
      {10000.1, 10000.0, true, "10000.1"},   {30.001, 30.0, true, "30.001"},
      {1.0e30, 1.0e10, true, "1E+30"},       {254.00000001, 254.0, true, "254.00000001"},
      {-1.0e-3, 0.0, false, "-0.001"},       {2.0, 1.0, true, "2"},
      {145.0420001, 145.042, true, "145.0420001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(past_limit_text(c.value, c.limit, c.above), c.text);
  }
  const double next = std::nextafter(1.0e4, 2.0e4);
  EXPECT_GT(std::strtod(past_limit_text(next, 1.0e4).c_str(), nullptr), 1.0e4);
}

}  // namespace
}  // namespace zandor::deck
