#pragma once
// Records of the load-contour file (extension SLI, unformatted sequential),
// written by the engine and read back by the post-processor through these
// two routines only.
//
// File layout, one unformatted record per line, 4-byte little-endian values:
//   header  three integers: pile sections p, pier sections q, flag f (1 when
//           the partial-fixity section of the top pile element follows);
//           S integers: the section kinds, S = p + q, plus 1 when p >= 1 and
//           f = 1 (otherwise f counts as 0);
//           two integers: M (rows a section may hold, 30) and N (values per
//           row, 13);
//   per section, in the order the engine forms them:
//           one integer c, the rows of this section (0 ... M);
//           five floats: the design tension capacity, then the plastic
//           centroid: x3 and x2 for compressive loads, x3 and x2 for tensile
//           loads;
//           c records of N floats: the axial load of the level, the capacities
//           Moment(+3), Moment(-2), Moment(-3), Moment(+2), then the contour
//           exponents of quadrants 1 to 4 ("3" term first).
// A file may hold up to 100 sections.
#include <optional>
#include <vector>

#include "zandor/common/record_file.h"

namespace zandor {

inline constexpr int kSliMaxSections = 100;
inline constexpr int kSliMaxRows = 40;
inline constexpr int kSliMaxColumns = 13;

struct SliHeader {
  int pile_sections = 0;
  int pier_sections = 0;
  int partial_fixity = 0;
  std::vector<int> kinds;  // sli_section_count(...) entries
  int rows = 30;           // M
  int columns = 13;        // N
};

// The number of sections the header announces.
int sli_section_count(int pile_sections, int pier_sections, int partial_fixity);

struct SliSection {
  float max_tension = 0.0F;
  float x3_compression = 0.0F;
  float x2_compression = 0.0F;
  float x3_tension = 0.0F;
  float x2_tension = 0.0F;
  std::vector<std::vector<float>> rows;  // each of the header's N values
};

struct SliFile {
  SliHeader header;
  std::vector<SliSection> sections;
  // False when a section record was missing or short: `sections` holds the
  // complete ones before it.
  bool complete = true;
};

// The header, once before the first section. Its kinds must number
// sli_section_count(...) and at most 100.
void write_sli_header(SequentialFile& file, const SliHeader& header);

// One section's group of records; every row holds the header's N values.
void write_contour_curves(SequentialFile& file, const SliSection& section);

// Reads the whole file from its start. Empty when the header is missing,
// short or out of range (more than 100 sections, M above 40, N above 13, a
// negative count): the load-contour data are then left out.
std::optional<SliFile> read_contour_curves(SequentialFile& file);

}  // namespace zandor
