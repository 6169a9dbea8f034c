// The pile system in its coupling structure holds every term a pile group
// can couple and nothing else: it takes the text profile's matrix over and
// gives it back, refuses one with a term outside it, adds a condensed block
// as the text profile does, and multiplies with the same bits as the text
// profile's product (the run's out-of-balance forces must not move by a
// rounding when the storage changes).
#include "zandor/fem/pile_system_matrix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "zandor/fem/testing/pile_matrix_testing.h"
#include "zandor/fem/pile_system.h"

namespace zandor::fem {
namespace {

using testing::random_pile_matrix;
using testing::SoilCoupling;

std::vector<int> text_profile(int piles, int nodes) {
  const int neq = 6 * piles * nodes;
  std::vector<int> diag(static_cast<std::size_t>(neq));
  pile_system_profile({}, diag, neq, piles, model::SoilInteractionMode::nonlinear_no_multipliers, nodes);
  return diag;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PileSystemMatrix, StoresOnlyWhatCanBeNonZero) {
  // Per pile: the head's 21 upper terms, then 6 x 6 + 21 for every lower
  // node (its element block with the node above and its own triangle); 36
  // per pair of heads (text profile of 2 piles of 2 nodes: pile 0 as in the
  // band, the second head's columns from row 0 (13 + ... + 18 terms), then
  // its node). The 6 x 6 group of 51-node piles: 36 x 2,871 band
  // terms and 630 pairs, against 1,260,036 terms of the text profile.
  struct Case {
    int piles, nodes;
    std::size_t terms;
    int text_terms;
  };
  for (const Case c : {Case{1, 3, 135, 135}, Case{2, 2, 2 * 78 + 36, 78 + 93 + 57}, Case{36, 51, 126'036, 1'260'036},
                       Case{100, 51, 465'300, 9'375'300}}) {
    SCOPED_TRACE(c.piles);
    EXPECT_EQ(PileSystemMatrix::coupling(c.piles, c.nodes).values().size(), c.terms);
    // What the store is charged with before anything is held.
    EXPECT_EQ(PileSystemMatrix::coupling_terms(c.piles, c.nodes), static_cast<std::int64_t>(c.terms));
    EXPECT_EQ(skyline_terms(text_profile(c.piles, c.nodes)), c.text_terms);
  }
}

TEST(PileSystemMatrix, ProductHasTheTextProfilesBits) {
  // Piles and nodes that put the head columns at every remainder modulo 4
  // of the text profile's four-lane sums.
  struct Case {
    int piles, nodes;
  };
  for (const Case c : {Case{1, 4}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{5, 5}, Case{7, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.piles << " piles of " << c.nodes << " nodes");
    const SkylineStorage k = random_pile_matrix(c.piles, c.nodes, SoilCoupling::none, 11);
    ASSERT_TRUE(PileSystemMatrix::fits(k.values(), k.diag(), c.piles, c.nodes));
    PileSystemMatrix m = PileSystemMatrix::coupling(c.piles, c.nodes);
    m.gather(k.values(), k.diag());
    const std::vector<double> x = testing::random_values(k.neq(), 5);
    std::vector<double> y_text(x.size()), y(x.size());
    skyline_multiply(k.values(), k.diag(), y_text, x);
    m.multiply(x, y);
    // A dense product, independent of both summation orders.
    for (int i = 0; i < k.neq(); ++i) {
      double s = 0.0;
      for (int j = 0; j < k.neq(); ++j) {
        const int r = std::min(i, j), col = std::max(i, j);
        if (k.in_profile(r, col)) s += k.at(r, col) * x[static_cast<std::size_t>(j)];
      }
      EXPECT_NEAR(y[static_cast<std::size_t>(i)], s, 1e-12 * (1.0 + std::abs(s))) << i;
      EXPECT_TRUE(same_bits(y[static_cast<std::size_t>(i)], y_text[static_cast<std::size_t>(i)]))
          << i << ": " << y[static_cast<std::size_t>(i)] << " against " << y_text[static_cast<std::size_t>(i)];
    }
  }
}

TEST(PileSystemMatrix, TakesOverAndGivesBackTheTextProfile) {
  const int piles = 3, nodes = 4;
  const SkylineStorage k = random_pile_matrix(piles, nodes, SoilCoupling::none, 3);
  PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
  m.gather(k.values(), k.diag());
  std::vector<double> back(static_cast<std::size_t>(k.terms()), 7.0);
  m.scatter(back, k.diag());
  EXPECT_EQ(back, std::vector<double>(k.values().begin(), k.values().end()));
  EXPECT_EQ(m.count_nonpositive_diagonal(), 0);
}

TEST(PileSystemMatrix, FitsRefusesATermOutsideTheStructure) {
  const int piles = 3, nodes = 4;
  struct Case {
    const char* what;
    int i, j;  // a term set to 1.0 in the text profile
    bool fits;
  };
  const Case cases[] = {
      {"two heads of different piles", pile_equation(0, 0, 4, nodes), pile_equation(2, 0, 1, nodes), true},
      {"a head and its own second node", pile_equation(1, 0, 5, nodes), pile_equation(1, 1, 0, nodes), true},
      {"a head and another pile's node", pile_equation(0, 2, 3, nodes), pile_equation(2, 0, 1, nodes), false},
      {"a head and another pile's tip", pile_equation(1, 3, 0, nodes), pile_equation(2, 0, 5, nodes), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SkylineStorage k = random_pile_matrix(piles, nodes, SoilCoupling::none, 3);
    ASSERT_TRUE(k.in_profile(c.i, c.j));
    k.at(c.i, c.j) = 1.0;
    EXPECT_EQ(PileSystemMatrix::fits(k.values(), k.diag(), piles, nodes), c.fits);
  }
  // Added by the matrix itself, such a term is refused, not dropped.
  PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
  const std::vector<int> lm{pile_equation(0, 2, 3, nodes), pile_equation(2, 0, 1, nodes)};
  EXPECT_THROW(m.add_element_matrix(std::vector<double>(4, 1.0), lm), std::logic_error);
  // The coupled soil modes couple soil equations of every pile.
  const SkylineStorage coupled = random_pile_matrix(piles, nodes, SoilCoupling::halfspace, 3);
  EXPECT_FALSE(PileSystemMatrix::fits(coupled.values(), coupled.diag(), piles, nodes));
}

TEST(PileSystemMatrix, CondensedBlockLandsWhereTheTextProfileHasIt) {
  // A full 6P x 6P block on the pile-top list (last pile first), as the
  // condensed pier adds it, into both storages.
  const int piles = 4, nodes = 3;
  const int m6 = 6 * piles;
  std::vector<int> lm(static_cast<std::size_t>(m6));
  pile_top_dofs(lm, piles, nodes);
  const std::vector<double> block = testing::random_values(m6 * m6, 9);
  const std::vector<int> diag = text_profile(piles, nodes);
  std::vector<double> text(static_cast<std::size_t>(skyline_terms(diag)), 0.0);
  add_element_matrix(text, block, diag, lm);
  PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
  m.add_element_matrix(block, lm);
  std::vector<double> back(text.size());
  m.scatter(back, diag);
  EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace zandor::fem
