/*
 * Recovers and prints one load case's pile results in a fixed order. The sequence is
 * displacements, out-of-balance forces, nonlinear strains, element records with failure ratios,
 * soil resistances and checks, tip forces and torques, then element forces. Along the way it
 * writes binary records to the files in `files` and raises soil maxima in `maxima`. Optional hooks
 * supply the pier displacements and the pile force summary. The helpers compute soil spring
 * resistances as stiffness times the displacements gathered through the soil list, sum them by
 * component, add tip forces and scatter them into per-pile records. `in` is taken by value, and
 * its force table is moved into the result.
 */
#include "zandor/report/pile_results.h"

#include <array>
#include <optional>
#include <cassert>
#include <ostream>
#include <string>
#include <vector>

#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/report_units.h"
#include "zandor/fem/pile_element.h"
#include "zandor/report/pile_element_force_report.h"
#include "zandor/report/pile_strain_report.h"
#include "zandor/report/pile_tip_report.h"

namespace zandor::report {

namespace {

using model::UnitsOption;

// Metric options print the out-of-balance and soil sums in G14.5; the others print in fixed-point
// fields.
bool metric(UnitsOption u) { return u == UnitsOption::metric_m_kn || u == UnitsOption::metric_mm_kn; }

const char* force_label(UnitsOption u) { return common::report_units(u).force; }

// The out-of-balance and soil sums are printed as computed.
const char* moment_label(UnitsOption u) { return common::report_units(common::computing_units(u)).moment; }

void print_imbalance_summary(Report& report, std::span<const double> g, UnitsOption u) {
  // The six rows follow: the first three are forces and take force_label, the last three are
  // moments and take moment_label.
  const fem::ComponentMaxima m = fem::max_abs_by_component(g);
  if (!report.keep(1)) report.text("");
  const char* field = metric(u) ? "G14.5" : "F12.3";
  std::vector<std::string> lines{"", "  SUMMARY OF ABS MAXIMUM OUT-OF-BALANCE FORCES: "};
  const std::pair<const char*, double> rows[6] = {{"FZZ = ", m.fz}, {"FXX = ", m.fx}, {"FYY = ", m.fy},
                                                  {"MXX = ", m.mx}, {"MYY = ", m.my}, {"MZZ = ", m.mz}};
  for (int i = 0; i < 6; ++i) {
    // Example layout for a non-metric option: "(14X,A,F12.3,2X,A)".
    const std::string layout = std::string("(14X,A,") + field + ",2X,A)";
    for (auto& l : format_lines(layout, {rows[i].first, rows[i].second, i < 3 ? force_label(u) : moment_label(u)})) {
      lines.push_back(l);
    }
  }
  report.block(lines);
}

// The X, Y and Z sums always print. The torsion sum prints only with four components; otherwise
// its label stands alone with no value.
void print_soil_check(Report& report, const std::array<double, 4>& sums, int components, UnitsOption u) {
  const std::string field = metric(u) ? "G14.5" : "F16.4";
  std::vector<std::string> lines{"", " CHECK: TOTAL LOAD CARRIED BY THE SOIL",
                                 "       (SUM OF NF+FF SOIL SPRINGS RESISTANCES)"};
  const char* names[4] = {"               IN X DIRECTION = ", "               IN Y DIRECTION = ",
                          "               IN Z DIRECTION = ", "               IN Torsion Dir = "};
  for (int c = 0; c < 3; ++c) {
    const double sum = sums[static_cast<std::size_t>(c)];
    for (auto& l : format_lines("(A," + field + ",2X,A)", {names[c], sum, force_label(u)})) lines.push_back(l);
  }
  if (components == 4) {
    for (auto& l : format_lines("(A," + field + ",2X,A)", {names[3], sums[3], moment_label(u)})) lines.push_back(l);
    lines.emplace_back("");
  } else {
    lines.emplace_back(names[3]);
  }
  report.block(lines);
}

}  // namespace

// Gathers, for each of the k.n soil degrees of freedom, the displacement that soil_list points to,
// plus the offset when one is given. It then multiplies by the soil stiffness. soil_list must hold
// at least k.n indices, each inside `u`.
std::vector<double> soil_spring_resistances(const analysis::SoilStiffness& k, std::span<const int> soil_list,
                                            std::span<const double> u) {
  const auto n = static_cast<std::size_t>(k.n);
  assert(soil_list.size() >= n);
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = u[static_cast<std::size_t>(soil_list[i])] + (k.offset.empty() ? 0.0 : k.offset[i]);
  }
  return analysis::soil_stiffness_times(k, x);
}

// Entries are interleaved by component, so entry i adds to component i % components. With 3
// components the fourth sum stays 0. An empty `r` gives all zeros. `components` must be 1 to 4.
std::array<double, 4> soil_resistance_sums(std::span<const double> r, int components) {
  std::array<double, 4> s{};
  for (std::size_t i = 0; i < r.size(); ++i) s[i % static_cast<std::size_t>(components)] += r[i];
  return s;
}

// The record covers every pile node, components per node. Nodes before first_soil_node() stay
// zero, and soil node s of this pile fills the slots after them.
std::vector<double> soil_record_of_pile(std::span<const double> resistance, const soil::SoilDofLayout& layout,
                                        int pile) {
  const int c = layout.components;
  std::vector<double> rec(static_cast<std::size_t>(layout.nodes_per_pile * c), 0.0);
  const std::size_t skip = static_cast<std::size_t>(layout.first_soil_node() * c);
  for (int s = 0; s < layout.soil_nodes(); ++s) {
    for (int d = 0; d < c; ++d) {
      rec[skip + static_cast<std::size_t>(s * c + d)] = resistance[static_cast<std::size_t>(layout.dof(pile, s, d))];
    }
  }
  return rec;
}

// Starts from a copy of the spring resistances, so `springs` is unchanged. A pile with no
// tip_direction entry gets the vertical (0, 0, 1), which puts all its tip force on the axial
// component.
std::vector<double> resistances_with_tips(const soil::SoilSprings& springs, const soil::SoilDofLayout& layout) {
  std::vector<double> r = springs.resistance;
  for (int p = 0; p < layout.piles; ++p) {
    // The tip's force acts at its last soil node in the direction the
    // analysis applied it: along the axis of a battered pile under the axial
    // batter law, else vertically.
    const auto pile = static_cast<std::size_t>(p);
    const double force = springs.tip_resistance[pile];
    const std::array<double, 3> c =
        pile < springs.tip_direction.size() ? springs.tip_direction[pile] : std::array<double, 3>{0.0, 0.0, 1.0};
    const int s = layout.soil_nodes() - 1;
    r[static_cast<std::size_t>(layout.dof(p, s, soil::SoilComponent::x))] += c[0] * force;
    r[static_cast<std::size_t>(layout.dof(p, s, soil::SoilComponent::y))] += c[1] * force;
    r[static_cast<std::size_t>(layout.dof(p, s, soil::SoilComponent::axial))] += c[2] * force;
  }
  return r;
}

PileCaseResult print_pile_results(Report& report, std::ostream& screen, PileResultFiles& files, PileCaseInput in,
                                  const model::RunBlocks& blocks, model::ResultMaxima& maxima,
                                  const PileCaseHooks& hooks, DiagnosticSink& sink) {
  const UnitsOption units = blocks.control.units;
  const model::PrintFlags& print = blocks.print;
  const model::PileMesh& mesh = in.mesh;
  const int lc = in.load_case;
  // Flushed so the progress line shows before the long recovery.
  screen << "\n     *******RECOVERING FORCES AND PRINTING********\n\n" << std::flush;

  // 3-5: the pile displacements, the head summary, the pier displacements.
  write_pile_case(files.pil, in.u);
  // The head summary always prints; the full displacement table prints only when its print flag is
  // 1.
  print_pile_displacements(report, in.u, PileVectorTable::head_summary, in.layout, mesh.kfix, lc, units, maxima);
  if (print.pile_displacements == 1) {
    print_pile_displacements(report, in.u, PileVectorTable::pile_displacements, in.layout, mesh.kfix, lc, units,
                             maxima);
  }
  if (hooks.recover_pier_displacements) hooks.recover_pier_displacements();

  // 6-7: the out-of-balance forces.
  print_imbalance_summary(report, in.g, units);
  // A blank line when a line still fits, else a new page.
  if (!report.keep(1)) report.text("");
  if (print.out_of_balance == 1) {
    print_pile_displacements(report, in.g, PileVectorTable::out_of_balance, in.layout, 1, lc, units, maxima);
  }

  // 8: the strains the recovery of nonlinear piles reached.
  analysis::PileForceTable& f = in.forces;
  const int nlopt = blocks.run.nlopt;
  // Strains print only in nonlinear option 2 and only when section tables were supplied.
  if (nlopt == 2 && in.sections.tables != nullptr) {
    print_pile_strains(report, *in.sections.tables, in.sections.extremes, in.sections.nseg);
  }

  // 9: the element records and failure ratios.
  const std::vector<analysis::EndRatios> ends = analysis::pile_failure_ratios(
      f, mesh, nlopt == 1 ? nullptr : in.sections.surfaces, in.sections.ratio_sections, units, sink);
  // `ends` holds the lower and upper failure ratios for each force row; option 1 passes no
  // interaction surfaces. Each row then yields one axial and one moment record, in row order.
  AxlMomGroup axl{AxlMomKind::pile_elements, {}};
  AxlMomGroup mom{AxlMomKind::pile_elements, {}};
  for (int r = 0; r < f.rows; ++r) {
    axl.values.push_back(analysis::pile_axial_record(f, r));
    mom.values.push_back(analysis::pile_moment_record(f, r));
  }
  write_axl_mom_group(files.axl, axl);
  write_axl_mom_group(files.mom, mom);
  const int per_pile = mesh.nodes_per_pile - 1;
  // The pile rows plus the frame members; this count goes to vmd_record_number with each one-based
  // row.
  const int items = f.rows + in.frame_members;
  for (int r = 0; r < f.rows; ++r) {
    // Rows run pile by pile, per_pile to a pile, so the row alone gives the pile and the element
    // within it.
    const int p = r / per_pile;
    const int e = r % per_pile;
    const auto& end = ends[static_cast<std::size_t>(r)];
    const VmdRecord rec = analysis::pile_vmd_record(f, r, analysis::pile_element_record_length(mesh, p, e), end.lower,
                                                    end.upper, units);
    write_vmd_record(files.vmd, vmd_record_number(lc, items, r + 1), rec);
  }

  // 10: the soil.
  const model::SoilInteractionMode mode = in.soil_mode;
  // Soil output needs a soil mode and springs to be present.
  const bool has_soil = mode != model::SoilInteractionMode::no_soil &&
                        mode != model::SoilInteractionMode::no_soil_no_structure && in.soil.springs != nullptr;
  std::optional<double> soil_torsion;
  if (has_soil) {
    const int c = in.soil.components;
    std::vector<double> r;
    // With no stiffness `r` stays empty, so the check prints zero sums.
    if (in.soil.stiffness != nullptr) r = soil_spring_resistances(*in.soil.stiffness, in.soil.soil_list, in.u);
    const std::array<double, 4> sums = soil_resistance_sums(r, c);
    // Set only with a torsion component; the tip torque table prints it beside the tips' total.
    if (c == 4) soil_torsion = sums[3];
    print_soil_check(report, sums, c, units);
    // Only the half-space modes print the combined near and far field table.
    const bool coupled = mode == model::SoilInteractionMode::halfspace_linear ||
                         mode == model::SoilInteractionMode::halfspace_two_stage;
    if (print.soil_forces == 1 && coupled) {
      print_soil_resistances(report, r, in.layout, c, mesh.free_height > 0.0, SoilResistanceTable::near_and_far_field,
                             units);
      if (!report.keep(1)) report.text("");
    }
    const soil::SoilDofLayout layout{mesh.piles, mesh.nodes_per_pile, c, mesh.free_height};
    const soil::SoilSprings& springs = *in.soil.springs;
    // The soil records carry the tip forces, while the maxima below read springs.resistance
    // without them.
    const std::vector<double> near_field = resistances_with_tips(springs, layout);
    for (int p = 0; p < mesh.piles; ++p) {
      write_soil_record(files.soi, soil_record_of_pile(near_field, layout, p));
      for (int s = 0; s < layout.soil_nodes(); ++s) {
        auto value = [&](int d) { return springs.resistance[static_cast<std::size_t>(layout.dof(p, s, d))]; };
        maxima.raise(model::MaximumEntry::axial_soil, value(soil::SoilComponent::axial), lc, p + 1);
        maxima.raise(model::MaximumEntry::lateral_soil_x, value(soil::SoilComponent::x), lc, p + 1);
        maxima.raise(model::MaximumEntry::lateral_soil_y, value(soil::SoilComponent::y), lc, p + 1);
        if (c == 4) maxima.raise(model::MaximumEntry::torsional_soil, value(soil::SoilComponent::torsion), lc, p + 1);
      }
    }
    if (print.soil_forces == 1) {
      print_soil_resistances(report, near_field, in.layout, c, mesh.free_height > 0.0, SoilResistanceTable::near_field,
                             units);
    }
  }

  // 11-13: the tips, the summary, the element forces.
  if (in.tips.itip > 0) {
    // The tip rotation spring is derived from tstif and the units, and applies to the tip's three
    // rotations.
    const double rotation = analysis::tip_rotation_spring(in.tips.tstif, units);
    print_pile_tip_forces(report, in.u, in.tips.tstif, rotation, in.tips.itip, in.layout, lc, units);
  }
  // The tips' twist is held (or sprung): the torque they take from the group
  // is printed beside the soil's, which alone with the moment of the lateral
  // soil forces would fall short of the load by it.
  if (!in.tip_torsion_springs.empty()) {
    print_pile_tip_torques(report, in.u, in.tip_torsion_springs, soil_torsion, in.layout, lc, units);
  }
  // The hook sees the force table before it is moved into the result.
  if (hooks.pile_force_summary) hooks.pile_force_summary(f);
  if (print.pile_forces == 1) {
    print_pile_element_forces(report, f, in.layout, in.frame_members, lc, nlopt, units);
  }
  // Moves the force table out of `in`, leaving in.forces in a moved-from state.
  return {std::move(f)};
}

}  // namespace zandor::report
