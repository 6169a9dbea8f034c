#include "zandor/analysis/superstructure.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include "zandor/common/run_stop.h"
#include <numeric>
#include <vector>

#include "zandor/fem/bridge_springs.h"
#include "zandor/fem/element_records.h"
#include "zandor/fem/frame_elements.h"

namespace zandor::analysis {
namespace {

using model::NodeEquations;
using model::PropertySet;

NodeEquations from(int first) {
  NodeEquations e{};
  std::iota(e.begin(), e.end(), first);
  return e;
}

// A two-column bent with a flexible cap beam and bearing springs under its
// tops; the column bases are the pile heads (equations 12..23, last). The
// sound-wall pressure on the columns gives element loads in two cases.
struct Bent {
  static constexpr int neq = 24;
  static constexpr int m = 12;
  static constexpr int nload = 2;
  std::vector<double> x{0, 9, 0, 9}, y{0, 0, 0, 0}, z{0, 0, -11, -11};
  std::vector<NodeEquations> eq{from(12), from(18), from(0), from(6)};
  std::vector<model::FrameMember> members{{1, 3, 2}, {2, 4, 2}, {3, 4, 3}};
  std::vector<PropertySet> sets{PropertySet{1, 1, 1, 1, 1, 1}, PropertySet{30, 50, 120, 80, 4000, 1600},
                                PropertySet{40, 90, 300, 150, 4000, 1600}};
  std::vector<double> pressures{0.3, -0.7};
  SequentialFile stf = SequentialFile::scratch();
  SequentialFile stb = SequentialFile::scratch();
  SequentialFile results = SequentialFile::scratch();
  SequentialFile plot = SequentialFile::scratch();
  SequentialFile spring_results = SequentialFile::scratch();
  DiagnosticSink sink;
  std::vector<int> low = std::vector<int>(neq);
  fem::FrameFormResult frames;

  Bent() {
    std::iota(low.begin(), low.end(), 0);
    fem::MemberLoadData loads;
    loads.kind = model::StructureType::sound_wall;
    loads.spacing = 2.0;
    loads.wall_pressures = pressures;
    frames = fem::form_frame_elements({x, y, z, eq}, members, sets, {3, 0, 3, 0, 5}, loads, false, 1, nload,
                                      {stf, stb, results, plot}, low, sink);
    const std::vector<fem::BridgeSpring> springs{{3, {5, 6, 7, 8, 9, 10}}, {4, {1, 2, 3, 4, 5, 6}}};
    fem::form_bridge_springs(springs, eq, nload, {stf, spring_results, plot}, low);
  }
  std::vector<fem::ElementFile> files() {
    return {{stf, "STF", 2}, {stb, "STB", frames.stb_records}};
  }
  // Dense K and loads from the element records, independent of the skyline.
  void dense(Eigen::MatrixXd& k, Eigen::MatrixXd& f) {
    k = Eigen::MatrixXd::Zero(neq, neq);
    f = Eigen::MatrixXd::Zero(neq, nload);
    std::vector<std::byte> data;
    for (SequentialFile* file : {&stf, &stb}) {
      file->rewind();
      while (file->read(data) == ReadStatus::ok) {
        const auto r = fem::parse_stiffness_record(data, nload);
        EXPECT_TRUE(r);
        for (int i = 0; i < r->nd(); ++i) {
          const int a = r->lm[i];
          if (a < 0) continue;
          for (int l = 0; l < nload; ++l) f(a, l) += r->loads[static_cast<std::size_t>(i + r->nd() * l)];
          for (int j = 0; j < r->nd(); ++j) {
            if (r->lm[j] >= 0) k(a, r->lm[j]) += r->s(i, j);
          }
        }
      }
    }
  }
};

TEST(Superstructure, CondensedBlockIsTheSchurComplementOntoThePileHeads) {
  Bent b;
  Eigen::MatrixXd k, f;
  b.dense(k, f);
  std::vector<double> nodal(Bent::neq * Bent::nload, 0.0);
  nodal[0] = 3.0;                // case 1: X at the top of column 1
  nodal[Bent::neq + 7] = -2.0;   // case 2: Y at the top of column 2
  for (int l = 0; l < Bent::nload; ++l) {
    for (int i = 0; i < Bent::neq; ++i) f(i, l) += nodal[static_cast<std::size_t>(i + Bent::neq * l)];
  }
  auto files = b.files();
  auto s = analyse_superstructure(files, b.low, Bent::m, nodal, Bent::nload, fem::PivotCheck::none, {}, b.sink,
                                  nullptr);
  const int ne = Bent::neq - Bent::m;
  ASSERT_EQ(s.ne, ne);
  const Eigen::MatrixXd kaa = k.topLeftCorner(ne, ne);
  const Eigen::MatrixXd kab = k.topRightCorner(ne, Bent::m);
  const Eigen::MatrixXd kbb = k.bottomRightCorner(Bent::m, Bent::m);
  const Eigen::LDLT<Eigen::MatrixXd> ldlt(kaa);
  const Eigen::MatrixXd kc = kbb - kab.transpose() * ldlt.solve(kab);
  const Eigen::MatrixXd rc = f.bottomRows(Bent::m) - kab.transpose() * ldlt.solve(f.topRows(ne));
  const Eigen::Map<const Eigen::MatrixXd> got_kc(s.kc.data(), Bent::m, Bent::m);
  const Eigen::Map<const Eigen::MatrixXd> got_rc(s.rc.data(), Bent::m, Bent::nload);
  EXPECT_LT((got_kc - kc).norm(), 1e-9 * kc.norm());
  EXPECT_LT((got_rc - rc).norm(), 1e-9 * rc.norm());
  EXPECT_GT(rc.norm(), 1.0);  // the member loads reach the heads

  // Recovery: the interior displacements for given head displacements.
  Eigen::VectorXd ub(Bent::m);
  for (int i = 0; i < Bent::m; ++i) ub(i) = 0.001 * (i + 1) * (i % 2 == 0 ? 1 : -1);
  const Eigen::VectorXd ua = ldlt.solve(f.col(1).head(ne) - kab * ub);
  const auto u = recover_structure_displacements(s, std::vector<double>(ub.data(), ub.data() + Bent::m), 1);
  for (int i = 0; i < ne; ++i) EXPECT_NEAR(u[static_cast<std::size_t>(i)], ua(i), 1e-9 * ua.norm()) << i;
  for (int i = 0; i < Bent::m; ++i) EXPECT_EQ(u[static_cast<std::size_t>(ne + i)], ub(i));
}

TEST(Superstructure, UpdateRecondensesAndLaterCasesRecoverWithTheNewFactors) {
  // An update that stiffens the matrix (a spring added at equation 2, as the
  // cap soil does) changes the factors; case 2 was reduced with the old ones
  // and must still recover exactly with the new matrix.
  Bent b;
  Eigen::MatrixXd k, f;
  b.dense(k, f);
  auto files = b.files();
  auto s = analyse_superstructure(files, b.low, Bent::m, {}, Bent::nload, fem::PivotCheck::none, {}, b.sink,
                                  nullptr);
  const double added = 500.0;
  UpdateHooks hooks;
  hooks.add_cap_springs = [added](fem::SkylineStorage& kk, std::span<const double>) { kk.at(2, 2) += added; };
  const std::vector<double> heads(Bent::m, 0.002);
  std::vector<int> top_dofs(Bent::m);
  std::iota(top_dofs.begin(), top_dofs.end(), 100);
  std::vector<double> pile_loads(120, 9.0);
  SubstructureUpdate up;
  try {
    up = update_substructure(s, files, heads, 0, top_dofs, pile_loads, hooks, b.sink, nullptr);
  } catch (const RunStop&) {
    for (const auto& l : b.sink.entries().back().lines) ADD_FAILURE() << l;
    return;
  }

  const int ne = Bent::neq - Bent::m;
  const Eigen::Map<const Eigen::VectorXd> ub(heads.data(), Bent::m);
  // The out-of-balance is measured with the new matrix at the recovered state.
  const Eigen::LDLT<Eigen::MatrixXd> old_aa(k.topLeftCorner(ne, ne));
  const Eigen::VectorXd ua_old = old_aa.solve(f.col(0).head(ne) - k.topRightCorner(ne, Bent::m) * ub);
  EXPECT_NEAR(up.out_of_balance, added * std::abs(ua_old(2)), 1e-9);
  EXPECT_EQ(up.equation, 2);

  k(2, 2) += added;
  const Eigen::MatrixXd kaa = k.topLeftCorner(ne, ne);
  const Eigen::MatrixXd kab = k.topRightCorner(ne, Bent::m);
  const Eigen::LDLT<Eigen::MatrixXd> ldlt(kaa);
  const Eigen::MatrixXd kc = k.bottomRightCorner(Bent::m, Bent::m) - kab.transpose() * ldlt.solve(kab);
  const Eigen::Map<const Eigen::MatrixXd> got_kc(s.kc.data(), Bent::m, Bent::m);
  EXPECT_LT((got_kc - kc).norm(), 1e-9 * kc.norm());
  const Eigen::VectorXd rc0 = f.col(0).tail(Bent::m) - kab.transpose() * ldlt.solve(f.col(0).head(ne));
  for (int i = 0; i < Bent::m; ++i) EXPECT_NEAR(pile_loads[static_cast<std::size_t>(100 + i)], rc0(i), 1e-9);
  EXPECT_EQ(pile_loads[0], 0.0);  // zeroed first

  const Eigen::VectorXd ua = ldlt.solve(f.col(1).head(ne) - kab * ub);
  const auto u = recover_structure_displacements(s, heads, 1);
  for (int i = 0; i < ne; ++i) EXPECT_NEAR(u[static_cast<std::size_t>(i)], ua(i), 1e-9 * ua.norm()) << i;
}

TEST(Superstructure, CondensationCheckIsOffWhereTheCapMayRotateFreely) {
  EXPECT_EQ(condensation_check(1, 0, 2, 2), fem::PivotCheck::none);
  EXPECT_EQ(condensation_check(20, 1, 1, 3), fem::PivotCheck::none);
  EXPECT_EQ(condensation_check(20, 1, 2, 2), fem::PivotCheck::report);
  EXPECT_EQ(condensation_check(20, 2, 1, 3), fem::PivotCheck::report);
}

}  // namespace
}  // namespace zandor::analysis

namespace zandor::analysis {
namespace {

TEST(Superstructure, NothingAboveThePilesKeepsEveryHeadEquation) {
  // A 1 x 3 group with pile 2 missing and no structure: the geometry's 12
  // head equations are all kept (never NPX x NPY x 6 = 18), Kc is zero and
  // Rc the loads given at the heads; without loads (a foundation-stiffness
  // run with no LOAD section) Rc is zero.
  const int neq = 12;
  std::vector<int> low(neq);
  std::iota(low.begin(), low.end(), 0);
  DiagnosticSink sink;
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded);
    std::vector<double> loads;
    if (loaded) {
      loads.assign(neq, 0.0);
      loads[4] = 2.5;
      loads[11] = -1.0;
    }
    const auto s = analyse_superstructure({}, low, neq, loads, 1, fem::PivotCheck::none, {}, sink, nullptr);
    EXPECT_EQ(s.m, neq);
    EXPECT_EQ(s.ne, 0);
    ASSERT_EQ(s.kc.size(), static_cast<std::size_t>(neq * neq));
    for (double k : s.kc) EXPECT_EQ(k, 0.0);
    ASSERT_EQ(s.rc.size(), static_cast<std::size_t>(neq));
    for (int i = 0; i < neq; ++i) {
      const double expected = !loaded ? 0.0 : i == 4 ? 2.5 : i == 11 ? -1.0 : 0.0;
      EXPECT_EQ(s.rc[static_cast<std::size_t>(i)], expected) << i;
    }
  }
}

}  // namespace
}  // namespace zandor::analysis
