#include "zandor/fem/dense_symmetric_inverse.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "zandor/fem/testing/grouped_inverse_testing.h"
#include "zandor/soil/halfspace.h"
#include "zandor/soil/soil_flexibility.h"

namespace zandor::fem {
namespace {

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

double term(const std::vector<double>& full, int n, int r, int c) { return full[ix(c) * ix(n) + ix(r)]; }

using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

// The largest difference of the full inverse from the reference, relative to
// the reference's largest term.
double relative_difference(const std::vector<double>& inv, const Matrix& reference, int n) {
  long double scale = 0.0L;
  long double worst = 0.0L;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      scale = std::max(scale, std::abs(reference(i, j)));
      worst = std::max(worst, std::abs(static_cast<long double>(term(inv, n, i, j)) - reference(i, j)));
    }
  }
  return static_cast<double>(worst / scale);
}

TEST(DenseSymmetricInverse, SmallMatricesAgainstTheirClosedFormInverses) {
  // Packed upper triangles by columns; the inverses worked by hand
  // (2 x 2: [[a, b], [b, d]]^-1 = [[d, -b], [-b, a]] / (ad - b^2)).
  struct Case {
    const char* what;
    int n;
    std::vector<double> packed;
    std::vector<double> inverse;  // full, by columns
    int negative;
  };
  const double third = 1.0 / 3.0;
  const Case cases[] = {
      {"positive definite", 2, {2.0, 1.0, 2.0}, {2 * third, -third, -third, 2 * third}, 0},
      {"coupling stronger than the diagonal", 2, {1.0, 2.0, 1.0}, {-third, 2 * third, 2 * third, -third}, 1},
      // No 1 x 1 pivot exists: only a 2 x 2 block of D factorises it.
      {"zero diagonal", 2, {0.0, 1.0, 0.0}, {0.0, 1.0, 1.0, 0.0}, 1},
      {"negative definite", 2, {-2.0, 1.0, -2.0}, {-2 * third, -third, -third, -2 * third}, 2},
      // Equation 1 is coupled with nothing: its own group, inverted as 1/f.
      {"an uncoupled equation between coupled ones", 3, {2.0, 0.0, 4.0, 1.0, 0.0, 2.0},
       {2 * third, 0.0, -third, 0.0, 0.25, 0.0, -third, 0.0, 2 * third}, 0},
      {"one negative term", 1, {-4.0}, {-0.25}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupedInverse grouped;
    const DenseInverseResult r = invert_packed_symmetric(c.packed, c.n, grouped);
    const std::vector<double> inv = testing::full_matrix(grouped);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.negative_eigenvalues, c.negative);
    EXPECT_EQ(r.positive_definite(), c.negative == 0);
    for (std::size_t k = 0; k < inv.size(); ++k) {
      if (c.inverse[k] == 0.0) {
        EXPECT_EQ(inv[k], 0.0) << "term " << k;  // no coupling, none made up
      } else {
        EXPECT_NEAR(inv[k], c.inverse[k], 4.0 * std::numeric_limits<double>::epsilon()) << "term " << k;
      }
    }
  }
}

TEST(DenseSymmetricInverse, NoInverseIsReportedAndNoneReturned) {
  struct Case {
    const char* what;
    int n;
    std::vector<double> packed;
    int singular;  // the equation reported
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      // [[1, 1], [1, 1]]: the second pivot of any elimination is exactly 0.
      {"rank one", 2, {1.0, 1.0, 1.0}, 0},
      {"an uncoupled zero term", 3, {1.0, 0.0, 0.0, 0.5, 0.0, 1.0}, 1},
      {"a term that is not a number", 2, {1.0, nan, 1.0}, 0},
      {"an infinite uncoupled term", 2, {1.0, 0.0, std::numeric_limits<double>::infinity()}, 1},
  };
  // One inverse through the cases, as through the iterations of a run: a
  // good inverse first, then none after each failure.
  GroupedInverse grouped;
  ASSERT_TRUE(invert_packed_symmetric(std::vector<double>{2.0, 1.0, 2.0}, 2, grouped).ok());
  ASSERT_EQ(grouped.groups(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DenseInverseResult r = invert_packed_symmetric(c.packed, c.n, grouped);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.singular_equation, c.singular);
    EXPECT_EQ(grouped.groups(), 0);
    EXPECT_TRUE(grouped.equation.empty());
  }
}

// The soil flexibility of a coupled run: the half-space between three piles
// of six soil nodes (heads at the ground) plus each node's own flexibility on
// the diagonal, f_own for X and Y, 2 f_own axially.
std::vector<double> group_flexibility(double own) {
  const soil::SoilDofLayout layout{3, 6, 3, 0.0};
  const int rows = 18;
  std::vector<double> xyz(ix(3 * rows));
  const double plan[3][2] = {{0.0, 0.0}, {72.0, 0.0}, {36.0, 60.0}};
  for (int p = 0; p < 3; ++p) {
    for (int j = 0; j < 6; ++j) {
      const int row = 6 * p + j;
      xyz[ix(row)] = plan[p][0];
      xyz[ix(row + rows)] = plan[p][1];
      xyz[ix(row + 2 * rows)] = 24.0 * j;
    }
  }
  std::vector<double> f = soil::halfspace_flexibility(layout, xyz, 10.0, 0.35);
  for (int k = 0; k < 54; ++k) f[soil::packed_index(k, k)] += k % 3 == 2 ? 2.0 * own : own;
  return f;
}

int negative_eigenvalues(const Eigen::MatrixXd& m) {
  const Eigen::VectorXd eigenvalues = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(m).eigenvalues();
  int negative = 0;
  for (Eigen::Index k = 0; k < eigenvalues.size(); ++k) negative += eigenvalues(k) < 0.0 ? 1 : 0;
  return negative;
}

TEST(DenseSymmetricInverse, HalfspaceFlexibilityAgainstAnExtendedPrecisionSolve) {
  // Own flexibilities well above the coupling (soft springs) leave F
  // positive definite; far below it (stiff springs under a soft half-space)
  // F is indefinite. The reference inverse is an LU solve with full pivoting
  // in extended precision; the inertia comes from the eigenvalues. Each is
  // inverted as the first of a case (nothing remembered) and after an
  // inversion that found both groups indefinite (no Cholesky attempt), the
  // groups it finds indefinite remembered for the next.
  struct Case {
    const char* what;
    double own;
    bool definite;
  };
  for (const Case& c : {Case{"soft springs", 1.0E-2, true}, Case{"stiff springs", 1.0E-5, false}}) {
    const std::vector<double> f = group_flexibility(c.own);
    const int n = 54;
    Matrix full(n, n);
    Eigen::MatrixXd full_d(n, n);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i <= j; ++i) {
        full(i, j) = full(j, i) = f[soil::packed_index(i, j)];
        full_d(i, j) = full_d(j, i) = f[soil::packed_index(i, j)];
      }
    }
    const Matrix reference = full.fullPivLu().inverse();
    const int negative = negative_eigenvalues(full_d);
    ASSERT_EQ(negative == 0, c.definite);
    // The groups (X and Y from equation 0, Z from 2) with negative
    // eigenvalues of their own.
    std::vector<int> indefinite;
    for (const int first : {0, 2}) {
      std::vector<int> members;
      for (int k = 0; k < n; ++k)
        if ((k % 3 == 2) == (first == 2)) members.push_back(k);
      if (negative_eigenvalues(full_d(members, members)) > 0) indefinite.push_back(first);
    }
    ASSERT_EQ(indefinite.empty(), c.definite);

    for (const std::vector<int>& remembered : {std::vector<int>{}, std::vector<int>{0, 2}}) {
      SCOPED_TRACE(std::string(c.what) + (remembered.empty() ? ", nothing remembered" : ", both remembered"));
      std::vector<int> groups = remembered;
      GroupedInverse grouped;
      const DenseInverseResult r = invert_packed_symmetric(f, n, grouped, &groups);
      const std::vector<double> inv = testing::full_matrix(grouped);
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(r.negative_eigenvalues, negative);
      EXPECT_EQ(groups, indefinite);
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
          EXPECT_EQ(term(inv, n, i, j), term(inv, n, j, i));
          // The half-space couples no horizontal term with a vertical one.
          if ((i % 3 == 2) != (j % 3 == 2)) {
            EXPECT_EQ(term(inv, n, i, j), 0.0);
          }
        }
      }
      EXPECT_LT(relative_difference(inv, reference, n), 1.0E-12);
    }
  }
}

TEST(DenseSymmetricInverse, LargeIndefiniteGroupsAgainstAnExtendedPrecisionSolve) {
  // Groups larger than the panels LAPACK factorises by (64 columns), with
  // the interchanges and 2 x 2 blocks of D that diagonal pivoting takes. A
  // zero diagonal leaves no 1 x 1 pivot until the last: every block of D is
  // 2 x 2, and at an odd size the pairs begin on odd rows. The reference
  // inverse is an LU solve with full pivoting in extended precision, the
  // inertia the eigenvalues'.
  struct Case {
    const char* what;
    int n;
    double diagonal;  // the diagonal terms: diagonal * (1, -1, 1, ...) or 0
  };
  const Case cases[] = {{"mixed signs on the diagonal", 150, 2.0},
                        {"zero diagonal, odd size", 131, 0.0},
                        {"zero diagonal, even size", 200, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = c.n;
    std::vector<double> packed(ix(n) * ix(n + 1) / 2);
    Eigen::MatrixXd full(n, n);
    // A fixed, well spread sequence (no random generator's order to depend on).
    double seed = 0.5;
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i <= j; ++i) {
        seed = std::fmod(seed * 9.8765 + 0.1234, 1.0);
        double v = seed - 0.5;
        if (i == j) v = c.diagonal * (j % 2 == 0 ? 1.0 : -1.0);
        packed[ix(j) * ix(j + 1) / 2 + ix(i)] = v;
        full(i, j) = full(j, i) = v;
      }
    }
    const Matrix reference = full.cast<long double>().fullPivLu().inverse();
    GroupedInverse grouped;
    const DenseInverseResult r = invert_packed_symmetric(packed, n, grouped);
    const std::vector<double> inv = testing::full_matrix(grouped);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.negative_eigenvalues, negative_eigenvalues(full));
    EXPECT_LT(relative_difference(inv, reference, n), 1.0E-11);
  }
}

}  // namespace
}  // namespace zandor::fem
