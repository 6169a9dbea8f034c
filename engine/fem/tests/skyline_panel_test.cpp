// The dense-path kernels of the skyline solver, the wide-vector forms (where
// the machine has them) and the portable ones, against plain loops over the
// panel layout: ragged tiles and slab counts that are not multiples of the
// kernels' blocking.
#include "skyline_panel.h"
#include "zandor/fem/testing/pile_matrix_testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace zandor::fem {
namespace {

// A panel of rows by width values, split into slabs of panel_slab_width lanes, each slab holding
// every row's lanes for that slab back to back; the slab count rounds the width up, so lanes past
// width exist and get random values too.
struct Panel {
  int rows, width;
  PanelShape shape;
  std::vector<double> v;
  Panel(int rows_, int width_, unsigned seed) : rows(rows_), width(width_) {
    const int slabs = (width + panel_slab_width - 1) / panel_slab_width;
    // slab_stride is one whole slab, rows times panel_slab_width, so slab s starts s strides into
    // v.
    shape = {static_cast<std::ptrdiff_t>(rows) * panel_slab_width, slabs};
    v.resize(static_cast<std::size_t>(shape.slab_stride) * slabs);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (double& t : v) t = value(gen);
  }
  // Lane l of row r lives in slab l / panel_slab_width at offset r * panel_slab_width + l %
  // panel_slab_width.
  double& at(int r, int l) {
    return v[static_cast<std::size_t>(l / panel_slab_width * shape.slab_stride +
                                      r * panel_slab_width + l % panel_slab_width)];
  }
  // Points at row r's lanes in slab 0 only; the kernels reach the other slabs through
  // shape.slab_stride.
  double* row(int r) { return v.data() + static_cast<std::ptrdiff_t>(r) * panel_slab_width; }
};


struct Shape {
  const char* what;
  int rows, depth, width;
};
// Each entry names the case it traces; the sizes are picked so that rows and widths fall off the
// kernels' tile and slab blocking.
const Shape shapes[] = {
    {"one tile, one slab", 8, 5, 8},
    {"ragged tile, ragged slab", 13, 37, 21},
    {"many tiles and slab groups", 45, 130, 67},
    {"one row, one lane", 1, 1, 1},
};

TEST(SkylinePanel, ProductMatchesPlainLoops) {
  using Product = void (*)(const double* const*, int, int, const double*, double*, PanelShape);
  for (Product product : {&panel_product, &panel_product_portable}) {
    for (const auto& c : shapes) {
      SCOPED_TRACE(c.what);
      // Rows 0..depth-1 of the panel are b, rows depth.. the product's rows.
      Panel p(c.depth + c.rows, c.width, 3);
      // Kept so that the expected result is built from the values the kernel read before it
      // overwrote rows depth and below.
      const Panel before = p;
      std::vector<std::vector<double>> cols;
      // Each product row q gets its own column of depth values, seeded 10 + q.
      for (int q = 0; q < c.rows; ++q) cols.push_back(testing::random_values(c.depth, 10 + q));
      const std::vector<double> idle(static_cast<std::size_t>(c.depth), 0.0);
      // The pointer list is padded to a whole number of tiles of panel_tile_rows; every slot past
      // rows points at a zero column of depth values.
      std::vector<const double*> a((c.rows + panel_tile_rows - 1) / panel_tile_rows * panel_tile_rows,
                                   idle.data());
      for (int q = 0; q < c.rows; ++q) a[static_cast<std::size_t>(q)] = cols[static_cast<std::size_t>(q)].data();
      product(a.data(), c.rows, c.depth, p.row(0), p.row(c.depth), p.shape);
      Panel want = before;
      // Reference: row depth + q loses the dot product of column q with rows 0..depth-1, lane by
      // lane; those top rows are never written, so reading them from want is safe.
      for (int q = 0; q < c.rows; ++q)
        for (int l = 0; l < c.width; ++l) {
          double s = 0.0;
          for (int k = 0; k < c.depth; ++k) s += cols[static_cast<std::size_t>(q)][static_cast<std::size_t>(k)] * want.at(k, l);
          want.at(c.depth + q, l) -= s;
        }
      // Every row is checked, so the b rows must come back unchanged; padding lanes past width are
      // not compared.
      for (int r = 0; r < c.depth + c.rows; ++r)
        for (int l = 0; l < c.width; ++l) ASSERT_NEAR(p.at(r, l), want.at(r, l), 1e-12) << r << "," << l;
    }
  }
}

TEST(SkylinePanel, RowUpdateAndDivisionMatchPlainLoops) {
  using Update = void (*)(const double*, int, const double*, double*, PanelShape);
  using Divide = void (*)(const double*, int, const double*, PanelShape, int, double* const*, double*);
  const std::pair<Update, Divide> forms[] = {{&panel_row_update, &panel_divide_rows},
                                             {&panel_row_update_portable, &panel_divide_rows_portable}};
  for (const auto& [update, divide] : forms) {
    for (const auto& c : shapes) {
      SCOPED_TRACE(c.what);
      Panel p(c.depth + 1, c.width, 5);
      const Panel before = p;
      const std::vector<double> a = testing::random_values(c.depth, 6);
      // The kernel subtracts the dot product of a with rows 0..depth-1 from row depth.
      update(a.data(), c.depth, p.row(0), p.row(c.depth), p.shape);
      for (int l = 0; l < c.width; ++l) {
        Panel want = before;
        double s = 0.0;
        for (int r = 0; r < c.depth; ++r) s += a[static_cast<std::size_t>(r)] * want.at(r, l);
        ASSERT_NEAR(p.at(c.depth, l), want.at(c.depth, l) - s, 1e-12) << l;
      }

      // Division by the pivots, a zero pivot leaving its row undivided.
      std::vector<double> d = testing::random_values(c.depth, 7);
      // A zero pivot in the middle row exercises the undivided branch.
      d[static_cast<std::size_t>(c.depth / 2)] = 0.0;
      std::vector<std::vector<double>> out(static_cast<std::size_t>(c.width), std::vector<double>(static_cast<std::size_t>(c.depth)));
      std::vector<double*> cols;
      for (auto& o : out) cols.push_back(o.data());
      std::vector<double> sums(static_cast<std::size_t>(c.width), 0.0);
      // Only rows 0..depth-1 are read, so row depth, already changed by the update, does not
      // matter here.
      divide(d.data(), c.depth, p.row(0), p.shape, c.width, cols.data(), sums.data());
      for (int l = 0; l < c.width; ++l) {
        double s = 0.0;
        for (int r = 0; r < c.depth; ++r) {
          const double u = p.at(r, l), dr = d[static_cast<std::size_t>(r)];
          // A single division is exact, hence ASSERT_EQ; a zero pivot copies u as it stands.
          const double want = dr != 0.0 ? u / dr : u;
          ASSERT_EQ(out[static_cast<std::size_t>(l)][static_cast<std::size_t>(r)], want) << r << "," << l;
          // The sum adds u squared over the pivot, skipping zero pivots, and needs a tolerance
          // because the order of additions may differ.
          if (dr != 0.0) s += want * u;
        }
        ASSERT_NEAR(sums[static_cast<std::size_t>(l)], s, 1e-12 * (1.0 + std::abs(s))) << l;
      }
    }
  }
}

}  // namespace
}  // namespace zandor::fem
