/*
 * Reads a circular section's lines into CircularSectionLines and then builds the section from
 * them: geometry, steel areas, prestress force, stiffness and fibre layout.
 * read_circular_section_lines checks each value as soon as it is taken and stops the run on a bad
 * one. read_circular_section passes its result to build_circular_section. That function writes the
 * values back into the scratch carry, so the next section's absent keys take them, and finishes by
 * calling circular_fibre_layout. A layer is either mild bars of a size at the cover, or a bar
 * circle with an area and a prestress; the prestress decides between strands and mild steel.
 */
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

#include "input_support.h"
#include "zandor/common/bar_placement.h"
#include "zandor/deck/group_line_carry.h"
#include "zandor/deck/section_codes.h"
#include "zandor/deck/structure_domains.h"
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

// The steel index in the words follows the calls below: 0 mild, 1 prestressing, 2 H-pile, 3 shell.
[[noreturn]] void circular_curve_missing(SectionInput& in, int steel) {
  detail::stop_in_group(in, deck::circle_curve_data_missing_words(steel));
}

// Stops the run when strands share the section with an H-pile or a shell, named by other.
[[noreturn]] void both_in_one_section(SectionInput& in, const char* other) {
  detail::stop_in_group(in, deck::strands_beside_words(other));
}

}  // namespace

CircularSectionLines read_circular_section_lines(SectionInput& in, const deck::CircleLines& lines,
                                                 const CurrentSection& s) {
  CircularSectionLines c;
  const deck::SectionLinesCarry& carry = in.scratch.carry;
  next_card(in, lines.card);
  const deck::CircleValues given = deck::circle_values(lines, carry);
  // Each key's held messages are told in this fixed order, before any stop on its value.
  for (const deck::HeldMessages* m : {&lines.l.messages, &lines.d.messages, &lines.v.messages, &lines.h.messages,
                                      &lines.i.messages, &lines.c.messages})
    detail::tell(in, *m);
  const int nl = given.layers;
  c.diameter = given.diameter;
  c.void_diameter = given.void_diameter;
  c.shell = given.shell;
  const double d = c.diameter, v = c.void_diameter, h = c.shell;
  if (auto stop = deck::circle_diameter_stop(d, in.units)) detail::stop_in_group(in, *stop);
  if (auto stop = deck::circle_void_stop(v)) detail::stop_in_group(in, *stop);
  c.hpi = given.hpi;
  c.icon = given.confinement;
  // The shell thickness is judged against the diameter, with confinement option 2 passed as a flag
  // to the check.
  if (auto stop = deck::shell_thickness_stop(h, d, c.icon == 2)) detail::stop_in_group(in, *stop);
  c.layer_cover = carry.layer_cover;
  if (auto stop = deck::confinement_option_stop(c.icon, static_cast<int>(s.materials.curve_source))) detail::stop_in_group(in, *stop);
  if (c.icon > 0 && v > 0.0) {
    Message()
        .blank()
        .text(" *** Warning - Confinement used with void - results may be unconservative")
        .warn(in.sink);
  }
  // T= carries: a section that leaves it out keeps the one before's.
  c.ispti = take(in, lines.t, carry.transverse);
  // Any value other than 1 or 2 becomes 2 (tied) with a warning, so geometry.transverse only ever
  // receives 1 or 2.
  if (c.ispti != 1 && c.ispti != 2) {
    c.ispti = 2;
    Message()
        .text(list_line({"SPIRAL/TIED OPTION NOT SET "}))
        .text(list_line({"TIED CIRCULAR COLUMN ASSUMED"}))
        .warn(in.sink);
  }
  if (auto stop = deck::shell_steel_stop(h, s.uses_steel(mat::tube))) detail::stop_in_group(in, *stop);
  if (auto stop = deck::steel_layer_count_stop(nl)) detail::stop_in_group(in, *stop);

  bool prestressing = false, mild = false;
  // One entry per layer. A layer without its own line is still read, from the static blank line.
  c.layers.resize(ix(nl));
  static const deck::LayerLine blank;
  for (int k = 0; k < nl; ++k) {
    CircularLayerLine& layer = c.layers[ix(k)];
    const deck::LayerLine& line = ix(k) < lines.layers.size() ? lines.layers[ix(k)] : blank;
    next_card(in, line.card);
    const deck::LayerValues given_layer = deck::layer_values(line, ix(k), carry, c.layer_cover);
    // A values list with fewer than two entries has its messages told.
    if (line.values.value && line.values.value->size() < 2) detail::tell(in, line.values.messages);
    // -999 marks an absent N=. A given bar size takes the mild-bar branch.
    const int size = take(in, line.n, -999);
    if (size != -999) {
      // A bar size: mild bars at the cover from the outer face.
      layer.material = mat::mild;
      layer.prestress = 0.0;
      layer.bars = detail::bar_count_as_read(given_layer.bars);
      mild = true;
      detail::tell(in, line.c.messages);
      // A cover given on this layer becomes the running cover that layer_values receives for the
      // later layers.
      c.layer_cover = given_layer.cover;
      if (auto stop = bar_size_stop(size)) detail::stop_in_group(in, *stop);
      const BarProperties bar = bar_properties(size, in.units, in.sink);
      layer.bar_area = bar.area;
      // The circle runs through the bar centres. Example: d = 24, cover 2 and bar diameter 1 give
      // 24 - 4 - 1 = 19.
      layer.circle = d - 2.0 * c.layer_cover - bar.diameter;
    } else {
      const double p = given_layer.prestress;
      layer.bars = detail::bar_count_as_read(given_layer.bars);
      detail::tell(in, line.d.messages);
      // Without a bar size the layer needs its circle diameter; this stop comes before the
      // optional is dereferenced.
      if (auto stop = deck::layer_circle_stop(k + 1, given_layer.circle.has_value())) detail::stop_in_group(in, *stop);
      layer.circle = *given_layer.circle;
      detail::tell(in, line.a.messages);
      layer.bar_area = given_layer.bar_area;
      layer.prestress = p;
      // strand_prestress decides whether p makes the layer strands. Otherwise a non-negative p
      // means mild steel, and a negative p goes to negative_prestress_stop.
      if (detail::strand_prestress(in, p)) {
        layer.material = mat::prestressing;
        prestressing = true;
      } else if (p >= 0.0) {
        layer.material = mat::mild;
        mild = true;
      } else if (auto stop = deck::negative_prestress_stop(p)) {
        detail::stop_in_group(in, *stop);
      }
    }
    detail::check_bar_count(in, layer.bars);
  }

  // The steel the layers use must have its curve data.
  if (s.materials.curve_source == CurveSource::default_shapes) {
    // This check applies only with default curves. Strands need steel 2's data, mild bars steel
    // 1's and a shell steel 4's.
    if (prestressing && incomplete(s, 2)) circular_curve_missing(in, 1);
    if (mild && incomplete(s, 1)) circular_curve_missing(in, 0);
    if (h > 0.0 && incomplete(s, 4)) circular_curve_missing(in, 3);
  }
  // An asked H-pile cannot sit beside strands, and with default curves it needs steel 3's data.
  if (h_pile_asked(static_cast<EmbeddedH>(c.hpi))) {
    if (prestressing) both_in_one_section(in, "H-pile");
    if (s.materials.curve_source == CurveSource::default_shapes && incomplete(s, 3)) circular_curve_missing(in, 2);
  }
  if (h > 0.0 && prestressing) both_in_one_section(in, "shell");

  // The confining values start from the carry, so a section without confinement still passes the
  // previous ones on through leave_circle.
  c.conf_fy = carry.confining[0];
  c.conf_spacing = carry.confining[1];
  c.conf_bar_dia = carry.confining[2];
  // The confining steel line is read only when confinement is on.
  if (c.icon > 0) {
    const deck::ConfinementLine& line = part(lines.confinement);
    next_card(in, line.card);
    const deck::ConfinementValues given_steel = deck::confinement_values(line, carry);
    detail::tell(in, line.y.messages);
    c.conf_fy = given_steel.yield;
    if (auto stop = deck::confining_value_stop(deck::confining_yield_words, c.conf_fy)) detail::stop_in_group(in, *stop);
    detail::tell(in, line.s.messages);
    c.conf_spacing = given_steel.spacing;
    if (auto stop = deck::confining_value_stop(deck::confining_spacing_words, c.conf_spacing)) detail::stop_in_group(in, *stop);
    // As for the layers, a bar size takes the spiral's diameter from the bar table; otherwise D=
    // is used and checked.
    const int size = take(in, line.n, -999);
    if (size != -999) {
      if (auto stop = bar_size_stop(size)) detail::stop_in_group(in, *stop);
      c.conf_bar_dia = bar_properties(size, in.units, in.sink).diameter;
    } else {
      detail::tell(in, line.d.messages);
      c.conf_bar_dia = given_steel.bar_diameter;
      if (auto stop = deck::confining_value_stop(deck::confining_bar_words, c.conf_bar_dia)) detail::stop_in_group(in, *stop);
    }
    // The confinement model takes the spiral on the first layer's bar circle.
    if (auto stop = deck::confined_layers_stop(c.icon, nl)) detail::stop_in_group(in, *stop);
  }
  return c;
}

// Fills the layout's bar groups from the layers and counts the steel fibres. The bars are placed
// on their layer circles from fibre 1, and the shell's fibres come after all the bars. Concrete
// rings are laid out only when concrete_rings is set.
FibreLayout circular_fibre_layout(FibreLayout f, const CircularSectionLines& c, bool concrete_rings) {
  const double d = c.diameter, v = c.void_diameter, h = c.shell;
  const int nl = static_cast<int>(c.layers.size());
  auto& g = f.groups;
  int total_bars = 0;
  for (int k = 0; k < nl; ++k) {
    const CircularLayerLine& layer = c.layers[ix(k)];
    g.material[ix(k)] = layer.material;
    g.prestress[ix(k)] = layer.prestress;
    g.layer_diameter[ix(k)] = layer.circle;
    // Bars used: the next multiple of 4, sharing the layer's steel.
    const int used = circle_bar_count(layer.bars);
    // Example: 10 bars of area 0.79 become 12 fibres of 10 x 0.79 / 12 ≈ 0.658 each, keeping the
    // layer's total steel.
    g.bars_given[ix(k)] = layer.bars;
    g.bars[ix(k)] = used;
    g.bar_area[ix(k)] = layer.bars * layer.bar_area / used;
    total_bars += used;
  }
  // The shell's 24 fibres, the bars, and the strips of an H-pile inside.
  f.ns = (h > 0.0 ? 24 : 0) + total_bars + (embeds_h_pile(static_cast<EmbeddedH>(c.hpi)) ? 60 : 0);
  // The assert holds only in debug builds. On input, build_circular_section checks the fibre
  // counts through check_fibre_count.
  assert(f.ns <= kMaxPointFibres);
  f.ring_count = kCircleRings;
  f.concrete_cell_count = 12 * kCircleRings;
  // The strips are placed without a confined core here. closing_steps places them again with the
  // confined diameter.
  if (concrete_rings) f = section_strip_positions(std::move(f), d, v, 0.0, false);
  if (total_bars > 0) {
    f.fibres = init_section_bars(std::move(f.fibres), 1, g.bar_area, g.material, g.bars, nl);
    f.fibres = bars_on_circle(std::move(f.fibres), 1, g.layer_diameter, g.bars, nl);
  }
  if (h > 0.0) {
    // The shell as 24 fibres on its mid-thickness circle.
    const std::array<double, 1> area{kPi * h * (d - h) / 24.0};
    // Each fibre takes a 24th of the shell's ring area pi h (d - h). Example: d = 24 and h = 0.5
    // give pi x 0.5 x 23 / 24 ≈ 1.505.
    const std::array<int, 1> material{mat::tube};
    const std::array<int, 1> count{24};
    const std::array<double, 1> circle{d - h};
    f.fibres = init_section_bars(std::move(f.fibres), total_bars + 1, area, material, count, 1);
    f.fibres = bars_on_circle(std::move(f.fibres), total_bars + 1, circle, count, 1);
  }
  // This replaces the Gauss point count that read_nonlinear_group set from the first line before
  // the circular lines were read.
  f.concrete_gauss_points3 = f.concrete_gauss_points2 = 1;
  return f;
}

// Turns the checked lines into the section and records them in the scratch carry for the next
// section.
void build_circular_section(SectionInput& in, const CircularSectionLines& c, CurrentSection& s) {
  const double d = c.diameter, v = c.void_diameter, h = c.shell;
  CircularGeometry geometry;
  geometry.layers = static_cast<int>(c.layers.size());
  geometry.outer_diameter = d;
  geometry.void_diameter = v;
  geometry.shell_thickness = h;
  geometry.embedded = static_cast<EmbeddedH>(c.hpi);
  geometry.confinement = static_cast<Confinement>(c.icon);  // checked above: 0 ... 2
  geometry.transverse = static_cast<TransverseSteel>(c.ispti);  // 1 or 2, made so above
  geometry.confining = {c.conf_fy, c.conf_spacing, c.conf_bar_dia};
  s.geometry = geometry;
  std::vector<deck::CircleLayerLeft> left;
  for (const CircularLayerLine& layer : c.layers) left.push_back({layer.bars, layer.bar_area, layer.prestress});
  deck::CircleValues read;
  read.layers = geometry.layers;
  read.diameter = d;
  // leave_circle stores what was read, so the next section's absent keys take these values.
  deck::leave_circle(in.scratch.carry, read, c.ispti, {c.conf_fy, c.conf_spacing, c.conf_bar_dia}, left);
  in.scratch.carry.layer_cover = c.layer_cover;
  const int nl = geometry.layers;
  const double core = d - 2.0 * h;
  SectionMaterials& m = s.materials;
  m.material_area[mat::tube] = h > 0.0 ? kPi * h * (d - h) : 0.0;

  double mild_area = 0.0, strand_area = 0.0, force = 0.0;
  int fibres = h > 0.0 ? 24 : 0;
  bool prestressing = false, mild = false;
  // The gross area is (d² - v²) pi/4. A section without concrete replaces it with the shell's
  // steel area below.
  s.area = (d * d - v * v) * 0.785398163375;
  std::vector<double> circles;
  for (const CircularLayerLine& layer : c.layers) {
    circles.push_back(layer.circle);
    fibres += circle_bar_count(layer.bars);
    const double layer_area = layer.bars * layer.bar_area;
    if (layer.material == mat::prestressing) {
      prestressing = true;
      // The force sums bars x area x prestress over the strand layers; closing_steps hands it to
      // the curve builder.
      force += layer_area * layer.prestress;
      strand_area += layer_area;
    } else {
      mild = true;
      mild_area += layer_area;
    }
  }
  m.material_area[mat::mild] = mild_area;
  m.material_area[mat::prestressing] = strand_area;
  m.material_area[mat::hpile] = 0.0;
  in.scratch.prestress_force = force;

  // Steel the section does not use is dropped.
  if (m.curve_source == CurveSource::default_shapes) {
    // With default curves, a steel that no layer uses is switched off.
    if (!prestressing) switch_off(s, 2);
    if (!mild) switch_off(s, 1);
  }
  // Steel 2 is switched off whenever an H-pile is asked or a shell is given, whatever the curve
  // source.
  if (h_pile_asked(geometry.embedded) || h > 0.0) switch_off(s, 2);

  detail::check_fibre_count(in, fibres);
  if (auto stop = deck::circle_layers_stop(d, v, h, std::span<const double>(circles.data(), ix(nl)))) detail::stop_in_group(in, *stop);

  s.section_perimeter = kPi * d;
  s.section_radius = 0.5 * d;
  const bool concrete = (m.curve_source == CurveSource::user && in.scratch.npcc > 0) || m.fpc > 0.0;
  if (concrete) {
    s.dia = d;
    s.riner2 = s.riner3 = (std::pow(d, 4) - std::pow(v, 4)) * 0.0490873852109375;  // pi/64
    s.torj = (std::pow(d, 4) - std::pow(v, 4)) * 0.098174770421875;               // pi/32
  } else if (auto stop = deck::no_concrete_stop(true, false, h)) {
    detail::stop_in_group(in, *stop);
  } else {
    s.area = m.material_area[mat::tube];
    s.dia = d;
    s.riner2 = s.riner3 = (std::pow(d, 4) - std::pow(core, 4)) * 0.0490873852109375;
    s.torj = (std::pow(d, 4) - std::pow(core, 4)) * 0.098174770421875;
  }

  // An embedded H-pile's 60 strips are added to the count checked.
  if (embeds_h_pile(geometry.embedded)) detail::check_fibre_count(in, fibres + 60);
  // The unconfined concrete's rings; a confined section's follow its curves.
  const bool rings = m.curves.count[mat::concrete] > 1 && geometry.confinement == Confinement::none;
  // Rings are used only when the concrete curve has more than one point and there is no
  // confinement.
  s.layout = circular_fibre_layout(std::move(s.layout), c, rings);
}

// The lines are fully read and checked before anything of the section is built.
void read_circular_section(SectionInput& in, const deck::CircleLines& lines, CurrentSection& s) {
  const CircularSectionLines c = read_circular_section_lines(in, lines, s);
  build_circular_section(in, c, s);
}

}  // namespace zandor::section
