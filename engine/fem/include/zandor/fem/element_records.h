#pragma once
// The records of the element scratch files: one builder and one parser per
// record kind, so what a forming routine writes is exactly what the assembly
// and the result recovery read.
//
// Files: STF holds the stiffness records of every superstructure element but
// the nonlinear frame members, STB those of the frame members of property
// sets 2 and up (rewritten every iteration when their sections are
// nonlinear); FOR holds per element group an ElementGroupHeader followed by
// the group's result records.
//
// Equation numbers: in memory they count from 0 with no_equation (negative)
// for none; on file they count from 1 with 0 for none. The builders and
// parsers convert.
//
// Matrices are column by column in memory and on file unless a record says
// otherwise; the 8 x 12 force-recovery matrix of a frame member is written
// column by column as well (each column of 8 contiguous), the order the
// member's result recovery reads.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/element_kind.h"
#include "zandor/common/record_file.h"
#include "zandor/numerics/shell_axes.h"

namespace zandor::fem {

// The most degrees of freedom an element record may carry.
inline constexpr int max_element_dofs = 60;

// One element's global stiffness (upper triangle kept), equations and loads.
// On file: nd; LM(1..nd); the upper triangle row by row (row k holds
// S(k,k..nd)); the loads nd by nload, load case by load case.
struct ElementStiffnessRecord {
  std::vector<int> lm;         // nd equation numbers
  std::vector<double> upper;   // nd (nd + 1) / 2, row by row
  std::vector<double> loads;   // nd x nload, column by column
  int nd() const { return static_cast<int>(lm.size()); }
  // S(i, j), any i, j (the other triangle by symmetry).
  double s(int i, int j) const;
};

// The record of an nd x nd stiffness s (column by column, leading dimension
// ld), its equations lm and its loads p (leading dimension ld, nload columns).
ElementStiffnessRecord make_stiffness_record(std::span<const int> lm, std::span<const double> s,
                                             std::span<const double> p, int ld, int nload);

// Writes the record; when `low` is not empty it first lowers low[max(a, b)] to
// min(a, b) for every pair of equations a, b of the element, so low ends as
// the lowest equation coupled to each equation (the skyline's profile).
void write_element_record(SequentialFile& file, const ElementStiffnessRecord& r, int nload,
                          std::span<int> low);

RecordBuilder build_stiffness_record(const ElementStiffnessRecord& r);
// Nothing when the record is short, longer than its counts say, carries more
// than max_element_dofs or a negative equation number.
std::optional<ElementStiffnessRecord> parse_stiffness_record(std::span<const std::byte> data, int nload);

// An element group's header on FOR: frames, cap shells or springs.
struct ElementGroupHeader {
  ElementKind kind = ElementKind::frame;
  int count = 0;
  int third = 0;  // frames: property sets; cap shells: 1; springs: the SPRING header's second value
};
RecordBuilder build_group_header(const ElementGroupHeader& h);
// Nothing when the record is not three integers or its kind is not one the
// engine writes to FOR.
std::optional<ElementGroupHeader> parse_group_header(std::span<const std::byte> data);

struct FrameResultRecord {
  int number = 0;
  int node_i = 0;
  int node_j = 0;
  int property = 0;  // as in the member table, sign kept
  std::array<int, 12> lm{};
  double length = 0.0;
  double area = 0.0;
  std::array<double, 96> s8{};  // 8 x 12, column by column
  std::vector<double> q;        // 12 x nload local fixed-end forces
  std::array<double, 9> r{};    // rows = local axes, column by column
  int material_option = 1;
  int nload() const { return static_cast<int>(q.size() / 12); }
};
RecordBuilder build_frame_result(const FrameResultRecord& r);
std::optional<FrameResultRecord> parse_frame_result(std::span<const std::byte> data);

// The `count` frame result records that follow a frame group's header on FOR,
// for the pier results of load case `load_case` (from 1). The records are
// those this run wrote, so a missing, short or damaged one means the file was
// lost: the run stops with a message naming the file, the load case and the
// member, never going on with the members read so far.
std::vector<FrameResultRecord> read_frame_results(SequentialFile& for_file, int count, int load_case,
                                                  DiagnosticSink& sink);

struct SpringResultRecord {
  int node = 0;
  std::array<int, 6> lm{};
  std::array<double, 6> values{};
};
RecordBuilder build_spring_result(const SpringResultRecord& r);
std::optional<SpringResultRecord> parse_spring_result(std::span<const std::byte> data);

// What the stress recovery needs of one cap element.
struct CapResultRecord {
  int number = 0;
  std::array<int, 9> nodes{};  // element order, 0 for an absent node
  int bending_points = 8;      // 8 or 4
  int kind = 3;                // membrane and plate
  std::vector<int> lm;         // nd = 6n
  std::vector<double> sm;      // 12 x nd, column by column
  double a = 0.0;              // membrane (and 8-point bending) recovery coordinate
  double b = 0.0;              // shear recovery coordinate
  std::vector<double> sp;      // rp x nd, column by column
  numerics::ShellAxesMatrix t{};  // columns e1, e2, e3
  int nd() const { return static_cast<int>(lm.size()); }
  int plate_rows() const { return bending_points == 8 ? 20 : 14; }
};
RecordBuilder build_cap_result(const CapResultRecord& r);
std::optional<CapResultRecord> parse_cap_result(std::span<const std::byte> data);

}  // namespace zandor::fem
