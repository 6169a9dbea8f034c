/*
 * Prints a per-pile nodal vector as one of three tables chosen by PileVectorTable: the head
 * displacement summary, the full displacements or the out-of-balance forces. The vector holds six
 * components per node, nodes_per_pile nodes per pile, pile after pile. The summary also raises the
 * run maxima for every pile head. Node numbers come from pile_node_number, which the element force
 * report also uses, so the two tables' numbering agrees.
 */
#include "zandor/report/pile_displacement_report.h"

#include <array>
#include <cassert>
#include <string>
#include <vector>

#include "pile_table.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/report_units.h"

namespace zandor::report {

namespace {

using model::UnitsOption;

const char* length_label(UnitsOption u) { return common::report_units(u).length_paren; }

bool metric(UnitsOption u) { return u == UnitsOption::metric_m_kn || u == UnitsOption::metric_mm_kn; }

std::vector<std::string> heading(PileVectorTable table, int load_case, UnitsOption u) {
  const char* l = length_label(u);
  switch (table) {
    case PileVectorTable::head_summary:
      return format_lines("(/,' SUMMARY OF DISPLACEMENTS AT PILE HEADS ONLY:',/,' NODE',11X,'X',11X,'Y',11X,'Z',/,"
                          "15X,A,8X,A,8X,A,/)",
                          {l, l, l});
    case PileVectorTable::pile_displacements:
      return format_lines("(/,' DISPLACEMENTS FOR LOAD CASE ',I3,/,"
                          "' NODE',11X,'X',11X,'Y',11X,'Z',10X,'XX',10X,'YY',10X,'ZZ',/,"
                          "14X,A,8X,A,8X,A,6X,'(rad)',7X,'(rad)',7X,'(rad)',/,/,' *** Pile Displacements ***')",
                          {load_case, l, l, l});
    case PileVectorTable::out_of_balance: {
      const char* f = common::report_units(u).force_paren;
      const char* m = common::report_units(common::computing_units(u)).moment_paren;  // forces as computed
      return format_lines("(/,' OUT OF BALANCE FORCES:',/,' PILE NODE#',T20,'FXX',T31,'FYY',T42,'FZZ',T53,'MXX',"
                          "T64,'MYY',T74,'MZZ',/,T18,A,T29,A,T40,A,T51,A,T62,A,T71,A,/)",
                          {f, f, f, m, m, m});
    }
  }
  // Reached only for a table value outside the three cases, giving an empty heading.
  return {};
}

}  // namespace

int pile_node_number(int pile, int node, int offset, int nodes_per_pile) {
  // Pile indices start at 0, and a head node (node 0) is numbered pile + 1. The other nodes follow
  // offset in runs of nodes_per_pile - 1 per pile. For example, with offset 10 and 5 nodes per
  // pile, pile 1 node 2 is 10 + 4 + 2 = 16.
  return node == 0 ? pile + 1 : offset + pile * (nodes_per_pile - 1) + node;
}

void print_pile_displacements(Report& report, std::span<const double> v, PileVectorTable table,
                              const PileVectorLayout& layout, int head_fixity, int load_case, UnitsOption units,
                              model::ResultMaxima& maxima) {
  const int n = layout.nodes_per_pile;
  // Component d of a node is read from 6 * (n * p + node) + d.
  assert(v.size() >= static_cast<std::size_t>(6 * n * layout.piles));
  const char* row_layout = metric(units) ? "(2X,I9,6(1X,E10.3))" : "(2X,I9,6(1X,F10.4))";
  const std::vector<std::string> base = heading(table, load_case, units);
  ReportTable t(report, base);
  auto at = [&](int p, int node, int d) { return v[static_cast<std::size_t>(6 * (n * p + node) + d)]; };

  if (table == PileVectorTable::head_summary) {
    t.start(static_cast<int>(base.size()) + 3);
    for (int p = 0; p < layout.piles; ++p) {
      // Component 0 feeds head_axial and is printed last under Z; components 1 and 2 are printed
      // under X and Y.
      maxima.raise(model::MaximumEntry::head_axial, at(p, 0, 0), load_case, p + 1);
      maxima.raise(model::MaximumEntry::head_x, at(p, 0, 1), load_case, p + 1);
      maxima.raise(model::MaximumEntry::head_y, at(p, 0, 2), load_case, p + 1);
      t.row(row_layout, {p + 1, at(p, 0, 1), at(p, 0, 2), at(p, 0, 0)});
    }
    return;
  }

  t.start(static_cast<int>(base.size()) + 3);
  for (int p = 0; p < layout.piles; ++p) {
    begin_pile_rows(t, base, p, 3);
    for (int node = 0; node < n; ++node) {
      double rx = at(p, node, 4);
      double ry = at(p, node, 5);
      // Applies only in the full displacement table, for a pinned head (head_fixity 0), and only
      // when a node 1 exists below the head.
      if (node == 0 && head_fixity == 0 && table == PileVectorTable::pile_displacements && n > 1) {
        // A pinned head has no rotation of its own in the pile system; the
        // table shows the one a pinned beam end takes from the node below.
        rx = -0.5 * at(p, 1, 4);
        ry = -0.5 * at(p, 1, 5);
      }
      t.row(row_layout, {pile_node_number(p, node, layout.node_offset, n), at(p, node, 1), at(p, node, 2),
                         at(p, node, 0), rx, ry, at(p, node, 3)});
    }
  }
}

}  // namespace zandor::report
