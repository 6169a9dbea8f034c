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
#include <string>
#include <vector>

namespace zandor::post {

// The words of the plot store, 4 bytes each: every sub-array below counts
// against it in the order listed.
inline constexpr std::int64_t kPlotStoreWords = 1'200'000;

// One element: word 0 the type (2 pile element, 3 pier frame member, 7 pier
// frame member of property 1, 4 or 5 cap shell, 8 spring, 1 or 6 further
// types the file may hold), word 1 the element number, words 2 to 10 node
// slots holding node numbers counted from 1 (0 where empty). Frames: I, J,
// K, property number, end-release code 0, 1 or 2. Pile elements: the lower
// node, the upper node and, in word 6, release code 2 on the top element of
// a pinned pile. Springs: their node. Cap shells: the eight edge nodes
// walking round the element from a corner, the second, third and fourth
// corners negated, then the centre node.
inline constexpr int kElementRowWords = 11;
using ElementRow = std::array<int, kElementRowWords>;

// The six arrays of one word per load-contour section.
struct SliSectionData {
  std::vector<float> first;        // the design tension capacity
  std::vector<int> curve_counts;   // rows of the section's curve table
  std::array<std::vector<float>, 4> further;  // the plastic-centroid offsets
};

struct PlotWorkArray {
  std::vector<float> PXYZ;  // NN x 3: x, y, z of every node
  std::vector<int> PID;     // NN x 6: equation numbers from 1, 0 = restrained
  std::vector<float> PDIR;  // piles x 3: x batter, y batter (per 12 of depth), element length
  std::vector<float> XSPAC;  // NPX - 1 grid spacings in x
  std::vector<float> YSPAC;  // NPY - 1 grid spacings in y
  std::vector<int> PSEG;     // (npp - 1) x piles: cross-section segment of each pile element
  std::vector<float> PLEN;   // per pile: length
  std::vector<float> PFREE;  // per pile: free length above ground (<= 0: none)
  std::vector<int> PFLAG;    // per pile: the file's list value, kept and not used
  std::vector<int> MISSP;    // 2 x missing: missing grid positions (column, row), from 1
  std::vector<float> PGRID;  // 2 x piles: plan position of each present pile
  std::vector<ElementRow> ELEMS;
  // NN x 6 x cases: ux, uy, uz, rx, ry, rz of every node and load case.
  std::vector<float> DISP;
  // Work arrays of the plots, sized here once for all.
  std::vector<float> SXY;       // NN x 2 projected positions
  std::vector<float> DXY;       // NN x 3 projected deflections
  std::vector<float> EVAL;      // largest element count of any group
  std::vector<float> VBUF;      // largest of NN, B, F + PE and 8 ncap
  std::vector<float> BEAMWORK;  // 2 (frame members + PE)
  // M x N x S: value `point` of curve row `curve` of section s.
  std::vector<float> SLICURVE;
  SliSectionData SLIDATA;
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
  int frame_row_start = 0;  // index of the first frame row in ELEMS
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
