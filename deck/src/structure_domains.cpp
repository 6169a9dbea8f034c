/*
 * Checks structure, pile group, load, spring and member inputs, each function returning nullopt
 * when its input passes and a Message otherwise, built from Fortran-style formats or plain text
 * lines. Most messages stop the run, while pile_overlap_warning and columns_on_cap_stop only warn.
 * Where a list is checked, the first failing entry is the one reported, so the order of the checks
 * decides which message a bad input gets. Ceilings come from unit-dependent limits through
 * .in(units) and past_ceiling, and the offending value is printed with past_limit_text so it
 * visibly lies past the printed limit.
 */
#include "zandor/deck/structure_domains.h"
#include "zandor/common/fortran_format.h"
#include "zandor/deck/line_ranges.h"
#include "zandor/deck/pile_group_deck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace zandor::deck {

namespace {

// A length or stiffness that may be 0 but not below it (nor not a number).
bool not_negative(double v) { return v >= 0.0; }

// A limit or a given value in six significant digits, as the manual
// states the limits.
std::string six_digits(double v) {
  // 32 bytes hold any %.6G text of a double.
  char b[32];
  std::snprintf(b, sizeof b, "%.6G", v);
  return b;
}

}  // namespace

// Prints the value with 5 significant digits and adds one at a time until the text, read back,
// lies past the limit in the given direction, stopping at 17. For 1000000400 against 1E+09, 5 to 7
// digits all read back as 1E+09 and 8 digits give 1.0000004E+09; if no precision gets past, the
// 17-digit text is returned.
std::string past_limit_text(double value, double limit, bool above) {
  char b[40];
  for (int digits = 5; digits <= 17; ++digits) {
    std::snprintf(b, sizeof b, "%.*G", digits, value);
    const double read = std::strtod(b, nullptr);
    if (above ? read > limit : read < limit) break;
  }
  return b;
}

std::optional<Message> load_node_stop(int first_node) {
  // Node 0 passes here; only a negative first node stops.
  if (first_node >= 0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - Load applied to node',I8,' - the nodes are numbered from 1',/,' Analysis not run')",
        {first_node});
  return m;
}

std::optional<Message> load_node_past_stop(std::span<const int> nodes, int total) {
  // Up to three nodes are copied and missing ones stay 0 before line_range turns them into a first
  // and last node. The first node is reported when it is past the total, otherwise the last.
  std::array<int, 3> given{0, 0, 0};
  std::copy_n(nodes.begin(), std::min<std::size_t>(nodes.size(), 3), given.begin());
  const LineRange range = line_range(given);
  if (range.first <= total && range.last <= total) return std::nullopt;
  Message m;
  m.text(" *** ERROR - Load applied to node greater than total nodes")
      .fmt("(' Load applied to node number ',I4)", {range.first > total ? range.first : range.last})
      .text(" Analysis not run");
  return m;
}

std::optional<Message> load_range_stop(std::span<const int> nodes, std::span<const int> list,
                                       std::span<const int> range) {
  // A second node of 0 or below means no range end, so only a positive end below the start stops:
  // 5 then 2 stops, 5 then 0 passes.
  if (nodes.size() >= 2 && nodes[1] > 0 && nodes[1] < nodes[0]) {
    Message m;
    m.fmt("(' *** ERROR - LOAD line of nodes',I8,' to',I8,' - the last node is below the first',/,"
          "' The line would load no node. Analysis is not run.')",
          {nodes[0], nodes[1]});
    return m;
  }
  // A C= list whose first case is positive takes the place of L=, so the range is checked only
  // without one. An L= start of 0 or below counts as 1: L= 0 3 passes, L= 5 2 stops.
  const bool listed = !list.empty() && list[0] > 0;
  if (!listed && range.size() >= 2 && range[1] > 0 && range[1] < std::max(range[0], 1)) {
    Message m;
    m.fmt("(' *** ERROR - LOAD line L=',I8,I8,' - the last load case is below the first',/,"
          "' The line would load no case. Analysis is not run.')",
          {range[0], range[1]});
    return m;
  }
  return std::nullopt;
}

std::optional<Message> load_case_sign_stop(std::span<const int> list, std::span<const int> range) {
  // Only the first two L= values are checked. The C= list is read up to its first 0, so a negative
  // case after a 0 is not checked.
  for (std::size_t k = 0; k < 2 && k < range.size(); ++k) {
    if (range[k] >= 0) continue;
    Message m;
    m.fmt("(' *** ERROR - LOAD line L=',I8,' - load cases are numbered from 1',/,' Analysis is not run.')",
          {range[k]});
    return m;
  }
  for (const int c : list) {
    if (c == 0) break;
    if (c > 0) continue;
    Message m;
    m.fmt("(' *** ERROR - LOAD line C=',I8,' - load cases are numbered from 1',/,' Analysis is not run.')", {c});
    return m;
  }
  return std::nullopt;
}

std::optional<Message> spring_joint_zero_stop(int index, int count) {
  // A spring at node 0 stops only when its index lies within the header's count; a later one
  // passes here.
  if (index > count) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - Spring',I6,' of the',I6,' the SPRING header gives is attached to node 0',/,"
        "' Give each spring its node from 1, or lower the count',/,' Analysis not run')",
        {index, count});
  return m;
}

std::optional<Message> spring_count_stop(int count) {
  if (count >= 0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - The SPRING header gives',I8,' springs - the count is 0 or more',/,' Analysis not run')",
        {count});
  return m;
}

std::optional<Message> spring_stiffness_stop(int joint, const std::array<double, 6>& k) {
  static const char* const names[6] = {"X", "Y", "Z", "XX", "YY", "ZZ"};
  for (std::size_t d = 0; d < 6; ++d) {
    // not_negative is false for NaN, so a NaN stiffness also stops, reported in the first such
    // direction.
    if (not_negative(k[d])) continue;
    Message m;
    m.fmt("(' *** ERROR - Spring at node',I6,' : stiffness ',A,' =',E12.4,' MUST NOT BE NEGATIVE',/,"
          "' Analysis not run')",
          {joint, std::string(names[d]), k[d]});
    return m;
  }
  return std::nullopt;
}

// Codes 0 and up pass; only a negative code stops.
std::optional<Message> column_end_code_stop(int line, int code) {
  // Any code above 1 is the tip: Zandor_gen writes the tip's node number.
  if (code >= 0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - COLUMN load line',I4,' gives the end code',I8,/,"
        "' It must be 1 (the top) or above 1 (the tip); 0 ends the loads')",
        {line, code});
  return m;
}

std::optional<Message> column_load_case_stop(int load_case, int load_cases) {
  if (column_load_case_given(load_case, load_cases)) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - COLUMN load case number L=',I6,' is outside the load cases 1 to',I6)", {load_case, load_cases});
  return m;
}

std::optional<Message> column_spring_stop(int end, const std::array<double, 6>& k) {
  static const char* const names[6] = {"X", "Y", "Z", "Theta-X", "Theta-Y", "Theta-Z"};
  for (std::size_t d = 0; d < 6; ++d) {
    if (not_negative(k[d])) continue;
    Message m;
    m.fmt("(' *** ERROR - COLUMN ',A,' spring ',A,' =',E12.4,' MUST NOT BE NEGATIVE')",
          {std::string(end == 0 ? "top" : "tip"), std::string(names[d]), k[d]});
    return m;
  }
  return std::nullopt;
}

std::optional<Message> tip_stiffness_stop(int itip, double tstif) {
  // Only ITIP 1 or 2 has its tip spring checked; any other ITIP passes whatever TSTIF is.
  if ((itip != 1 && itip != 2) || not_negative(tstif)) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - TSTIF =',E12.4,' (the tip spring of ITIP',I2,') MUST NOT BE NEGATIVE',/)", {tstif, itip});
  return m;
}

std::optional<Message> shaft_concrete_stop(double slump, double unit_weight) {
  // Slump is checked first, so when both are negative only the slump is reported.
  const char* what = !not_negative(slump) ? "SLUMP S=" : !not_negative(unit_weight) ? "UNIT WEIGHT M=" : nullptr;
  if (what == nullptr) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - THE SHAFT CONCRETE ',A,E12.4,' OF THE PILE LINE MUST NOT BE NEGATIVE')",
        {std::string(what), !not_negative(slump) ? slump : unit_weight});
  return m;
}

std::optional<Message> pile_grid_stop(int npx, int npy, std::span<const std::string> lines_read) {
  Message m;
  // NPX is checked before NPY. Up to two of the lines read are appended, the NPX, NPY line first
  // and the pile line before it second.
  if (npx < 1) {
    m.fmt("(' *** ERROR - NPX =',I6,' - the pile group needs at least 1 pile in X')", {npx});
  } else if (npy < 1) {
    m.fmt("(' *** ERROR - NPY =',I6,' - the pile group needs at least 1 pile in Y')", {npy});
  } else {
    return std::nullopt;
  }
  static const char* const roles[] = {" The line read as NPX, NPY: ", " The line read before it as the pile line: "};
  for (std::size_t k = 0; k < std::min<std::size_t>(lines_read.size(), 2); ++k) m.text(roles[k] + lines_read[k]);
  return m;
}

std::optional<Message> single_row_stop(int npx, int npy) {
  // Stops a single row: exactly one of NPX and NPY equal to 1 with the other above it. So 1 x 4
  // stops while 1 x 1 and 3 x 4 pass.
  if (!(npx == 1 && npy > 1) && !(npy == 1 && npx > 1)) return std::nullopt;
  Message m;
  m.blank()
      .blank()
      .text(" *** Error - Can not specify a single row of piles.")
      .text(" Must have more rows and remove piles to get single row")
      .text(" or a 1 x 1 (Single) pile.")
      .blank()
      .blank();
  return m;
}

std::optional<Message> batter_pile_stop(long long pile, int piles) {
  if (pile >= 1 && pile <= piles) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - Pile number',I6,' in BATTER is outside the piles 1 to',I6)", {static_cast<int>(pile), piles});
  return m;
}

std::optional<Message> single_pile_columns_stop(int pile_positions, int columns) {
  // One pile position with one column (or none) passes; two or more columns stop.
  if (pile_positions != 1 || columns <= 1) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - MORE THAN ONE COLUMN ON A SINGLE PILE',/,' NUMBER OF COLUMNS = ',I5,/)", {columns});
  return m;
}

std::optional<Message> cantilever_elements_stop(bool arm, double cantilever_length, int span_nodes,
                                                int cantilever_nodes) {
  // The stop needs an arm, a positive cantilever length, span nodes of 0 or more and a negative
  // cantilever node count; a NaN length passes.
  if (!arm || !(cantilever_length > 0.0) || span_nodes < 0 || cantilever_nodes >= 0) return std::nullopt;
  Message m;
  m.fmt("( / / ' *** ERROR - NUMBER OF ELEMENTS PER CANTILEVER MUST BE 1 OR MORE' / / )", {});
  return m;
}

std::optional<Message> first_pile_spacing_stop(std::string_view axis, double spacing) {
  if (spacing > 0.0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - First pile spacing in ',A,' =',G12.5,' - it must be greater than 0.0')",
        {std::string(axis), spacing});
  return m;
}

std::optional<Message> pile_spacing_stop(std::string_view axis, int k, double spacing, UnitsOption units) {
  const double ceiling = widest_pile_spacing.in(units);
  if (spacing > 0.0 && !past_ceiling(spacing, ceiling)) return std::nullopt;
  Message m;
  // A positive spacing past the ceiling is printed with past_limit_text against the ceiling. A
  // spacing of 0, a negative one or NaN takes the second message, which prints the value as read.
  if (spacing > 0.0) {
    m.fmt("(' *** ERROR - Pile spacing',I4,' in ',A,' = ',A,' - it must not be above',G12.5)",
          {k, std::string(axis), past_limit_text(spacing, ceiling), ceiling});
    return m;
  }
  m.fmt("(' *** ERROR - Pile spacing',I4,' in ',A,' =',G12.5,' - it must be greater than 0.0')",
        {k, std::string(axis), spacing});
  return m;
}

std::optional<Message> pile_overlap_warning(std::string_view axis, int k, double spacing, double width) {
  // Written as a negation, so a NaN spacing or width gives no warning; the group is analysed
  // either way.
  if (!(spacing < width)) return std::nullopt;
  Message m;
  m.fmt("(' *** Warning - Pile spacing',I4,' in ',A,' =',G12.5,' is less than the pile width',G12.5,/,"
        "' The piles overlap: the group is analysed as given')",
        {k, std::string(axis), spacing, width});
  return m;
}

std::optional<Message> batter_range_stop(std::span<const int> range, bool listed) {
  // Only a range with no pile list is checked; a last pile of 0 or below means no end and passes.
  if (listed || range.size() < 2 || !(range[1] > 0 && range[1] < range[0])) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - BATTER line of piles',I8,' to',I8,' - the last pile is below the first',/,"
        "' The line would batter no pile')",
        {range[0], range[1]});
  return m;
}

std::optional<Message> free_length_subelements_stop(int count) {
  if (count >= 0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - PILE line S=',I8,' - the sub-elements of the free length are 0 or more')", {count});
  return m;
}

std::optional<Message> batter_stop(std::string_view key, double value) {
  // The magnitude is checked, so -12 passes; BATTER 18 stops and prints 1.5 horizontal to 1
  // vertical.
  if (std::abs(value) <= 12.0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - BATTER ',A,'=',G12.5,' - read as',G12.5,' horizontal to 1 vertical',/,"
        "' A batter is at most 12 (per 12 of depth, 1 to 1), or a slope up to 0.5')",
        {std::string(key), value, std::abs(value) / 12.0});
  return m;
}

std::optional<Message> cap_gap_stop(double gap) {
  // A gap of 0 is allowed; NaN stops.
  if (not_negative(gap)) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - CAP GAP Z=',E12.4,' UNDER THE CAP BASE MUST NOT BE NEGATIVE',/)", {gap});
  return m;
}

std::optional<Message> cap_cell_thickness_stop(int i, int j, double t) {
  // The thickness must be strictly positive; 0 and NaN stop.
  if (t > 0.0) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - PILE CAP CELL',2I5,' THICKNESS T =',E12.4,' MUST BE GREATER THAN 0.0',/)", {i, j, t});
  return m;
}

std::optional<Message> columns_on_cap_stop(double offset, double spacing, int columns, double cap_width,
                                           std::string_view label) {
  // The columns stand at offset + (k - 1) spacing, so last is the position of k = columns; offset
  // 2, spacing 10 and 3 columns give last 22.
  const double last = offset + (columns - 1) * spacing;
  // A relative tolerance: a column on the cap's edge is on the cap.
  const double slack = 1.0e-6 * std::max(cap_width, 1.0);
  // With cap width 30 the slack is 3.0E-5, so an offset of -1.0E-5 or a last column at 30.00002
  // still passes. Under width 1 the slack stays 1.0E-6, and no columns at all pass.
  if (columns < 1 || (offset >= -slack && last <= cap_width + slack)) return std::nullopt;
  // The first column is reported when it is off the low edge, otherwise the last column and its
  // position.
  const bool first_off = !(offset >= -slack);
  Message m;
  m.fmt("(/,' *** Warning - PIER COLUMN',I4,' AT X =',G12.5,A,' STANDS OFF THE CAP (0.0 TO',G12.5,')',/,"
        "' The columns stand at O= + (k - 1) S=: O=',G12.5,' S=',G12.5,/)",
        {first_off ? 1 : columns, first_off ? offset : last, std::string(label), cap_width, offset, spacing});
  return m;
}

std::optional<Message> pier_material_option_stop(int j) {
  // Only 1, 2 and 3 pass.
  if (j >= 1 && j <= 3) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - PIER MATERIAL OPTION J=',I6,' MUST BE 1, 2 OR 3',/)", {j});
  return m;
}

std::optional<Message> structure_count_stop(std::string_view key, std::span<const int> counts) {
  // Zero passes; the first negative count is the one reported.
  for (const int v : counts) {
    if (v >= 0) continue;
    Message m;
    m.fmt("(/,' *** ERROR - STRUCTURE COUNT ',A,'=',I10,' MUST NOT BE NEGATIVE',/)", {std::string(key), v});
    return m;
  }
  return std::nullopt;
}

std::optional<Message> bearing_count_stop(std::string_view key, double count) {
  // The count is a real. Anything at or below -0.5 rounds to a negative integer and stops, so -0.4
  // passes and -0.5 prints as -1; values below the int range print as its least value.
  if (!(count <= -0.5)) return std::nullopt;
  const double least = static_cast<double>(std::numeric_limits<int>::min());
  return structure_count_stop(key, std::array{count < least ? std::numeric_limits<int>::min()
                                                            : static_cast<int>(std::lround(count))});
}

std::optional<Message> boundary_code_stop(std::span<const int> range, std::span<const std::string> codes) {
  // Only each code's first character is checked: empty, blank, R and F pass, so "FX" passes and
  // "X" stops. Places count from 1, and missing range values print as 0.
  for (std::size_t d = 0; d < codes.size(); ++d) {
    const std::string& code = codes[d];
    if (code.empty() || code[0] == ' ' || code[0] == 'R' || code[0] == 'F') continue;
    const auto at = [&](std::size_t k) { return k < range.size() ? range[k] : 0; };
    Message m;
    m.fmt("(/,' *** ERROR - BOUNDA line',3I7,' gives the code ',A,' in place',I2,' of F=',/,"
          "' A code must be F (fixed) or R (free)',/)",
          {at(0), at(1), at(2), code.substr(0, 1), static_cast<int>(d) + 1});
    return m;
  }
  return std::nullopt;
}

std::optional<Message> cantilever_length_stop(double w) {
  if (not_negative(w)) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - LENGTH OF CANTILEVERS W=',E12.4,' MUST NOT BE NEGATIVE',/)", {w});
  return m;
}

std::optional<Message> wall_width_stop(double width, std::span<const double> case_values) {
  // A width of 0 or below is accepted when every case value is 0, and when there are no case
  // values at all.
  if (width > 0.0 || std::all_of(case_values.begin(), case_values.end(), [](double v) { return v == 0.0; }))
    return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - WALL WIDTH S =',E12.4,' ON THE STRUCTURE LINE',"
        "' MUST BE GREATER THAN 0.0',/,' The wall pressures act over this width',/)",
        {width});
  return m;
}

std::optional<Message> extra_member_stop(int i, int j, int joints) {
  // Both nodes must lie in 1 to joints.
  if (i >= 1 && i <= joints && j >= 1 && j <= joints) return std::nullopt;
  Message m;
  m.text(list_line({" Extra member BAD! - connected to nodes", i, j, " MUST remove"}));
  return m;
}

std::optional<Message> mast_arm_stop(bool arm, double w, std::span<const double> arm_loads) {
  // Arm loads are allowed without an arm only when all of them are 0.
  if (arm || std::all_of(arm_loads.begin(), arm_loads.end(), [](double v) { return v == 0.0; })) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - MAST ARM LOAD A= IS GIVEN BUT THE MAST HAS NO ARM',/,"
        "' Cantilever length W =',E12.4,' MUST BE GREATER THAN 0.0 to carry it',/)",
        {w});
  return m;
}

std::optional<Message> bearing_spacing_stop(int k, double spacing) {
  // A spacing of 0 or NaN stops as well as a negative one.
  if (spacing > 0.0) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - SPACING',I4,' BETWEEN BEARING PADS =',E12.4,' MUST BE GREATER THAN 0.0',/,"
        "' The pads are given from left to right',/)",
        {k, spacing});
  return m;
}

std::optional<Message> member_torsion_stop(int group, double j) {
  // J = 0 passes; a negative or NaN J stops.
  if (not_negative(j)) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - MEMBER PROPERTY SET',I4,' : J =',E12.4,' MUST NOT BE NEGATIVE',/)", {group, j});
  return m;
}

std::optional<Message> member_property_stop(int group, std::string_view name, double value) {
  // Only a strictly positive value passes; G gets its own text.
  if (value > 0.0) return std::nullopt;
  Message m;
  if (name == "G") {
    m.fmt("(/,' *** ERROR - MEMBER PROPERTY SET',I4,' : G =',E12.4,' MUST NOT BE NEGATIVE',/,"
          "' (G= 0 or no G= takes E / 2.4)',/)",
          {group, value});
    return m;
  }
  m.fmt("(/,' *** ERROR - MEMBER PROPERTY SET',I4,' : ',A,' =',E12.4,' MUST BE GREATER THAN 0.0',/,"
        "' A blank or missing property line after the structure line reads as 0.0',/)",
        {group, std::string(name), value});
  return m;
}

std::optional<Message> member_sign_stop(int group, const std::array<double, 6>& values, UnitsOption units) {
  // The six values are I, I, J, A, E, G in that order, and 0 passes here. A negative one stops
  // first, with J sent to member_torsion_stop. Then A, E and G are checked against their unit
  // ceilings, then the rigidities E x A and E x each I.
  static const char* const names[6] = {"I (first value)", "I (second value)", "J", "A", "E", "G"};
  for (std::size_t k = 0; k < 6; ++k) {
    if (!(values[k] < 0.0)) continue;
    return k == 2 ? member_torsion_stop(group, values[k]) : member_property_stop(group, names[k], values[k]);
  }
  const std::pair<std::size_t, double> ceilings[] = {{3, largest_member_area.in(units)},
                                                      {4, largest_member_modulus.in(units)},
                                                      {5, largest_member_modulus.in(units)}};
  for (const auto& [k, ceiling] : ceilings) {
    if (!past_ceiling(values[k], ceiling)) continue;
    Message m;
    m.fmt("(/,' *** ERROR - MEMBER PROPERTY SET',I4,' : ',A,' = ',A,' MUST NOT BE ABOVE ',A,/,"
          "' A larger one swamps the stiffness of the piles and joints it frames into',/)",
          {group, std::string(names[k]), past_limit_text(values[k], ceiling), six_digits(ceiling)});
    return m;
  }
  // The rigidities E A and E I, in the option's force and force-length^2.
  const double e = values[4];
  const struct {
    const char* name;
    std::size_t at;
    double ceiling;
  } rigidities[] = {{"A", 3, largest_axial_rigidity.in(units)},
                    {"I (first value)", 0, largest_flexural_rigidity.in(units)},
                    {"I (second value)", 1, largest_flexural_rigidity.in(units)}};
  for (const auto& r : rigidities) {
    // E is checked alone first, so E and A can each pass their own ceilings and the product still
    // stop here.
    const double product = e * values[r.at];
    if (!past_ceiling(product, r.ceiling)) continue;
    Message m;
    m.fmt("(/,' *** ERROR - MEMBER PROPERTY SET',I4,' : E x ',A,' = ',A,' (E = ',A,', ',A,' = ',A,')',/,"
          "' MUST NOT BE ABOVE ',A,' - the member would swamp the stiffness of the piles',/,"
          "' and joints it frames into; a rigid link needs no more',/)",
          {group, std::string(r.name), past_limit_text(product, r.ceiling), six_digits(e), std::string(r.name),
           six_digits(values[r.at]), six_digits(r.ceiling)});
    return m;
  }
  return std::nullopt;
}

std::optional<Message> used_member_set_stop(std::span<const std::array<double, 6>> values,
                                            const std::vector<bool>& used, std::span<const int> groups,
                                            bool connectors_released) {
  // Only sets present in both values and used are visited.
  const auto sets = static_cast<int>(std::min(values.size(), used.size()));
  for (int k = 1; k <= sets; ++k) {
    // Sets are visited 2, 3, ... and then 1 last: with 3 sets, k = 1, 2, 3 gives sets 2, 3, 1, so
    // a fault in set 2 is reported before one in set 1.
    const int set = k < sets ? k + 1 : 1;
    const auto at = static_cast<std::size_t>(set - 1);
    if (!used[at]) continue;
    // Here the values are laid out A, J, I, I, E, G, unlike member_sign_stop. Each must be above 0
    // except J, which may be 0.
    const std::array<double, 6>& v = values[at];
    // The message names the group number given for the set when it is positive, else the set
    // number.
    const int group = at < groups.size() && groups[at] > 0 ? groups[at] : set;
    if (auto stop = member_torsion_stop(group, v[1])) return stop;
    const std::pair<const char*, double> checked[] = {
        {"A", v[0]}, {"E", v[4]}, {"G", v[5]}, {"I (first value)", v[2]}, {"I (second value)", v[3]}};
    for (const auto& [name, x] : checked) {
      if (x > 0.0) continue;
      if (set == 1 && connectors_released && name == std::string_view("I (second value)")) continue;
      return member_property_stop(group, name, x);
    }
  }
  return std::nullopt;
}

std::optional<Message> member_length_stop(int member, int i, int j, double length) {
  // Two joints at one place give 0; a negative or NaN length stops too.
  if (length > 0.0) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - MEMBER',I6,' FROM JOINT',I6,' TO JOINT',I6,' HAS LENGTH',E12.4,"
        "/,' Its two joints stand at one place',/)",
        {member, i, j, length});
  return m;
}

std::optional<Message> h_pile_shape_stop(double depth, double flange_width, double flange_thickness,
                                         double web_thickness) {
  const std::pair<const char*, double> sizes[] = {
      {"DEPTH D", depth}, {"FLANGE WIDTH B", flange_width}, {"FLANGE THICKNESS F", flange_thickness},
      {"WEB THICKNESS W", web_thickness}};
  for (const auto& [name, v] : sizes) {
    // The sizes are checked in the order D, B, F, W, and each must be positive and finite.
    if (v > 0.0 && std::isfinite(v)) continue;
    Message m;
    m.fmt("(' *** Error - THE H-PILE ',A,' MUST BE GREATER THAN 0.0',/,' The input value =',E12.4)",
          {std::string(name), v});
    return m;
  }
  if (web_thickness > flange_width) {
    Message m;
    m.text(" *** Error - THE H-PILE WEB THICKNESS W MUST NOT EXCEED THE FLANGE WIDTH B")
        .fmt("(' The input values: W =',E12.4,'   B =',E12.4)", {web_thickness, flange_width});
    return m;
  }
  // The depth must exceed 2F strictly: D = 10 with F = 5 stops.
  if (!(2.0 * flange_thickness < depth)) {
    Message m;
    m.text(" *** Error - THE H-PILE DEPTH D MUST EXCEED TWICE THE FLANGE THICKNESS F")
        .fmt("(' The input values: D =',E12.4,'   F =',E12.4)", {depth, flange_thickness});
    return m;
  }
  return std::nullopt;
}

std::optional<Message> shell_thickness_stop(double thickness, double diameter, bool shell_confines) {
  // A zero thickness passes when the shell does not confine. Otherwise 0 < H < D / 2 is needed, so
  // H = 12 with D = 24 stops.
  if (thickness == 0.0 && !shell_confines) return std::nullopt;
  if (thickness > 0.0 && 2.0 * thickness < diameter) return std::nullopt;
  Message m;
  m.text(" *** Error - THE STEEL SHELL THICKNESS H MUST BE ABOVE 0.0 AND BELOW HALF THE DIAMETER")
      .fmt("(' The input values: H =',E12.4,'   D =',E12.4)", {thickness, diameter});
  return m;
}

}  // namespace zandor::deck
