#pragma once
// Forming the frame members of the superstructure: per member its stiffness
// record (connectors on STF, the others on STB), its plot-file element record
// and its result record on FOR, with the fixed-end forces of the wall and
// mast member loads.
#include <array>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/record_file.h"
#include "zandor/model/member_properties.h"
#include "zandor/model/pile_cap.h"
#include "zandor/model/run_blocks.h"

namespace zandor::fem {

// The joints: coordinates and equations, entry j - 1 for joint j.
struct FrameNodes {
  std::span<const double> x;
  std::span<const double> y;
  std::span<const double> z;
  std::span<const model::NodeEquations> equations;
  int count() const { return static_cast<int>(x.size()); }
};

// The member loads of walls and masts, one value per load case.
struct MemberLoadData {
  model::StructureType kind = model::StructureType::pier;
  double spacing = 0.0;                     // S, between columns (wall loads per unit width)
  std::span<const double> wall_pressures;   // sound wall: L= per case
  std::span<const double> pole_loads;       // high mast: C= per case
  std::span<const double> arm_loads;        // high mast: A= per case
  std::span<const double> wall_factors;     // retaining wall: factor per case
  // Retaining wall: per column member (its ordinal among the wall's column
  // members), the pressures across the wall at node I and node J, then those
  // along it (wall_member_pressures).
  std::span<const std::array<double, 4>> wall_rows;
  // LRFD: the first `basic_cases` load cases are basic, the others their
  // combinations with the factors (combinations x basic, column by column);
  // 0 without combinations.
  int basic_cases = 0;
  std::span<const double> combination_factors;
};

struct FrameFiles {
  SequentialFile& stf;
  SequentialFile& stb;
  SequentialFile& results;  // FOR, after the frame group header
  SequentialFile& plot;     // PLF, after the frame group header
};

struct FrameFormResult {
  int formed = 0;       // F
  int connectors = 0;   // records on STF
  int stb_records = 0;  // records on STB
};

// Local fixed-end forces (12 x nload, column by column) of member `set`
// (1-based set number, 0 for none) with the ordinal `column_ordinal` (0-based,
// among the members of sets 2 .. c - 1) and length `length`.
std::vector<double> member_fixed_end_forces(const MemberLoadData& loads, const model::PropertyLayout& layout,
                                            int set, int column_ordinal, double length, int nload);

// Forms every member of `members` with the property sets `sets` (set s at
// index s - 1, sets.size() = nsets). `connector_released`: CONTROL P= is 0,
// so connectors are moment-free at node J. `low` receives the profile.
// A member whose node lies outside 1..J stops with the extra-member message,
// a member of zero length with its own message; a set above nsets is lowered
// to nsets with a warning.
FrameFormResult form_frame_elements(const FrameNodes& nodes, std::span<const model::FrameMember> members,
                                    std::span<const model::PropertySet> sets,
                                    const model::PropertyLayout& layout, const MemberLoadData& loads,
                                    bool connector_released, int material_option, int nload, FrameFiles files,
                                    std::span<int> low, DiagnosticSink& sink);

}  // namespace zandor::fem
