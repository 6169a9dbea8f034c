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

#include "zandor/model/run_blocks.h"
#include "zandor/driver/structure_geometry.h"

namespace zandor {
class FreeFormatReader;
class DiagnosticSink;
class Report;
}  // namespace zandor

namespace zandor::driver {

// Reads the LOAD cards from the card after the header (found by the caller) up
// to the first card whose first node is 0 and adds their loads into the load
// matrix, which the caller has cleared. In units option 3 the moments, given
// in kip-feet, are turned into kip-inches once every card has been read.
void read_nodal_loads(FreeFormatReader& reader, DiagnosticSink& sink, Report& report, model::UnitsOption units,
                      std::span<double> loads, std::span<const DofCodes> equations, int neq, int nnode,
                      int nload);

// Foundation-stiffness run: the six components of the first LOAD card go to
// the last node of the node table as the run's single load case; the summary
// lists them as six rows numbered 1 to 6.
void form_stiffness_load_cases(FreeFormatReader& reader, Report& report, model::UnitsOption units,
                               std::span<double> loads, std::span<const DofCodes> equations, int neq,
                               int nnode, int nload);

// The heading lines of the load-case summary (the stiffness run's variant with
// `stiffness_run`); none for a units option without labels.
std::vector<std::string> load_summary_heading(model::UnitsOption units, bool stiffness_run);

}  // namespace zandor::driver
