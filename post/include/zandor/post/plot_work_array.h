#pragma once
// Everything the post-processor reads from one run, as typed arrays under
// the names the plots know them by. Indices count from 0; two-dimensional
// arrays are stored column by column: A(i, j) of an array with n rows is
// element i + n j.
//
// Sizes (all checked against the file sizes and the plot store before
// anything is allocated):
//   NNODE model nodes (plot file), NN = NNODE + pile nodes - piles,
//   npp nodes per pile (head included), PE = (npp - 1) piles pile elements.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "zandor/common/element_kind.h"

namespace zandor::post {

// The words of the plot store, 4 bytes each: every sub-array below counts
// against it in the order listed.
inline constexpr std::int64_t kPlotStoreWords = 1'200'000;

// One element row, eleven 4-byte words of the plot store: the kind, the
// element number (negative while the element is not plotted) and nine slots,
// node numbers counted from 1 (0 where empty) unless the kind says otherwise:
//   frames and connectors: I, J, K, the property number, the end-release
//     code 0, 1 or 2;
//   pile elements: the lower node, the upper node, 0, 0 and the end-release
//     code (2 on the top element of a pinned pile);
//   springs: their node;
//   cap shells: the eight edge nodes walking round the element from a corner,
//     the second, third and fourth corners negated, then the centre node;
//   the other kinds: the first nine values of their records.
// The rows are made by read_element_group (from the plot file's groups) and
// setup_element_force_table (the pile elements) only.
inline constexpr int kElementRowWords = 11;
inline constexpr int kElementRowSlots = kElementRowWords - 2;

struct ElementRow {
  ElementKind kind = ElementKind::frame;
  int number = 0;
  std::array<int, kElementRowSlots> slots{};

  bool hidden() const { return number < 0; }
  // Slot k (from 0) as a node number: the negated corners of a cap shell
  // count as the nodes they name. The slots of a bar or an extended element
  // are kept as the file holds them, unchecked: -2^31, whose negation does
  // not fit, counts as the largest number, which no node has.
  int node(int k) const {
    const int v = slots[static_cast<std::size_t>(k)];
    return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(v);
  }
  // Members (frames, connectors, pile elements, bars).
  int node_i() const { return node(0); }
  int node_j() const { return node(1); }
  int node_k() const { return node(2); }  // 0: no third node
  int property() const { return slots[3]; }
  int end_release() const { return slots[4]; }  // 1 at I, 2 at J (3 both)
  // Drawn as the line I-J: bars, pile elements, frames and connectors.
  bool is_member() const {
    return kind == ElementKind::bar || kind == ElementKind::pile || kind == ElementKind::frame ||
           kind == ElementKind::connector;
  }
  // Drawn as a cap shell.
  bool is_shell() const { return kind == ElementKind::cap_shell || kind == ElementKind::shell; }

  friend bool operator==(const ElementRow&, const ElementRow&) = default;
};
static_assert(sizeof(ElementRow) == 4 * kElementRowWords);

// Elements of each kind.
struct ElementCounts {
  std::array<int, 8> by_code{};  // the kinds of codes 1 to 8 at 0 to 7
  int& operator[](ElementKind k) { return by_code[index(k)]; }
  int operator[](ElementKind k) const { return by_code[index(k)]; }

 private:
  static std::size_t index(ElementKind k) { return static_cast<std::size_t>(element_kind_code(k) - 1); }
};

// The six arrays of one word per load-contour section.
struct SliSectionData {
  std::vector<float> first;        // the design tension capacity
  std::vector<int> curve_counts;   // rows of the section's curve table
  std::array<std::vector<float>, 4> further;  // the plastic-centroid offsets
};

// The plot store also counts, after these arrays, the words of the plots'
// own buffers as the store laid them out: 2 NN projected positions, 3 NN
// projected deflections, the largest element group, the largest of NN, B,
// F + PE and 8 ncap for the values a result plot draws, and 2 (frame members
// + PE) member midpoints. Each plot keeps its own buffer; the words are
// carved all the same, so that a run is refused for storage exactly as
// before.
struct PlotWorkArray {
  std::vector<float> coordinates;      // NN x 3: x, y, z of every node
  std::vector<int> equations;          // NN x 6: equation numbers from 1, 0 = restrained
  std::vector<float> pile_directions;  // piles x 3: x batter, y batter (per 12 of depth), element length
  std::vector<float> x_spacings;       // NPX - 1 grid spacings in x
  std::vector<float> y_spacings;       // NPY - 1 grid spacings in y
  std::vector<int> pile_segments;      // (npp - 1) x piles: cross-section segment of each pile element
  std::vector<float> pile_lengths;     // per pile: length
  std::vector<float> free_lengths;     // per pile: free length above ground (<= 0: none)
  std::vector<int> pile_list_values;   // per pile: the file's list value, kept and not used
  std::vector<int> missing_positions;  // 2 x missing: missing grid positions (column, row), from 1
  std::vector<float> pile_positions;   // 2 x piles: plan position of each present pile
  std::vector<ElementRow> elements;
  // NN x 6 x cases: ux, uy, uz, rx, ry, rz of every node and load case.
  std::vector<float> displacements;
  // The view every plot draws in, projected again when the view changes:
  std::vector<float> screen_positions;    // NN x 2 projected positions
  std::vector<float> screen_deflections;  // NN x 3 projected deflections of the current case
  // M x N x S: value `point` of curve row `curve` of section s.
  std::vector<float> interaction_curves;
  SliSectionData interaction_sections;
};

// The header values read at start-up.
struct PostResultHeader {
  int ncv_cases = 0;
  int ncv_mark = 0;
  int pile_node_total = 0;
  int npx = 0;
  int npy = 0;
  int missing_count = 0;
  int pile_head_kfix = 1;  // 0 pinned: the top pile elements get release code 2
  int nodes_per_pile = 0;
  int piles = 0;
  int axl_first = 0;     // e
  int frame_values = 0;  // F
  int pile_element_count = 0;  // PE
  int frame_count = 0;
  int frame_row_start = 0;     // index of the first frame row in elements
  bool not_converged = false;  // a load case did not read
  int sli_pile_sections = 0;
  int sli_pier_sections = 0;
  int sli_flag = 0;
  int sli_curves = 0;  // M
  int sli_points = 0;  // N
  std::string title;
  int units_option = 0;  // 3: the pile moments come in kip-inches
};

}  // namespace zandor::post
