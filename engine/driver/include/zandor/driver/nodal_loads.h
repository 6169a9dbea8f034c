#pragma once
// The LOAD section: concentrated loads of every load case at the nodes of the
// structure above the piles, turned into the superstructure's load matrix and
// echoed as the report table "*** Summary of Load Cases ***".
//
// Storage (both column by column, 0-based inside):
// - load matrix: NEQ rows by NLOAD columns; the load on equation e (1-based
//   equation number) in load case c (1-based) is loads[(e - 1) + NEQ (c - 1)];
// - equation table: the node arrays' codes, one entry per node; the equation
//   number of degree of freedom d (0 X, 1 Y, 2 Z, 3 about X, 4 about Y, 5 about
//   Z) of node n (1-based) is equations[n - 1][d], 0 when it has no equation.
#include <span>

#include "zandor/model/run_blocks.h"
#include "zandor/driver/structure_geometry.h"

namespace zandor {
class FreeFormatReader;
class Report;
struct EngineIo;
}  // namespace zandor

namespace zandor::driver {

// Reads the LOAD cards from the card after the header (found by the caller) up
// to the first card whose first node is 0 and adds their loads into the load
// matrix, which the caller has cleared. In units option 3 the moments, given
// in kip-feet, are turned into kip-inches once every card has been read.
void read_nodal_loads(FreeFormatReader& reader, EngineIo& io, model::UnitsOption units,
                      std::span<double> loads, std::span<const DofCodes> equations, int neq, int nnode,
                      int nload);

// Foundation-stiffness run: the six components of the first LOAD card go to
// the last node of the node table as the run's single load case; the summary
// lists them as six rows numbered 1 to 6.
void form_stiffness_load_cases(FreeFormatReader& reader, EngineIo& io, model::UnitsOption units,
                               std::span<double> loads, std::span<const DofCodes> equations, int neq,
                               int nnode, int nload);

// The header of the load-case summary (the stiffness run's variant with
// `stiffness_run`); writes nothing for a units option without labels. Not
// page-counted: the caller's page rule counts it as 5 lines.
void write_load_summary_header(Report& report, model::UnitsOption units, bool stiffness_run = false);

}  // namespace zandor::driver
