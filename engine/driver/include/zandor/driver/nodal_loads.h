#pragma once
// The LOAD section: concentrated loads of every load case at the nodes of the
// structure above the piles, turned into the superstructure's load matrix and
// echoed as the report table "*** Summary of Load Cases ***".
//
// Storage (both column by column, 0-based inside):
// - load matrix: NEQ rows by NLOAD columns; the load on equation e (0-based)
//   in load case c (1-based) is loads[e + NEQ (c - 1)];
// - equation table: the node arrays' codes, one entry per node; the equation
//   of degree of freedom d (0 X, 1 Y, 2 Z, 3 about X, 4 about Y, 5 about Z) of
//   node n (1-based) is equations[n - 1][d], model::no_equation when it has none.
#include <span>
#include <string>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/model/run_blocks.h"
#include "zandor/driver/structure_geometry.h"

namespace zandor {
class DiagnosticSink;
class Report;
}  // namespace zandor

namespace zandor::driver {

// Takes the LOAD lines up to the first whose first node is 0 and adds their
// loads into the load matrix, which the caller has cleared; the reader's
// messages of each line are told to `echo` as its values are taken. In units
// option 3 the moments, given in kip-feet, are turned into kip-inches once
// every line has been taken.
void read_nodal_loads(std::span<const deck::LoadLine> lines, ReaderEcho& echo, DiagnosticSink& sink, Report& report,
                      model::UnitsOption units,
                      std::span<double> loads, std::span<const NodeEquations> equations, int neq, int nnode,
                      int nload);

// Foundation-stiffness run: the six components of the first LOAD line go to
// the last node of the node table as the run's single load case; the summary
// lists them as six rows numbered 1 to 6.
void form_stiffness_load_cases(const deck::LoadLine& line, ReaderEcho& echo, Report& report, model::UnitsOption units,
                               std::span<double> loads, std::span<const NodeEquations> equations, int neq,
                               int nnode, int nload);

// The heading lines of the load-case summary (the stiffness run's variant with
// `stiffness_run`); none for a units option without labels.
std::vector<std::string> load_summary_heading(model::UnitsOption units, bool stiffness_run);

}  // namespace zandor::driver
