#pragma once
// Bearing springs: uncoupled springs from a structure joint to ground with
// six stiffnesses along and about the global axes X, Y, Z.
#include <array>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/record_file.h"
#include "zandor/fem/element_records.h"
#include "zandor/model/pile_cap.h"
#include "zandor/model/run_blocks.h"

namespace zandor::fem {

// One spring line: the joint (1-based) and its six stiffnesses k1..k6.
struct BridgeSpring {
  int joint = 0;
  std::array<double, 6> k{};
};

struct SpringFiles {
  SequentialFile& stf;
  SequentialFile& results;  // FOR, after the spring group header
  SequentialFile& plot;     // PLF, after the spring group header
};

// The result record of a spring: its joint's equations and its values.
SpringResultRecord spring_record(const BridgeSpring& spring, std::span<const model::NodeEquations> equations);

// Writes per spring (stiffnesses in the analysis units) its plot-file
// element record, its stiffness record diag(|k1| .. |k6|) with zero loads on
// STF, and its result record on FOR; `low` receives the profile.
void form_bridge_springs(std::span<const BridgeSpring> springs, std::span<const model::NodeEquations> equations,
                         int nload, SpringFiles files, std::span<int> low);

// The six forces of a spring under the displacements u (all equations):
// f(i) = |k(i)| u(LM(i)), 0 where there is no equation; moments back to
// kip-ft in units option 3.
std::array<double, 6> spring_forces(const SpringResultRecord& r, std::span<const double> u,
                                    model::UnitsOption units);

// Reads `count` spring result records from FOR (standing after the group
// header) and gives each spring's joint and forces; fewer when a record is
// missing or damaged.
struct SpringForceRow {
  int joint = 0;
  std::array<double, 6> f{};
};
std::vector<SpringForceRow> spring_member_forces(SequentialFile& results, int count, std::span<const double> u,
                                                 model::UnitsOption units);

}  // namespace zandor::fem
