/*
 * Holds the pile-system stiffness in one of two forms. The text form is a plain skyline over
 * text-order equations. The coupling form is a narrow band in which each node reaches only the
 * node above, followed by one dense 6 by 6 block for each pair of heads of different piles. term
 * maps any (i, j) either to its stored value or to null, and assembly, gather, scatter and
 * multiply are built on that addressing. Every access that may write renews heads_stamp_ from a
 * process-wide counter, so a holder of an older stamp can tell the values may have changed.
 */
#include "zandor/fem/pile_system_matrix.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "dot_run.h"

namespace zandor::fem {

namespace {

std::size_t ix(std::int64_t i) { return static_cast<std::size_t>(i); }

constexpr int head_block_terms = 36;

}  // namespace

std::uint64_t PileSystemMatrix::new_stamp() {
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough because only the uniqueness of each number matters, not its ordering
  // with other memory.
  return next.fetch_add(1, std::memory_order_relaxed);
}

PileSystemMatrix::PileSystemMatrix(PileSystemMatrix&& other) noexcept
    : form_(other.form_),
      piles_(other.piles_),
      nodes_(other.nodes_),
      band_diag_(std::move(other.band_diag_)),
      values_(std::move(other.values_)),
      heads_stamp_(other.heads_stamp_) {
  // The moved-from object takes a fresh stamp, so the stamp now held here belongs to this object
  // alone.
  other.heads_stamp_ = new_stamp();
}

PileSystemMatrix& PileSystemMatrix::operator=(PileSystemMatrix&& other) noexcept {
  if (this == &other) return *this;
  form_ = other.form_;
  piles_ = other.piles_;
  nodes_ = other.nodes_;
  band_diag_ = std::move(other.band_diag_);
  values_ = std::move(other.values_);
  heads_stamp_ = other.heads_stamp_;
  other.heads_stamp_ = new_stamp();
  return *this;
}

PileSystemMatrix PileSystemMatrix::coupling(int piles, int nodes_per_pile) {
  assert(piles >= 1 && nodes_per_pile >= 1);
  PileSystemMatrix k;
  k.form_ = Form::coupling;
  k.piles_ = piles;
  k.nodes_ = nodes_per_pile;
  const int neq = 6 * piles * nodes_per_pile;
  std::vector<int> low(ix(neq));
  for (int e = 0; e < neq; ++e) {
    // The head reaches its own first equation; a lower node the node above.
    const int node_first = e - e % 6;
    // A head column reaches its own node's first equation. Every other column also reaches the
    // node above.
    low[ix(e)] = k.is_head(e) ? node_first : node_first - 6;
  }
  k.band_diag_.assign(ix(neq), 0);
  const int band = profile_addresses(k.band_diag_, low);
  // There is one block per unordered pair of piles. Example: 3 piles give 3 pairs, which is 108
  // terms after the band.
  const std::int64_t heads = std::int64_t{piles} * (piles - 1) / 2 * head_block_terms;
  k.values_.assign(ix(band + heads), 0.0);
  return k;
}

std::int64_t PileSystemMatrix::coupling_terms(int piles, int nodes_per_pile) {
  // A head node's six columns reach its own first equation (1 + ... + 6
  // terms); a lower node's reach the node above as well (6 more each).
  const std::int64_t band = std::int64_t{piles} * (21 + 57 * (std::int64_t{nodes_per_pile} - 1));
  return band + std::int64_t{piles} * (piles - 1) / 2 * head_block_terms;
}

PileSystemMatrix PileSystemMatrix::text_profile(std::span<const int> diag, int piles, int nodes_per_pile) {
  assert(diag.size() == static_cast<std::size_t>(6 * piles * nodes_per_pile));
  PileSystemMatrix k;
  k.form_ = Form::text;
  k.piles_ = piles;
  k.nodes_ = nodes_per_pile;
  k.band_diag_.assign(diag.begin(), diag.end());
  k.values_.assign(ix(skyline_terms(diag)), 0.0);
  return k;
}

const double* PileSystemMatrix::term(int i, int j) const {
  // Only the upper triangle is stored, so (i, j) and (j, i) share one term.
  if (i > j) std::swap(i, j);
  assert(i >= 0 && j < neq());
  if (i >= skyline_top_row(band_diag_, j)) return &values_[ix(skyline_position(band_diag_, i, j))];
  // Head terms within one pile lie inside the band. Outside the band, only a head-to-head term
  // between two different piles has storage.
  if (form_ == Form::text || !is_head(i) || !is_head(j)) return nullptr;
  const int q = pile_of(i), p = pile_of(j);
  const int per_pile = 6 * nodes_;
  const std::int64_t at = band_terms() + std::int64_t{head_block(q, p)} * head_block_terms +
                          6 * (j - per_pile * p) + (i - per_pile * q);
  return &values_[ix(at)];
}

double* PileSystemMatrix::term(int i, int j) {
  // The caller may write through the pointer, so the stamp is renewed whether or not a write
  // happens.
  heads_stamp_ = new_stamp();
  return const_cast<double*>(static_cast<const PileSystemMatrix&>(*this).term(i, j));
}

void PileSystemMatrix::add_element_matrix(std::span<const double> s, std::span<const int> lm) {
  heads_stamp_ = new_stamp();
  const int nd = static_cast<int>(lm.size());
  assert(s.size() >= static_cast<std::size_t>(nd) * static_cast<std::size_t>(nd));
  for (int j = 0; j < nd; ++j) {
    const int ej = lm[ix(j)];
    if (ej < 0) continue;
    for (int i = 0; i <= j; ++i) {
      const int ei = lm[ix(i)];
      if (ei < 0) continue;
      double* t = term(ei, ej);
      if (t == nullptr) {
        // Dropping the term would solve another structure and look right.
        throw std::logic_error("a stiffness term couples two piles away from their heads (equations " +
                               std::to_string(ei + 1) + " and " + std::to_string(ej + 1) + ")");
      }
      *t += s[ix(std::int64_t{j} * nd + i)];
    }
  }
}

void PileSystemMatrix::multiply(std::span<const double> x, std::span<double> y) const {
  const int n = neq();
  assert(x.size() >= ix(n) && y.size() >= ix(n));
  if (form_ == Form::text) {
    skyline_multiply(band(), band_diag_, y, x);
    return;
  }
  // y is zeroed because each column adds into the rows above its diagonal as well as into its own
  // row.
  std::fill(y.begin(), y.begin() + n, 0.0);
  const double* a = values_.data();
  const double* heads = a + band_terms();
  const int per_pile = 6 * nodes_;
  // j = per_pile p + d, counted along rather than divided out per column.
  for (int j = 0, p = 0, d = 0; j < n; ++j, ++d) {
    if (d == per_pile) {
      d = 0;
      ++p;
    }
    const int m = skyline_top_row(band_diag_, j);
    const double* col = a + (static_cast<std::ptrdiff_t>(band_diag_[ix(j)]) - j);
    const double xj = x[ix(j)];
    // This branch handles columns that only touch the band, and pile 0's heads, which have no
    // other head above them.
    if (d >= 6 || p == 0) {
      // The text profile's own column.
      double* __restrict yr = y.data();
      // This is the symmetric half: K(r, j) x_j is added to row r.
      for (int r = m; r < j; ++r) yr[r] += col[r] * xj;
      y[ix(j)] += dot_run(col + m, x.data() + m, j - m + 1);
      continue;
    }
    // A head column below pile 0 reaches row 0 in the text profile; its dot
    // product there runs in four lanes over blocks of four rows (rows 4k + l
    // to lane l), then a pair into lanes 0 and 1, the lanes summed as
    // (l0 + l2) + (l1 + l3), then a last odd row. The same lanes here.
    const int len = j + 1;
    const int full = len / 4 * 4;
    // Example: j = 18 gives len 19, full 16 and paired 18, so row 18, the diagonal, is the last
    // odd row. j = 19 gives paired 20 and no last row.
    const int paired = full + (len - full >= 2 ? 2 : 0);
    double lane[4] = {0.0, 0.0, 0.0, 0.0};
    double last = 0.0;
    bool has_last = false;
    auto take = [&](int r, double k) {
      if (r < paired) {
        lane[r & 3] += k * x[ix(r)];
      } else {
        last = k * x[ix(r)];
        has_last = true;
      }
    };
    // Another pile's head lies above the diagonal, the only row that can
    // fall after the lanes: its row r goes to lane r mod 4.
    for (int q = 0; q < p; ++q) {
      const double* block = heads + std::ptrdiff_t{head_block(q, p)} * head_block_terms + 6 * d;
      const int first = per_pile * q;
      assert(first + 6 <= paired);
      for (int t = 0; t < 6; ++t) {
        y[ix(first + t)] += block[t] * xj;
        lane[(first + t) & 3] += block[t] * x[ix(first + t)];
      }
    }
    // Earlier piles' head rows go in first, so every lane sums its rows in ascending order.
    for (int r = m; r < j; ++r) {
      y[ix(r)] += col[r] * xj;
      take(r, col[r]);
    }
    take(j, col[j]);
    double sum = (lane[0] + lane[2]) + (lane[1] + lane[3]);
    if (has_last) sum += last;
    y[ix(j)] += sum;
  }
}

int PileSystemMatrix::count_nonpositive_diagonal() const {
  // band_diag_ holds diagonal addresses. A NaN diagonal is not counted, because the comparison
  // with zero is false.
  return static_cast<int>(
      std::count_if(band_diag_.begin(), band_diag_.end(), [this](int d) { return values_[ix(d)] <= 0.0; }));
}

bool PileSystemMatrix::fits(std::span<const double> a, std::span<const int> diag, [[maybe_unused]] int piles,
                            int nodes_per_pile) {
  const int per_pile = 6 * nodes_per_pile;
  const int n = static_cast<int>(diag.size());
  assert(n == per_pile * piles);
  for (int j = 0; j < n; ++j) {
    const int p = j / per_pile;
    const int node_first = j - j % 6;
    const bool head = j % per_pile < 6;
    // band_top is the band's top row, the same one coupling sets.
    const int band_top = head ? node_first : node_first - 6;
    for (int i = skyline_top_row(diag, j); i < band_top; ++i) {
      const bool cross_heads = head && i % per_pile < 6 && i / per_pile != p;
      // Any nonzero above the coupling band must join heads of two different piles. Terms that are
      // exactly zero pass anywhere.
      if (!cross_heads && a[ix(skyline_position(diag, i, j))] != 0.0) return false;
    }
  }
  return true;
}

void PileSystemMatrix::gather(std::span<const double> a, std::span<const int> diag) {
  heads_stamp_ = new_stamp();
  assert(diag.size() == band_diag_.size());
  if (form_ == Form::text) {
    // a must hold at least values_.size() terms in the same profile.
    std::copy(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(values_.size()), values_.begin());
    return;
  }
  std::fill(values_.begin(), values_.end(), 0.0);
  const int n = neq();
  for (int j = 0; j < n; ++j) {
    for (int i = skyline_top_row(diag, j); i <= j; ++i) {
      const double v = a[ix(skyline_position(diag, i, j))];
      // Zeros are skipped, so they need no storage. Every nonzero must have a place in the
      // coupling form, which fits checks beforehand.
      if (v == 0.0) continue;
      double* t = term(i, j);
      assert(t != nullptr);
      *t = v;
    }
  }
}

void PileSystemMatrix::scatter(std::span<double> a, std::span<const int> diag) const {
  assert(diag.size() == band_diag_.size());
  const auto total = ix(skyline_terms(diag));
  // Only stored terms that lie inside diag's profile are written; every other term of a stays
  // zero.
  std::fill(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(total), 0.0);
  const int n = neq();
  for (int j = 0; j < n; ++j) {
    for (int i = skyline_top_row(diag, j); i <= j; ++i) {
      if (const double* t = term(i, j)) a[ix(skyline_position(diag, i, j))] = *t;
    }
  }
}

}  // namespace zandor::fem
