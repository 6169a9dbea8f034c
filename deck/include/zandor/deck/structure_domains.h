#pragma once
// The domains of the load, spring, section, member and geometry values of
// the input file, and the run's words for a value outside them: the engine
// stops with them, and Zandor_gen's Retrieve refuses the file in the same
// words, so that no value the run refuses is taken as another model.
//
// A domain follows the physics or the formula the value feeds: a node or a
// load case of the model, a stiffness, thickness or length that is not
// negative, piles that do not overlap, columns that stand on the cap. A zero
// load, a negative load factor and the defaults of the readers (a case of 0
// is case 1, a last node of 0 the first) stay as they are.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/message.h"
#include "zandor/common/units.h"

namespace zandor::deck {

// A LOAD line's first node: the first of its range, counted from 1 (a first
// node of 0 ends the section). A node below 1 names none of the model's.
std::optional<Message> load_node_stop(int first_node);

// A LOAD or FREELD line's nodes (first, last, step) against the `total` the
// run numbers: the first, then the last, at most the total.
std::optional<Message> load_node_past_stop(std::span<const int> nodes, int total);

// A LOAD line's ranges, nodes (first, last, step) and cases L= (used where
// no list C= is given): a last above 0 below the first names no node or
// case at all, and the line's loads would be lost without a word (a last of
// 0 or below is the first).
std::optional<Message> load_range_stop(std::span<const int> nodes, std::span<const int> list,
                                       std::span<const int> range);

// A LOAD line's cases: its range L= (first, last, step) and its list C=
// (up to the first 0) name cases from 1. A negative case is no case (a
// first or last of 0 keeps its default: case 1, the first); a negative
// step counts as 1.
std::optional<Message> load_case_sign_stop(std::span<const int> list, std::span<const int> range);

// A SPRINGS line: its joint from 1 while the count of the SPRING header
// asks for more springs (a joint of 0 would drop this spring and every one
// after it), and its six stiffnesses not negative (a negative spring pushes
// the joint the way it moves). `index` counts from 1.
std::optional<Message> spring_joint_zero_stop(int index, int count);

// The SPRING header's count of springs: 0 or more (below 0 the springs
// after it would be passed over without a word).
std::optional<Message> spring_count_stop(int count);
std::optional<Message> spring_stiffness_stop(int joint, const std::array<double, 6>& k);

// A COLUMN load line's end code: 1 the top, above 1 the tip (0 ends the loads).
std::optional<Message> column_end_code_stop(int line, int code);

// A COLUMN load line's case L=: one of the run's cases, 1 to NUMLC.
std::optional<Message> column_load_case_stop(int load_case, int load_cases);

// The COLUMN section's end springs, `end` 0 the top and 1 the tip: each of
// the six not negative.
std::optional<Message> column_spring_stop(int end, const std::array<double, 6>& k);

// TSTIF, the tip spring of ITIP 1 or 2: not negative (0 leaves the tip
// without a spring; a negative one pulls the tip down as it rises).
std::optional<Message> tip_stiffness_stop(int itip, double tstif);

// The PILE line's S= and M=, the slump and unit weight of a drilled shaft's
// fluid concrete: the normal stress on a rock socket's wall is the fluid
// concrete's pressure, unit weight times depth times the slump chart's
// factor. Neither is negative: a negative weight draws the socket's wall
// in and its side resistance turns with it; a slump is a drop of the cone.
// 0 (neither given) leaves no pressure on the wall.
std::optional<Message> shaft_concrete_stop(double slump, double unit_weight);

// A pier's columns (N= of its structure line) on a group of one pile
// position: the single pile's head carries one column; a second would
// stand on a cap that has no grid to carry it. The run builds no pier in a
// foundation-stiffness run, nor where it analyses the piles alone.
std::optional<Message> single_pile_columns_stop(int pile_positions, int columns);

// A pier's or a mast's cantilevers (`arm`) of a length W= above 0 off a cap
// beam (B='s first value 0 or more): their elements, B='s second value or
// the cantilever taper's steps less 1, 1 or more. A cantilever of no
// element would be a member from the column's top to itself.
std::optional<Message> cantilever_elements_stop(bool arm, double cantilever_length, int span_nodes,
                                                int cantilever_nodes);

// The first pile spacing of a direction (X or Y): above 0. From the first
// spacing of 0 on, each repeats the one before it; the first has none.
std::optional<Message> first_pile_spacing_stop(std::string_view axis, double spacing);

// A ceiling as the manual states it in each units option's own unit (the
// English mixed form reads these kinds in inches, square inches and ksi, as
// option 0), so that a value typed equal to the stated limit is taken in
// every option, where one ceiling converted by a factor came out a rounding
// below it (10^4 GPa as 9999.999999999998 kN/mm^2).
struct StatedCeiling {
  double kips_inches = 0.0;
  double metres = 0.0;
  double millimetres = 0.0;
  constexpr double in(UnitsOption units) const {
    return units == UnitsOption::metric_m_kn    ? metres
           : units == UnitsOption::metric_mm_kn ? millimetres
                                                : kips_inches;
  }
};

// Whether `value` passes the stated `ceiling`. Zandor_gen holds values in
// 4-byte reals, and the limit typed there reads as its nearest one, which
// may lie a rounding above it (6.9E13 as 6.9000000176E13): that is the
// limit too.
constexpr bool past_ceiling(double value, double ceiling) {
  return value > ceiling && value > static_cast<double>(static_cast<float>(ceiling));
}

// A value refused for passing `limit` (above it, or below it where
// `above` is false), as text: the fewest significant digits (5 to 17) that
// still read as past the limit, so that 10000.1 against 10000 does not
// print as "10000." nor 30.001 against 30 as "0.3000E+02".
std::string past_limit_text(double value, double limit, bool above = true);

// A pile spacing (X or Y, the k-th from 1, after the repeat rule): above 0
// (a negative spacing puts a row behind the one before it, and the group's
// width short of its rows), and at most 10^4 in (254 m): over twice the
// longest pile cap built (some 114 m), under which two neighbouring piles
// stand; a cap stretched past it leaves its shells' stiffness below the
// round-off of the joints around it, and the run stopped on a joint of no
// stiffness. A spacing below the pile width `width` (piles that overlap) is
// warned of: the run goes on with it.
inline constexpr StatedCeiling widest_pile_spacing{1.0e4, 254.0, 254000.0};
std::optional<Message> pile_spacing_stop(std::string_view axis, int k, double spacing, UnitsOption units);
std::optional<Message> pile_overlap_warning(std::string_view axis, int k, double spacing, double width);

// The pile grid NPX x NPY: at least one pile each way. `lines_read` the
// lines the run took as the grid line and, before it, the pile line (none,
// or either): a line of a group above left out shifts the lines after it,
// so the stop names them.
std::optional<Message> pile_grid_stop(int npx, int npy, std::span<const std::string> lines_read = {});

// A grid of one row of several piles (NPX or NPY 1, the other above 1). The
// cap is built of shell cells between two rows of the grid, and such a grid
// has none: the run takes a line of piles as a grid of two rows or more
// whose other positions MISSING leaves out (the cells stay), or one pile
// as a 1 x 1 grid.
std::optional<Message> single_row_stop(int npx, int npy);

// A pile a BATTER line names (its list, or its range run out): 1 to the
// grid's `piles`.
std::optional<Message> batter_pile_stop(long long pile, int piles);

// A BATTER line's range of piles (first, last, step), where no list P= is
// given: a last above 0 below the first names no pile, and the line's
// batter would be lost without a word (a last of 0 is the first).
std::optional<Message> batter_range_stop(std::span<const int> range, bool listed);

// The PILE line's S=, the sub-elements of each pile's free length: a count,
// 0 or more (0 and 1 leave the free length one element).
std::optional<Message> free_length_subelements_stop(int count);

// The batter of a BATTER line's X=, Y= or C= as typed: the old form (above
// 0.5, run per 12 of depth) no more than 12, a pile of at most 1 to 1. A
// flatter pile is no pile the soil curves of a vertical pile describe.
std::optional<Message> batter_stop(std::string_view key, double value);

// The cap's gap Z= under its base: not negative (a gap is a distance).
std::optional<Message> cap_gap_stop(double gap);

// A CAP cell line's T=, where given: above 0, as the CAP line's.
std::optional<Message> cap_cell_thickness_stop(int i, int j, double t);

// A pier's columns on the cap: column k at O + (k - 1) S, each within the
// cap's width along X (0 to `cap_width`, the pile group's). Lengths in the
// file's units (`label` their unit).
std::optional<Message> columns_on_cap_stop(double offset, double spacing, int columns, double cap_width,
                                           std::string_view label);

// The structure line's counts: columns N=, intermediate nodes per column
// C=, the steps of its tapers T= and its extra members and extra property
// sets A=. None below 0 (a negative B= has a meaning: no cap beam).
// The structure line's material option J= (1 linear, 2 nonlinear, 3
// linear with interaction diagrams; no J= is 1): any other names no form of
// the property groups that follow.
std::optional<Message> pier_material_option_stop(int j);

std::optional<Message> structure_count_stop(std::string_view key, std::span<const int> counts);

// A pier's count of bearing pads, the first value of P= (taken to the
// nearest whole number) or, where that is 0 or less, V=: 0 or more. A
// negative count would drop the pads and their spacings without a word.
std::optional<Message> bearing_count_stop(std::string_view key, double count);

// A BOUNDA line's codes F= (its nodes `range`): each given letter F (fixed,
// no equation) or R (free); a blank leaves the node's code as it was. Any
// other letter would leave it too, where the file asked for a code.
std::optional<Message> boundary_code_stop(std::span<const int> range, std::span<const std::string> codes);

// A structure line's cantilever length W=: not negative. The spacings
// between its bearing pads: above 0 (the pads are given from left to right;
// a negative spacing folds the beam back on itself, a zero one puts two
// pads, and a member of no length, in one place).
std::optional<Message> cantilever_length_stop(double w);

// A retaining or sound wall's pressures act over its width S= (the
// structure line's): a wall loaded in some case of `case_values` (its L=
// factors or pressures) needs a width above 0, or the pressures reach no
// member and a run with nothing in its piles reads as converged.
std::optional<Message> wall_width_stop(double width, std::span<const double> case_values);
std::optional<Message> bearing_spacing_stop(int k, double spacing);

// An extra member's two nodes: each one of the structure's `joints` (1 to
// joints); the run stops on a member that names any other.
std::optional<Message> extra_member_stop(int i, int j, int joints);

// A mast's arm load acts along its arm members: a load in some case of
// `arm_loads` on a mast without an arm (`arm` false: W= absent, 0 or less,
// or a word read as 0.0; `w` the length the run took) would be dropped
// without a word.
std::optional<Message> mast_arm_stop(bool arm, double w, std::span<const double> arm_loads);

// A member property set's torsion constant J: not negative (0 gives a
// member no torsional stiffness).
std::optional<Message> member_torsion_stop(int group, double j);

// A member property set's area, moduli and inertias (`name` "A", "E", "G",
// "I (first value)" or "I (second value)"): above 0, else the frame is
// singular where a member uses the set. A blank or missing property line
// reads as zeros, so the run names that too.
std::optional<Message> member_property_stop(int group, std::string_view name, double value);

// A member property line's values as the file gives them, (I first, I
// second, J, A, E, G): none below 0, in the words above. A 0 is left to the
// run, which refuses it only where a member uses the set (Zandor_gen keeps
// an unused set as zeros, and a centre beam's E of 0 removes the beam).
// Past the ceilings below the run no longer answers soundly: a member far
// stiffer than the piles and joints it frames into swamps their stiffness in
// the round-off of the condensed structure. Measured on a two-column bent
// (its columns made rigid) and a high mast on four piles (its pole and arm
// made rigid) in sand, in every units option, against the rigid answer (the
// limit as the stiffness grows; the mast's loads reach the cap whatever its
// stiffness): the results stay within 0.1 per cent up to E A 3E12 kips,
// E I 8E14 kip-in^2, E 3E10 ksi (an A of 60 in^2), A 1E8 in^2 (of steel)
// and G 1E13 ksi; they are 0.2 to 0.4 per cent off from E A 6E12, E I 8E15,
// E 1E11 and A 1E9, and a sign wrong from E A 3E13. The ceilings stand a
// factor of 3 to 10 below where the results leave it, and above every
// rigid link of E 1E8 to 1E9 ksi on a section of ordinary size, a cap beam
// of up to 2000 in^2 included.
// E and G: 10^10 ksi, 6.9E13 kPa, 6.9E7 kN/mm^2.
inline constexpr StatedCeiling largest_member_modulus{1.0e10, 6.9e13, 6.9e7};
// A: 10^8 in^2, 6.46E4 m^2, 6.46E10 mm^2.
inline constexpr StatedCeiling largest_member_area{1.0e8, 6.46e4, 6.46e10};
// E A, the member's axial rigidity: 2 10^12 kips, 8.9E12 kN.
inline constexpr StatedCeiling largest_axial_rigidity{2.0e12, 8.9e12, 8.9e12};
// E I of each I value, its flexural rigidity: 10^15 kip-in^2, 2.9E12 kN-m^2,
// 2.9E18 kN-mm^2.
inline constexpr StatedCeiling largest_flexural_rigidity{1.0e15, 2.9e12, 2.9e18};
std::optional<Message> member_sign_stop(int group, const std::array<double, 6>& values, UnitsOption units);

// The sets the members use (used[s - 1] for set s), each with its values
// as the run takes them, {A, J, I3, I2, E, G} after grading, and the input
// group that names it: the first set the run stops on, looked at in the
// run's order (the sets as given, 2 onward, then the connectors' set 1,
// derived from set 2): J not negative, then A, E, G, I3 and I2 above 0. A
// set of zero stiffness leaves the frame singular. Released connectors
// (`connectors_released`) are pinned about their second axis on purpose.
std::optional<Message> used_member_set_stop(std::span<const std::array<double, 6>> values,
                                            const std::vector<bool>& used, std::span<const int> groups,
                                            bool connectors_released);

// A member between two joints at one place (an extra member from a node to
// itself, say) has no length and no stiffness. `member` counts the run's
// members: the connectors, the generated members, then the extra ones.
std::optional<Message> member_length_stop(int member, int i, int j, double length);


// An H-pile's shape: depth, flange width, flange and web thickness above 0,
// the web no thicker than the flange is wide and the two flanges less deep
// than the pile (else the web has no depth and the section no properties).
std::optional<Message> h_pile_shape_stop(double depth, double flange_width, double flange_thickness,
                                         double web_thickness);

// A round section's steel shell H=: 0 for none, else above 0 and below
// half the diameter D= (a shell of half the diameter leaves the concrete no
// core, and its confining ratio 4 t / (D - 2 t) is infinite); above 0 where
// the shell confines the concrete (C=2).
std::optional<Message> shell_thickness_stop(double thickness, double diameter, bool shell_confines);

}  // namespace zandor::deck
