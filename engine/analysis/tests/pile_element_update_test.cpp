// Pile elements in the iteration: one pile without soil, fixed at its tip and
// loaded at its head, solved as a dense system. Head fixity against closed
// forms of a beam of constant-curvature halves, partial fixity between the
// fixed and the pinned head, the out-of-balance of a pile in equilibrium, the
// free-length loads before the first solve, and the per-element state.
#include "zandor/analysis/pile_element_update.h"
#include "zandor/analysis/pile_element_forces.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/fem/pile_system.h"
#include "zandor/section/testing/section_reader_testing.h"

namespace zandor::analysis {
namespace {

section::CurrentSection read_section(const std::vector<const char*>& lines) {
  return section::testing::read_pile_section(lines);
}

// A rectangle 12 wide, 24 deep, E = 3600, whose bars have the concrete's
// modulus, integrated exactly. The width spans the section's local 2, which
// lies along e_b = X on a vertical pile: at rest the pile bends in X across
// its width, E b^3 d / 12, and in Y across its depth, E b d^3 / 12.
const std::vector<const char*> kElasticRectangle = {
    "K=2 L=30 M=1 C=4,3600 S=60,0,0,0,3600,0,0,0 I=4", "W=12 D=24 N=2", "NG=1 HPI=0", "0.2 10 5 0 N=2 D=3"};
constexpr double kEI = 3600.0 * 12.0 * 12.0 * 12.0 * 24.0 / 12.0;
constexpr double kEIy = 3600.0 * 24.0 * 24.0 * 24.0 * 12.0 / 12.0;

const std::vector<const char*> kReinforcedCircle = {
    "K=1 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=24 C=0 T=1", "0 12 D=18 A=0.79"};

// One vertical pile of `nodes` nodes, regular elements 30 long; with a free
// height the top element spans the free length, in nsub sub-elements when
// the run has a chain.
struct Pile {
  Pile(const Pile&) = delete;
  Pile& operator=(const Pile&) = delete;
  Pile(const std::vector<const char*>& lines, int nodes, int kfix, double free_length = 0.0, int nsub = 0,
       double partial = 1.0)
      : nodes(nodes) {
    DiagnosticSink sink;
    section::store_section(tables, 1, read_section(lines), sink);
    element_section.assign(static_cast<std::size_t>(nodes - 1), 1);
    mesh = {.piles = 1, .nodes_per_pile = nodes, .free_length_subelements = nsub, .kfix = kfix,
            .batter_table = batter, .free_height = free_length > 0.0 ? free_length : 0.0,
            .pile_length = (nodes - 2) * 30.0 + (free_length > 0.0 ? free_length : 30.0)};
    if (nsub >= 2) {
      chain.mesh.nsub = nsub;
      chain.arrays = fem::size_free_length_mesh(chain.mesh, kfix, 1, 1);
      run_chain = &chain;
    }
    partial_fixity = partial;
    neq = 6 * nodes;
    diag.resize(static_cast<std::size_t>(neq));
    const int nterms = fem::pile_system_profile({}, diag, neq, 1, model::SoilInteractionMode::no_soil, nodes);
    a.assign(static_cast<std::size_t>(nterms), 0.0);
    state = make_pile_iteration_state(mesh, run_chain);
  }
  PileSections sections() const { return {tables, element_section}; }
  // The routines under test on this pile, load case 1.
  void start() {
    start_pile_elements(a, diag, mesh, sections(), partial_fixity, 1, state, extremes, run_chain, start_sink);
  }
  FreeLengthImbalance update(std::span<const double> u, DiagnosticSink& sink) {
    return update_pile_elements(a, diag, u, mesh, sections(), partial_fixity, 1, state, extremes, run_chain, sink);
  }
  PileForceTable recover(std::span<const double> u) {
    return recover_pile_element_forces(u, mesh, sections(), partial_fixity, run_chain, state, extremes);
  }
  double length() const { return mesh.pile_length; }
  // Depths of the element halves' midpoints and their lengths, head down.
  std::vector<std::pair<double, double>> halves() const {
    std::vector<std::pair<double, double>> out;
    double top = 0.0;
    auto add = [&](double l, int pieces) {
      for (int i = 0; i < pieces; ++i) {
        out.push_back({top + l / 2.0, l});
        top += l;
      }
    };
    const double free = mesh.pile_length - (nodes - 2) * 30.0;
    add(free / (2.0 * std::max(mesh.free_length_subelements, 1)), 2 * std::max(run_chain ? chain.mesh.nsub : 1, 1));
    add(15.0, 2 * (nodes - 2));
    return out;
  }

  int nodes;
  std::array<double, 3> batter{0.0, 0.0, 30.0};
  section::SectionTables tables;
  std::vector<int> element_section;
  std::vector<section::StrainExtremes> extremes = std::vector<section::StrainExtremes>(1);
  model::PileMesh mesh;
  fem::FreeLengthChain chain;
  fem::FreeLengthChain* run_chain = nullptr;  // &chain when the run has one
  double partial_fixity = 1.0;
  DiagnosticSink start_sink;
  int neq = 0;
  std::vector<int> diag;
  std::vector<double> a;
  PileIterationState state;
};

Eigen::MatrixXd dense(const std::vector<double>& a, const std::vector<int>& diag) {
  const int n = static_cast<int>(diag.size());
  Eigen::MatrixXd k = Eigen::MatrixXd::Zero(n, n);
  for (int j = 0; j < n; ++j)
    for (int i = fem::skyline_top_row(diag, j); i <= j; ++i)
      k(i, j) = k(j, i) = a[static_cast<std::size_t>(fem::skyline_position(diag, i, j))];
  return k;
}

// Solves K u = f with the equations in `held` at zero.
Eigen::VectorXd solve_held(const Eigen::MatrixXd& k, const Eigen::VectorXd& f, const std::vector<int>& held) {
  std::vector<int> free;
  for (int i = 0; i < k.rows(); ++i)
    if (std::find(held.begin(), held.end(), i) == held.end()) free.push_back(i);
  const auto n = static_cast<Eigen::Index>(free.size());
  Eigen::MatrixXd kf(n, n);
  Eigen::VectorXd ff(n);
  for (Eigen::Index r = 0; r < n; ++r) {
    ff(r) = f(free[static_cast<std::size_t>(r)]);
    for (Eigen::Index c = 0; c < n; ++c) kf(r, c) = k(free[static_cast<std::size_t>(r)], free[static_cast<std::size_t>(c)]);
  }
  const Eigen::VectorXd uf = kf.partialPivLu().solve(ff);
  Eigen::VectorXd u = Eigen::VectorXd::Zero(k.rows());
  for (Eigen::Index r = 0; r < n; ++r) u(free[static_cast<std::size_t>(r)]) = uf(r);
  return u;
}

// The tip's six equations, and the head's two bending rotations when the cap
// holds them.
std::vector<int> held_equations(const Pile& pile, bool cap_holds_rotation) {
  std::vector<int> held;
  for (int d = 0; d < 6; ++d) held.push_back(fem::pile_equation(0, pile.nodes - 1, d, pile.nodes));
  if (cap_holds_rotation) {
    held.push_back(fem::PileDofOrder::rot_x);
    held.push_back(fem::PileDofOrder::rot_y);
  }
  return held;
}

struct HeadResponse {
  double sway = 0.0;    // head displacement along the load
  double moment = 0.0;  // the cap's moment on the head in the load's plane
};

// A head load P in X (or in Y) on the pile at zero deformation.
HeadResponse head_response(Pile& pile, double p, bool cap_holds_rotation, bool in_y = false) {
  pile.start();
  const Eigen::MatrixXd k = dense(pile.a, pile.diag);
  Eigen::VectorXd f = Eigen::VectorXd::Zero(pile.neq);
  const int along = in_y ? fem::PileDofOrder::y : fem::PileDofOrder::x;
  f(along) = p;
  const Eigen::VectorXd u = solve_held(k, f, held_equations(pile, cap_holds_rotation));
  const Eigen::VectorXd reaction = k * u - f;
  return {u(along), reaction(in_y ? fem::PileDofOrder::rot_x : fem::PileDofOrder::rot_y)};
}

// Each half of an element carries a constant curvature M(x_i) / EI at its
// midpoint depth x_i, so a head load P deflects the head by
// (P / EI) sum h_i x_i^2 with the head free to rotate (cantilever) and
// (P / EI) sum h_i (x_i - L/2)^2 with its rotation held, when the cap takes
// P L / 2 (the midpoint rule is exact for the linear moment, so the rotation
// of the whole pile is exact).
double cantilever_sway(const Pile& pile, double p, bool held) {
  double s = 0.0;
  for (const auto& [x, h] : pile.halves()) {
    const double arm = held ? x - pile.length() / 2.0 : x;
    s += h * arm * arm;
  }
  return p * s / kEI;
}

TEST(PileHead, FixedPinnedAndFreeHeadsAgainstClosedForms) {
  const double p = 5.0;
  struct Case {
    const char* what;
    int kfix;
    bool cap_holds_rotation;
    double free_length;
    int nsub;
    bool sway_held;       // the closed form with the head's rotation held
    bool moment_is_half;  // cap moment P L / 2, or 0
  };
  const Case cases[] = {
      {"free head", 1, false, 0.0, 0, false, false},
      {"fixed head, cap holds rotation", 1, true, 0.0, 0, true, true},
      {"pinned head, cap holds rotation", 0, true, 0.0, 0, false, false},
      {"fixed head on a free-length chain", 1, true, 70.0, 4, true, true},
      {"pinned head on a free-length chain", 0, true, 70.0, 4, false, false},
      {"pinned head on a single free-length element", 0, true, 70.0, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pile pile(kElasticRectangle, 12, c.kfix, c.free_length, c.nsub);
    const HeadResponse r = head_response(pile, p, c.cap_holds_rotation);
    const double want = cantilever_sway(pile, p, c.sway_held);
    EXPECT_NEAR(r.sway / want, 1.0, 1e-10);
    if (c.moment_is_half) {
      EXPECT_NEAR(std::abs(r.moment), p * pile.length() / 2.0, 1e-9 * p * pile.length());
    } else {
      EXPECT_LE(std::abs(r.moment), 1e-9 * p * pile.length());
    }
  }
}

// A finely meshed cantilever: P L^3 / 3 EI (Timoshenko and Gere, Mechanics of
// Materials), EI across the width under X and across the depth under Y; the
// halves' midpoint rule is short by 1 / (4 m^2) for m halves.
TEST(PileHead, FinelyMeshedCantileverGivesPL3Over3EI) {
  const double p = 5.0;
  for (const bool in_y : {false, true}) {
    for (int nodes : {6, 21, 61}) {
      SCOPED_TRACE(std::string(in_y ? "Y, " : "X, ") + std::to_string(nodes));
      Pile pile(kElasticRectangle, nodes, 1);
      const double l = pile.length();
      const double m = 2.0 * (nodes - 1);
      const HeadResponse r = head_response(pile, p, false, in_y);
      const double beam = p * l * l * l / (3.0 * (in_y ? kEIy : kEI));
      // The finest mesh loses a few more digits to its conditioning.
      EXPECT_NEAR(r.sway / beam, 1.0 - 1.0 / (4.0 * m * m), 1e-9);
      if (nodes == 61) {
        EXPECT_NEAR(r.sway / beam, 1.0, 2e-5);
      }
    }
  }
}

// The partial-fixity factor softens the head sub-element's upper half: the
// cap's moment and the sway lie strictly between the pinned and the fixed head.
TEST(PileHead, PartialFixityLiesBetweenPinnedAndFixed) {
  const double p = 5.0;
  Pile fixed(kElasticRectangle, 12, 1, 70.0, 4);
  Pile pinned(kElasticRectangle, 12, 0, 70.0, 4);
  const HeadResponse f = head_response(fixed, p, true);
  const HeadResponse n = head_response(pinned, p, true);
  double last_moment = std::abs(f.moment);
  double last_sway = f.sway;
  for (double factor : {0.9, 0.5, 0.1}) {
    SCOPED_TRACE(factor);
    Pile partial(kElasticRectangle, 12, 1, 70.0, 4, factor);
    const HeadResponse r = head_response(partial, p, true);
    EXPECT_LT(std::abs(r.moment), last_moment);
    EXPECT_GT(std::abs(r.moment), std::abs(n.moment));
    EXPECT_GT(r.sway, last_sway);
    EXPECT_LT(r.sway, n.sway);
    last_moment = std::abs(r.moment);
    last_sway = r.sway;
  }
}

// Secant iteration of a reinforced-concrete pile loaded past cracking: at the
// converged displacements the re-assembled elements carry the load, the
// out-of-balance vanishes at every free equation, and the top element's
// upper end forces carry the head load. A pinned head recovers its rotations
// from the rows of the iteration before, so at convergence its top element
// carries no moment there, though the cap holds the head's rotation.
TEST(OutOfBalance, VanishesForAPileInEquilibrium) {
  const struct {
    const char* what;
    int kfix;
    double free_length;
    int nsub;
    double load;
  } cases[] = {
      {"fixed head, single elements", 1, 0.0, 0, 12.0},
      {"fixed head, free-length chain", 1, 60.0, 3, 12.0},
      {"pinned head, single elements", 0, 0.0, 0, 6.0},
      {"pinned head, free-length chain", 0, 60.0, 3, 6.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pile pile(kReinforcedCircle, 10, c.kfix, c.free_length, c.nsub);
    const double p = c.load;
    const std::vector<int> held = held_equations(pile, true);
    Eigen::VectorXd f = Eigen::VectorXd::Zero(pile.neq);
    f(fem::PileDofOrder::x) = p;
    pile.start();
    Eigen::VectorXd u = solve_held(dense(pile.a, pile.diag), f, held);
    const double first = u(fem::PileDofOrder::x);
    const auto as_span = [](const Eigen::VectorXd& v) {
      return std::span<const double>(v.data(), static_cast<std::size_t>(v.size()));
    };
    DiagnosticSink sink;
    int iterations = 0;
    double change = 1.0;
    for (; iterations < 200 && change > 1e-12; ++iterations) {
      std::fill(pile.a.begin(), pile.a.end(), 0.0);
      pile.update(as_span(u), sink);
      const Eigen::VectorXd next = solve_held(dense(pile.a, pile.diag), f, held);
      change = (next - u).cwiseAbs().maxCoeff() / next.cwiseAbs().maxCoeff();
      u = next;
    }
    ASSERT_LT(iterations, 200);
    // Cracking softened the pile.
    EXPECT_GT(u(fem::PileDofOrder::x), 1.2 * first);

    std::fill(pile.a.begin(), pile.a.end(), 0.0);
    pile.update(as_span(u), sink);
    std::vector<double> r(static_cast<std::size_t>(pile.neq));
    assemble_imbalance(pile.a, pile.diag, as_span(u), as_span(f), r);
    for (int i = 0; i < pile.neq; ++i) {
      if (std::find(held.begin(), held.end(), i) != held.end()) continue;
      EXPECT_NEAR(r[static_cast<std::size_t>(i)], 0.0, 1e-8 * p) << "equation " << i;
    }
    // The top element pushes back on the head with the load: local e_b is X.
    const auto& top = pile.state.elements[0].end_forces;
    EXPECT_NEAR(top[7], p, 1e-8 * p);
    if (c.kfix == 0) {
      EXPECT_NEAR(top[10], 0.0, 1e-8 * p * pile.length());
      EXPECT_NEAR(top[11], 0.0, 1e-8 * p * pile.length());
    } else {
      EXPECT_GT(std::abs(top[11]), 0.1 * p * pile.length());
    }
    EXPECT_TRUE(sink.entries().empty());

    // The recovered element forces of the converged state: every free node
    // between two elements is in equilibrium (no soil, no load there), the
    // head end carries the load, a pinned head no moment, and the strain
    // extremes are those of this state alone.
    for (auto& x : pile.extremes) x.concrete_max = 1.0;  // a stale value from elsewhere
    const PileForceTable t = pile.recover(as_span(u));
    ASSERT_EQ(t.rows, pile.nodes - 1);
    for (int r = 0; r + 1 < t.rows; ++r) {
      for (int d = 0; d < 6; ++d) {
        EXPECT_NEAR(t.f(r, d) + t.f(r + 1, 6 + d), 0.0, 1e-7 * p * pile.length()) << "node below element " << r;
      }
    }
    EXPECT_NEAR(t.f(0, 7), p, 1e-7 * p);
    if (c.kfix == 0) {
      EXPECT_NEAR(t.f(0, 10), 0.0, 1e-7 * p * pile.length());
      EXPECT_NEAR(t.f(0, 11), 0.0, 1e-7 * p * pile.length());
    }
    EXPECT_LT(pile.extremes[0].concrete_max, 1.0);
    EXPECT_GT(pile.extremes[0].concrete_max, 0.0);  // cracked in tension
  }
}

// Free-length loads: at the start of the case the chain's end forces are the
// loads' nodal equivalents, so before the first solve (u = 0) the
// out-of-balance is minus them. P at the middle of a free length L fixed at
// both ends: P/2 at each end, -PL/8 about Y at the ground node, +PL/8 at the
// head (the midpoint rule is exact for this moment diagram, so the halves
// give the beam's values). After the solve the chain's interior is in
// equilibrium: the free-length out-of-balance of the update is zero.
TEST(OutOfBalance, FreeLengthLoadsBeforeAndAfterTheFirstSolve) {
  const double p = 0.5, l = 80.0;
  Pile pile(kElasticRectangle, 8, 1, l, 4);
  // X of free-length node 2 (of 4): the middle, in the fixed-head numbering.
  pile.chain.arrays.loads[6 + fem::PileDofOrder::x] = p;
  pile.chain.mesh.load_switch = 0;
  pile.start();
  const std::array<double, 12> want = {0, p / 2, 0, 0, 0, -p * l / 8, 0, p / 2, 0, 0, 0, p * l / 8};
  for (std::size_t t = 0; t < 12; ++t)
    EXPECT_NEAR(pile.chain.arrays.end_forces[t], want[t], 1e-9 * p * l) << "term " << t;

  std::vector<double> f(static_cast<std::size_t>(pile.neq), 0.0);
  fem::add_free_length_end_forces(f, pile.chain.arrays.end_forces, pile.nodes, 1, fem::EndForceAction::add);
  const std::vector<double> zero(f.size(), 0.0);
  std::vector<double> r(f.size());
  assemble_imbalance(pile.a, pile.diag, zero, f, r);
  // Node 1 is the ground node, node 0 the head.
  for (int t = 0; t < 12; ++t) {
    const int eq = t < 6 ? 6 + t : t - 6;
    EXPECT_NEAR(r[static_cast<std::size_t>(eq)], -want[static_cast<std::size_t>(t)], 1e-9 * p * l) << "term " << t;
  }

  // Solve with the cap holding the head's rotation, then update: the chain's
  // interior is in equilibrium and the end forces stay.
  const std::vector<int> held = held_equations(pile, true);
  const Eigen::VectorXd u = solve_held(dense(pile.a, pile.diag), Eigen::Map<const Eigen::VectorXd>(f.data(), pile.neq), held);
  std::fill(pile.a.begin(), pile.a.end(), 0.0);
  DiagnosticSink sink;
  const FreeLengthImbalance out =
      pile.update(std::span<const double>(u.data(), static_cast<std::size_t>(u.size())), sink);
  EXPECT_LE(out.value, 1e-9 * p);
  for (std::size_t t = 0; t < 12; ++t)
    EXPECT_NEAR(pile.chain.arrays.end_forces[t], want[t], 1e-9 * p * l) << "term " << t;
}

// The partial-fixity flag, element by element, on every path.
TEST(ElementState, PartialFixityFlagOnEveryPath) {
  const struct {
    const char* what;
    double free_length;
    int nsub;
    double factor;
    bool head_sub_element_takes_it;
  } cases[] = {
      {"chain, factor 0.5", 50.0, 3, 0.5, true},
      {"chain, full fixity", 50.0, 3, 1.0, false},
      {"single free-length element, factor 0.5", 50.0, 1, 0.5, false},
      {"cap on the ground, factor 0.5", 0.0, 0, 0.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pile pile(kElasticRectangle, 6, 1, c.free_length, c.nsub, c.factor);
    // A stale flag must not survive.
    for (auto& e : pile.state.elements) e.partial_fixity = true;
    for (auto& e : pile.state.sub_elements) e.partial_fixity = true;
    pile.start();
    std::vector<double> u(static_cast<std::size_t>(pile.neq), 0.0);
    u[fem::PileDofOrder::x] = 1e-3;
    for (auto& e : pile.state.elements) e.partial_fixity = true;
    for (auto& e : pile.state.sub_elements) e.partial_fixity = true;
    DiagnosticSink sink;
    pile.update(u, sink);
    for (const auto& e : pile.state.elements) EXPECT_FALSE(e.partial_fixity);
    ASSERT_EQ(pile.state.sub_elements.size(), static_cast<std::size_t>(c.nsub >= 2 ? c.nsub : 0));
    for (std::size_t s = 0; s < pile.state.sub_elements.size(); ++s)
      EXPECT_EQ(pile.state.sub_elements[s].partial_fixity, s == 0 && c.head_sub_element_takes_it) << s;
    // The recovered force table carries the flag of its top element only.
    const PileForceTable t = pile.recover(u);
    for (int r = 0; r < t.rows; ++r) {
      EXPECT_EQ(t.partial_fixity[static_cast<std::size_t>(r)], r == 0 && c.head_sub_element_takes_it) << r;
    }
  }
}

// A pinned head whose kept rows hold no bending stiffness: the rotations stay
// as solved, the element is formed, and the run is told.
TEST(PinnedHead, RowsWithoutBendingStiffnessAreReported) {
  Pile pile(kElasticRectangle, 6, 0);
  std::vector<double> u(static_cast<std::size_t>(pile.neq), 0.0);
  u[fem::PileDofOrder::x] = 1e-3;
  DiagnosticSink sink;
  // Never started: the rows are all zero.
  pile.update(u, sink);
  EXPECT_EQ(sink.lines(Severity::warning),
            (std::vector<std::string>{" *** Warning - The pinned head of pile    1 has no bending stiffness;",
                                      "     its rotations are taken as solved"}));
  for (double v : pile.a) EXPECT_TRUE(std::isfinite(v));
  // Rows from the element at rest recover the rotations without a word.
  DiagnosticSink quiet;
  pile.start();
  pile.update(u, quiet);
  EXPECT_TRUE(quiet.entries().empty());
}

}  // namespace
}  // namespace zandor::analysis
