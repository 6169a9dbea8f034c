#pragma once
// A run of the structure geometry over an input text, with its report, screen,
// plot file and node arrays.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/reader_testing.h"
#include "zandor/common/record_file.h"
#include "zandor/common/report.h"
#include "zandor/common/report_testing.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/run_stop.h"
#include "zandor/model/equations.h"
#include "zandor/model/run_blocks.h"
#include "zandor/driver/structure_geometry.h"

namespace zandor::driver::testing_support {

// The equations of a node as the report and the plot file number them: from
// 1, 0 for none.
inline DofCodes shown(DofCodes e) {
  for (int& n : e) n = model::file_equation(n);
  return e;
}

struct GeometryRun {
  GeometryRun(std::string text, int npx, int npy, std::vector<double> sx_, std::vector<double> sy_,
              int capacity_ = 200)
      : in(std::move(text)), capacity(capacity_), sx(std::move(sx_)), sy(std::move(sy_)) {
    report.new_page();
    sink.attach(&screen_text, &report);
    control.npx = npx;
    control.npy = npy;
    x.assign(static_cast<std::size_t>(capacity), -99.0);
    y = x;
    z = x;
    id.assign(static_cast<std::size_t>(capacity), DofCodes{9, 9, 9, 9, 9, 9});
  }

  NodeArrays nodes() { return NodeArrays{x, y, z, id}; }
  PileGroupLayout group() const {
    return PileGroupLayout{control.npx, control.npy, sx, sy, missing};
  }
  // Makes the structure line the current card, as the superstructure driver leaves it.
  void start_structure_line(const char* header) {
    in.reader.find_section(header);
    in.reader.read_card();
  }
  StructureGeometry geometry() {
    // The wall's member property lines: the set count plus one cards.
    const auto skip = [this](int sets) {
      for (int k = 0; k <= sets; ++k) in.reader.read_card();
    };
    GeometryContext ctx{in.reader, sink, report, plf, control, print, stiffness_run, 0.0, store,
                        print_pile_geometry, {}, skip};
    return read_structure_geometry(ctx, group(), s, nodes());
  }

  StringReader in;
  std::ostringstream screen_text;
  std::ostringstream report_text;
  Report report{report_text, "test.in", RunDate{}};
  PageCheck page_check{report_text, report};
  DiagnosticSink sink;
  SequentialFile plf = SequentialFile::scratch();
  model::ControlParameters control;
  model::PrintFlags print;
  bool stiffness_run = false;
  StoreBudget store;
  std::function<void()> print_pile_geometry;
  model::StructureControl s;
  int capacity;
  int piles_count = 0;
  std::vector<double> sx, sy;
  std::vector<MissingPile> missing;
  std::vector<double> x, y, z;
  std::vector<DofCodes> id;
};

}  // namespace zandor::driver::testing_support
