/*
 * Reads a rectangular section from its deck lines and fills the section's geometry, section
 * properties, steel areas and fibre layout. read_rect_section first reads the size line through
 * read_rectangle_line. It then computes area, second moments and torsion from the width, depth and
 * void. Its bars come either from the standard pile table (standard_pile) or from the user's bar
 * groups (user_bar_groups). Both return a RectangularBars that rectangular_fibre_layout turns into
 * fibre positions. Values read are left in in.scratch.carry, so a later section's absent keys take
 * them.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "input_support.h"
#include "zandor/common/standard_piles.h"
#include "zandor/deck/section_codes.h"
#include "zandor/section/layout.h"
#include "zandor/section/section_input.h"
#include "zandor/section/tables.h"

namespace zandor::section {

using detail::incomplete;
using detail::ix;
using detail::next_card;
using detail::part;
using detail::take;
using detail::take_reals;
using detail::switch_off;

namespace {

// Never returns: it stops the run inside the current group, naming the missing curve data.
[[noreturn]] void curve_data_missing(SectionInput& in, const char* what) {
  detail::stop_in_group(in, deck::curve_data_missing_words(what));
}

// Standard piles take no embedded H-pile, so switches 3 and 4 are turned off before checking that
// the prestressed curve data is complete.
RectangularBars standard_pile(SectionInput& in, CurrentSection& s, RectangularGeometry& r) {
  r.embedded = EmbeddedH::none;
  switch_off(s, 3);
  switch_off(s, 4);
  if (s.materials.curve_source == CurveSource::default_shapes && incomplete(s, 2)) curve_data_missing(in, "Prestressed");

  const auto units = in.units;
  const StandardPile* row = zandor::standard_pile(r.width, units);
  // A width with no table row gives zero area here; standard_pile_width_stop below reports that
  // width.
  const double area = row == nullptr                                ? 0.0
                      : units == model::UnitsOption::metric_m_kn  ? row->area_m2
                      : units == model::UnitsOption::metric_mm_kn ? row->area_mm2
                                                                  : row->area_in2;
  // The strand cover is picked by the units option, one value per option.
  const double cover = units == model::UnitsOption::metric_m_kn ? 0.089 : units == model::UnitsOption::metric_mm_kn ? 89.0 : 3.5;
  if (auto stop = deck::standard_pile_width_stop(r.width, units)) detail::stop_in_group(in, *stop);
  RectangularBars bars;
  bars.point_fibres = row->strands;
  bars.strand_cover = cover;
  bars.strand_area = area;
  // Steel area is strand count times strand area, for example 8 strands of 0.153 give 1.224; the
  // prestress force is that area times the run's prestress.
  s.materials.material_area[mat::prestressing] = bars.point_fibres * area;
  in.scratch.prestress_force = s.materials.material_area[mat::prestressing] * in.scratch.prest;
  return bars;
}

// The groups read over the previous section's: an absent key keeps its group's
// value, and groups past the count keep theirs.
RectangularBars user_bar_groups(SectionInput& in, const deck::BarGroupLines& lines, CurrentSection& s,
                                RectangularGeometry& r) {
  next_card(in, lines.card);
  // The group count given, or the previous section's when absent, is carried forward for the next
  // section.
  r.bar_groups = take(in, lines.g, in.scratch.carry.bar_groups);
  in.scratch.carry.bar_groups = r.bar_groups;
  detail::check_bar_group_count(in, r.bar_groups);
  // The embedded H-pile switch belongs to this group header alone.
  r.embedded = static_cast<EmbeddedH>(take(in, lines.i, 0));
  if (auto stop = deck::no_bar_group_stop(r.bar_groups, r.embedded != EmbeddedH::none)) detail::stop_in_group(in, *stop);
  double mild_area = 0.0, strand_area = 0.0, force = 0.0;
  bool prestressing = false, mild = false;
  RectangularBars bars;
  // Starts from the previous section's groups, so slots past this section's count keep their old
  // values.
  bars.groups = s.layout.groups;
  int& ns = bars.point_fibres;
  auto& g = bars.groups;
  static const deck::BarGroupLine blank;
  std::vector<deck::BarGroupValues>& read_groups = bars.read;
  for (int k = 0; k < std::max(r.bar_groups, 0); ++k) {
    // Groups beyond the lines given are read from a blank line, so every value comes from the
    // carried defaults.
    const deck::BarGroupLine& line = ix(k) < lines.groups.size() ? lines.groups[ix(k)] : blank;
    next_card(in, line.card);
    const deck::BarGroupValues given = deck::bar_group_values(line, ix(k), in.scratch.carry);
    // A value list shorter than four entries is filled from the carry, and its messages are passed
    // on.
    if (line.values.value && line.values.value->size() < 4) detail::tell(in, line.values.messages);
    read_groups.push_back(given);
    g.bar_area[ix(k)] = given.values[0];
    g.coord3[ix(k)] = given.values[1];
    g.coord2[ix(k)] = given.values[2];
    const double p = given.values[3];
    g.prestress[ix(k)] = p;
    detail::tell(in, line.n.messages);
    g.bars[ix(k)] = detail::bar_count_as_read(given.bars);
    detail::check_bar_count(in, g.bars[ix(k)]);
    detail::tell(in, line.d.messages);
    const int code = given.code;
    g.run[ix(k)] = static_cast<BarRun>(code);
    if (auto stop = deck::generation_code_stop(code)) detail::stop_in_group(in, *stop);
    const double steel = g.bars[ix(k)] * g.bar_area[ix(k)];
    // A group is a strand group only when it gets the strand material.
    if (detail::strand_prestress(in, p)) {
      g.material[ix(k)] = mat::prestressing;
      force += steel * p;
      strand_area += steel;
      prestressing = true;
    } else if (p >= 0.0) {
      g.material[ix(k)] = mat::mild;
      mild_area += steel;
      mild = true;
    } else if (auto stop = deck::negative_prestress_stop(p)) {
      detail::stop_in_group(in, *stop);
    }
    // The fibre count is checked after each group, so an overflow stops on the group that caused
    // it.
    ns += g.bars[ix(k)];
    detail::check_fibre_count(in, ns);
  }
  s.materials.material_area[mat::mild] = mild_area;
  s.materials.material_area[mat::prestressing] = strand_area;
  in.scratch.prestress_force = force;

  // With default curve shapes, each steel kind used must have complete data, and a kind no group
  // used is switched off.
  if (s.materials.curve_source == CurveSource::default_shapes) {
    if (prestressing) {
      if (incomplete(s, 2)) curve_data_missing(in, "Prestressed");
    } else {
      switch_off(s, 2);
    }
    if (mild) {
      if (incomplete(s, 1)) curve_data_missing(in, "Reinforced");
    } else {
      switch_off(s, 1);
    }
  }
  // Bar fibres are recorded before the H-pile's 60 strip fibres are added, so the position check
  // later covers bars only.
  bars.bar_fibres = ns;
  if (embeds_h_pile(r.embedded)) {
    ns += 60;
    detail::check_fibre_count(in, ns);
    // Strands cannot sit beside an embedded H-pile; the strand material is switched off either
    // way.
    if (prestressing) detail::stop_in_group(in, deck::strands_beside_words("H-pile"));
    switch_off(s, 2);
    if (s.materials.curve_source == CurveSource::default_shapes && incomplete(s, 3)) curve_data_missing(in, "H-Pile");
  }
  return bars;
}

}  // namespace

FibreLayout rectangular_fibre_layout(FibreLayout layout, const RectangularGeometry& r, const RectangularBars& bars) {
  const double dsv = r.void_diameter;
  // A void makes the layout use 5 rings of strips positioned around it; a solid section uses one.
  layout.ring_count = dsv != 0.0 ? 5 : 1;
  if (dsv != 0.0) {
    layout = section_strip_positions(std::move(layout), dsv, 0.0, 0.0, false);
  }
  layout.ns = bars.point_fibres;
  // Standard layout places strands from cover and area; user groups are placed from the group
  // table copied into the layout.
  if (r.bar_layout == BarLayout::standard) {
    layout.fibres = rect_bar_layout(std::move(layout.fibres), r.width, r.depth, layout.ns, bars.strand_cover,
                                    bars.strand_area);
  } else {
    layout.groups = bars.groups;
    layout.fibres = bar_group_layout(std::move(layout.fibres), r.width, r.depth, std::max(r.bar_groups, 0),
                                     layout.groups);
  }
  return layout;
}

RectangularGeometry read_rectangle_line(SectionInput& in, const deck::RectangleLines& lines,
                                        const deck::SectionLinesCarry& carry) {
  RectangularGeometry r;
  next_card(in, lines.card);
  const deck::RectangleValues given = deck::rectangle_values(lines, carry);
  r.width = take(in, lines.w, given.width);
  // The width is checked alone first, with zero depth, then again with the depth read.
  if (auto stop = deck::rectangle_size_stop(r.width, 0.0)) detail::stop_in_group(in, *stop);
  r.depth = take(in, lines.d, given.depth);
  if (auto stop = deck::rectangle_size_stop(r.width, r.depth)) detail::stop_in_group(in, *stop);
  // A zero depth makes the section square.
  if (r.depth == 0.0) r.depth = r.width;
  const double dsv = take(in, lines.v, given.void_diameter);
  r.void_diameter = dsv;
  if (auto stop = deck::rectangle_void_stop(dsv, r.width, r.depth)) detail::stop_in_group(in, *stop);
  const int istnopt = take(in, lines.n, given.reinforcement);
  r.bar_layout = static_cast<BarLayout>(istnopt);
  detail::check_reinforcement_option(in, istnopt);
  return r;
}

void read_rect_section(SectionInput& in, const deck::RectangleLines& lines, CurrentSection& s) {
  const deck::SectionLinesCarry& carry = in.scratch.carry;
  const bool concrete = (s.materials.curve_source == CurveSource::user && in.scratch.npcc > 0) || s.materials.fpc > 0.0;
  if (auto stop = deck::no_concrete_stop(false, concrete, 0.0)) detail::stop_in_group(in, *stop);
  RectangularGeometry r = read_rectangle_line(in, lines, carry);
  const double dsv = r.void_diameter;
  // The warning is given once per run, tracked by a flag in the scratch state.
  if ((lines.c.given() || lines.t.given()) && !in.scratch.told_rectangle_confinement) {
    // Only a circle is confined; a line of confinement steel after these
    // lines would be read as the line after the group.
    in.scratch.told_rectangle_confinement = true;
    Message()
        .text(" *** Warning - A rectangular section takes no confinement: its C= and T= are not read")
        .text(" (it is taken as tied, and takes no line of confinement steel)")
        .warn(in.sink);
  }
  if (r.bar_layout == BarLayout::standard) {
    auto& prest = in.scratch.prest;
    // The prestress read, or the carried one, is converted for the units option before its range
    // is checked.
    prest = deck::standard_pile_prestress(take(in, lines.p, prest), in.units);
    if (const auto stop = deck::standard_prestress_stop(prest)) detail::stop_in_group(in, *stop);
  }

  // Width along local 2, depth along local 3; RINER2 is about local 2.
  const double width = r.width, depth = r.depth;
  // Void terms: pi D^4 / 64 is removed from each second moment and the void's circle from the
  // area.
  const double void4 = kPi * std::pow(dsv, 4) * 0.015625;  // pi D^4 / 64
  s.area = depth * width - 0.25 * kPi * dsv * dsv;
  // For width 12, depth 18 and no void: area 216, riner2 = 12 * 18^3 / 12 = 5832, riner3 = 18 *
  // 12^3 / 12 = 2592.
  s.riner2 = width * std::pow(depth, 3) / 12.0 - void4;
  s.riner3 = depth * std::pow(width, 3) / 12.0 - void4;
  s.torj = rect_torsion_constant(depth, width);
  if (dsv != 0.0) s.torj -= std::pow(dsv, 4) * 0.098174770421875;  // pi D^4 / 32
  s.section_perimeter = 2.0 * (depth + width);
  // dia is the diameter of the circle of equal area, about 16.58 for the 12 by 18 example;
  // section_radius is the radius of the circle of equal perimeter, 2(d+w) / 2pi.
  s.dia = 2.0 * std::sqrt(depth * width / kPi);
  s.section_radius = (depth + width) / kPi;

  const RectangularBars bars = r.bar_layout == BarLayout::standard
                                   ? standard_pile(in, s, r)
                                   : user_bar_groups(in, part(lines.bar_groups), s, r);
  deck::RectangleValues left;
  left.width = r.width;
  left.void_diameter = dsv;
  left.reinforcement = static_cast<int>(r.bar_layout);
  // Leaves width, void, reinforcement option and the groups read in the carry for the next
  // section's defaults.
  deck::leave_rectangle(in.scratch.carry, left, bars.read);
  s.layout = rectangular_fibre_layout(std::move(s.layout), r, bars);
  // Only the bars are placed yet; the H-pile strips follow.
  if (r.bar_layout != BarLayout::standard) {
    if (auto stop = bar_positions_stop(r.width, r.depth, s.layout.fibres, bars.bar_fibres))
      detail::stop_in_group(in, *stop);
  }
  s.geometry = r;
}

}  // namespace zandor::section
