#pragma once
// Structure records of the plot file (PLF), written by the engine's
// superstructure and read back by the post-processor through these routines
// only.
//
// Layout, one unformatted record each, 4-byte little-endian integers:
//   model header  the input name, 256 characters, blank-filled;
//   (in a run the structure's node records follow it;)
//   then three element groups in the order frames, cap shells, springs
//   (ElementKind codes 3, 4, 8), each as
//     group header  two integers: kind, count;
//     count element records: number, n, then n integers (frames n = 5:
//     nodes I, J, K, property set, end code; cap shells n = 9: the grid
//     nodes, 0 for none; springs n = 1: the joint).
// A group without elements is its header with count 0.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/element_kind.h"
#include "zandor/common/record_file.h"

namespace zandor {

inline constexpr std::size_t kPlotNameWidth = 256;

struct PlotElement {
  int number = 0;
  std::vector<int> values;  // n integers
  friend bool operator==(const PlotElement&, const PlotElement&) = default;
};

struct PlotElementGroup {
  ElementKind kind = ElementKind::frame;  // as written: any code may come back
  std::vector<PlotElement> elements;
};

struct PlotStructure {
  std::string name;  // trailing blanks removed
  std::vector<PlotElementGroup> groups;
};

// The element records of the kinds the engine writes, value by value. A
// pier frame member: nodes I and J, the third node K (0: none), its property
// number and its end-release code.
PlotElement plot_frame_element(int number, int node_i, int node_j, int node_k, int property, int end_release);
// A cap shell: the nine nodes of its grid cell row by row; a negative entry
// (no node there) is written as 0.
PlotElement plot_cap_shell_element(int number, std::span<const int, 9> grid_nodes);
// A spring: its joint.
PlotElement plot_spring_element(int number, int joint);

void write_plot_model_header(SequentialFile& file, std::string_view input_name);
void write_plot_group_header(SequentialFile& file, ElementKind kind, int count);
void write_plot_element(SequentialFile& file, const PlotElement& element);

// The model header record alone: the input name, trailing blanks removed.
// Empty when the record is missing or shorter than the name.
std::optional<std::string> read_plot_model_header(SequentialFile& file);

// One element group from the file's current position: the header (two
// integers: kind, count) and count element records, each exactly
// 4 (2 + n) bytes. The kind's code is kept as written, whether or not it
// names a kind (the engine writes frames, cap shells and springs). Empty when a record is missing or damaged, the header is not two
// integers, the count or an n is negative, or a record's length disagrees
// with its n.
std::optional<PlotElementGroup> read_plot_element_group(SequentialFile& file);

// Reads the three groups from the file's current position (in a run's plot
// file they follow the node records of the structure). Empty when a record
// is missing or short, a group is not the one expected in its place or a
// count is negative.
std::optional<std::vector<PlotElementGroup>> read_plot_element_groups(SequentialFile& file);

// Reads the model header and the three groups from the file's current
// position, the groups right after the header. Empty when a record is
// missing or short, a group is not the one expected in its place or a count
// is negative.
std::optional<PlotStructure> read_plot_structure(SequentialFile& file);

}  // namespace zandor
