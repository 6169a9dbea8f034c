/*
 * Builds the stiffness record of each frame member, in member order. For each member it checks the
 * node numbers and clamps the property number. It gets the member's axes and length from
 * member_local_axes, and its per-case fixed-end loads from member_fixed_end_forces, which are then
 * rotated to global. frame_member_matrices gives the 12 by 12 stiffness and the recovery rows, and
 * make_stiffness_record joins them with the two nodes' equation numbers. Connectors (property 1)
 * go to STF and all other members to STB, and a result record is written for every member formed.
 */
#include "zandor/fem/frame_elements.h"

#include <algorithm>
#include <cstdlib>

#include "zandor/common/fortran_format.h"
#include "zandor/common/structure_records.h"
#include "zandor/fem/element_records.h"
#include "zandor/fem/frame_members.h"
#include "zandor/fem/geometry.h"
#include "zandor/fem/pile_system.h"

namespace zandor::fem {

namespace {

using model::StructureType;

// Load-case tables can be shorter than the case count; a case past the end reads as zero, so it
// adds no load.
double case_value(std::span<const double> v, int k) {
  return static_cast<std::size_t>(k) < v.size() ? v[static_cast<std::size_t>(k)] : 0.0;
}

[[noreturn]] void bad_member_stop(DiagnosticSink& sink, int i, int j) {
  sink.stop({list_line({" Extra member BAD! - connected to nodes", i, j, " MUST remove"})});
}

}  // namespace

// Returns 12 local end forces per load case, case k in entries 12k to 12k + 11. Column sets run
// from 2 up to, but not including, layout.cap_beam. When basic_cases lies strictly between 0 and
// nload, only the first basic_cases cases are built here, and matmul_accumulate with
// combination_factors handles the other nload - basic_cases columns; otherwise every case is built
// directly. Structure kinds not handled below give all zeros.
std::vector<double> member_fixed_end_forces(const MemberLoadData& loads, const model::PropertyLayout& layout,
                                            int set, int column_ordinal, double length, int nload) {
  std::vector<double> q(static_cast<std::size_t>(12 * nload), 0.0);
  const bool column = set >= 2 && set < layout.cap_beam;
  const bool combined = loads.basic_cases > 0 && loads.basic_cases < nload;
  const int cases = combined ? loads.basic_cases : nload;
  for (int k = 0; k < cases; ++k) {
    std::span<double> qk(q.data() + 12 * k, 12);
    switch (loads.kind) {
      case StructureType::retaining_wall: {
        const double f = case_value(loads.wall_factors, k);
        // No load on non-columns, on a zero factor, or when the column has no row; wall_rows is
        // indexed by column ordinal, not by set number.
        if (!column || f == 0.0 || column_ordinal < 0 ||
            static_cast<std::size_t>(column_ordinal) >= loads.wall_rows.size()) {
          break;
        }
        const auto& row = loads.wall_rows[static_cast<std::size_t>(column_ordinal)];
        // All four row values are scaled by spacing times the case factor; fixed_end_forces_linear
        // takes the first two as transverse intensities and the last two as axial ones.
        const double s = loads.spacing * f;
        fixed_end_forces_linear(qk, row[0] * s, row[1] * s, row[2] * s, row[3] * s, length);
        break;
      }
      case StructureType::sound_wall:
        if (column) fixed_end_forces_dir2(qk, case_value(loads.wall_pressures, k) * loads.spacing, length);
        break;
      case StructureType::high_mast:
        // Pole columns take the pole load, and sets from cap_beam up to, not including,
        // extra_start take the arm load, both uniform along local direction 3; extra members get
        // none.
        if (column) {
          fixed_end_forces_dir3(qk, case_value(loads.pole_loads, k), length);
        } else if (set >= layout.cap_beam && set < layout.extra_start) {
          fixed_end_forces_dir3(qk, case_value(loads.arm_loads, k), length);
        }
        break;
      default:
        break;
    }
  }
  if (combined) matmul_accumulate(q, 12, cases, nload - cases, loads.combination_factors);
  return q;
}

FrameFormResult form_frame_elements(const FrameNodes& nodes, std::span<const model::FrameMember> members,
                                    std::span<const model::PropertySet> sets,
                                    const model::PropertyLayout& layout, const MemberLoadData& loads,
                                    bool connector_released, int material_option, int nload, FrameFiles files,
                                    std::span<int> low, DiagnosticSink& sink) {
  FrameFormResult result;
  const int joints = nodes.count();
  const int nsets = static_cast<int>(sets.size());
  // Starts at -1 so the first column member gets ordinal 0; it counts column members using the
  // property before any clamping and selects the wall_rows entry.
  int column_ordinal = -1;
  int n = 0;
  for (const model::FrameMember& m : members) {
    // n is the 1-based member number used in the plot file, messages and result records.
    ++n;
    // Node numbers are 1-based; an end outside 1..joints ends the run in bad_member_stop, which
    // never returns.
    if (m.node_i < 1 || m.node_i > joints || m.node_j < 1 || m.node_j > joints) {
      bad_member_stop(sink, m.node_i, m.node_j);
    }
    int p = std::abs(m.property);
    if (p >= 2 && p < layout.cap_beam) ++column_ordinal;
    // A property past the last set is lowered to the last set, keeping sets[p - 1] in range.
    if (p > nsets) {
      // The member is analysed with another section than the input gives:
      // the report carries that, not only the screen.
      p = nsets;
      sink.warning(message_lines("(/,' THE MATERIAL PROPERTY NUMBER FOR THE ELEMENT IS TOO',' LARGE',/,"
                                "' IT HAS BEEN CHANGED TO THE LARGEST NUMBER = ',I3)",
                                {p}));
    }
    const bool connector = p == 1;
    // Only a connector may get a released J end, and only when connector_released is set.
    const ReleaseCode release = connector && connector_released ? ReleaseCode::released_j : ReleaseCode::fixed;

    write_plot_element(files.plot, plot_frame_element(n, m.node_i, m.node_j, 0, p, static_cast<int>(release)));

    const auto i = static_cast<std::size_t>(m.node_i - 1);
    const auto j = static_cast<std::size_t>(m.node_j - 1);
    const MemberAxes axes = member_local_axes(nodes.x[i], nodes.y[i], nodes.z[i], nodes.x[j], nodes.y[j], nodes.z[j]);
    // Coincident end nodes give zero length; the run stops with the member and node numbers.
    if (axes.length <= 0.0) {
      sink.stop(message_lines("(' *** ERROR - Member number ',I4,' has zero length',/,"
                             "' It is connected between nodes ',I4,' and ',I4,/,"
                             "' It is probably an extra member connected from',/,"
                             "' a column base to a pile head and is in error',/,/)",
                             {n, m.node_i, m.node_j}));
    }

    const std::vector<double> q = member_fixed_end_forces(loads, layout, p, column_ordinal, axes.length, nload);
    std::vector<double> global(static_cast<std::size_t>(12 * nload));
    // Each case's 12 local forces are rotated as four 3-vectors before they enter the record.
    for (int k = 0; k < nload; ++k) {
      const auto g = member_loads_to_global(axes.r, std::span<const double>(q.data() + 12 * k, 12));
      std::copy(g.begin(), g.end(), global.begin() + 12 * k);
    }

    const model::PropertySet& props = sets[static_cast<std::size_t>(p - 1)];
    const MemberMatrices mm = frame_member_matrices(axes.r, axes.length, props, release);

    // Node I's six equation numbers fill slots 0-5 and node J's fill 6-11, matching the element
    // matrix order.
    std::array<int, 12> lm{};
    for (int d = 0; d < 6; ++d) {
      lm[static_cast<std::size_t>(d)] = nodes.equations[i][static_cast<std::size_t>(d)];
      lm[static_cast<std::size_t>(6 + d)] = nodes.equations[j][static_cast<std::size_t>(d)];
    }
    const ElementStiffnessRecord record = make_stiffness_record(lm, mm.k, global, 12, nload);
    // nonlinear_frame_stiffness later rewrites only the STB sequence, so connectors must stay on
    // their own file.
    if (connector) {
      write_element_record(files.stf, record, nload, low);
      ++result.connectors;
    } else {
      write_element_record(files.stb, record, nload, low);
      ++result.stb_records;
    }
    ++result.formed;

    FrameResultRecord fr;
    fr.number = n;
    fr.node_i = m.node_i;
    fr.node_j = m.node_j;
    fr.property = m.property;
    fr.lm = lm;
    fr.length = axes.length;
    fr.area = props.a;
    fr.s8 = mm.s8;
    // The result record keeps the local, unrotated fixed-end forces alongside the rotation r and
    // the recovery rows s8.
    fr.q = q;
    fr.r = axes.r;
    fr.material_option = material_option;
    files.results.write(build_frame_result(fr));
  }
  return result;
}

}  // namespace zandor::fem
