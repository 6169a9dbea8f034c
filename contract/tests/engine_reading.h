/*
 * Checks that the engine's own readers turn a composed input file back into the generated model it
 * came from. The file is composed first, then the structure header and line are read, a pile group
 * layout is built from the model's grid, and the structure geometry is read into preallocated node
 * arrays. Coordinates and free or restrained degrees of freedom are compared node by node. Last,
 * the LOAD records are read into a per-case load vector and compared with the model's load list.
 */
#pragma once
// A saved file read by the engine's structure geometry and LOAD readers,
// compared with the generated model it was saved from.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/driver/member_property_input.h"
#include "zandor/driver/structure_line_input.h"
#include "zandor/common/record_file.h"
#include "zandor/common/report.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/deck/testing/deck_testing.h"
#include "zandor/driver/nodal_loads.h"
#include "zandor/driver/retaining_wall_input.h"
#include "zandor/driver/structure_geometry.h"
#include "zandor/model/equations.h"
#include "zandor/pre_model/save_input_file.h"

namespace zandor::pre_model::testing {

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
  // Nothing below can be read if composition fails, so this stops the check and shows the first
  // message.
  ASSERT_TRUE(file.outcome.ok) << file.outcome.first;

  std::ostringstream screen, report_text;
  Report report(report_text, "test.in", RunDate{});
  PageCheck page_check(report_text, report);
  report.new_page();
  DiagnosticSink sink;
  // Diagnostics go both to the screen stream and to the report, so a failing read leaves its text
  // in either.
  sink.attach(&screen, &report);
  SequentialFile plf = SequentialFile::scratch();
  model::ControlParameters control;
  control.units = mixed ? model::UnitsOption::english_mixed : model::UnitsOption::kips_inches;
  const model::PrintFlags print;
  // The structure header and line as the engine's superstructure stage
  // takes them from the file's records.
  const deck::StructureDeck d = deck::structure_deck_of(file.text, {.numlc = load_cases});
  SinkEcho echo(sink);
  // The header text must appear in the file, and the deck's kind must map to the structure type
  // the caller expects.
  ASSERT_NE(file.text.find(header), std::string::npos) << file.text;
  model::StructureControl s;
  s.kind = driver::structure_type(d.kind);
  ASSERT_EQ(s.kind, kind) << file.text;
  ASSERT_TRUE(d.line);
  // The line reader returns the material option, which must match the one held for the pier
  // members.
  const int material_option = driver::structure_line_input(*d.line, control.units, s, sink, echo);
  ASSERT_EQ(material_option, m.members.pier_material_option);

  std::vector<double> sx, sy;
  // A row of npx positions has npx - 1 spacings, so a 3-wide grid gives two values.
  for (int k = 0; k + 1 < m.grid.npx; ++k) sx.push_back(m.arrays.pspacx.data[static_cast<std::size_t>(k)]);
  for (int k = 0; k + 1 < m.grid.npy; ++k) sy.push_back(m.arrays.pspacy.data[static_cast<std::size_t>(k)]);
  std::vector<driver::MissingPile> missing;
  // Each missing pile is taken from the two rows of mspile, one column per pile.
  for (int k = 0; k < m.grid.missing; ++k) missing.push_back({m.arrays.mspile(0, k), m.arrays.mspile(1, k)});
  const driver::PileGroupLayout group{m.grid.npx, m.grid.npy, sx, sy, missing};
  // The reader fills only the first counts.nodes entries of these fixed-size arrays.
  const std::size_t capacity = 400;
  std::vector<double> x(capacity), y(capacity), z(capacity);
  std::vector<model::DofCodes> codes(capacity);
  const model::NodeArrays nodes{x, y, z, codes};
  // The wall's member property groups, passed over as the engine's
  // superstructure stage passes them.
  const auto skip = [&](int sets) {
    driver::pass_property_groups(d, material_option, s.column_taper, sets, control.units, sink, echo);
  };
  driver::GeometryContext ctx{d, echo, sink, report, plf, control, print, false, 0.0, {}, {}, {}, skip};
  const driver::StructureGeometry g = driver::read_structure_geometry(ctx, group, s, nodes);
  const model::EquationNumbers& id = g.equations;

  // A count mismatch ends the check here, since the loop below indexes the model's arrays by node.
  ASSERT_EQ(g.counts.nodes, m.counts.cap_pier_nodes);
  EXPECT_EQ(g.counts.removed_cells, m.cap.removed_cells);
  for (int n = 1; n <= g.counts.nodes; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const double want[] = {x[i], y[i], z[i]};
    for (int d = 0; d < 3; ++d) ASSERT_NEAR(m.arrays.xyz(n - 1, d), want[d], 1e-4) << "node " << n;
    // A degree of freedom counts as free when the model's id is positive and when the engine gave
    // it an equation number; the two must agree for all six.
    for (int d = 0; d < 6; ++d)
      ASSERT_EQ(m.arrays.id(n - 1, d) > 0, id[i][static_cast<std::size_t>(d)] != model::no_equation)
          << "node " << n << " dof " << d;
  }

  ASSERT_TRUE(d.load);
  const int neq = g.counts.equations;
  // Loads are stored case after case, so component eq of case k sits at eq + neq * (k - 1); with
  // neq 10, case 2, eq 3 is at 13.
  std::vector<double> loads(static_cast<std::size_t>(neq * load_cases), 0.0);
  driver::read_nodal_loads(*d.load, echo, sink, report, control.units, loads,
                           std::span<const model::NodeEquations>(id), neq,
                           g.counts.nodes, load_cases);
  int compared = 0;
  for (const LoadSpringEntry& e : m.load_list.entries) {
    // Entries whose key is below 1 are not compared.
    if (e.key < 1) continue;
    const auto& numbers = id[static_cast<std::size_t>(e.node - 1)];
    for (int d = 0; d < 6; ++d) {
      const int eq = numbers[static_cast<std::size_t>(d)];
      // Restrained components have no equation, so they are neither compared nor counted.
      if (eq == model::no_equation) continue;
      EXPECT_NEAR(loads[static_cast<std::size_t>(eq + neq * (e.key - 1))], e.values[static_cast<std::size_t>(d)], 1e-9)
          << "node " << e.node << " case " << e.key << " component " << d;
      ++compared;
    }
  }
  // The count guards against entries that were silently skipped because their node lost its
  // equations.
  EXPECT_EQ(compared, expected_components);
}

}  // namespace zandor::pre_model::testing
