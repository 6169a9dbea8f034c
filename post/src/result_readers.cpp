#include "zandor/post/result_readers.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "zandor/common/contour_records.h"
#include "zandor/common/load_case_records.h"

namespace zandor::post {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& name, const std::string& why) {
  throw ResultsRefused(RefusalKind::damaged_head, name, why);
}

// The next record, at least `bytes` long; a damaged head otherwise.
std::vector<std::byte> head_record(SequentialFile& f, const std::filesystem::path& name, std::size_t bytes,
                                   const char* what) {
  std::vector<std::byte> data;
  if (f.read(data) != ReadStatus::ok || data.size() < bytes) refuse(name, std::string("no readable ") + what);
  return data;
}

std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i); }

}  // namespace

std::int64_t PlotStore::carve(std::int64_t words, const std::filesystem::path& file) {
  // Counts from a file are bounded by the files' sizes before they come
  // here, so the sum cannot wrap.
  const std::int64_t first = used_ + 1;
  if (words < 0 || used_ + words > kPlotStoreWords) {
    throw ResultsRefused(RefusalKind::storage, file, "more words than the plot store has",
                         used_ + words - kPlotStoreWords);
  }
  used_ += words;
  return first;
}

void PlotStore::release_from(std::int64_t first) { used_ = std::min(used_, first - 1); }

void PlotStore::check_scratch(std::int64_t words, const std::filesystem::path& file) {
  if (words > kPlotStoreWords) {
    throw ResultsRefused(RefusalKind::storage, file, "a case table larger than the plot store",
                         words - kPlotStoreWords);
  }
}

PlfHead read_plot_file_head(SequentialFile& plf, const std::filesystem::path& name, std::uintmax_t bytes) {
  PlfHead h;
  // A plot file may start with its title: the engine writes the pile-section
  // records only where it has them. The title's record (256 bytes) cannot be
  // taken for the one-integer count.
  if (head_record(plf, name, 4, "first record").size() >= kPlotNameWidth) {
    plf.rewind();
  } else {
    plf.rewind();
    const auto r = head_record(plf, name, 4, "section-count record");
    const int n = std::max(0, RecordParser(r).i32());
    const auto list = head_record(plf, name, 4 * static_cast<std::size_t>(n), "section-count list");
    RecordParser p(list);
    std::int64_t sections = 0;
    for (int k = 0; k < n; ++k) {
      h.section_list.push_back(p.i32());
      sections += h.section_list.back();
    }
    // Each section record takes 28 bytes and its framing.
    if (sections < 0 || sections * 30 > static_cast<std::int64_t>(bytes)) refuse(name, "a section count out of range");
    for (std::int64_t k = 0; k < sections; ++k) head_record(plf, name, 28, "section record");
  }
  auto title = read_plot_model_header(plf);
  if (!title) refuse(name, "no readable title");
  h.title = std::move(*title);
  h.nnode = RecordParser(head_record(plf, name, 4, "model sizes")).i32();
  // Every node has a coordinate and an equation record of 26 bytes each: a
  // node count above the file's byte count is no count of this file and is
  // refused before anything is sized by it. (A smaller one that the file
  // still cannot hold ends in the coordinates.) A run has a node at least
  // at each pile head, and every load case is read node by node.
  if (h.nnode < 1 || static_cast<std::uintmax_t>(h.nnode) > bytes) {
    refuse(name, "a node count of " + std::to_string(h.nnode) + " the file cannot hold");
  }
  {
    const auto rec = head_record(plf, name, 36, "structure parameters");
    RecordParser p(rec);
    for (int k = 0; k < 8; ++k) p.i32();
    h.units_option = p.i32();
  }
  head_record(plf, name, 40, "structure dimensions");
  return h;
}

int read_node_coordinates(SequentialFile& plf, const std::filesystem::path& name, std::span<float> pxyz,
                          std::span<int> pid, int nnode, int nn) {
  std::vector<std::byte> data;
  for (int k = 0; k < nnode; ++k) {
    if (plf.read(data) != ReadStatus::ok || data.size() < 24) {
      throw ResultsRefused(RefusalKind::coordinates, name, "coordinate record " + std::to_string(k + 1));
    }
    RecordParser p(data);
    for (int c = 0; c < 3; ++c) pxyz[at(k + std::int64_t{nn} * c)] = static_cast<float>(p.f64());
  }
  int largest = 0;
  const std::int64_t most = 6 * std::int64_t{nnode};
  for (int k = 0; k < nnode; ++k) {
    const auto rec = head_record(plf, name, 24, "equation-number record");
    RecordParser p(rec);
    for (int c = 0; c < 6; ++c) {
      const int e = p.i32();
      if (e < 0 || e > most) {
        refuse(name, "equation number " + std::to_string(e) + " of a model of " + std::to_string(nnode) + " nodes");
      }
      pid[at(k + std::int64_t{nn} * c)] = e;
      largest = std::max(largest, e);
    }
  }
  return largest;
}

bool read_case_displacements(SequentialFile& plf, std::span<float> disp_case, int nnode, int nn) {
  try {
    const auto nodes = read_node_values(plf, nnode, "PLF");
    if (!nodes && nnode > 0) return false;
    for (int k = 0; k < nnode; ++k) {
      for (int c = 0; c < 6; ++c) disp_case[at(k + std::int64_t{nn} * c)] = static_cast<float>((*nodes)[at(k)][at(c)]);
    }
    return true;
  } catch (const FileError&) {
    return false;
  }
}

namespace {

// The kinds a group of the plot file may be: the post-processor makes the
// pile and connector rows itself.
bool read_kind(ElementKind kind) {
  switch (kind) {
    case ElementKind::bar:
    case ElementKind::frame:
    case ElementKind::cap_shell:
    case ElementKind::shell:
    case ElementKind::extended:
    case ElementKind::spring: return true;
    case ElementKind::pile:
    case ElementKind::connector: return false;
  }
  return false;  // a code that names no kind
}

}  // namespace

void read_element_group(const PlotElementGroup& group, int nnode, std::vector<ElementRow>& rows,
                        const std::filesystem::path& name) {
  const ElementKind kind = group.kind;
  if (!read_kind(kind)) refuse(name, "an element group of type " + std::to_string(element_kind_code(kind)));
  const bool cap = kind == ElementKind::cap_shell || kind == ElementKind::shell;
  for (const PlotElement& el : group.elements) {
    const int n = static_cast<int>(el.values.size());
    // Unplot hides an element by the sign of its number.
    if (el.number < 1) refuse(name, "element number " + std::to_string(el.number));
    if (n > 20 || (kind != ElementKind::extended && n > 9)) {
      refuse(name, "an element record of " + std::to_string(n) + " values");
    }
    std::array<int, 9> l{};
    for (int k = 0; k < std::min(n, 9); ++k) l[at(k)] = el.values[at(k)];
    // Node slots of each kind; 0 is an empty slot where one may be empty.
    auto node = [&](int k, bool may_be_empty) {
      const int v = l[at(k)];
      if ((v == 0 && may_be_empty) || (v >= 1 && v <= nnode)) return;
      refuse(name, "element " + std::to_string(el.number) + " names node " + std::to_string(v) +
                       " outside the model's " + std::to_string(nnode));
    };
    ElementRow row{kind, el.number, {}};
    if (kind == ElementKind::frame) {
      if (n != 5) refuse(name, "a frame record of " + std::to_string(n) + " values");
      node(0, false);
      node(1, false);
      node(2, true);
      if (l[3] == 1) row.kind = ElementKind::connector;
    } else if (kind == ElementKind::spring) {
      if (n != 1) refuse(name, "a spring record of " + std::to_string(n) + " values");
      node(0, false);
    } else if (cap) {
      for (int k = 0; k < 9; ++k) node(k, true);
    }
    if (cap) {
      // Round the edge from the first corner (the cell's nodes come row by
      // row), the second, third and fourth corners negated, the centre last.
      row.slots = {l[0], l[1], -l[2], l[5], -l[8], l[7], -l[6], l[3], l[4]};
      // An empty edge slot closes up: the slots after it move one place on.
      auto& e = row.slots;
      for (int k = 1; k <= 7; ++k) {
        if (e[at(k)] == 0) {
          std::copy(e.begin() + k + 1, e.begin() + 8, e.begin() + k);
          e[7] = 0;
        }
      }
    } else {
      row.slots = l;
    }
    rows.push_back(row);
  }
}

void read_pile_file_header(SequentialFile& pil, const std::filesystem::path& name, std::uintmax_t bytes,
                           int nnode, PostResultHeader& h, int& load_cases, PlotWorkArray& w,
                           PlotStore& store) {
  {
    const auto rec = head_record(pil, name, 8, "pile count record");
    RecordParser p(rec);
    h.pile_node_total = p.i32();
    load_cases = p.i32();
  }
  {
    const auto rec = head_record(pil, name, 24, "pile grid record");
    RecordParser p(rec);
    h.npx = p.i32();
    h.npy = p.i32();
    h.missing_count = p.i32();
    p.i32();  // a pile count, not used: the grid and the node total decide
    h.pile_head_kfix = p.i32();
    h.nodes_per_pile = p.i32();
  }
  const std::int64_t npp = h.nodes_per_pile;
  const std::int64_t total = h.pile_node_total;
  if (npp < 3) refuse(name, std::to_string(npp) + " nodes per pile");
  if (total < 0 || total % npp != 0) {
    refuse(name, std::to_string(total) + " pile nodes, not whole piles of " + std::to_string(npp));
  }
  const std::int64_t piles = total / npp;
  const std::int64_t positions = std::int64_t{h.npx} * h.npy;
  if (h.npx < 1 || h.npy < 1 || h.missing_count < 0 || h.missing_count > positions ||
      positions - h.missing_count != piles) {
    refuse(name, "a pile grid of " + std::to_string(h.npx) + " x " + std::to_string(h.npy) + " with " +
                     std::to_string(h.missing_count) + " missing positions that does not hold " +
                     std::to_string(piles) + " piles");
  }
  if (piles > nnode) refuse(name, std::to_string(piles) + " pile heads in a model of " + std::to_string(nnode) + " nodes");
  // Every pile has at least four records of its own (segments, length,
  // batter and npp case records), every grid spacing four bytes and every
  // missing position a record of ten bytes: counts the file cannot hold are
  // refused before anything is sized by them.
  const auto size = static_cast<std::int64_t>(bytes);
  if (piles * ((npp - 1) * 4 + 40) > size || (h.npx + h.npy) * std::int64_t{4} > size ||
      std::int64_t{h.missing_count} * 10 > size) {
    refuse(name, "counts the file cannot hold");
  }
  h.piles = static_cast<int>(piles);
  h.pile_element_count = static_cast<int>((npp - 1) * piles);
  // coordinates and equations (9 NN), pile_directions, x_spacings, y_spacings, pile_segments, pile_lengths,
  // free_lengths, pile_list_values, missing_positions and pile_positions.
  const std::int64_t nn = nnode + total - piles;
  store.carve(9 * nn + 3 * piles + h.npx + h.npy + (npp - 1) * piles + 3 * piles + 2 * std::int64_t{h.missing_count} +
                  2 * piles,
              name);

  w.missing_positions.assign(at(2 * std::int64_t{h.missing_count}), 0);
  std::set<std::pair<int, int>> seen;
  for (int k = 0; k < h.missing_count; ++k) {
    const auto rec = head_record(pil, name, 8, "missing-position record");
    RecordParser p(rec);
    const int i = p.i32();
    const int j = p.i32();
    if (i < 1 || i > h.npx || j < 1 || j > h.npy || !seen.insert({i, j}).second) {
      refuse(name, "a missing position (" + std::to_string(i) + ", " + std::to_string(j) + ") outside the grid");
    }
    w.missing_positions[at(2 * k)] = i;
    w.missing_positions[at(2 * k + 1)] = j;
  }
  auto spacings = [&](std::vector<float>& v, int count, const char* what) {
    const auto rec = head_record(pil, name, 4 * at(count), what);
    RecordParser p(rec);
    v.assign(at(count), 0.0F);
    for (float& x : v) x = p.f32();
  };
  spacings(w.x_spacings, h.npx - 1, "x spacing record");
  spacings(w.y_spacings, h.npy - 1, "y spacing record");
  w.pile_segments.assign(at((npp - 1) * piles), 0);
  for (std::int64_t k = 0; k < piles; ++k) {
    const auto rec = head_record(pil, name, 4 * at(npp - 1), "segment record");
    RecordParser p(rec);
    for (std::int64_t e = 0; e < npp - 1; ++e) w.pile_segments[at(e + (npp - 1) * k)] = p.i32();
  }
  {
    const auto rec = head_record(pil, name, 4 * at(piles), "pile list record");
    RecordParser p(rec);
    w.pile_list_values.assign(at(piles), 0);
    for (int& x : w.pile_list_values) x = p.i32();
  }
  head_record(pil, name, 4, "sub-element count record");
}

void read_pile_geometry(SequentialFile& pil, const std::filesystem::path& name, const PostResultHeader& h,
                        int nnode, int nn, std::int64_t& equation_count, PlotWorkArray& w) {
  const int piles = h.piles;
  const int npp = h.nodes_per_pile;
  w.pile_lengths.assign(at(piles), 0.0F);
  w.free_lengths.assign(at(piles), 0.0F);
  w.pile_directions.assign(at(3 * std::int64_t{piles}), 0.0F);
  for (int k = 0; k < piles; ++k) {
    const auto rec = head_record(pil, name, 8, "pile length record");
    RecordParser p(rec);
    w.pile_lengths[at(k)] = p.f32();
    w.free_lengths[at(k)] = p.f32();
  }
  for (int k = 0; k < piles; ++k) {
    const auto rec = head_record(pil, name, 12, "batter record");
    RecordParser p(rec);
    for (int c = 0; c < 3; ++c) w.pile_directions[at(k + std::int64_t{piles} * c)] = p.f32();
  }

  // Plan positions: rows from the top, columns from the left, missing
  // positions skipped.
  w.pile_positions.assign(at(2 * std::int64_t{piles}), 0.0F);
  {
    // Looked up, not scanned: the grid and the missing list both grow with
    // counts from the file.
    std::set<std::pair<int, int>> missing;
    for (int m = 0; m < h.missing_count; ++m)
      missing.insert({w.missing_positions[at(2 * m)], w.missing_positions[at(2 * m + 1)]});
    double y = 0.0;
    for (float s : w.y_spacings) y += s;
    int k = 0;
    for (int j = 1; j <= h.npy; ++j) {
      double x = 0.0;
      for (int i = 1; i <= h.npx; ++i) {
        if (!missing.contains({i, j})) {
          w.pile_positions[at(2 * k)] = static_cast<float>(x);
          w.pile_positions[at(2 * k + 1)] = static_cast<float>(y);
          ++k;
        }
        if (i < h.npx) x += w.x_spacings[at(i - 1)];
      }
      if (j < h.npy) y -= w.y_spacings[at(j - 1)];
    }
  }

  for (int k = 0; k < piles; ++k) {
    const double bx = w.pile_directions[at(k)];
    const double by = w.pile_directions[at(k + piles)];
    const double r = std::sqrt(bx * bx + by * by + 144.0);
    const double free = w.free_lengths[at(k)];
    double a = 0.0;
    double e = 0.0;
    if (free > 0.0) {
      a = free * r / 12.0;
      e = (w.pile_lengths[at(k)] - a) / (npp - 2);
    } else {
      e = w.pile_lengths[at(k)] / (npp - 1);
      a = e;
    }
    const std::array<double, 3> dir{bx / r, by / r, 12.0 / r};
    double along = a;
    for (int n = 0; n < npp - 1; ++n) {
      const std::int64_t row = nnode + std::int64_t{k} * (npp - 1) + n;
      const std::array<double, 3> origin{w.pile_positions[at(2 * k)], w.pile_positions[at(2 * k + 1)], 0.0};
      for (int c = 0; c < 3; ++c)
        w.coordinates[at(row + std::int64_t{nn} * c)] = static_cast<float>(origin[at(c)] + along * dir[at(c)]);
      along += e;
    }
    w.pile_directions[at(k + 2 * std::int64_t{piles})] = static_cast<float>(e);
  }
  // At most 6 NN with the model's numbers bounded by 6 NNODE, and NN by the
  // plot store: the numbers fit the 4-byte words of equations.
  for (std::int64_t row = nnode; row < nn; ++row) {
    for (int c = 0; c < 6; ++c) w.equations[at(row + std::int64_t{nn} * c)] = static_cast<int>(++equation_count);
  }
}

void setup_element_force_table(std::span<ElementRow> rows, int piles, int element_number_base, int nnode,
                               int kfix, int npp) {
  std::fill(rows.begin(), rows.end(), ElementRow{});
  std::size_t r = 0;
  int number = element_number_base;
  for (int k = 1; k <= piles; ++k) {
    const int g = nnode + 1 + (k - 1) * (npp - 1);
    rows[r++] = ElementRow{ElementKind::pile, ++number, {g, k, 0, 0, kfix == 0 ? 2 : 0}};
    for (int j = 1; j <= npp - 2; ++j) rows[r++] = ElementRow{ElementKind::pile, ++number, {g + j, g + j - 1}};
  }
}

bool read_pile_case_results(SequentialFile& pil, std::span<float> disp_case, int nnode, int nn, int piles,
                            int npp) {
  // File order within a node: axial, X, Y, torsion, about X, about Y.
  constexpr std::array<int, 6> from{1, 2, 0, 4, 5, 3};
  try {
    for (int k = 0; k < piles; ++k) {
      const auto nodes = read_node_values(pil, npp, "PIL");
      if (!nodes) return false;
      for (int n = 1; n < npp; ++n) {
        const std::int64_t row = nnode + std::int64_t{k} * (npp - 1) + (n - 1);
        for (int c = 0; c < 6; ++c) {
          disp_case[at(row + std::int64_t{nn} * c)] = static_cast<float>((*nodes)[at(n)][at(from[at(c)])]);
        }
      }
    }
    return true;
  } catch (const FileError&) {
    return false;
  }
}

bool read_interaction_data(SequentialFile& sli, const std::filesystem::path& name, PostResultHeader& h,
                           std::vector<int>& section_kinds, PlotWorkArray& w, PlotStore& store) {
  const auto file = read_contour_curves(sli);
  if (!file || !file->complete || file->sections.size() != file->header.kinds.size()) return false;
  const SliHeader& head = file->header;
  const int m = head.rows;
  const int n = head.columns;
  const int s = static_cast<int>(file->sections.size());
  h.sli_pile_sections = head.pile_sections;
  h.sli_pier_sections = head.pier_sections;
  h.sli_flag = head.partial_fixity;
  h.sli_curves = m;
  h.sli_points = n;
  store.carve(std::int64_t{m} * n * s + 6 * std::int64_t{s}, name);
  section_kinds = head.kinds;
  w.interaction_curves.assign(at(std::int64_t{m} * n * s), 0.0F);
  w.interaction_sections = SliSectionData{};
  for (int q = 0; q < s; ++q) {
    const SliSection& sec = file->sections[at(q)];
    w.interaction_sections.first.push_back(sec.max_tension);
    w.interaction_sections.curve_counts.push_back(static_cast<int>(sec.rows.size()));
    w.interaction_sections.further[0].push_back(sec.x3_compression);
    w.interaction_sections.further[1].push_back(sec.x2_compression);
    w.interaction_sections.further[2].push_back(sec.x3_tension);
    w.interaction_sections.further[3].push_back(sec.x2_tension);
    for (std::size_t k = 0; k < sec.rows.size(); ++k) {
      for (int i = 0; i < n; ++i) {
        w.interaction_curves[at(static_cast<std::int64_t>(k) + std::int64_t{m} * (i + std::int64_t{n} * q))] =
            sec.rows[k][at(i)];
      }
    }
  }
  return true;
}

}  // namespace zandor::post
