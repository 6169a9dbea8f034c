#pragma once
// The CAP section: the cap material, the default thickness, the weight of the
// input integration rule and the per-cell thickness lines.
//
//   CAP
//   E=3600 U=0.2 G=0 M=0 T=4 R=0.899
//   i j T=t          (cell i along X, j along Y, from 1)
//   0                (ends the thickness lines)
#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/model/pile_cap.h"
#include "zandor/model/run_blocks.h"

namespace zandor::fem {

// Reads the material keys from the card in hand: E (29000.0 when absent),
// U (0.3), G (E / (2 (1 + U)) when absent or 0.0), M (0.0) and T (kept when
// absent; 12 times the value in unit system 3, whose lengths are read in
// feet).
void read_cap_material(FreeFormatReader& reader, model::UnitsOption units, model::CapInput& cap);

// Reads the CAP section: the material line (with R=, 0.899 when absent; a
// value of 0.0 or less, or above 1.0, stops the run) and at most `max_lines`
// thickness lines, up to a line whose first integer is 0. Without a CAP
// section nothing is read; when `cap_required` (the structure has cap cells)
// the run stops with a message saying the section is missing.
model::CapInput read_cap_block(FreeFormatReader& reader, model::UnitsOption units, int max_lines,
                               bool cap_required, DiagnosticSink& sink);

// The warning of a cap thickness of 0.0 or less (report only, whatever the
// print switches).
void cap_thickness_warning(const model::CapInput& cap, DiagnosticSink& sink);

}  // namespace zandor::fem
