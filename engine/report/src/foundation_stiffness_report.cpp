/*
 * Forms the foundation flexibility at a reference node from the condensed superstructure and the
 * pile skyline matrix, prints it, then inverts it into a stiffness and prints that too. Both
 * matrices are stored column-major and hold only the node's free directions, so rows and columns
 * are renumbered when any direction is restrained. A warning names the directions when that
 * happens. An empty, non-positive or singular flexibility is reported through the sink's stop
 * before a stiffness is printed.
 */
#include "zandor/report/foundation_stiffness_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"

namespace zandor::report {

namespace {

// Direction names indexed 0 to 5, the same indices that f.dofs holds.
constexpr const char* dof_names[6] = {"X", "Y", "Z", "RX", "RY", "RZ"};

void frame(Report& report, const char* title) {
  // Asks that the five framing lines stay together on one page.
  report.keep(5);
  const std::string stars = " " + std::string(72, '*');
  report.text(std::vector<std::string>{"", stars, title, stars, ""});
}

std::string name_list(const std::vector<int>& dofs) {
  std::string s;
  // Joins the names with commas after a leading space: {0, 4} gives " X, RY".
  for (int d : dofs) s += (s.empty() ? " " : ", ") + std::string(dof_names[d]);
  return s;
}

}  // namespace

void print_foundation_matrix(Report& report, std::span<const double> a, int rows, int cols, std::string_view title) {
  ReportTable table(report, {" Print of matrix " + std::string(title)});
  table.start(3);
  // Columns go out in bands of six, each under its own COL# line: a nine-column matrix prints
  // columns 1-6 and then 7-9.
  for (int first = 0; first < cols; first += 6) {
    const int last = std::min(cols, first + 6);
    std::vector<int> numbers;
    for (int c = first; c < last; ++c) numbers.push_back(c + 1);
    std::vector<std::string> head{""};
    for (auto& l : format_lines("(' COL# = ',6I11)", {std::span<const int>(numbers)})) head.push_back(l);
    // The blank line and the COL# line are kept together with the rows that follow.
    table.row_keeping(2, head);
    for (int i = 0; i < rows; ++i) {
      std::vector<double> values;
      // Column-major storage: entry (i, c) sits at i + c * rows.
      for (int c = first; c < last; ++c) values.push_back(a[static_cast<std::size_t>(i + c * rows)]);
      table.row("(' ROW',I4,6E11.4)", {i + 1, std::span<const double>(values)});
    }
  }
}

analysis::FoundationStiffness foundation_stiffness_report(Report& report, analysis::CondensedSuperstructure& s,
                                                          fem::SkylineStorage& piles,
                                                          std::span<const int> pile_top_dofs, int reference_node,
                                                          const std::array<int, 6>& reference,
                                                          DiagnosticSink& sink) {
  const analysis::FoundationFlexibility f = analysis::foundation_flexibility(s, piles, pile_top_dofs, reference, &sink);
  const int n = static_cast<int>(f.dofs.size());
  // With every direction restrained there is nothing to invert, so the stop message names the
  // node.
  if (n == 0) {
    sink.stop(message_lines("(/,' *** ERROR - Node',I6,' where the foundation stiffness is formed',"
                           "' is restrained in every direction')",
                           {reference_node}));
  }
  if (n < 6) {
    std::vector<int> restrained;
    for (int d = 0; d < 6; ++d) {
      // Directions absent from f.dofs are the restrained ones; the note lists them and also gives
      // the order of the free directions the matrices use.
      if (std::find(f.dofs.begin(), f.dofs.end(), d) == f.dofs.end()) restrained.push_back(d);
    }
    // The rows and columns are renumbered over the free directions: say which.
    sink.warning(message_lines("(/,' *** Note - Node',I6,' is restrained in',A,':',/,"
                              "'      the matrices below hold only',A,', in this order')",
                              {reference_node, name_list(restrained), name_list(f.dofs)}),
                 Shown::report_only);
  }
  frame(report, " Foundation flexabilty for given loads");
  print_foundation_matrix(report, f.flexibility, n, n, "Averaged flexiblity");

  analysis::FoundationStiffness k = analysis::foundation_stiffness(f.flexibility, n);
  // A non-negative value is the index of a free direction whose diagonal flexibility is zero or
  // below. That diagonal sits at k * (n + 1) in the n-by-n column-major array: for n = 3, index 1
  // is entry 4.
  if (k.nonpositive_diagonal >= 0) {
    sink.stop(message_lines("(/,' *** ERROR - Foundation flexibility in ',A,' is',E12.4,"
                           "': the foundation does not resist a load there; no stiffness formed')",
                           {dof_names[f.dofs[static_cast<std::size_t>(k.nonpositive_diagonal)]],
                            f.flexibility[static_cast<std::size_t>(k.nonpositive_diagonal * (n + 1))]}));
  }
  // The singular pivot index counts free directions only, so f.dofs maps it back to a direction
  // name.
  if (!k.inversion.ok()) {
    sink.stop(message_lines("(/,' *** ERROR - Foundation flexibility is singular (pivot',E12.4,' in ',A,"
                           "'); no stiffness formed')",
                           {k.inversion.pivot, dof_names[f.dofs[static_cast<std::size_t>(k.inversion.singular_pivot)]]}));
  }
  frame(report, " Foundation stiffness for given loads");
  print_foundation_matrix(report, k.stiffness, n, n, "STIFFNESS");
  return k;
}

}  // namespace zandor::report
