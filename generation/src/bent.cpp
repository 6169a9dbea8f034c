#include "zandor/generation/bent.h"

#include "zandor/generation/member_sets.h"

#include <algorithm>
#include <cmath>

#include "zandor/common/ties.h"

namespace zandor::generation {

bool cantilevers_built(double cantilever_length, int span_nodes) {
  return cantilever_length > 0.0 && span_nodes >= 0;
}

std::vector<int> column_bases(const BentShape& s, int first_node) {
  std::vector<int> bases;
  int base = first_node;
  for (int k = 1; k <= s.columns; ++k) {
    bases.push_back(base);
    base += s.column_nodes + 2 + std::max(s.span_nodes, 0);
    if (k == 1 && s.cantilever_length > 0.0) base += s.cantilever_nodes + 1;
  }
  return bases;
}

BentNodes bent_nodes(const BentShape& s) {
  BentNodes out;
  std::vector<Point3>& p = out.points;
  const bool listed = !s.beam_positions.empty();
  out.beam_node.assign(s.beam_positions.size(), -1);
  // A node on the beam: its list position when there is a list, else its
  // regular one.
  const auto beam_x = [&](int index, double regular) {
    if (!listed) return regular;
    const auto i = static_cast<std::size_t>(index);
    out.beam_node[i] = static_cast<int>(p.size());
    return s.beam_positions[i];
  };
  if (s.load_node_only) {
    p.push_back({s.x0, s.y0, 0.0});
    return out;
  }
  const int n = s.columns;
  const int c = s.column_nodes;
  const int b1 = s.span_nodes;
  const int b2 = s.cantilever_nodes;
  const double w = s.cantilever_length;
  const bool stem = !s.stem_points.empty();
  // Index of column k (1-based) in the beam-position list, which holds at
  // least the tip and B2 + 1 >= 1 places before column 1.
  const auto column_index = [&](int k) { return std::max(b2, 0) + 1 + (k - 1) * (b1 + 1); };
  std::vector<int> tops;
  for (int k = 1; k <= n; ++k) {
    const double xk = s.x0 + (k - 1) * s.spacing;
    p.push_back({xk, s.y0, 0.0});
    for (int m = 1; m <= c; ++m) {
      const double z = stem ? -s.stem_points[static_cast<std::size_t>(m - 1)] : -m * s.height / (c + 1);
      p.push_back({xk, s.y0, z});
    }
    if (listed) out.beam_node[static_cast<std::size_t>(column_index(k))] = static_cast<int>(p.size());
    tops.push_back(static_cast<int>(p.size()));
    // A wall's stem ends where its layers end, whatever its height says.
    p.push_back({xk, s.y0, stem ? -s.stem_points.back() : -s.height});
    if (k == 1 && w > 0.0) {
      for (int m = 1; m <= b2 + 1; ++m) p.push_back({beam_x(m - 1, s.x0 - w + (m - 1) * w / (b2 + 1)), s.y0, -s.height});
    }
    if (k < n) {
      for (int m = 1; m <= b1; ++m) {
        p.push_back({beam_x(column_index(k) + m, xk + m * s.spacing / (b1 + 1)), s.y0, -s.height});
      }
    }
  }
  if (s.right_cantilever && w > 0.0) {
    const double xn = s.x0 + (n - 1) * s.spacing;
    for (int m = 1; m <= b2 + 1; ++m) {
      p.push_back({beam_x(column_index(n) + m, xn + m * w / (b2 + 1)), s.y0, -s.height});
    }
  }
  if (listed && w <= 0.0 && !tops.empty()) {
    // Without cantilevers the tips are the outer column tops.
    out.beam_node.front() = tops.front();
    out.beam_node.back() = tops.back();
  }
  return out;
}

BeamPositions place_bearing_nodes(const BentShape& s, const Bearings& bearings) {
  const int n = std::max(s.columns, 1);
  const int b1 = std::max(s.span_nodes, 0);
  const int b2 = std::max(s.cantilever_nodes, 0);
  const double w = s.cantilever_length;
  const double x0 = s.x0;
  const double cant_sub = w / (b2 + 1);
  const double span_sub = s.spacing / (b1 + 1);

  // The regular positions in beam order; columns and the two tips stay where
  // they are, every other node may move onto a bearing.
  struct Entry {
    double x;
    bool movable;
    double sub;  // the regular sub-length around the entry
  };
  std::vector<Entry> beam;
  beam.push_back({x0 - w, false, cant_sub});
  for (int m = 2; m <= b2 + 1; ++m) beam.push_back({x0 - w + (m - 1) * cant_sub, true, cant_sub});
  for (int k = 1; k <= n; ++k) {
    const double xk = x0 + (k - 1) * s.spacing;
    double sub = k < n ? span_sub : cant_sub;
    if (k > 1) sub = std::min(sub, span_sub);
    if (k == 1) sub = std::min(sub, cant_sub);
    if (sub <= 0.0) sub = std::max(span_sub, cant_sub);
    beam.push_back({xk, false, sub});
    if (k < n) {
      for (int m = 1; m <= b1; ++m) beam.push_back({xk + m * span_sub, true, span_sub});
    }
  }
  const double xn = x0 + (n - 1) * s.spacing;
  for (int m = 1; m <= b2; ++m) beam.push_back({xn + m * cant_sub, true, cant_sub});
  beam.push_back({xn + w, false, cant_sub});

  std::vector<double> bearing;
  double at = x0 + bearings.offset;
  for (int k = 0; k < bearings.count; ++k) {
    bearing.push_back(at);
    const auto i = static_cast<std::size_t>(k);
    if (i < bearings.spacings.size()) at += bearings.spacings[i];
  }

  // Positions and distances tie within a share of the beam's extent from the
  // origin: a pad summed onto a node's "within" bound in one units option
  // and a few units of the last digit past it in another goes to one node.
  const double scale = std::max({std::abs(x0 - w), std::abs(xn + w), xn - x0 + 2.0 * std::abs(w)});
  const auto within = [scale](double a, double b, double bound) {
    return common::length_at_or_below(std::abs(a - b), bound, scale);
  };

  BeamPositions out;
  out.bearing_x = bearing;
  out.assigned.assign(bearing.size(), -1);
  std::vector<bool> placed(beam.size(), false);
  for (const Entry& e : beam) out.x.push_back(e.x);
  const auto place = [&](std::size_t idx, std::size_t next) {
    out.x[idx] = bearing[next];
    placed[idx] = true;
    out.assigned[next] = static_cast<int>(idx);
  };
  std::size_t next = 0;
  for (std::size_t idx = 0; idx < beam.size() && next < bearing.size(); ++idx) {
    const Entry& e = beam[idx];
    if (!e.movable) {
      while (next < bearing.size()) {
        const double b = bearing[next];
        if (within(e.x, b, 0.1 * e.sub)) {
          out.assigned[next] = static_cast<int>(idx);  // on the column or tip: no node moves
          ++next;
        } else if (common::length_below(b, e.x, scale)) {
          // Short of this column or tip: the last intermediate node moves onto
          // it; before the left tip there is none and the bearing is ignored.
          if (idx > 0 && beam[idx - 1].movable && !placed[idx - 1]) place(idx - 1, next);
          ++next;
        } else {
          break;
        }
      }
      continue;
    }
    while (next < bearing.size() && common::length_at_or_below(bearing[next], e.x, scale) && !placed[idx]) {
      const bool here = within(e.x, bearing[next], 0.5 * e.sub) || !(beam[idx - 1].movable && !placed[idx - 1]);
      place(here ? idx : idx - 1, next);
      ++next;
    }
  }
  return out;
}

long long member_capacity(const BentShape& s, int extra_members) {
  const long long n = std::max(s.columns, 0);
  const long long cantilevers = s.cantilever_length != 0.0 ? 2 : 0;
  return (s.column_nodes + 5LL) * n + std::max(s.span_nodes + 1LL, 0LL) * std::max(n - 1, 0LL) +
         (s.cantilever_nodes + 1LL) * cantilevers + std::max(extra_members, 0);
}

std::vector<Member> bent_members(const BentShape& s, std::span<const int> bases, int t1, int t2) {
  std::vector<Member> out;
  const int c = s.column_nodes;
  const int b1 = s.span_nodes;
  const int b2 = s.cantilever_nodes;
  const bool cantilever = s.cantilever_length > 0.0;
  const int beam_set = t1 > 0 ? held_sum(t1 + 2LL) : 3;
  for (std::size_t k = 0; k < bases.size(); ++k) {
    const int n = bases[k];
    const int top = n + c + 1;
    for (int m = 0; m <= c; ++m) out.push_back({n + m, n + m + 1, t1 > 0 ? 2 + m : 2});
    int span_from = top;
    int next_node = top + 1;
    if (k == 0 && cantilever) {
      // A pier's tapered cantilever sets follow its two cap beam sets; a
      // mast has no cap beam, and its arm's sets follow the column's.
      const int beams = s.right_cantilever ? 2 : 0;
      int p = held_sum(t1 <= 0 && t2 <= 0 ? -3LL
                       : t2 <= 0   ? -2LL - t1
                       : t1 <= 0   ? -2LL - beams - t2
                                   : -1LL - t1 - t2 - beams);
      const int tip = top + 1;
      for (int m = 0; m < b2; ++m) {
        out.push_back({tip + m, tip + m + 1, p});
        if (t2 > 0) ++p;
      }
      out.push_back({tip + b2, top, p});
      next_node = tip + b2 + 1;
    }
    if (k + 1 < bases.size()) {
      const int centre = b1 / 2 + 1;
      for (int m = 1; m <= b1; ++m) {
        out.push_back({span_from, next_node, m == centre ? held_sum(beam_set + 1LL) : beam_set});
        span_from = next_node++;
      }
      if (b1 >= 0) out.push_back({span_from, bases[k + 1] + c + 1, beam_set});
    }
  }
  if (cantilever && s.right_cantilever && !bases.empty()) {
    const int last_top = bases.back() + c + 1;
    int first = last_top + 1;
    if (bases.size() == 1) first += b2 + 1;  // past the left cantilever
    int p = t1 <= 0 && t2 <= 0 ? -3 : t2 <= 0 ? -2 - t1 : t1 <= 0 ? -5 : -4 - t1;
    int from = last_top;
    for (int m = 0; m <= b2; ++m) {
      out.push_back({from, first + m, p});
      from = first + m;
      if (t2 > 0) --p;
    }
  }
  return out;
}

int pad_elements(double length, double pad) {
  if (!(pad > 0.0)) return 1;
  const double ratio = 3.0 * length / pad * (1.0 + pad_ratio_tolerance);
  if (std::isnan(ratio)) return 1;
  // Held inside the range of an int, where lround is defined.
  return static_cast<int>(std::lround(std::clamp(ratio, -1.0e9, 1.0e9)));
}

}  // namespace zandor::generation
