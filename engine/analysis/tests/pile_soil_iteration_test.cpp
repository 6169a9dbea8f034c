// The soil springs iterated with the pile system on a long elastic pile in
// soil of constant subgrade modulus, against the semi-infinite beam on an
// elastic foundation, in the uncoupled and both half-space modes.
#include "zandor/analysis/pile_soil_iteration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "zandor/analysis/load_case_loop.h"
#include "zandor/analysis/pile_element_forces.h"
#include "zandor/common/run_stop.h"
#include "zandor/fem/pile_element.h"
#include "zandor/fem/pile_system.h"
#include "zandor/soil/halfspace.h"
#include "zandor/soil/soil_flexibility.h"

namespace zandor::analysis {
namespace {

using model::SoilInteractionMode;

// One vertical pile, N nodes over L, head at the ground, in soil whose p-y,
// t-z and torsion curves are straight lines (slope k per unit length).
struct LongPile {
  static constexpr double ei = 29000.0 * 1000.0;
  static constexpr double k = 1.0;  // kip/in per in of deflection
  int n;
  double length;
  model::MemberValues member{1000.0, 1000.0, 2000.0, 100.0, 29000.0, 11200.0};
  std::vector<soil::NodeSoil> nodes;
  std::vector<soil::NodeCurve> curves;
  std::vector<double> correction, coords, batter, diameter{12.0}, radius{6.0}, perimeter{std::numbers::pi * 12.0},
      area{std::numbers::pi * 36.0}, seg_length, seg_ei{ei};
  std::vector<int> segments;
  soil::SoilSpringModel m;
  model::PileMesh mesh;
  std::vector<int> soil_list, diag;
  std::vector<double> base;

  LongPile(int nodes_per_pile, double pile_length, SoilInteractionMode mode) : n(nodes_per_pile), length(pile_length) {
    const double le = length / (n - 1);
    soil::NodeSoil s;
    s.lateral = soil::LateralSoilModel::user_curve;
    s.axial = soil::AxialSoilModel::user_curve;
    s.torsional = soil::TorsionalSoilModel::user_curve;
    s.in_soil = true;
    nodes.assign(static_cast<std::size_t>(n), s);
    soil::NodeCurve line;
    line.x = {0.0, 100.0};
    line.y = {0.0, 100.0 * k};
    curves.assign(static_cast<std::size_t>(n), line);
    correction.assign(static_cast<std::size_t>(n), 0.0);
    coords.assign(static_cast<std::size_t>(3 * n), 0.0);
    for (int j = 0; j < n; ++j) coords[static_cast<std::size_t>(2 * n + j)] = j * le;
    batter = {0.0, 0.0, le};
    seg_length = {length};
    segments.assign(static_cast<std::size_t>(n - 1), 1);
    m.layout = {1, n, soil::soil_components(mode), 0.0};
    m.nodes = nodes;
    m.lateral_curves = curves;
    m.axial_curves = curves;
    m.torsional_curves = curves;
    m.depth_correction = correction;
    m.node_coordinates = coords;
    m.batter_table = batter;
    m.segments = {diameter, radius, perimeter, area, seg_length, seg_ei, segments};
    m.tip.model = soil::TipSoilModel::driven_pile;  // tip values 0.0: no tip spring
    m.element_length = le;
    m.pile_length = length;

    mesh.piles = 1;
    mesh.nodes_per_pile = n;
    mesh.batter_table = batter;
    mesh.pile_length = length;
    const int neq = 6 * n;
    soil_list.resize(static_cast<std::size_t>(fem::soil_dof_count(neq, n, m.layout.components, 0.0)));
    fem::list_soil_dofs(soil_list, neq, n, m.layout.components, 0.0);
    diag.resize(static_cast<std::size_t>(neq));
    base.assign(static_cast<std::size_t>(fem::pile_system_profile(soil_list, diag, neq, 1, mode, n)), 0.0);
    std::vector<double> ke(144), se(144);
    std::vector<int> lm(12);
    for (int e = 0; e < n - 1; ++e) {
      fem::element_stiffness_wrapper(ke, se, mesh, 0, e, member);
      fem::pile_element_dofs(lm, 0, e, n);
      fem::add_element_matrix(base, ke, diag, lm);
    }
    // The coupled modes carry no torsion spring: the tip holds the twist.
    apply_pile_tip_condition(base, diag, pile_tip_dofs(1, n), 3, 0.0, 0.0, held_tip_torsion(model::UnitsOption::kips_inches));
  }
};

struct Solved {
  CaseOutcome outcome;
  double head = 0.0;
  double max_moment = 0.0;
};

Solved solve(int n, double length, SoilInteractionMode mode, double p) {
  LongPile pile(n, length, mode);
  DiagnosticSink sink;
  std::vector<double> halfspace;
  if (mode == SoilInteractionMode::halfspace_linear || mode == SoilInteractionMode::halfspace_two_stage) {
    halfspace = soil::halfspace_flexibility(pile.m.layout, pile.coords, 1000.0, 0.35);
  }
  PileSoilRun run;
  run.model = &pile.m;
  run.soil_list = pile.soil_list;
  run.halfspace = halfspace;
  run.mode = mode;
  PileSoilIteration soil(run);
  CaseSteps steps;
  steps.restore = [&pile](fem::PileSystemMatrix& a) {
    std::copy(pile.base.begin(), pile.base.end(), a.values().begin());
  };
  steps.start_case = [&](fem::PileSystemMatrix& a, int) { soil.start_case(a.band(), a.band_diag()); };
  steps.update = [&](fem::PileSystemMatrix& a, std::span<const double> u, int, int it, SoilInteractionMode working,
                     OtherImbalances& other) {
    other.update_pivots = soil.update(a.band(), a.band_diag(), u, it, working, sink);
  };
  IterationLimits limits;
  limits.tolerances = convergence_tolerances(1.0e-4, length, n);
  limits.maxitn = 20;
  limits.mode = mode;
  limits.nodes_per_pile = n;
  std::vector<double> f(pile.diag.size(), 0.0);
  f[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, n))] = p;
  fem::PileSystemMatrix a = fem::PileSystemMatrix::text_profile(pile.diag, 1, n);
  fem::PileSystemSolver solver(a, fem::EliminationOrder::text);
  OtherImbalances other;
  Solved out;
  out.outcome = iterate_load_case(a, solver, f, 1, limits, steps, other, sink);
  out.head = out.outcome.u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, n))];
  const std::vector<model::MemberValues> members(static_cast<std::size_t>(n - 1), pile.member);
  const PileForceTable t = recover_linear_pile_element_forces(out.outcome.u, pile.mesh, members, {});
  for (int r = 0; r < t.rows; ++r) out.max_moment = std::max(out.max_moment, std::abs(pile_moment_record(t, r)));
  return out;
}

TEST(PileSoilIteration, LongPileMatchesTheSemiInfiniteBeamOnElasticFoundation) {
  // beta = (k / 4EI)^1/4; head deflection 2 P beta / k; largest moment
  // (P / beta) e^(-pi/4) sin(pi/4), at beta x = pi/4. A pile of beta L near
  // 7 is long; a single pile has no pile-soil-pile coupling, so the
  // half-space modes must give the same answer through their full matrix.
  const double p = 10.0;
  const double beta = std::pow(LongPile::k / (4.0 * LongPile::ei), 0.25);
  const double head = 2.0 * p * beta / LongPile::k;
  const double moment = p / beta * std::exp(-std::numbers::pi / 4.0) * std::sin(std::numbers::pi / 4.0);
  const double length = 720.0;
  for (const auto mode : {SoilInteractionMode::nonlinear_no_multipliers, SoilInteractionMode::halfspace_linear,
                          SoilInteractionMode::halfspace_two_stage}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const Solved coarse = solve(13, length, mode, p);
    const Solved fine = solve(51, length, mode, p);
    ASSERT_TRUE(fine.outcome.converged);
    EXPECT_EQ(fine.outcome.nonpositive_pivots, 0);
    // Refinement moves both towards the closed form, the fine mesh within 1 %.
    EXPECT_LT(std::abs(fine.head - head), std::abs(coarse.head - head));
    EXPECT_NEAR(fine.head, head, 0.01 * head);
    EXPECT_NEAR(fine.max_moment, moment, 0.01 * moment);
  }
}

TEST(PileSoilIteration, ACoupledFlexibilityWithoutInverseStopsTheRun) {
  // A flexibility term that is not a number leaves no soil stiffness to
  // form: the run stops with the soil node named, and no matrix is
  // assembled from a made-up inverse.
  LongPile pile(5, 120.0, SoilInteractionMode::halfspace_linear);
  std::vector<double> halfspace = soil::halfspace_flexibility(pile.m.layout, pile.coords, 1000.0, 0.35);
  // Pile 1, node 3 (soil DOFs 6..8): the X-Y term of that node.
  halfspace[soil::packed_index(6, 7)] = std::numeric_limits<double>::quiet_NaN();
  PileSoilRun run;
  run.model = &pile.m;
  run.soil_list = pile.soil_list;
  run.halfspace = halfspace;
  run.mode = SoilInteractionMode::halfspace_linear;
  PileSoilIteration soil(run);
  std::vector<double> a = pile.base;
  soil.start_case(a, pile.diag);
  const std::vector<double> before = a;
  std::vector<double> u(pile.diag.size(), 0.0);
  u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, 5))] = 0.01;
  DiagnosticSink sink;
  EXPECT_THROW(soil.update(a, pile.diag, u, 1, SoilInteractionMode::halfspace_linear, sink), RunStop);
  const auto lines = sink.lines(Severity::stop);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines[1].find("is singular"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("at pile   1, node  3 in the X direction"), std::string::npos) << lines[2];
  EXPECT_EQ(a, before);
  for (const auto& l : lines) EXPECT_LE(l.size(), 80u) << l;
}

TEST(PileSoilIteration, LastSpringsAreTheEvaluationAtTheUpdatesDisplacements) {
  // The report takes the springs of the case's last update in place of a
  // second evaluation at the same displacements: they must be what that
  // evaluation gives, and nothing where it could differ (another mode, or
  // no update yet in this case).
  const SoilInteractionMode mode = SoilInteractionMode::nonlinear_no_multipliers;
  LongPile pile(11, 240.0, mode);
  PileSoilRun run;
  run.model = &pile.m;
  run.soil_list = pile.soil_list;
  run.mode = mode;
  PileSoilIteration soil(run);
  std::vector<double> a = pile.base;
  soil.start_case(a, pile.diag);
  EXPECT_EQ(soil.last_springs(mode), nullptr);
  // The first update moves every node along the pile; the last, at u, only
  // the upper half: the springs kept from the first must not show below.
  std::vector<double> u(pile.diag.size(), 0.0), first(pile.diag.size(), 0.0);
  for (int j = 0; j < 11; ++j) {
    const double x = 0.05 * (10 - j) / 10.0;  // a head moved 0.05 in, the tip still
    const auto lateral = static_cast<std::size_t>(fem::pile_equation(0, j, fem::PileDofOrder::x, 11));
    const auto axial = static_cast<std::size_t>(fem::pile_equation(0, j, fem::PileDofOrder::axial, 11));
    u[lateral] = x;
    if (j < 5) u[axial] = 0.2 * x;
    first[lateral] = 3.0 * x;
    first[axial] = 0.1;
  }
  DiagnosticSink sink;
  for (int it = 1; it <= 2; ++it) {
    a = pile.base;
    soil.update(a, pile.diag, it == 1 ? first : u, it, mode, sink);
  }
  const soil::SoilSprings* last = soil.last_springs(mode);
  ASSERT_NE(last, nullptr);
  const soil::SoilSprings again = soil::eval_soil_springs(pile.m, soil_node_motions(u, pile.m.layout),
                                                          soil.state().influence_radius, mode, {}, sink);
  EXPECT_EQ(last->resistance, again.resistance);
  EXPECT_EQ(last->tip_resistance, again.tip_resistance);
  EXPECT_EQ(last->tip_displacement, again.tip_displacement);
  // The straight p-y line: the head node's lateral resistance is k y over
  // its half element.
  const double le = 240.0 / 10.0;
  EXPECT_NEAR(std::abs(last->resistance[static_cast<std::size_t>(pile.m.layout.dof(0, 0, soil::SoilComponent::x))]),
              LongPile::k * 0.05 * le / 2.0, 1e-12);
  EXPECT_EQ(soil.last_springs(SoilInteractionMode::halfspace_two_stage), nullptr);
  soil.start_case(a, pile.diag);
  EXPECT_EQ(soil.last_springs(mode), nullptr);
}

TEST(PileElementForces, ATableKeptFromCaseToCaseHoldsWhatANewOneWould) {
  // The load-case loop recovers every case into one table: whatever an
  // earlier case (or a nonlinear table) left there must not show. A rigid
  // translation of the pile strains no element; a bent pile is checked
  // against a table made new.
  LongPile pile(9, 160.0, SoilInteractionMode::nonlinear_no_multipliers);
  const std::vector<model::MemberValues> members(8, pile.member);
  const std::vector<double> recovery = linear_pile_recovery_matrices(pile.mesh, members);
  std::vector<double> rigid(pile.diag.size(), 0.0), bent(pile.diag.size(), 0.0);
  for (int j = 0; j < 9; ++j) {
    rigid[static_cast<std::size_t>(fem::pile_equation(0, j, fem::PileDofOrder::x, 9))] = 0.3;
    rigid[static_cast<std::size_t>(fem::pile_equation(0, j, fem::PileDofOrder::axial, 9))] = -0.1;
    bent[static_cast<std::size_t>(fem::pile_equation(0, j, fem::PileDofOrder::x, 9))] = 0.01 * (8 - j) * (8 - j);
  }
  PileForceTable kept(3);
  for (auto& row : kept.values) row.fill(7.0);
  kept.partial_fixity.assign(3, true);
  recover_linear_pile_element_forces(rigid, pile.mesh, recovery, {}, kept);
  ASSERT_EQ(kept.rows, 8);
  for (int r = 0; r < kept.rows; ++r) {
    for (int c = 0; c < pile_force_columns; ++c) EXPECT_NEAR(kept.f(r, c), 0.0, 1e-9) << r << ", " << c;
  }
  recover_linear_pile_element_forces(bent, pile.mesh, recovery, {}, kept);
  const PileForceTable fresh = recover_linear_pile_element_forces(bent, pile.mesh, recovery, {});
  EXPECT_EQ(kept.rows, fresh.rows);
  EXPECT_EQ(kept.values, fresh.values);
  EXPECT_EQ(kept.partial_fixity, fresh.partial_fixity);
}

}  // namespace
}  // namespace zandor::analysis
