/*
 * Writes and reads the model records of a plot file. A header record holds the input name in a
 * fixed-width text field. One group per element kind follows: a record with the kind code and
 * element count, then one record per element with its number, its value count and the values. The
 * readers return nullopt on a missing, malformed or out-of-order record.
 */
#include "zandor/common/structure_records.h"

#include <algorithm>
#include <array>

namespace zandor {

PlotElement plot_frame_element(int number, int node_i, int node_j, int node_k, int property, int end_release) {
  return PlotElement{number, {node_i, node_j, node_k, property, end_release}};
}

PlotElement plot_cap_shell_element(int number, std::span<const int, 9> grid_nodes) {
  PlotElement e{number, {}};
  // Negative grid entries are stored as 0; the element always carries nine values.
  for (int g : grid_nodes) e.values.push_back(std::max(g, 0));
  return e;
}

PlotElement plot_spring_element(int number, int joint) { return PlotElement{number, {joint}}; }

void write_plot_model_header(SequentialFile& file, std::string_view input_name) {
  RecordBuilder r;
  r.text(input_name, kPlotNameWidth);
  file.write(r);
}

void write_plot_group_header(SequentialFile& file, ElementKind kind, int count) {
  RecordBuilder r;
  r.i32(element_kind_code(kind)).i32(count);
  file.write(r);
}

void write_plot_element(SequentialFile& file, const PlotElement& element) {
  RecordBuilder r;
  r.i32(element.number).i32(static_cast<int>(element.values.size()));
  for (int v : element.values) r.i32(v);
  file.write(r);
}

std::optional<std::string> read_plot_model_header(SequentialFile& file) {
  std::vector<std::byte> data;
  // A record shorter than the name field cannot be a header.
  if (file.read(data) != ReadStatus::ok || data.size() < kPlotNameWidth) return std::nullopt;
  std::string name = RecordParser(data).text(kPlotNameWidth);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

std::optional<PlotElementGroup> read_plot_element_group(SequentialFile& file) {
  std::vector<std::byte> data;
  try {
    // A group header is exactly two 32-bit integers, the kind and the count, 8 bytes in all.
    if (file.read(data) != ReadStatus::ok || data.size() != 8) return std::nullopt;
    RecordParser h(data);
    PlotElementGroup g;
    // The kind is not checked here; read_plot_element_groups compares it with the kind expected.
    g.kind = static_cast<ElementKind>(h.i32());
    const int count = h.i32();
    if (count < 0) return std::nullopt;
    for (int e = 0; e < count; ++e) {
      if (file.read(data) != ReadStatus::ok) return std::nullopt;
      RecordParser p(data);
      PlotElement el;
      el.number = p.i32();
      const int n = p.i32();
      // The count must match the remaining bytes exactly, 4 per value: n = 5 needs 20 bytes after
      // the two leading integers.
      if (n < 0 || static_cast<std::size_t>(n) * 4 != p.remaining()) return std::nullopt;
      el.values.reserve(static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k) el.values.push_back(p.i32());
      g.elements.push_back(std::move(el));
    }
    return g;
  } catch (const FileError&) {
    return std::nullopt;  // a record shorter than its first two integers
  }
}

std::optional<std::vector<PlotElementGroup>> read_plot_element_groups(SequentialFile& file) {
  // Exactly three groups are read, in this order; any other kind at a position rejects the whole
  // structure.
  constexpr std::array<ElementKind, 3> order{ElementKind::frame, ElementKind::cap_shell, ElementKind::spring};
  std::vector<PlotElementGroup> groups;
  for (ElementKind kind : order) {
    auto g = read_plot_element_group(file);
    if (!g || g->kind != kind) return std::nullopt;
    groups.push_back(std::move(*g));
  }
  return groups;
}

std::optional<PlotStructure> read_plot_structure(SequentialFile& file) {
  auto name = read_plot_model_header(file);
  if (!name) return std::nullopt;
  auto groups = read_plot_element_groups(file);
  if (!groups) return std::nullopt;
  PlotStructure s;
  s.name = std::move(*name);
  s.groups = std::move(*groups);
  return s;
}

}  // namespace zandor
