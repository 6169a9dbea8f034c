#include "zandor/driver/bent.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "zandor/common/connector_columns.h"
#include "zandor/common/fortran_format.h"
#include "zandor/driver/held_values.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/driver/retaining_wall_input.h"
#include "zandor/report/structure_report.h"
#include "zandor/model/unit_factors.h"

namespace zandor::driver {

namespace {

using model::unit::feet_to_inches;

// A cantilever is generated only on a pier (both sides) and on a mast (its
// arm); elsewhere the member list would name nodes that are never generated.
void drop_cantilever(DiagnosticSink& sink, model::StructureControl& s, bool stiffness_run) {
  const bool has_arm = !stiffness_run && (s.kind == model::StructureType::pier || s.kind == model::StructureType::high_mast);
  if (has_arm || s.cantilever_length <= 0.0) return;
  sink.warning({std::string(" *** Warning - Cantilever length W is not used for a ") +
                (stiffness_run ? "FOUNDATION STIFFNESS RUN" : report::structure_kind_label(s.kind)) + " - set to 0.0"});
  s.cantilever_length = 0.0;
}

// Base node of every column: capnodes + 1, then the previous base, its column,
// the span nodes and (after column 1) the left cantilever.
std::vector<int> column_bases(const model::StructureControl& s, int cap_nodes) {
  std::vector<int> bases;
  int base = cap_nodes + 1;
  for (int k = 1; k <= s.columns; ++k) {
    bases.push_back(base);
    base += s.column_nodes + 2 + std::max(s.span_nodes, 0);
    if (k == 1 && s.cantilever_length > 0.0) base += s.cantilever_nodes + 1;
  }
  return bases;
}

// Grid coordinates of the cap grid: X of grid columns, Y of grid rows.
std::vector<double> grid_x(const PileGroupLayout& g) {
  std::vector<double> x(static_cast<std::size_t>(2 * g.npx - 1), 0.0);
  double at = 0.0;
  for (int i = 0; i < g.npx; ++i) {
    x[static_cast<std::size_t>(2 * i)] = at;
    if (i + 1 < g.npx) {
      const double next = at + g.sx[static_cast<std::size_t>(i)];
      x[static_cast<std::size_t>(2 * i + 1)] = 0.5 * (at + next);
      at = next;
    }
  }
  return x;
}

std::vector<double> grid_y(const PileGroupLayout& g) {
  std::vector<double> y(static_cast<std::size_t>(2 * g.npy - 1), 0.0);
  double at = g.width_y();
  for (int j = 0; j < g.npy; ++j) {
    y[static_cast<std::size_t>(2 * j)] = at;
    if (j + 1 < g.npy) {
      const double next = at - g.sy[static_cast<std::size_t>(j)];
      y[static_cast<std::size_t>(2 * j + 1)] = 0.5 * (at + next);
      at = next;
    }
  }
  return y;
}

// Connects a column base to the nearest present grid point up to node
// `last` and to the nearest one on the other side of it along the grid line
// (X when `along_x`), leaving out points that coincide with the base.
void connect_to_nearest(int base, const PileGroupLayout& group, const CapGrid& icap, NodeArrays nodes,
                        bool along_x, int last, BentMembers& out) {
  const auto at = [&](int node) {
    const auto i = static_cast<std::size_t>(node - 1);
    return std::array<double, 3>{nodes.x[i], nodes.y[i], nodes.z[i]};
  };
  const auto pb = at(base);
  const double tolerance = 1e-6 * std::max({group.width_x(), group.width_y(), 1.0});
  struct Candidate {
    int node = 0;
    double distance = 0.0;
    double along = 0.0;
  };
  std::vector<Candidate> present;
  for (const int n : icap.node) {
    if (n <= 0 || n > last) continue;
    const auto p = at(n);
    const double d = std::hypot(p[0] - pb[0], p[1] - pb[1], p[2] - pb[2]);
    if (d > tolerance) present.push_back({n, d, along_x ? p[0] - pb[0] : p[1] - pb[1]});
  }
  if (present.empty()) return;
  const auto nearest = [&](auto&& accept) {
    const Candidate* best = nullptr;
    for (const auto& c : present) {
      if (accept(c) && (best == nullptr || c.distance < best->distance)) best = &c;
    }
    return best;
  };
  const Candidate* first = nearest([](const Candidate&) { return true; });
  const double side = first->along;
  const Candidate* second = nearest([&](const Candidate& c) {
    return std::abs(c.along) > tolerance && (std::abs(side) <= tolerance || (c.along > 0.0) != (side > 0.0));
  });
  for (const Candidate* c : {first, second}) {
    if (c == nullptr) continue;
    out.ibeam.push_back({base, c->node, 1});
    ++out.connectors;
  }
}

}  // namespace

int member_capacity(const model::StructureControl& s) {
  const int w = s.cantilever_length != 0.0 ? 2 : 0;
  const int n = std::max(s.columns, 0);
  // Any negative B1 stands for no cap beam: no span members, not fewer members.
  return (s.column_nodes + 5) * n + std::max(s.span_nodes + 1, 0) * std::max(n - 1, 0) +
         (s.cantilever_nodes + 1) * w + std::max(s.extra_members, 0);
}

std::vector<double> gen_column_nodes(model::RetainingWall& wall, double z0) {
  std::vector<double> z = fem::wall_point_elevations(wall, z0);
  z.erase(z.begin());  // the base point is the column's base node
  return z;
}

std::vector<double> gen_cap_beam_nodes(const model::StructureControl& s, double x0) {
  assert(s.columns >= 1 && s.span_nodes >= 0);
  const int n = s.columns;
  const int b1 = s.span_nodes;
  const int b2 = s.cantilever_nodes;
  const double w = s.cantilever_length;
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
  assert(static_cast<int>(beam.size()) == (n - 1) * (b1 + 1) + 3 + 2 * b2);

  std::vector<double> bearing;
  double p = x0 + s.bearing_offset;
  for (int k = 0; k < s.bearings; ++k) {
    bearing.push_back(p);
    const auto i = static_cast<std::size_t>(k);
    if (i < s.bearing_spacings.size()) p += s.bearing_spacings[i];
  }

  std::vector<double> list;
  std::vector<bool> placed(beam.size(), false);
  for (const auto& e : beam) list.push_back(e.x);
  std::size_t next = 0;
  for (std::size_t idx = 0; idx < beam.size() && next < bearing.size(); ++idx) {
    const Entry& e = beam[idx];
    if (!e.movable) {
      while (next < bearing.size()) {
        const double b = bearing[next];
        if (std::abs(e.x - b) <= 0.1 * e.sub) {
          ++next;  // lies on the column or tip: no node moves
        } else if (b < e.x) {
          // Short of this column or tip: the last intermediate node moves onto
          // it; before the left tip there is none and the bearing is ignored.
          if (idx > 0 && beam[idx - 1].movable && !placed[idx - 1]) {
            list[idx - 1] = b;
            placed[idx - 1] = true;
          }
          ++next;
        } else {
          break;
        }
      }
      continue;
    }
    while (next < bearing.size() && e.x >= bearing[next] && !placed[idx]) {
      const double b = bearing[next];
      if (std::abs(e.x - b) <= 0.5 * e.sub || !(beam[idx - 1].movable && !placed[idx - 1])) {
        list[idx] = b;
        placed[idx] = true;
      } else {
        list[idx - 1] = b;
        placed[idx - 1] = true;
      }
      ++next;
    }
  }
  return list;
}

BentInput read_bent_line(BentContext& ctx, const PileGroupLayout& group, model::StructureControl& s) {
  DiagnosticSink& sink = ctx.sink;
  const HeldValues take(ctx.echo);
  static const deck::StructureLine no_line;
  const deck::StructureLine& line = ctx.deck.line ? *ctx.deck.line : no_line;
  const bool mixed = ctx.units == model::UnitsOption::english_mixed;
  s.offset = 0.0;
  s.extra_members = 0;
  s.spacing = 0.0;
  s.property_sets = 0;
  s.height = 0.0;

  BentInput in;
  if (!ctx.stiffness_run && s.kind == model::StructureType::none) s.columns = 0;

  if (!ctx.stiffness_run) {
    if (s.kind == model::StructureType::pier) {
      s.offset = take(line.o, 0.0);
    } else if (s.kind != model::StructureType::none) {
      s.offset = group.width_x() / 2.0;
      if (mixed) s.offset /= feet_to_inches;  // in feet like a given O
      s.columns = 1;
    }
    if (s.columns == 0) {
      s.column_nodes = s.span_nodes = s.cantilever_nodes = 0;
      in.no_structure = true;
      return in;
    }
    std::array<int, 2> a{0, 0};
    s.spacing = take(line.s, 0.0);
    s.height = take(line.h, 0.0);
    take.ints(line.a, a);
    s.extra_members = a[0];
    s.property_sets = a[1];

    std::vector<std::string> errors;
    if (s.columns > 1 && s.spacing <= 0.0) {
      const auto l = format_lines("( / / ' *** ERROR - SPACING between columns MUST BE',' GREATER than 0.0' / / )");
      errors.insert(errors.end(), l.begin(), l.end());
    }
    if (s.height <= 0.0) {
      const auto l = format_lines("( / / ' *** ERROR - HEIGHT of Columns MUST be GREATER',' THAN 0.0' / / )");
      errors.insert(errors.end(), l.begin(), l.end());
    }
    // Negative subdivisions would number the members past or onto the nodes
    // generated (a cantilever of no elements gives a member from the column
    // top to itself). A wall's stem takes its subdivision from its layers.
    if (s.kind != model::StructureType::retaining_wall && s.column_nodes < 0) {
      const auto l = format_lines("( / / ' *** ERROR - NUMBER OF ELEMENTS PER COLUMN MUST BE 1 OR MORE' / / )");
      errors.insert(errors.end(), l.begin(), l.end());
    }
    const bool arm = s.kind == model::StructureType::pier || s.kind == model::StructureType::high_mast;
    if (arm && s.cantilever_length > 0.0 && s.span_nodes >= 0 && s.cantilever_nodes < 0) {
      const auto l = format_lines("( / / ' *** ERROR - NUMBER OF ELEMENTS PER CANTILEVER MUST BE 1 OR MORE' / / )");
      errors.insert(errors.end(), l.begin(), l.end());
    }
    if (!errors.empty()) sink.stop(std::move(errors));

    if (s.kind == model::StructureType::retaining_wall) {
      if (ctx.skip_section_lines) ctx.skip_section_lines(s.property_sets);
      static const deck::RetainingWallLines no_wall;
      model::RetainingWall wall =
          retaining_wall(ctx.deck.wall ? *ctx.deck.wall : no_wall, ctx.echo, sink, ctx.units, 0, 0);
      const auto zero = fem::prepare_wall_layers(sink, wall);
      in.wall_points = gen_column_nodes(wall, zero.z0);
      s.column_nodes = static_cast<int>(in.wall_points.size()) - 1;
      s.span_nodes = 0;
      s.cantilever_nodes = 0;
      take.card(line.card);  // the structure line found again
    }
  }
  drop_cantilever(sink, s, ctx.stiffness_run);
  return in;
}

BentResult generate_bent_nodes(DiagnosticSink& sink, const PileGroupLayout& group, model::StructureControl& s,
                               const BentInput& in, bool stiffness_run, model::UnitsOption units, NodeArrays nodes,
                               int& nodecount) {
  BentResult r;
  if (in.no_structure) {
    r.cap_nodes = nodecount;
    return r;
  }
  r.wall_points = in.wall_points;
  if (!stiffness_run) {
    if (s.span_nodes < 0) s.cantilever_length = 0.0;  // no cap beam, no cantilevers
  } else {
    s.columns = 1;
  }

  if (units == model::UnitsOption::english_mixed) {
    s.offset *= feet_to_inches;
    s.height *= feet_to_inches;
    s.spacing *= feet_to_inches;
  }

  const double x0 = s.kind == model::StructureType::pier && !stiffness_run ? s.offset : group.width_x() / 2.0;
  const double y0 = group.width_y() / 2.0;
  const bool bearings = !stiffness_run && s.bearings > 0 && s.span_nodes >= 0;
  if (bearings) r.bearing_positions = gen_cap_beam_nodes(s, x0);
  const auto beam_x = [&](std::size_t index, double regular) {
    return bearings ? r.bearing_positions[index] : regular;
  };

  r.cap_nodes = nodecount;
  const DofCodes free{1, 1, 1, 1, 1, 1};
  const auto add = [&](double x, double y, double z) {
    add_structure_node(sink, nodes, nodecount, x, y, z, free);
  };
  if (stiffness_run) {
    add(x0, y0, 0.0);
    return r;
  }
  const int n = s.columns;
  const int c = s.column_nodes;
  const int b1 = s.span_nodes;
  const int b2 = s.cantilever_nodes;
  const double w = s.cantilever_length;
  // Index of column k (1-based) in the bearing position list.
  const auto column_index = [&](int k) { return static_cast<std::size_t>(b2 + 1 + (k - 1) * (b1 + 1)); };
  for (int k = 1; k <= n; ++k) {
    const double xk = x0 + (k - 1) * s.spacing;
    add(xk, y0, 0.0);
    for (int m = 1; m <= c; ++m) {
      const double z = s.kind == model::StructureType::retaining_wall
                           ? -r.wall_points[static_cast<std::size_t>(m - 1)]
                           : -m * s.height / (c + 1);
      add(xk, y0, z);
    }
    // A wall's stem ends where its layers end, whatever H= says.
    add(xk, y0, s.kind == model::StructureType::retaining_wall && !r.wall_points.empty() ? -r.wall_points.back()
                                                                                         : -s.height);
    if (k == 1 && w > 0.0) {
      for (int m = 1; m <= b2 + 1; ++m) {
        add(beam_x(static_cast<std::size_t>(m - 1), x0 - w + (m - 1) * w / (b2 + 1)), y0, -s.height);
      }
    }
    if (k < n) {
      for (int m = 1; m <= b1; ++m) {
        add(beam_x(column_index(k) + static_cast<std::size_t>(m), xk + m * s.spacing / (b1 + 1)), y0,
            -s.height);
      }
    }
  }
  if (s.kind == model::StructureType::pier && w > 0.0) {
    const double xn = x0 + (n - 1) * s.spacing;
    for (int m = 1; m <= b2 + 1; ++m) {
      add(beam_x(column_index(n) + static_cast<std::size_t>(m), xn + m * w / (b2 + 1)), y0, -s.height);
    }
  }
  return r;
}

BentResult generate_bent(BentContext& ctx, const PileGroupLayout& group, model::StructureControl& s,
                         NodeArrays nodes, int& nodecount) {
  ctx.sink.note({" PERFORMING BRIDGE BENT GENERATION "}, Shown::screen_only);
  const BentInput in = read_bent_line(ctx, group, s);
  if (!in.no_structure) report::print_bent_summary(ctx.report, s, ctx.units, ctx.stiffness_run);
  return generate_bent_nodes(ctx.sink, group, s, in, ctx.stiffness_run, ctx.units, nodes, nodecount);
}

BentMembers list_bent_members(const PileGroupLayout& group, const CapGrid& icap,
                              const model::StructureControl& s, NodeArrays nodes, int cap_nodes,
                              bool stiffness_run) {
  BentMembers out;
  if (s.columns <= 0) return out;
  const std::vector<int> bases = column_bases(s, cap_nodes);
  const auto node_x = [&](int node) { return nodes.x[static_cast<std::size_t>(node - 1)]; };
  const auto grid_node = [&](int r, int c) { return std::abs(icap.at(r, c)); };

  if (group.npx >= 2 && group.npy >= 2) {
    const std::vector<double> gx = grid_x(group);
    const std::vector<double> gy = grid_y(group);
    const int rows = icap.rows;
    const int cols = icap.cols;
    // Rows around the cap's centre line in Y (0-based): scanning from the last
    // row (Y = 0) up, the first row clearly above the line.
    const double yc = 0.5 * group.width_y();
    const auto on_line = [&](int r) { return std::abs(yc - gy[static_cast<std::size_t>(r)]) < 0.001 * std::abs(yc); };
    int above = 0;
    for (int r = rows - 1; r >= 0; --r) {
      if (gy[static_cast<std::size_t>(r)] >= yc && !on_line(r)) {
        above = r;
        break;
      }
    }
    int below = above + 1;
    int line = -1;
    if (below < rows && on_line(below)) {
      line = below;
      below = above + 2;
    }
    if (line < 0) line = below;
    const double sx1 = group.sx[0];

    for (const int base : bases) {
      const double xb = node_x(base);
      const auto [col_a, col_b, c] = connector_columns(gx, xb, sx1);
      // A removed grid point is fully fixed and belongs to no cap element:
      // a connector ending there would hold the column to nothing.
      int made = 0;
      const auto connect = [&](int r, int col) {
        if (r < 0 || r >= rows || col < 0 || col >= cols || icap.at(r, col) < 0) return;
        out.ibeam.push_back({base, grid_node(r, col), 1});
        ++out.connectors;
        ++made;
      };
      connect(below, col_a);
      if (c >= 0) connect(line, c);
      connect(above, col_a);
      connect(line, col_b);
      if (made == 0) connect_to_nearest(base, group, icap, nodes, true, cap_nodes, out);
    }
  } else if (group.positions() > 1) {
    // A single row or column of piles: the grid is a line without cap
    // elements, so the columns are tied to the pile heads themselves (the
    // present ones are nodes 1 .. present).
    int present = 0;
    for (int i = 1; i <= group.npx; ++i) {
      for (int j = 1; j <= group.npy; ++j) present += group.is_missing(i, j) ? 0 : 1;
    }
    for (const int base : bases) connect_to_nearest(base, group, icap, nodes, group.npy == 1, present, out);
  }
  if (stiffness_run) return out;

  const int c = s.column_nodes;
  const int b1 = s.span_nodes;
  const int b2 = s.cantilever_nodes;
  const int t1 = s.column_taper;
  const int t2 = s.cantilever_taper;
  const bool cantilever = s.cantilever_length > 0.0;
  const int beam_set = t1 > 0 ? t1 + 2 : 3;
  for (std::size_t k = 0; k < bases.size(); ++k) {
    const int n = bases[k];
    const int top = n + c + 1;
    for (int m = 0; m <= c; ++m) out.ibeam.push_back({n + m, n + m + 1, t1 > 0 ? 2 + m : 2});
    int span_from = top;
    int next_node = top + 1;
    if (k == 0 && cantilever) {
      int p = t1 <= 0 && t2 <= 0 ? -3 : t2 <= 0 ? -2 - t1 : t1 <= 0 ? -4 - t2 : -t1 - t2 - 3;
      const int tip = top + 1;
      for (int m = 0; m < b2; ++m) {
        out.ibeam.push_back({tip + m, tip + m + 1, p});
        if (t2 > 0) ++p;
      }
      out.ibeam.push_back({tip + b2, top, p});
      next_node = tip + b2 + 1;
    }
    if (k + 1 < bases.size()) {
      const int centre = b1 / 2 + 1;
      for (int m = 1; m <= b1; ++m) {
        out.ibeam.push_back({span_from, next_node, m == centre ? beam_set + 1 : beam_set});
        span_from = next_node++;
      }
      if (b1 >= 0) out.ibeam.push_back({span_from, bases[k + 1] + c + 1, beam_set});
    }
  }
  if (cantilever && s.kind != model::StructureType::high_mast) {
    const int last_top = bases.back() + c + 1;
    int first = last_top + 1;
    if (bases.size() == 1) first += b2 + 1;  // past the left cantilever
    int p = t1 <= 0 && t2 <= 0 ? -3 : t2 <= 0 ? -2 - t1 : t1 <= 0 ? -5 : -4 - t1;
    int from = last_top;
    for (int m = 0; m <= b2; ++m) {
      out.ibeam.push_back({from, first + m, p});
      from = first + m;
      if (t2 > 0) --p;
    }
  }
  return out;
}

}  // namespace zandor::driver
