#pragma once
// The values of the control, pile-group, LOAD, SPRINGS and CAP lines that
// the run stops on, and its words for them: the engine stops with them, and
// Zandor_gen's Retrieve refuses the file in the same words, so that no file the
// run refuses is saved as another model that runs.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zandor/common/message.h"
#include "zandor/common/ties.h"
#include "zandor/deck/line_ranges.h"
#include "zandor/deck/run_control_deck.h"

namespace zandor::deck {

// NUMLC, the count of load cases before the first CONTROL line's keys: 0
// or more (every per-load-case array is sized by it).
inline std::optional<Message> load_case_count_stop(int numlc) {
  if (numlc >= 0) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - The number of load cases NUMLC was given as ',I6,/,' It must be 0 or more')", {numlc});
  return m;
}

// The nodes per pile N= of the first CONTROL line, as the run takes it:
// the table of each element's pile segment holds the elements of at most
// `most_nodes_per_pile` nodes (the number in a 12-wide field, which no
// 4-byte value fills).
inline std::optional<Message> nodes_per_pile_stop(int nodes) {
  if (nodes <= most_nodes_per_pile) return std::nullopt;
  Message m;
  m.text(" *** ERROR - TOO MANY NODES PER PILE FOR THE PILE SEGMENT TABLE")
      .fmt("(' Nodes per pile =',I12,'   The largest number allowed =',I5)", {nodes, most_nodes_per_pile});
  return m;
}

// The stiffness-run flag (S= of the first CONTROL line): 0 or 1. The run
// reads its structure as a foundation-stiffness run for any flag but 0 and
// builds its load cases and report as one only for 1, so any other value
// would analyse a half of each and print it as a sound result.
inline std::optional<Message> stiffness_run_stop(int flag) {
  if (flag == 0 || flag == 1) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - The stiffness-run flag (S= of the first CONTROL line) was given as',I12,/,"
        "' It must be 0 (no stiffness run) or 1 (foundation-stiffness run)',/)",
        {flag});
  return m;
}

// IFLEX (S= of the second CONTROL line): 0, 1 and 2 select a soil mode, a
// negative value the mode of its magnitude, 1 to 5; any other positive value
// is run as 0 with a warning. Below -5 there is no mode.
inline std::optional<Message> soil_option_stop(int iflex) {
  if (iflex >= -5) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - IFLEX (S= of the second CONTROL line) was given as',I12,/,"
        "' It must be 0, 1 or 2, or -1 to -5',/)",
        {iflex});
  return m;
}

// NLOPT (P= of the second CONTROL line), the pile material option: 1
// linear, 2 nonlinear, 3 linear with interaction diagrams. It has no
// default: each reads the pile groups in its own layout.
inline std::optional<Message> nonlinear_option_stop(int nlopt) {
  if (nlopt >= 1 && nlopt <= 3) return std::nullopt;
  Message m;
  m.fmt("(/,' *** Error - NLOPT MUST BE INPUT AS',/,' 1 FOR LINEAR',"
        "' MATERIAL ANALYSIS WITHOUT INTERACTION DIAGRAMS OR',/,"
        "' 2 FOR NONLINEAR MATERIAL ANALYSIS. OR',/,"
        "' 3 FOR LINAEAR MATERAIL ANALYSIS AND INTERACTION DIAGRAMS')",
        {});
  return m;
}

// Whether soil option IFLEX gives the piles soil springs: 0, 1, -1, -2
// and -3 do (a positive value past 2 runs as 0); 2, -4 and -5 do not.
inline bool soil_option_takes_springs(int iflex) { return iflex == 0 || iflex == 1 || iflex > 2 || (iflex >= -3 && iflex <= -1); }

// A SOIL section of no layer (L=0) where the piles take soil springs and the
// run analyses load cases (NUMLC above 0; a foundation-stiffness run keeps
// the 0 it is given): the piles' soil equations would have no spring, and
// every pile would move freely through the ground. `soil_equations` whether
// the piles have soil equations at all (a SOIL section, not a column run);
// they do wherever the piles stand, in the ground or wholly above it.
inline std::optional<Message> soil_without_layers_stop(int iflex, bool soil_equations, int layers, int load_cases) {
  if (layers > 0 || !soil_equations || !soil_option_takes_springs(iflex) || load_cases <= 0) return std::nullopt;
  Message m;
  m.blank()
      .text(" *** ERROR - The SOIL section gives no layers (L=0): the piles have no soil springs")
      .text(" Give the soil layers, or use IFLEX 2 (no soil)")
      .blank();
  return m;
}

// The MISSING section's count against the grid's `grid_piles` positions:
// not negative, and at least one pile left.
inline std::optional<Message> missing_count_stop(long long count, long long grid_piles) {
  if (count >= 0 && count < grid_piles) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - Number of missing piles =',I10,' - the grid of',I10,' piles must keep at least one')",
        {count, grid_piles});
  return m;
}

// The MISSING section's positions, (X, Y) pairs from 1 as the run reads
// them, as many as its count (a line of 0 0, or the ':' that ends the
// section, read as one does not end the list): each inside the npx x npy
// grid, where it names a pile, and none given twice.
inline std::optional<Message> missing_positions_stop(std::span<const int> positions, int npx, int npy) {
  for (std::size_t k = 0; k + 1 < positions.size(); k += 2) {
    const int i = positions[k];
    const int j = positions[k + 1];
    Message m;
    if (i < 1 || i > npx || j < 1 || j > npy) {
      m.fmt("(' *** ERROR - Missing pile position',2I6,' is outside the grid of',I4,' x',I4,' piles')",
            {i, j, npx, npy});
      return m;
    }
    for (std::size_t n = 0; n < k; n += 2) {
      if (positions[n] == i && positions[n + 1] == j) {
        m.fmt("(' *** ERROR - Missing pile position',2I6,' is given twice')", {i, j});
        return m;
      }
    }
  }
  return std::nullopt;
}

// The p-y multiplier of the k-th row of piles (from 0) along `axis` ("X" or
// "Y"): a row that holds piles needs one above 0, or its piles would stand
// in the soil without lateral springs.
inline std::optional<Message> py_multiplier_stop(int k, const std::string& axis, double value) {
  if (value > 0.0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - P-Y multiplier',I4,' in ',A,' =',G12.5,' - a row of piles needs one greater than 0.0')",
        {k + 1, axis, value});
  return m;
}

// The rows of an npx x npy grid of pile positions that hold a pile: along X
// (the grid's columns) and along Y (its rows). `missing` gives the left-out
// positions as (X, Y) pairs from 1; a position outside the grid, or one
// given twice, leaves out nothing more.
inline std::array<int, 2> rows_holding_piles(int npx, int npy, std::span<const int> missing) {
  npx = std::max(npx, 0);
  npy = std::max(npy, 0);
  std::vector<char> present(static_cast<std::size_t>(npx) * static_cast<std::size_t>(npy), 1);
  for (std::size_t k = 0; k + 1 < missing.size(); k += 2) {
    const int x = missing[k];
    const int y = missing[k + 1];
    if (x >= 1 && x <= npx && y >= 1 && y <= npy)
      present[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(npx) + static_cast<std::size_t>(x - 1)] = 0;
  }
  std::array<int, 2> rows{};
  for (int x = 0; x < npx; ++x) {
    bool any = false;
    for (int y = 0; y < npy; ++y) any = any || present[static_cast<std::size_t>(y * npx + x)] != 0;
    rows[0] += any ? 1 : 0;
  }
  for (int y = 0; y < npy; ++y) {
    bool any = false;
    for (int x = 0; x < npx; ++x) any = any || present[static_cast<std::size_t>(y * npx + x)] != 0;
    rows[1] += any ? 1 : 0;
  }
  return rows;
}

// The p-y multipliers of soil option 0: the first rows[0] of `x` and the
// first rows[1] of `y` (those of the rows holding piles, in order) each
// above 0; one the line does not give reads as 0. The first in fault.
inline std::optional<Message> py_multipliers_stop(std::span<const double> x, std::span<const double> y,
                                                  std::array<int, 2> rows) {
  const auto check = [](std::span<const double> values, int n, const char* axis) -> std::optional<Message> {
    for (int k = 0; k < n; ++k) {
      const double v = std::cmp_less(k, values.size()) ? values[static_cast<std::size_t>(k)] : 0.0;
      if (auto stop = py_multiplier_stop(k, axis, v)) return stop;
    }
    return std::nullopt;
  };
  if (auto stop = check(x, rows[0], "X")) return stop;
  return check(y, rows[1], "Y");
}

// The cases of a LOAD line against the run's `nload` cases: its range L=
// (first, last, step; the list C= not given) or its list C= (up to the
// first 0) must name cases 1 to nload, and the list no more than nload of
// them. A case outside would name no column of the load matrix.
inline std::optional<Message> load_cases_stop(std::span<const int> list, std::span<const int> range, int nload) {
  const int first = !range.empty() ? range[0] : 0;
  const int last = range.size() > 1 ? range[1] : 0;
  bool outside = false;
  if (list.empty() || list[0] <= 0) {
    outside = std::max(first, 1) > nload || last > nload;
  } else {
    const std::vector<int> cases = load_line_cases(list, range);
    outside = std::any_of(cases.begin(), cases.end(), [nload](int c) { return c < 1 || c > nload; }) ||
              static_cast<long long>(cases.size()) > nload;
  }
  if (!outside) return std::nullopt;
  Message m;
  m.text(" *** ERROR - Load case generation greater than total number of cases")
      .text(" Either First or Last case in generation is in error")
      .text(" Analysis is not run.");
  return m;
}

// With load combinations, the highest case a LOAD line names (the largest of
// its whole list C=, or of the first and last of its range L=) must be a
// given one, 1 to `nlc`: the combination cases are formed from the given
// ones, and loads given for one of them would be replaced without a word.
inline Message combination_case_words(std::string_view what, int load_case, int nlc) {
  Message m;
  m.fmt("(' *** ERROR - ',A,' for load case',I4,' but only',I4,' load cases are given')",
        {std::string(what), load_case, nlc})
      .text(" The load combinations are formed from the given cases by the program")
      .text(" Analysis is not run.");
  return m;
}
inline std::optional<Message> combination_case_stop(std::string_view what, int highest, int nlc) {
  if (highest <= nlc) return std::nullopt;
  return combination_case_words(what, highest, nlc);
}
inline int highest_load_case(std::span<const int> list, std::span<const int> range) {
  if (!list.empty() && list[0] > 0) return *std::max_element(list.begin(), list.end());
  const int first = !range.empty() ? range[0] : 0;
  const int last = range.size() > 1 ? range[1] : 0;
  return std::max(first, last);
}

// The structure line's column height H= above 0, and with more than one
// column their spacing S= above 0: the bent's nodes would stand at one
// place. Both faults are told at once.
inline std::optional<Message> bent_size_stop(int columns, double spacing, double height) {
  Message m;
  bool stops = false;
  if (columns > 1 && !(spacing > 0.0)) {
    m.fmt("( / / ' *** ERROR - SPACING between columns MUST BE',' GREATER than 0.0' / / )", {});
    stops = true;
  }
  if (!(height > 0.0)) {
    m.fmt("( / / ' *** ERROR - HEIGHT of Columns MUST be GREATER',' THAN 0.0' / / )", {});
    stops = true;
  }
  if (!stops) return std::nullopt;
  return m;
}

// A SPRINGS line's joint: 1 to the structure's `joints` (0 ends the list).
inline std::optional<Message> spring_joint_stop(int joint, int joints) {
  if (joint > joints) {
    Message m;
    m.fmt("(' *** ERROR - Spring attached to node greater than total',' nodes',/,"
          "' Spring attached to node number ',I4,/,' Analysis not run')",
          {joint});
    return m;
  }
  if (joint < 0) {
    Message m;
    m.fmt("(' *** ERROR - Spring attached to a negative node number',/,"
          "' Spring attached to node number ',I4,/,' Analysis not run')",
          {joint});
    return m;
  }
  return std::nullopt;
}

// The CAP line's R=, the weight of the input eight-point rule: above 0 and
// at most 1 (its last four points weigh 1 - R). An R= of -1, like none,
// takes the fixed rule's weight.
inline constexpr double cap_rule_weight_unset = -1.0;
inline std::optional<Message> cap_rule_weight_stop(double r) {
  if (r == cap_rule_weight_unset || (r > 0.0 && r <= 1.0)) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - CAP R=',G12.4,' MUST BE ABOVE 0.0 AND AT MOST 1.0')", {r});
  return m;
}

// Cap cells that remain (of the grid's, those REMOVE leaves) are shells of
// the cap's material and thickness: they need a CAP section to give them.
inline std::optional<Message> cap_section_stop(bool cap_given, bool cells_remain) {
  if (cap_given || !cells_remain) return std::nullopt;
  Message m;
  m.text("")
      .text(" *** ERROR - THE STRUCTURE HAS PILE CAP CELLS BUT THE INPUT HAS NO CAP SECTION")
      .text(" *** Add a CAP section with the cap material and thickness");
  return m;
}

// The CAP line's thickness T (as read), where cap cells remain: above 0,
// unless every cell is given a thickness of its own above 0.
inline std::optional<Message> cap_thickness_stop(double t, bool every_cell_given) {
  if (t > 0.0 || every_cell_given) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - PILE CAP THICKNESS T =',E12.4,' ON THE CAP LINE',"
        "' MUST BE GREATER THAN 0.0',/,' A blank or missing CAP line reads as 0.0',/)",
        {t});
  return m;
}

// The cap's material where cap cells remain: E above 0; Poisson's ratio U
// above -1 and below 0.5, the range of an isotropic elastic material (its
// shear modulus E / 2(1 + U) and bulk modulus E / 3(1 - 2U) positive: at
// U = -1 the shells' membrane and plate matrices, E / (1 - U^2), are
// infinite); a G= given (0 derives it from E and U) above 0. Each finite.
inline std::optional<Message> cap_material_stop(double e, double nu, double g_given) {
  if (!(e > 0.0) || !std::isfinite(e)) {
    Message m;
    m.fmt("(/,' *** ERROR - PILE CAP MODULUS OF ELASTICITY E =',E12.4,' ON THE CAP LINE',"
          "' MUST BE GREATER THAN 0.0',/,' A word in place of the number reads as 0.0',/)",
          {e});
    return m;
  }
  if (!(nu > -1.0 && nu < 0.5)) {
    Message m;
    m.fmt("(/,' *** ERROR - PILE CAP POISSONS RATIO U =',G12.4,' ON THE CAP LINE',"
          "' MUST BE ABOVE -1.0 AND BELOW 0.5',/)",
          {nu});
    return m;
  }
  if (g_given < 0.0 || !std::isfinite(g_given)) {
    Message m;
    m.fmt("(/,' *** ERROR - PILE CAP SHEAR MODULUS G =',E12.4,' ON THE CAP LINE',"
          "' MUST BE GREATER THAN 0.0',/,' (G= 0 or no G= takes E / 2(1 + U))',/)",
          {g_given});
    return m;
  }
  return std::nullopt;
}

// The PILE header's partial-fixity factor P=: it scales a fixed head's
// capacity down, so it is 1 or less (1 a fully fixed head, within the
// 4-byte rounding 1.00001); above it would raise the head's capacity beyond
// its section's.
inline std::optional<Message> partial_fixity_stop(std::optional<double> p) {
  if (!p || *p < 1.00001) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - The partial fixity factor P= of the PILE section is',G14.6,/,"
        "' It must be 1 or less (1 a fully fixed head)',/)",
        {*p});
  return m;
}

// The piles' height above the ground `z` (the pile line's F=, or its cap
// elevation E= less the ground) against the segments' lengths (one unit):
// the free length lies in the first segment, and the embedded elements
// need a length, so z is no more than the first segment and below the
// whole pile. A height summed onto the first segment's length (a cap
// elevation less the ground) is on it, and one on the whole pile's length
// leaves no embedded length, in every units option.
inline std::optional<Message> free_height_stop(double z, std::span<const double> lengths) {
  double length = 0.0;
  for (const double l : lengths) length += l;
  if (!lengths.empty() && common::length_below(lengths[0], z, length)) {
    Message m;
    m.text(" *** Error - LENGTH OF PILE ABOVE GROUND MUST BE LESS THAN OR EQUAL TO LENGTH OF "
           "FIRST PILE SEGMENT");
    return m;
  }
  if (!(z > 0.0) || common::length_below(z, length, length)) return std::nullopt;
  Message m;
  m.text(" *** ERROR - LENGTH OF PILE ABOVE GROUND MUST BE LESS THAN THE PILE LENGTH")
      .fmt("(' Length above ground =',E12.4,'   Pile length =',E12.4)", {z, length});
  return m;
}

// IFLEX -5 with a SOIL section analyses the piles alone: no soil springs and
// no structure above them (pier, wall, mast and cap are not built). Without
// a SOIL section the run takes IFLEX 2 (with its warning), which builds the
// structure and loads it; a column run's piles are the column.
inline bool piles_alone(int iflex, bool soil_section, bool column) { return iflex == -5 && soil_section && !column; }

// The piles alone: LOAD lines (`load_lines`, those naming a first node
// other than 0) would have no joint to act on, and a run that went on would
// print every pile force as 0 as if the loads were carried.
inline std::optional<Message> loads_without_structure_stop(int iflex, bool soil_section, bool column, int load_cases,
                                                           int load_lines) {
  if (!piles_alone(iflex, soil_section, column) || load_cases <= 0 || load_lines <= 0) return std::nullopt;
  Message m;
  m.blank()
      .fmt("(' *** ERROR - IFLEX -5 analyses the piles alone, without soil and without the',/,"
           "' structure above them (pier, wall, mast and cap are not built): the',I6,' lines',/,"
           "' of the LOAD section would not be applied. Use IFLEX 2 (no soil) to load the',/,"
           "' structure, or leave the LOAD section out. Analysis is not run.')",
           {load_lines})
      .blank();
  return m;
}

// A pier's or a bare cap's loads come from the LOAD section alone (a wall's
// or a mast's from its own lines): without the section, load cases to run
// (`load_cases` above 0) would load nothing, and a run that went on would
// print zero forces as the structure's results.
inline std::optional<Message> no_load_section_stop(bool load_section, bool loads_from_load_section_only, int load_cases) {
  if (load_section || !loads_from_load_section_only || load_cases <= 0) return std::nullopt;
  Message m;
  m.fmt("(/,/,' *** ERROR - No loads applied to the structure',' (no LOAD header)',/)", {});
  return m;
}

}  // namespace zandor::deck
