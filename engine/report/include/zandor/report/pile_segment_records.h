#pragma once
// The plot-file records of the pile segments' cross sections, written after
// the PILE body is read: 1, NSEG, then per segment its kind, equivalent
// diameter, width and depth (4-byte integer, 8-byte reals).
#include "zandor/common/record_file.h"
#include "zandor/section/section.h"

namespace zandor::report {

// Segments 1 ... nseg are the sections stored in slots 1 ... nseg.
void write_pile_segment_records(SequentialFile& plf, const section::SectionTables& tables, int nseg);

}  // namespace zandor::report
