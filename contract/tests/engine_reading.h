#pragma once
// A saved file read by the engine's structure geometry and LOAD readers,
// compared with the generated model it was saved from.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "recording_notices.h"
#include "zandor/common/reader_testing.h"
#include "zandor/common/record_file.h"
#include "zandor/common/report.h"
#include "zandor/common/report_testing.h"
#include "zandor/driver/nodal_loads.h"
#include "zandor/driver/structure_geometry.h"
#include "zandor/model/equations.h"
#include "zandor/pre_model/save_input_file.h"

namespace zandor::pre_model::testing {

// The structure line as the engine's superstructure driver reads it, before
// the bent generation reads O=, S=, H= and A= from the same card.
inline model::StructureControl engine_structure_line(FreeFormatReader& r, bool mixed, model::StructureType kind) {
  const double feet = mixed ? 12.0 : 1.0;
  model::StructureControl s;
  s.kind = kind;
  // Walls have no N=: the bent generation makes them one column.
  s.columns = r.read_int('N', kind == model::StructureType::retaining_wall || kind == model::StructureType::sound_wall ? 1 : 0);
  s.column_nodes = r.read_int('C', 0);
  std::array<int, 2> b{0, 0};
  r.read_ints('B', b);
  s.span_nodes = b[0];
  s.cantilever_nodes = b[1];
  s.cantilever_length = r.read_real('W', 0.0) * feet;
  const double spacing = r.read_real('S', 0.0) * feet;
  std::array<int, 2> t{0, 0};
  r.read_ints('T', t);
  const auto counted = [](int v) { return v == 1 ? 2 : v; };
  s.column_taper = counted(t[0]);
  s.cantilever_taper = s.cantilever_length > 0.0 ? counted(t[1]) : 0;
  if (s.column_taper > 0) s.column_nodes = s.column_taper - 1;
  if (s.cantilever_taper > 0) s.cantilever_nodes = s.cantilever_taper - 1;
  std::array<double, 3> p{0.0, 0.0, 0.0};
  r.read_reals('P', p);
  int n = static_cast<int>(std::lround(p[0]));
  double mean = p[1] * feet;
  double offset = p[2] * feet;
  std::vector<double> spacings(static_cast<std::size_t>(std::max(n - 1, 0)), mean);
  if (n <= 0) {
    std::array<int, 1> v{0};
    r.read_ints('V', v);
    n = v[0];
    if (n > 0) {
      std::vector<double> list(static_cast<std::size_t>(n + 2), 0.0);
      r.read_reals('V', list);
      offset = list[1] * feet;
      spacings.assign(list.begin() + 2, list.begin() + 2 + (n - 1));
      double sum = 0.0;
      for (double& x : spacings) sum += (x *= feet);
      mean = n > 1 ? sum / (n - 1) : 0.0;
    }
  }
  if (n > 0) {
    const auto per = [&](double length) { return mean <= 0.0 ? 1 : static_cast<int>(std::lround(3.0 * length / mean)); };
    s.span_nodes = std::max({s.span_nodes, 4, per(spacing)});
    if (s.cantilever_length > 0.0 && n >= 2) {
      s.cantilever_nodes = std::max({s.cantilever_nodes, 4, per(s.cantilever_length)});
      if (s.cantilever_taper > 0) s.cantilever_taper = s.cantilever_nodes + 1;
    }
  }
  s.bearings = std::max(n, 0);
  s.bearing_offset = offset;
  s.bearing_spacings = spacings;
  return s;
}

// Saves the generated model in the form and has the engine read it back:
// its structure geometry must give the model's nodes and codes, its LOAD
// reader the list's loads on them.
inline void expect_engine_reads(PreModel& m, UnitForm form, model::StructureType kind, const char* header, int load_cases,
                         int expected_components) {
  const bool mixed = form == UnitForm::mixed;
  SCOPED_TRACE(mixed ? "mixed" : "kips and inches");
  RecordingNotices notices;
  std::array<int, 2> rows{};
  const ComposedFile file = compose_input_file(m, rows, form, notices);
  ASSERT_TRUE(file.outcome.ok) << file.outcome.first;

  StringReader in(file.text);
  std::ostringstream screen, report_text;
  Report report(report_text, "test.in", RunDate{});
  PageCheck page_check(report_text, report);
  report.new_page();
  DiagnosticSink sink;
  sink.attach(&screen, &report);
  SequentialFile plf = SequentialFile::scratch();
  model::ControlParameters control;
  control.npx = m.grid.npx;
  control.npy = m.grid.npy;
  control.units = mixed ? model::UnitsOption::english_mixed : model::UnitsOption::kips_inches;
  const model::PrintFlags print;
  ASSERT_TRUE(in.reader.find_section(header)) << file.text;
  in.reader.read_card();
  model::StructureControl s = engine_structure_line(in.reader, mixed, kind);

  std::vector<double> sx, sy;
  for (int k = 0; k + 1 < m.grid.npx; ++k) sx.push_back(m.arrays.pspacx.data[static_cast<std::size_t>(k)]);
  for (int k = 0; k + 1 < m.grid.npy; ++k) sy.push_back(m.arrays.pspacy.data[static_cast<std::size_t>(k)]);
  std::vector<driver::MissingPile> missing;
  for (int k = 0; k < m.grid.missing; ++k) missing.push_back({m.arrays.mspile(0, k), m.arrays.mspile(1, k)});
  const driver::PileGroupLayout group{m.grid.npx, m.grid.npy, sx, sy, missing};
  const std::size_t capacity = 400;
  std::vector<double> x(capacity), y(capacity), z(capacity);
  std::vector<model::DofCodes> id(capacity);
  const model::NodeArrays nodes{x, y, z, id};
  // The wall's member property lines: one linear line per group.
  const auto skip = [&](int sets) {
    for (int k = 0; k <= sets; ++k) in.reader.read_card();
  };
  driver::GeometryContext ctx{in.reader, sink, report, plf, control, print, false, 0.0, {}, {}, {}, skip};
  const driver::StructureGeometry g = driver::read_structure_geometry(ctx, group, s, nodes);

  ASSERT_EQ(g.counts.nodes, m.counts.cap_pier_nodes);
  EXPECT_EQ(g.counts.removed_cells, m.cap.removed_cells);
  for (int n = 1; n <= g.counts.nodes; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const double want[] = {x[i], y[i], z[i]};
    for (int d = 0; d < 3; ++d) ASSERT_NEAR(m.arrays.xyz(n - 1, d), want[d], 1e-4) << "node " << n;
    for (int d = 0; d < 6; ++d)
      ASSERT_EQ(m.arrays.id(n - 1, d) > 0, id[i][static_cast<std::size_t>(d)] != model::no_equation)
          << "node " << n << " dof " << d;
  }

  ASSERT_TRUE(in.reader.find_section("LOAD"));
  const int neq = g.counts.equations;
  std::vector<double> loads(static_cast<std::size_t>(neq * load_cases), 0.0);
  driver::read_nodal_loads(in.reader, sink, report, control.units, loads,
                           std::span<const model::DofCodes>(id).first(static_cast<std::size_t>(g.counts.nodes)), neq,
                           g.counts.nodes, load_cases);
  const LoadSpringList& list = m.load_list;
  int compared = 0;
  for (std::int32_t e = 1; e <= list.count; ++e) {
    if (list.key(e) < 1) continue;
    const auto& codes = id[static_cast<std::size_t>(list.node(e) - 1)];
    for (int d = 0; d < 6; ++d) {
      const int eq = codes[static_cast<std::size_t>(d)];
      if (eq == model::no_equation) continue;
      EXPECT_NEAR(loads[static_cast<std::size_t>(eq + neq * (list.key(e) - 1))], list.value(e, d), 1e-9)
          << "entry " << e << " component " << d;
      ++compared;
    }
  }
  EXPECT_EQ(compared, expected_components);
}

}  // namespace zandor::pre_model::testing
