#pragma once
// The SPRING section's record as the bearing springs of the structure.
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/fem/bridge_springs.h"
#include "zandor/model/run_blocks.h"

namespace zandor::driver {

struct SpringInput {
  std::vector<fem::BridgeSpring> springs;
  int second_value = 0;  // the header line's second value, kept with the spring group
};

// The header line's count, then at most that many spring lines: the joint
// from column 1, then A= one value for all six directions or, when A= is
// absent or 0, S= six values. A joint of 0 ends the list, so fewer springs
// may come back than the header announced. A joint above `joints` or below
// 0 stops the run. Stiffnesses stay as given, as the echo prints them.
SpringInput bridge_springs(const deck::SpringSection& section, int joints, DiagnosticSink& sink, ReaderEcho& echo);

// The springs as given, in the analysis units: units option 3 gives the
// rotational stiffnesses (k4..k6) in kip-feet per radian, which become
// kip-inches per radian; the other options are read in their analysis units.
std::vector<fem::BridgeSpring> springs_in_analysis_units(std::vector<fem::BridgeSpring> springs,
                                                         model::UnitsOption units);

}  // namespace zandor::driver
