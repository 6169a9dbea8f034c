#pragma once
// Reading the model and the results of one run from the plot file (PLF), the
// pile file (PIL) and the load-contour file (SLI) into the work array. The
// records are parsed by the record routines of common/ wherever one exists;
// a reader here adds the checks of counts against each other and against
// the model.
//
// Head records that do not read or hold counts that cannot be (nodes
// outside the model, pile nodes not piles x npp, ...) throw ResultsRefused
// naming the file; a load case that does not read is reported by a false
// return and the cases before it are kept.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "zandor/common/record_file.h"
#include "zandor/common/structure_records.h"
#include "zandor/post/plot_work_array.h"

namespace zandor::post {

enum class RefusalKind {
  old_results,       // no closing file, or not of the current format
  damaged_head,      // the head of the plot or pile file cannot be the run's
  coordinates,       // a node coordinate record of the plot file does not read
  storage,           // counts the files hold, but more words than the plot store has
};

class ResultsRefused : public std::runtime_error {
 public:
  ResultsRefused(RefusalKind kind, std::filesystem::path file, const std::string& why,
                 std::int64_t words_over = 0)
      : std::runtime_error(why), kind_(kind), file_(std::move(file)), words_over_(words_over) {}
  RefusalKind kind() const { return kind_; }
  const std::filesystem::path& file() const { return file_; }
  // For a storage refusal: the words needed beyond the plot store.
  std::int64_t words_over() const { return words_over_; }

 private:
  RefusalKind kind_;
  std::filesystem::path file_;
  std::int64_t words_over_;
};

// The words the work array takes, counted in the order its sub-arrays are
// carved, against the plot store's kPlotStoreWords. Each count read from a
// file is carved here before anything is sized by it, so that a run needing
// more words than the store has is refused with the excess (ResultsRefused,
// storage) and never allocated.
class PlotStore {
 public:
  // Carves `words` after the words in use; returns the first (counted from 1).
  std::int64_t carve(std::int64_t words, const std::filesystem::path& file);
  // Gives back the words from `first` on: a later sub-array overwrites them.
  void release_from(std::int64_t first);
  std::int64_t used() const { return used_; }
  // A scratch table of `words` laid from word 1 (the caches' case tables),
  // apart from the carved sub-arrays.
  static void check_scratch(std::int64_t words, const std::filesystem::path& file);

 private:
  std::int64_t used_ = 0;
};

// The plot file's head before the coordinates.
struct PlfHead {
  std::vector<int> section_list;
  std::string title;
  int nnode = 0;
  int units_option = 0;  // ninth structure parameter
};

// Reads the section-count list and passes over its section records (a file
// that starts with its title has none), the title, the model sizes, the
// structure parameters and dimensions. `bytes`
// is the file's size: NNODE must leave room for its coordinate and
// equation records.
PlfHead read_plot_file_head(SequentialFile& plf, const std::filesystem::path& name, std::uintmax_t bytes);

// NNODE coordinate records into rows 0 .. nnode - 1 of coordinates (nn rows) and
// NNODE equation records into equations; returns the largest equation number. The
// engine numbers the free degrees of freedom densely from 1, so a number
// above 6 NNODE is no equation of this model and is refused.
int read_node_coordinates(SequentialFile& plf, const std::filesystem::path& name, std::span<float> pxyz,
                          std::span<int> pid, int nnode, int nn);

// One load case: NNODE displacement records (48 bytes each) into rows
// 0 .. nnode - 1 of the case's NN x 6 block. False when a record does not read.
bool read_case_displacements(SequentialFile& plf, std::span<float> disp_case, int nnode, int nn);

// The rows of one element group, appended to `rows`; the node numbers must
// lie in 1 .. nnode (0 for an empty slot where one may be empty). Counts n
// above 20, and above 9 for every kind but the extended one, are refused,
// and so are the kinds the post-processor makes itself (pile elements,
// connectors) and codes that name no kind.
void read_element_group(const PlotElementGroup& group, int nnode, std::vector<ElementRow>& rows,
                        const std::filesystem::path& name);

// The PIL head up to the pile geometry: counts (checked against each other,
// the model's node count and the file's size), missing positions, spacings,
// segments and the list value of each pile. Carves the node and pile arrays
// (coordinates to pile_positions) from `store` before it sizes them.
void read_pile_file_header(SequentialFile& pil, const std::filesystem::path& name, std::uintmax_t bytes,
                           int nnode, PostResultHeader& header, int& load_cases, PlotWorkArray& w,
                           PlotStore& store);

// Lengths, free lengths and batters of every pile, then the generated pile
// nodes: pile after pile, each from the top down, into coordinates rows nnode ..
// nn - 1, each taking six new equation numbers after `equation_count`.
// Grid positions run row by row from the top row (y = the sum of the y
// spacings), column by column from x = 0, skipping the missing positions.
// For a pile of batter (bx, by): r = sqrt(bx^2 + by^2 + 144); a free pile
// (free_lengths > 0) has a top element of length a = free_lengths r / 12 and the others
// e = (pile_lengths - a) / (npp - 2), else all e = a = pile_lengths / (npp - 1); the nodes
// step along (bx, by, 12) / r, z growing downwards from the head.
void read_pile_geometry(SequentialFile& pil, const std::filesystem::path& name, const PostResultHeader& header,
                        int nnode, int nn, std::int64_t& equation_count, PlotWorkArray& w);

// The pile element rows: pile k's top element joins its first generated node
// to model node k (release code 2 when the heads are pinned), then each
// element joins the node below to the one above. Numbered from
// element_number_base + 1.
void setup_element_force_table(std::span<ElementRow> rows, int piles, int element_number_base, int nnode,
                               int kfix, int npp);

// One load case of the pile file: per pile npp records in pile order
// (axial, X, Y, torsion, about X, about Y), the head's passed over, stored as
// ux = X, uy = Y, uz = axial, rx, ry, rz = torsion. False when a record does
// not read.
bool read_pile_case_results(SequentialFile& pil, std::span<float> disp_case, int nnode, int nn, int piles,
                            int npp);

// The load-contour file into interaction_curves and interaction_sections, carved from `store`.
// False (data left out) when any record does not read or a section is
// incomplete.
bool read_interaction_data(SequentialFile& sli, const std::filesystem::path& name, PostResultHeader& header,
                           std::vector<int>& section_kinds, PlotWorkArray& w, PlotStore& store);

}  // namespace zandor::post
