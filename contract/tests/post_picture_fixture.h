#pragma once
// Result files of two small runs written through the engine's own writers:
// a column on a 1 x 1 pile group (the pile head is the column's top, 60 of
// the pile's 240 free, a lateral load at the top) and a one-member
// cantilever on the pile head, held at its base. One load case each. (The
// engine's run does not yet write its plot and pile files; these are the
// records such a run writes.)
#include <filesystem>
#include <vector>

#include "zandor/common/closing_records.h"
#include "zandor/common/load_case_records.h"
#include "zandor/common/structure_records.h"
#include "zandor/model/equations.h"
#include "zandor/report/pile_file.h"
#include "zandor/report/pile_segment_records.h"
#include "zandor/report/plot_records.h"
#include "zandor/section/section.h"

namespace zandor::post::testing {

namespace fs = std::filesystem;

// Column: a vertical pile 240 long below its head, 60 of it free; 11 nodes.
constexpr int kNpp = 11;
constexpr double kLength = 240.0;
constexpr double kFree = 60.0;
// Cantilever: H = 120 above the head, P = 10, EI = 1e6: top deflection
// P H^3 / 3EI and slope P H^2 / 2EI.
constexpr double kHeight = 120.0;
constexpr double kLoad = 10.0;
constexpr double kEI = 1.0e6;
constexpr double kTipDeflection = kLoad * kHeight * kHeight * kHeight / (3.0 * kEI);
constexpr double kTipSlope = kLoad * kHeight * kHeight / (2.0 * kEI);

// Column top deflection as the pile file gives it: a cantilever fixed at the
// tip, its head moved along X (u = P t^2 (3L - t) / 6EI, t from the tip).
inline double column_deflection(double z) {
  const double t = kLength - z;
  return kLoad * t * t * (3.0 * kLength - t) / (6.0 * kEI);
}

// Writes the run "job" into dir: the pile head is model node 1; with
// `cantilever` a frame member runs from it to node 2, kHeight above.
inline fs::path write_run(const fs::path& dir, bool cantilever) {
  const fs::path base = dir / "job";
  auto name = [&base](const char* ext) { return fs::path(base.string() + "." + ext); };
  const int nnode = cantilever ? 2 : 1;

  auto plf = SequentialFile::open(name("PLF"));
  section::SectionTables tables;
  {
    section::CurrentSection pile;
    pile.geometry = section::CircularGeometry{};
    pile.dia = 18.0;
    DiagnosticSink sink;
    section::store_section(tables, 1, pile, sink);
  }
  report::write_pile_segment_records(plf, tables, 1);
  write_plot_model_header(plf, "job.in");
  model::StructureControl sc;
  sc.kind = cantilever ? model::StructureType::pier : model::StructureType::none;
  sc.columns = cantilever ? 1 : 0;
  std::vector<double> x(nnode, 0.0), y(nnode, 0.0), z(nnode, 0.0);
  model::EquationNumbers equations(nnode);
  if (cantilever) z[1] = -kHeight;
  for (int k = 0; k < nnode; ++k)
    for (int j = 0; j < 6; ++j) equations[k][j] = 6 * k + j;
  report::write_structure_records(plf, sc, nnode, nnode, model::UnitsOption{0});
  report::write_coordinate_records(plf, x, y, z, nnode);
  report::write_equation_records(plf, equations);
  write_plot_group_header(plf, ElementKind::frame, cantilever ? 1 : 0);
  if (cantilever) write_plot_element(plf, {1, {1, 2, 0, 1, 0}});
  write_plot_group_header(plf, ElementKind::cap_shell, 0);
  write_plot_group_header(plf, ElementKind::spring, 0);
  std::vector<NodeValues> d(nnode);
  for (auto& v : d) v.fill(0.0);
  if (cantilever) {
    d[1][0] = kTipDeflection;
    // Turning the top from -Z toward +X is a negative turn about Y.
    d[1][4] = -kTipSlope;
  } else {
    d[0][0] = column_deflection(0.0);
  }
  write_node_values(plf, d);
  RecordBuilder maxima;
  for (int k = 0; k < 26; ++k) maxima.i32(1);
  plf.write(maxima);
  RecordBuilder zeros;
  for (int k = 0; k < 12; ++k) zeros.i32(0);
  plf.write(zeros);
  plf.close();

  auto pil = SequentialFile::open(name("PIL"));
  const std::vector<double> batter{0.0, 0.0, 0.0};
  const std::vector<int> segments(kNpp - 1, 1);
  report::PilHeader ph;
  ph.npx = 1;
  ph.npy = 1;
  ph.load_cases = 1;
  ph.batter_table = batter;
  ph.piles = 1;
  ph.kfix = 1;
  ph.nodes_per_pile = kNpp;
  ph.element_segments = segments;
  ph.pile_length = kLength;
  ph.free_height = cantilever ? 0.0 : kFree;
  report::write_pile_file(pil, ph);
  // Per node: axial, X, Y, torsion, about X, about Y. The held cantilever's
  // pile does not move.
  std::vector<double> u;
  const double first = cantilever ? 0.0 : kFree;
  const double step = cantilever ? kLength / (kNpp - 1) : (kLength - kFree) / (kNpp - 2);
  for (int n = 0; n < kNpp; ++n) {
    const double depth = n == 0 ? 0.0 : first + step * (n - (cantilever ? 0 : 1));
    const double ux = cantilever ? 0.0 : column_deflection(depth);
    for (double v : {0.0, ux, 0.0, 0.0, 0.0, 0.0}) u.push_back(v);
  }
  write_pile_case(pil, u);
  pil.close();
  write_closing_file(name("NCV"), {1, 0, 1});
  return name("PLF");
}

}  // namespace zandor::post::testing
