#pragma once
// The records a converged load case appends to the result files, one writer
// and one parser per record kind; the engine writes through the writers and
// the post-processor reads through the parsers.
//
//   PLF  per node of the structure, in node order: six 8-byte reals, the
//        node's X, Y, Z displacements and rotations about X, Y, Z (0.0 for a
//        degree of freedom without an equation).
//   PIL  per pile node, pile after pile and each pile from its head down:
//        six 8-byte reals in pile-system order (axial, X, Y, torsion,
//        rotation about X, rotation about Y).
//   AXL, MOM  a header once per run (AXL: two integers e and F, the engine
//        writes e = 0 and F = the pier frame values per case; MOM: F), then
//        per case groups: a record (kind, count) followed by count records of
//        one 8-byte real each. Kind 2 holds the pile elements, kind 3 the
//        pier frame members.
//   VMD  direct access, 60-byte records of fifteen 4-byte reals; item k
//        (from 1) of load case c (from 1) is record (c - 1) Ntot + k, Ntot
//        being the pile elements plus the pier frame members of a case.
//   SOI  per pile: N S 8-byte reals, S soil components (X, Y, axial and,
//        with S = 4, torsion) for each node from the head down.
//
// A parser returns nothing at the clean end of a file and throws FileError,
// naming the file kind, for a record that is short, damaged or of the wrong
// size.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zandor/common/record_file.h"

namespace zandor {

using NodeValues = std::array<double, 6>;

// PLF and PIL: one record of six reals per node.
void write_node_values(SequentialFile& file, std::span<const NodeValues> nodes);
// The next `nodes` records; nothing when the file ends before the first.
// `kind` ("PLF", "PIL") names the file in the message.
std::optional<std::vector<NodeValues>> read_node_values(SequentialFile& file, int nodes, const char* kind);

// PIL: the pile-system vector (six values per node) as node records.
void write_pile_case(SequentialFile& pil, std::span<const double> u);

struct AxlMomHeader {
  int first = 0;         // e (AXL only)
  int frame_values = 0;  // F
};
void write_axl_header(SequentialFile& axl, const AxlMomHeader& h);
void write_mom_header(SequentialFile& mom, int frame_values);
std::optional<AxlMomHeader> read_axl_header(SequentialFile& axl);
std::optional<int> read_mom_header(SequentialFile& mom);

enum class AxlMomKind : int { pile_elements = 2, pier_frames = 3 };

struct AxlMomGroup {
  AxlMomKind kind = AxlMomKind::pile_elements;
  std::vector<double> values;
};
// The group's header record (kind, count) and one record per value.
void write_axl_mom_group(SequentialFile& file, const AxlMomGroup& group);
// Writes only the header record; the pier results append their values one
// by one with write_axl_mom_value.
void write_axl_mom_group_header(SequentialFile& file, AxlMomKind kind, int count);
void write_axl_mom_value(SequentialFile& file, double value);
// `kind_name` ("AXL", "MOM") names the file in the message.
std::optional<AxlMomGroup> read_axl_mom_group(SequentialFile& file, const char* kind_name);

inline constexpr std::size_t vmd_record_length = 60;
using VmdRecord = std::array<float, 15>;

// The record number of item k (from 1) of load case c (from 1), with
// items_per_case = pile elements + pier frame members. Addressing by case
// and item keeps every record in place whatever was written before.
std::int64_t vmd_record_number(int load_case, int items_per_case, int item);
void write_vmd_record(DirectFile& vmd, std::int64_t number, const VmdRecord& r);
// Nothing when the record lies beyond the end of the file.
std::optional<VmdRecord> read_vmd_record(DirectFile& vmd, std::int64_t number);

// SOI: one pile's record.
void write_soil_record(SequentialFile& soi, std::span<const double> values);
// The next pile's record of `count` values.
std::optional<std::vector<double>> read_soil_record(SequentialFile& soi, int count);

}  // namespace zandor
