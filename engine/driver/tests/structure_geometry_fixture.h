#pragma once
// A run of the structure geometry over an input text, with its report, screen,
// plot file and node arrays.
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/record_file.h"
#include "zandor/common/report.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/run_stop.h"
#include "zandor/deck/testing/deck_testing.h"
#include "zandor/model/equations.h"
#include "zandor/model/run_blocks.h"
#include "zandor/driver/structure_geometry.h"

namespace zandor::driver::testing_support {

// The equations of a node as the report and the plot file number them: from
// 1, 0 for none.
inline NodeEquations shown(NodeEquations e) {
  for (int& n : e) n = model::file_equation(n);
  return e;
}

struct GeometryRun {
  GeometryRun(std::string text_, int npx, int npy, std::vector<double> sx_, std::vector<double> sy_,
              int capacity_ = 200)
      : text(std::move(text_)), capacity(capacity_), grid_x(npx), grid_y(npy), sx(std::move(sx_)), sy(std::move(sy_)) {
    report.new_page();
    sink.attach(&screen_text, &report);
    x.assign(static_cast<std::size_t>(capacity), -99.0);
    y = x;
    z = x;
    codes.assign(static_cast<std::size_t>(capacity), DofCodes{9, 9, 9, 9, 9, 9});
  }

  NodeArrays nodes() { return NodeArrays{x, y, z, codes}; }
  PileGroupLayout group() const {
    return PileGroupLayout{grid_x, grid_y, sx, sy, missing};
  }
  // The text's structure records, as the run reads them.
  const deck::StructureDeck& deck() {
    if (!structure) structure = deck::structure_deck_of(text, {.numlc = 1, .stiffness_run = stiffness_run});
    return *structure;
  }
  StructureGeometry geometry() {
    GeometryContext ctx{deck(), echo, sink, report, plf, control, print, stiffness_run, 0.0, store,
                        print_pile_geometry, {}, {}};
    StructureGeometry g = read_structure_geometry(ctx, group(), s, nodes());
    equations = g.equations;
    return g;
  }

  std::string text;
  std::optional<deck::StructureDeck> structure;
  std::ostringstream screen_text;
  std::ostringstream report_text;
  Report report{report_text, "test.in", RunDate{}};
  PageCheck page_check{report_text, report};
  DiagnosticSink sink;
  SinkEcho echo{sink};
  SequentialFile plf = SequentialFile::scratch();
  model::ControlParameters control;
  model::PrintFlags print;
  bool stiffness_run = false;
  StoreBudget store;
  std::function<void()> print_pile_geometry;
  model::StructureControl s;
  int capacity;
  int piles_count = 0;
  int grid_x, grid_y;  // NPX, NPY
  std::vector<double> sx, sy;
  std::vector<MissingPile> missing;
  std::vector<double> x, y, z;
  std::vector<DofCodes> codes;
  EquationNumbers equations;  // of the last geometry()
};

}  // namespace zandor::driver::testing_support
