#include "input_support.h"
#include "zandor/section/section_input.h"

#include <string>

#include "zandor/common/fortran_format.h"
#include "zandor/common/section_headers.h"

namespace zandor::section {

using detail::next_card;
using detail::part;
using detail::take;
using detail::take_ints;
using detail::take_reals;

namespace {

// The values that decide a group's length, the group's own (0 for a key it
// does not give), with their checks; the lines are passed as they come.
void pass_section_group(SectionInput& in, const deck::SectionGroup& g) {
  next_card(in, g.first.card);
  const int ktype = take(in, g.first.k, 0);
  detail::check_section_kind(in, ktype);
  const int matopt = take(in, g.first.m, 0);
  if (matopt == 1) {
    std::array<double, 8> v{};
    take_reals(in, g.first.s, v);
    for (std::size_t k = 0; k < 4; ++k) {
      if ((v[k] == 0.0) != (v[k + 4] == 0.0)) detail::warn_steel_half_given(in);
    }
  } else if (matopt == 2) {
    std::array<int, 4> ksteel{};
    take_ints(in, g.first.curves_given, ksteel);
    detail::check_steel_switches(in, ksteel);
    const deck::CurveLines& concrete = part(g.concrete);
    next_card(in, concrete.card);
    if (take(in, concrete.count, 0) != 0) next_card(in, part(concrete.strain).card);
    for (std::size_t k = 0; k < 4; ++k) {
      if (ksteel[k] != 1) continue;
      const deck::CurveLines& steel = part(g.steel[k]);
      next_card(in, steel.card);
      next_card(in, part(steel.strain).card);
    }
  }

  int hpi = 0;
  if (ktype == 2) {
    const deck::RectangleLines& r = part(g.rectangle);
    next_card(in, r.card);
    const int istnopt = take(in, r.n, 0);
    detail::check_reinforcement_option(in, istnopt);
    if (istnopt == 2) {
      const deck::BarGroupLines& b = part(r.bar_groups);
      next_card(in, b.card);
      const int ngrps = take(in, b.g, 0);
      detail::check_bar_group_count(in, ngrps);
      hpi = take(in, b.i, 0);
      for (int k = 0; k < ngrps; ++k) {
        const auto at = static_cast<std::size_t>(k);
        next_card(in, at < b.groups.size() ? b.groups[at].card : deck::CardMessages{});
      }
    }
  } else if (ktype == 1) {
    const deck::CircleLines& c = part(g.circle);
    next_card(in, c.card);
    const int nl = take(in, c.l, 0);
    // A count past the layers a section holds stops here as in the reading:
    // its lines passed over would take the wall's own lines and the next
    // section's header for layers.
    if (auto stop = deck::steel_layer_count_stop(nl)) detail::stop_in_group(in, *stop);
    const int icon = take(in, c.c, 0);
    hpi = take(in, c.i, 0);
    for (int l = 0; l < nl; ++l) {
      const auto at = static_cast<std::size_t>(l);
      next_card(in, at < c.layers.size() ? c.layers[at].card : deck::CardMessages{});
    }
    if (icon > 0) next_card(in, part(c.confinement).card);
  }
  if (ktype == 3 || hpi == 1) {
    const deck::HPileLines& h = part(g.hpile);
    next_card(in, h.card);
    next_card(in, part(h.shape).card);
  }
}

}  // namespace

void pass_section_groups(SectionInput& in, std::span<const deck::SectionGroup> groups) {
  // The structure's groups, numbered from 2 as their reading numbers them
  // (the pile's is 1): a stop met here names the structure's group, never a
  // pile segment.
  in.owner = GroupOwner::member;
  in.group = 1;
  for (const deck::SectionGroup& g : groups) {
    ++in.group;
    pass_section_group(in, g);
  }
}

void stop_for_missing_group(DiagnosticSink& sink, std::string_view group, int number, std::string_view card) {
  deck::missing_group_words(group, number, card).stop(sink);
}

}  // namespace zandor::section
