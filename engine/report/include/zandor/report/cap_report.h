#pragma once
// The pile cap in the report: its properties, its element table and the
// stresses and moments of every element after a load case; and the STR
// records of those stresses for the post-processor.
#include <span>

#include "zandor/common/cap_stress_records.h"
#include "zandor/common/report.h"
#include "zandor/fem/cap_elements.h"
#include "zandor/fem/cap_stresses.h"
#include "zandor/model/pile_cap.h"
#include "zandor/model/run_blocks.h"

namespace zandor::report {

// " *** PILE CAP PROPERTIES - USING SHELL ELEMENTS ***" with E, nu, G and T as
// read, under the labels of the unit system.
void print_cap_properties(Report& report, const model::CapInput& cap, model::UnitsOption units);

// " - PILE CAP ELEMENTS -": number, material 1, the nine grid nodes and the
// thickness (in feet in unit system 3).
void print_cap_elements(Report& report, std::span<const fem::CapElementRow> rows, model::UnitsOption units);

// The corner stresses (SX, SY, SXY) and moments and shears (MX, MY, MXY, SXZ,
// SYZ) of every element for one load case.
void print_cap_stresses(Report& report, std::span<const fem::CapElementStresses> elements, int load_case,
                        model::UnitsOption units);

// The eight STR records of one load case; returns the number written.
int write_cap_stress_records(SequentialFile& str, std::span<const fem::CapElementStresses> elements);

}  // namespace zandor::report
