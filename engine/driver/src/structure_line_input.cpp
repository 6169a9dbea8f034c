/*
 * Reads one structure line of the deck into the structure control, scaling lengths by a
 * feet-to-inches factor under the mixed English units option, and returns the material option it
 * read. Counts and sizes are checked through the deck's stop helpers as they are read, and the
 * sink is told of each stop. Bearing pads come either from an evenly spaced P= form or from a V=
 * list of individual spacings; their mean spacing then raises the span and cantilever
 * subdivisions. Pads on a pier with a negative B= (no cap beam) are dropped with a warning before
 * that subdivision step.
 */
#include "zandor/driver/structure_line_input.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/driver/held_values.h"
#include "zandor/generation/bent.h"
#include "zandor/model/unit_factors.h"

namespace zandor::driver {

namespace {

using model::StructureType;

// Elements a span or cantilever of length `length` takes under pads at the
// mean spacing `pad`: at least 4, and 3 per pad spacing.
int pad_subdivision(int given, double length, double pad) {
  // A given count larger than both lower bounds is kept as given.
  return std::max({given, 4, generation::pad_elements(length, pad)});
}

}  // namespace

// Every enumerator but none maps to its model counterpart; none, and any value outside the
// enumerators, falls through to StructureType::none.
model::StructureType structure_type(deck::StructureKind kind) {
  switch (kind) {
    case deck::StructureKind::pier: return StructureType::pier;
    case deck::StructureKind::retaining_wall: return StructureType::retaining_wall;
    case deck::StructureKind::sound_wall: return StructureType::sound_wall;
    case deck::StructureKind::high_mast: return StructureType::high_mast;
    case deck::StructureKind::none: break;
  }
  return StructureType::none;
}

int structure_line_input(const deck::StructureLine& line, model::UnitsOption units, model::StructureControl& s,
                         DiagnosticSink& sink, ReaderEcho& echo, std::int64_t free_words) {
  const HeldValues take(echo);
  // Scale for every length read below; 1.0 leaves input lengths as given.
  const double length = units == model::UnitsOption::english_mixed ? model::unit::feet_to_inches : 1.0;
  take.card(line.card);
  s.columns = take(line.n, s.columns);
  const int material_option = take(line.j, 1);
  if (auto stop = deck::pier_material_option_stop(material_option)) stop->stop(sink);
  s.column_nodes = take(line.c, s.column_nodes);
  std::array<int, 2> b{0, 0};
  take.ints(line.b, b);
  s.span_nodes = b[0];
  s.cantilever_nodes = b[1];
  // The stop below checks the W= value as read, before scaling, so its limits are in input units.
  s.cantilever_length = take(line.w, 0.0) * length;
  if (auto stop = deck::cantilever_length_stop(take(line.w, 0.0))) stop->stop(sink);
  const double spacing = take(line.s, 0.0) * length;
  std::array<int, 2> t{0, 0};
  take.ints(line.t, t);
  // A taper count of 1 is raised to 2, so the node count derived below (taper minus one) is at
  // least 1.
  for (int& v : t) {
    if (v == 1) v = 2;
  }
  s.column_taper = t[0];
  // A cantilever taper counts only when there is a cantilever length; otherwise it is forced to 0.
  s.cantilever_taper = s.cantilever_length <= 0.0 ? 0 : t[1];
  // A taper replaces the given node count: T=5 gives 4 column nodes.
  if (s.column_taper > 0) s.column_nodes = s.column_taper - 1;
  if (s.cantilever_length > 0.0 && s.cantilever_taper > 0) s.cantilever_nodes = s.cantilever_taper - 1;

  // Counts that size the bent's node lists: a negative one has no meaning,
  // and their products are checked against the store by the caller.
  // (a negative B= is meaningful: columns without a cap beam).
  for (const auto& [key, v] : {std::pair{"N", s.columns}, std::pair{"C", s.column_nodes}})
    if (auto stop = deck::structure_count_stop(key, std::array{v})) stop->stop(sink);
  if (auto stop = deck::structure_count_stop("T", t)) stop->stop(sink);
  if (line.a.value)
    if (auto stop = deck::structure_count_stop("A", *line.a.value)) stop->stop(sink);
  std::array<double, 3> p{0.0, 0.0, 0.0};
  take.reals(line.p, p);
  // Every pad takes a word for its spacing.
  const auto check_pads = [&sink, free_words](double count) {
    // Written as a negated less-than so that a NaN count also stops; the INT_MAX - 2 cap keeps
    // pads + 2, used to size the V= list, within int range.
    if (!(std::abs(count) < static_cast<double>(std::min<std::int64_t>(free_words, INT_MAX - 2)))) {
      sink.stop(message_lines("(/,' *** ERROR - NUMBER OF BEARING PADS',E12.4,' IS MORE THAN THE STORE CAN HOLD',/)",
                             {count}));
    }
  };
  check_pads(p[0]);
  if (auto stop = deck::bearing_count_stop("P", p[0])) stop->stop(sink);
  int pads = static_cast<int>(std::lround(p[0]));
  double pad_spacing = p[1] * length;
  s.bearing_spacings.clear();
  if (pads > 0) {
    s.bearing_offset = p[2] * length;
    // P= form: pads - 1 equal spacings, e.g. P=4,12 gives three spacings of 12 (times the length
    // scale).
    s.bearing_spacings.assign(static_cast<std::size_t>(pads - 1), pad_spacing);
  } else {
    // Without a positive P= count the V= count and list are read instead.
    const int n = take(line.v_count, 0);
    check_pads(n);
    if (auto stop = deck::bearing_count_stop("V", n)) stop->stop(sink);
    pads = n;
    if (pads > 0) {
      // Entry 1 is the offset and entries 2 onward the pads - 1 spacings.
      std::vector<double> v(static_cast<std::size_t>(pads + 2), 0.0);
      take.reals(line.v, v);
      s.bearing_offset = v[1] * length;
      for (int k = 0; k + 1 < pads; ++k) s.bearing_spacings.push_back(v[static_cast<std::size_t>(k + 2)] * length);
      // Mean spacing, 0 when a single pad leaves no spacings; it drives the subdivision below.
      pad_spacing = s.bearing_spacings.empty()
                        ? 0.0
                        : std::accumulate(s.bearing_spacings.begin(), s.bearing_spacings.end(), 0.0) /
                              static_cast<double>(s.bearing_spacings.size());
    }
  }
  for (std::size_t k = 0; k < s.bearing_spacings.size(); ++k)
    if (auto stop = deck::bearing_spacing_stop(static_cast<int>(k) + 1, s.bearing_spacings[k] / length)) stop->stop(sink);
  // A negative pad count counts as no pads.
  s.bearings = std::max(pads, 0);
  if (s.bearings > 0 && s.span_nodes < 0) {
    // The pads stand on the cap beam: without one they have no place, and
    // a beam made for them would tie columns that stand free.
    sink.warning(message_lines("(/,' *** Warning -',I4,' bearing pads are not used: the pier has no cap beam (B=',I4,')',/,"
                              "' Its columns stand free',/)",
                              {s.bearings, s.span_nodes}));
    // Clearing both keeps the subdivision below from running for pads that were dropped.
    s.bearings = 0;
    s.bearing_spacings.clear();
  }
  // The span length used here is the S= spacing, scaled.
  if (s.bearings > 0) s.span_nodes = pad_subdivision(s.span_nodes, spacing, pad_spacing);
  if (s.cantilever_length > 0.0) {
    // Cantilever subdivision needs at least two pads; the taper is then renumbered so it stays one
    // more than the node count.
    if (s.bearings >= 2) s.cantilever_nodes = pad_subdivision(s.cantilever_nodes, s.cantilever_length, pad_spacing);
    if (s.cantilever_taper > 0) s.cantilever_taper = s.cantilever_nodes + 1;
  }
  return material_option;
}

}  // namespace zandor::driver
