#include <cassert>
#include <cmath>

#include "curve_math.h"
#include "input_support.h"
#include "zandor/common/ties.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/section/section_input.h"
#include "zandor/model/unit_factors.h"

namespace zandor::section {

using detail::ix;

std::vector<double> read_pile_segments(SectionInput& in, const PileSegmentGroups& segments, SectionTables& tables,
                                       const PileDataRun& run) {
  std::vector<double> lengths;
  for (int i = 1; i <= run.nseg; ++i) {
    // The groups given end, when fewer than nseg, with one read past the
    // file's end, and reading it stops the run.
    assert(i <= std::ssize(segments.linear) || i <= std::ssize(segments.groups));
    in.group = i;
    const CurrentSection s =
        run.nlopt == kLinearGroups
            ? read_linear_section(in, segments.linear[ix(i - 1)])
            : read_cross_section(in, segments.groups[ix(i - 1)], GroupOwner::pile_segment, i);
    store_section(tables, i, s, in.sink);
    lengths.push_back(s.xpl);
  }
  return lengths;
}

PileData pile_data_from_line(const deck::PileLine& line, std::span<const double> lengths, const PileDataRun& run,
                             DiagnosticSink& sink, model::UnitsOption units) {
  const int nseg = run.nseg;
  PileData out;
  for (int n = 1; n <= 25; ++n) {
    detail::gauss_rule(std::span<double>(out.gauss.points[ix(n - 1)].data(), ix(n)),
                       std::span<double>(out.gauss.weights[ix(n - 1)].data(), ix(n)), n);
  }
  // The run's defaults for the keys the line does not give.
  double z = line.free_height.value_or(0.0);
  const double gap = line.cap_gap.value_or(0.0);
  if (auto stop = deck::cap_gap_stop(gap)) stop->stop(sink);
  out.kfix = line.kfix.value_or(1);
  out.free_length_subelements = line.free_length_subelements.value_or(5);
  if (auto stop = deck::free_length_subelements_stop(out.free_length_subelements)) stop->stop(sink);
  out.cap_bearing = line.cap_bearing.value_or(0);
  out.cap_lateral = line.cap_lateral.value_or(0);
  out.axeff = line.axeff.value_or(1.0);
  if (out.axeff <= 0.01) out.axeff = 1.0;
  if (run.partial_fixity < 1.0 && out.kfix == 0) {
    // The factor scales a fixed head's sub-element: a pinned head asked for
    // with it would otherwise turn fixed without a word.
    Message()
        .blank()
        .text(" *** Warning - A partial fixity factor (P= of the PILE section's first line) is given")
        .text(" with pinned pile heads (H=0): the factor needs fixed heads, KFIX is set to 1")
        .text(" (fixed heads whose top free-length sub-element takes the factor)")
        .blank()
        .warn(sink);
    out.kfix = 1;
  }
  if (const auto cap = deck::given_cap_elevation(line)) z = *cap - run.ground_elevation;
  out.free_height_given = z;
  z = model::unit::input_length_in_analysis_units(z, units);
  if (out.kfix != 0 && out.kfix != 1) {
    Message()
        .text(" *** Warning - Bad VALUE SPECIFIED FOR KFIX")
        .text(" KFIX = 0 for pinned , = 1 for fixed")
        .fmt("(' The value specified for KFIX = ',I5)", {out.kfix})
        .text(" *** THE VALUE IS RE-SET TO KFIX=1 (Fixed) ***")
        .warn(sink);
    out.kfix = 1;
  }

  double length = 0.0;
  for (double l : lengths) length += l;
  out.free_height = z;
  out.cap_gap = gap;
  out.pile_length = length;

  const int n = run.nodes_per_pile;
  if (const auto stop = deck::nodes_per_pile_stop(n)) stop->stop(sink);
  const int elements = n - 1;
  if (auto stop = deck::free_height_stop(z, lengths)) stop->stop(sink);

  int next = 0;  // the next element to assign, 0 at the head
  double h = 0.0;
  if (z > 0.0) {
    h = (length - z) / (n - 2);
    out.element_segment[0] = 1;  // the free length belongs to segment 1
    next = 1;
  } else {
    h = length / (n - 1);
  }
  out.element_length = h;

  // Each segment takes the elements whose larger part lies in it; the
  // remainder carries to the next segment.
  double running = 0.0;
  int previous = 0;
  for (int k = 1; k <= nseg; ++k) {
    if (k == 1) {
      running = z > 0.0 ? lengths[0] - z : lengths[0];
    } else {
      running = running + lengths[ix(k - 1)] - previous * h;
    }
    // A segment ending on an element's mid-point takes that element in
    // every units option (its summed remainder rounds either way of the half).
    const int count = common::round_count(running / h);
    for (int e = 0; e < count && next < elements; ++e) out.element_segment[ix(next++)] = k;
    previous = count;
  }
  // Rounding never leaves an element without its segment.
  while (next < elements) out.element_segment[ix(next++)] = nseg;
  return out;
}

}  // namespace zandor::section
