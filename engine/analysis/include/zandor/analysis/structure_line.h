#pragma once
// The structure header of the superstructure (STRUCT, RETAIN, SOUND, MAST)
// and the counts of its structure line, and the number of joints the
// structure above the piles takes.
#include <cstdint>
#include <limits>
#include "zandor/common/diagnostics.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class FreeFormatReader;
class Report;
}  // namespace zandor

namespace zandor::analysis {

// What the structure line gives beyond the structure counts.
struct StructureLine {
  int material_option = 1;  // J=: 1 linear, 2 nonlinear sections, 3 linear with sections
};

// Searches STRUCT, then RETAIN, SOUND and MAST; the first found sets the
// kind and its next line is read and left as the current card. None found:
// kind none and N = 0.
model::StructureType find_structure_header(FreeFormatReader& reader);

// Reads N=, J=, C=, B=, W=, T=, P=, V= of the current card into `s` (W,
// the pad offset and spacings times 12 in units option 3) and applies the
// taper counts and the bearing-pad subdivisions (a span takes at least 4
// elements and 3 per pad spacing; so does a cantilever when there are two
// pads or more). A material option other than 1, 2 or 3, a negative count, or
// more bearing pads than `free_words` (the store left) can hold stops the run.
StructureLine read_structure_line(FreeFormatReader& reader, model::UnitsOption units, model::StructureControl& s,
                                  DiagnosticSink& sink,
                                  std::int64_t free_words = std::numeric_limits<std::int64_t>::max());

// Joints of the structure as the bent generation lays them out: (C + 2) N
// column nodes, (N - 1) B1 span nodes, the cantilever nodes (both ends of a
// pier, the left arm of a mast) and the (2 NPX - 1)(2 NPY - 1) cap grid. A
// foundation-stiffness run has its one load node (on a single pile it shares
// the pile head's equations but is a joint of its own). A retaining wall's C
// is the one the bent generation takes from the wall's layers.
std::int64_t structure_joint_count(const model::StructureControl& s, int npx, int npy, bool stiffness_run);

// " NUMBER OF JOINTS" block of the report (after a page check for 5 lines).
void print_structure_counts(Report& report, int joints, int element_types, int nload);

}  // namespace zandor::analysis
