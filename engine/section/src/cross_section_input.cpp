/*
 * Reads a section's property group. The linear group sets the stiffness values directly. The
 * nonlinear group reads the first line's kind, length, material option and Gauss points, then any
 * user curves, then the shape's own lines, and closing_steps builds the material curves and
 * settles E and G. Each read starts from a copy of the previous section and stores its result
 * back, so absent keys carry over. The detail helpers turn the deck's checks into stops named in
 * the current group.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "curve_math.h"
#include "input_support.h"
#include "zandor/deck/concrete_domains.h"
#include "zandor/deck/section_codes.h"
#include "zandor/deck/steel_domains.h"
#include "zandor/section/integration_checks.h"
#include "zandor/section/layout.h"
#include "zandor/section/material_curves.h"
#include "zandor/section/section_input.h"
#include "zandor/model/unit_factors.h"

namespace zandor::section {

using detail::ix;
using detail::next_card;
using detail::line_read;
using detail::part;
using detail::take;
using detail::take_ints;
using detail::take_reals;
using detail::tell;

namespace detail {

// Each check helper hands the deck's verdict to stop_in_group.
void check_fibre_count(SectionInput& in, int ns) {
  if (auto stop = deck::steel_fibre_count_stop(ns)) stop_in_group(in, *stop);
}

void check_bar_count(SectionInput& in, int bars) {
  if (auto stop = deck::bar_count_stop(bars)) stop_in_group(in, *stop);
}

int bar_count_as_read(double bars) { return deck::bar_count_as_read(bars); }

// The deck's limits must match the layout's array sizes; this is checked at compile time.
static_assert(deck::most_steel_fibres == kMaxPointFibres);
static_assert(deck::most_bar_groups == kMaxGroups);

void check_section_kind(SectionInput& in, int ktype) {
  if (auto stop = deck::section_kind_stop(ktype)) stop_in_group(in, *stop);
}

// The switches are numbered from 1 in the words, so k - 1 indexes the span.
void check_steel_switches(SectionInput& in, std::span<const int> ksteel) {
  for (int k = 1; k <= static_cast<int>(ksteel.size()); ++k) {
    const int v = ksteel[ix(k - 1)];
    if (auto stop = deck::steel_switch_stop(k, v)) stop_in_group(in, *stop);
  }
}

void check_reinforcement_option(SectionInput& in, int istnopt) {
  if (auto stop = deck::reinforcement_option_stop(istnopt)) stop_in_group(in, std::move(*stop));
}

void check_bar_group_count(SectionInput& in, int ngrps) {
  if (auto stop = deck::bar_group_count_stop(ngrps)) stop_in_group(in, *stop);
}

// Returns a fresh geometry of the kind; SectionKind::none gives monostate.
SectionGeometry blank_geometry(SectionKind kind) {
  switch (kind) {
    case SectionKind::circular: return CircularGeometry{};
    case SectionKind::rectangular: return RectangularGeometry{};
    case SectionKind::hpile: return HPileGeometry{};
    case SectionKind::none: break;
  }
  return std::monostate{};
}

}  // namespace detail

namespace {

void read_linear_group(SectionInput& in, const deck::LinearSectionLine& line, CurrentSection& s) {
  next_card(in, line.card);
  tell(in, line.k.messages);
  deck::LinearSectionValues& carry = in.scratch.linear;
  // The carry's kind is seeded from the previous section, so an absent K= keeps it.
  carry.k = static_cast<int>(s.kind());
  carry = deck::linear_section_values(line, carry);
  detail::check_section_kind(in, carry.k);
  const auto kind = static_cast<SectionKind>(carry.k);
  // The messages of the keys in the order the reader takes them; a list's
  // only when the reader asks it for more values than it gave.
  const bool round = kind == SectionKind::circular;
  for (const deck::HeldMessages* m : {&line.l.messages, &line.e.messages}) tell(in, *m);
  if (line.i.value && line.i.value->size() < 2) tell(in, line.i.messages);
  for (const deck::HeldMessages* m : {&line.j.messages, &line.g.messages, &line.a.messages,
                                      round ? &line.d.messages : &line.w.messages}) {
    tell(in, *m);
  }
  if (!round) tell(in, line.d.messages);
  s.length_given = carry.length;
  s.xpl = model::unit::input_length_in_analysis_units(s.length_given, in.units);
  s.e = carry.e;
  s.riner2 = carry.i[0];
  s.riner3 = carry.i[1] > 0.0 ? carry.i[1] : carry.i[0];
  s.torj = carry.j;
  s.g = carry.g;
  s.area = carry.a;
  s.dia = carry.diameter;
  double width = 0.0, depth = 0.0;
  if (kind == SectionKind::circular) {
    s.section_perimeter = kPi * s.dia;
    s.section_radius = 0.5 * s.dia;
    CircularGeometry c;
    c.outer_diameter = s.dia;
    s.geometry = c;
  } else {
    width = carry.width;
    // A depth of 0 means square. Example: width 12 gives perimeter 48 and radius 24/pi ≈ 7.64.
    depth = carry.depth == 0.0 ? width : carry.depth;
    s.section_perimeter = 2.0 * (depth + width);
    s.section_radius = (depth + width) / kPi;
    if (kind == SectionKind::hpile) {
      // The H shape takes its thicknesses and web axis from the carry, and this line's depth and
      // width are written into that carry.
      deck::HShapeCarry& shape = in.scratch.carry.h;
      shape.depth = depth;
      shape.flange_width = width;
      HShapeGeometry h;
      h.web_axis = static_cast<WebAxis>(shape.orientation);
      h.depth = shape.depth;
      h.flange_width = shape.flange_width;
      h.web_thickness = shape.web_thickness;
      h.flange_thickness = shape.flange_thickness;
      s.geometry = HPileGeometry{h};
    } else {
      RectangularGeometry r;
      r.width = width;
      r.depth = depth;
      s.geometry = r;
    }
  }
  if (auto stop = deck::linear_section_stop(carry)) detail::stop_in_group(in, *stop);
  if (auto stop = deck::linear_section_size_stop(carry, in.units)) detail::stop_in_group(in, *stop);
  // G = E / (2 (1 + nu)) with nu = 0.2, the constant as the 4-byte value 2.4.
  if (s.g == 0.0) s.g = s.e / 2.4000000953674316;
}

void check_positive_strain_order(SectionInput& in, std::span<const double> strains, bool concrete) {
  if (auto stop = deck::strain_order_stop(strains, concrete)) detail::stop_in_group(in, *stop);
}

// Runs after the shape's lines: confinement limits, default steel curves, building the material
// curves, confined strips, ultimate prestress, E and G, and each steel fibre's properties.
// take_materials must come before the steps that read the curves, their counts or the confined
// diameter.
void closing_steps(SectionInput& in, CurrentSection& s) {
  // The confined strength's formula holds only up to its peak in the
  // confining pressure (deck/concrete_domains.h): the core takes the
  // spiral's and the shell's pressures, the shell's concrete the shell's.
  if (const CircularGeometry* c = s.circular(); c && c->confinement != Confinement::none &&
                                                 s.materials.curve_source == CurveSource::default_shapes &&
                                                 s.materials.fpc != 0.0) {
    // On the file's values, as Zandor_gen judges them: the ratio has no unit.
    if (auto stop = deck::confined_section_stop(s.materials.fpc, deck::confining_steel(confined_circle(s), 1.0, 1.0)))
      detail::stop_in_group(in, *stop);
  }
  if (s.materials.curve_source == CurveSource::default_shapes) {
    if (auto stop = default_steel_curve_stop(s, in.units)) detail::stop_in_group(in, *stop);
  }
  CurveBuildInput curve_input;
  curve_input.prestress_force = in.scratch.prestress_force;
  curve_input.standard_prestress = in.scratch.prest;
  curve_input.concrete_tension = in.scratch.tension_switch == 0;
  // Stops found while building the curves are named in the group through the callback.
  take_materials(s, build_material_curves(s, curve_input, in.units, in.sink, [&in](const Message& stop) {
                   return detail::named_in_group(in, stop);
                 }));
  // The modulus choice below and the next section's absent count both read this built point count.
  in.scratch.npcc = s.materials.curves.count[mat::concrete];

  // A confined circle's strips are placed again, now with the core diameter found by the curve
  // builder.
  if (const CircularGeometry* c = s.circular(); c && c->confinement != Confinement::none) {
    s.layout = section_strip_positions(std::move(s.layout), c->outer_diameter, c->void_diameter,
                                       s.materials.confined.diameter, true);
  }

  if (s.uses_steel(mat::prestressing)) {
    std::vector<double> prestresses;
    const RectangularGeometry* r = s.rectangular();
    // Circular and user-laid rectangular sections give one prestress per bar group; a standard
    // layout gives a single prestress.
    if (s.circular() || (r && r->bar_layout == BarLayout::user)) {
      for (int g = 0; g < s.bar_group_count(); ++g) prestresses.push_back(s.layout.groups.prestress[ix(g)]);
    } else if (r && r->bar_layout == BarLayout::standard) {
      prestresses.push_back(in.scratch.prest);
    }
    if (auto stop = deck::ultimate_prestress_stop(prestresses, s.materials.material_fy[mat::prestressing]))
      detail::stop_in_group(in, *stop);
  }

  // Default curves: a zero f'c means no concrete, so E falls to the H-pile, the shell or mild
  // steel, in that order.
  if (s.materials.curve_source == CurveSource::default_shapes) {
    if (s.materials.fpc == 0.0) {
      if (s.h_shape() != nullptr) {
        s.e = s.materials.material_e[mat::hpile];
      } else if (s.circular() && s.circular()->shell_thickness > 0.0) {
        s.e = s.materials.material_e[mat::tube];
      } else {
        s.e = s.materials.material_e[mat::mild];
      }
    } else {
      s.e = s.ec();
    }
    s.g = s.e / 2.4;
  } else {
    // User curves: E is the tangent at zero strain of the concrete curve if it has points,
    // otherwise of the tube's or H-pile's. With none of these, E stays as it was.
    int m = -1;
    if (in.scratch.npcc != 0) {
      m = mat::concrete;
    } else if (s.uses_steel(mat::tube)) {
      m = mat::tube;
    } else if (s.uses_steel(mat::hpile)) {
      m = mat::hpile;
    }
    if (m >= 0) {
      s.e = detail::curve_at(s.materials.curves.stress[ix(m)], s.materials.curves.strain[ix(m)], 0.0,
                             s.materials.curves.count[ix(m)])
                .tangent;
    }
  }

  s.materials.concrete_curve_peak_strain = concrete_cracking_strain(s.materials.curves);

  // Every steel fibre needs its kind in use with a strength and a modulus.
  for (int i = 1; i <= s.layout.ns; ++i) {
    // Fibres are numbered from 1, and each material code must lie in the steel range.
    const int m = s.layout.fibres.material[ix(i)];
    assert(m >= mat::mild && m <= mat::tube);
    if (auto stop = deck::steel_property_stop(static_cast<deck::SteelKind>(m - mat::mild), s.uses_steel(m),
                                              s.materials.material_fy[ix(m)], s.materials.material_e[ix(m)]))
      detail::stop_in_group(in, *stop);
  }

  // On user curves, G was reset to zero at the group's start, so here it takes E over the same
  // 4-byte 2.4 as the linear reader.
  if (s.g == 0.0) s.g = s.e / 2.4000000953674316;
}

// Clears what must not carry over, reads the first line and the user curves, then reads the shape
// and closes the section. The curves come first because the circular build reads scratch.npcc.
void read_nonlinear_group(SectionInput& in, const deck::SectionGroup& group, CurrentSection& s, GroupOwner owner,
                          int number) {
  const deck::SectionFirstLine& first = group.first;
  // Nothing of the section read before may carry over into this one.
  s.materials.curves.count[mat::core] = 0;
  s.materials.material_area = {};
  s.g = 0.0;  // a user-curve section takes E / 2.4, not the previous section's G
  in.scratch.prestress_force = 0.0;

  // A pile segment's first line is read with next_card; other owners use line_read.
  if (owner == GroupOwner::pile_segment) {
    next_card(in, first.card);
  } else {
    line_read(in, first.card);
  }
  const int ktype = take(in, first.k, static_cast<int>(s.kind()));
  detail::check_section_kind(in, ktype);
  // The shape is the group's own: its lines fill it, an absent key taking
  // the carried value (deck::SectionLinesCarry).
  s.geometry = detail::blank_geometry(static_cast<SectionKind>(ktype));
  if (owner == GroupOwner::pile_segment) {
    s.length_given = take(in, first.l, 0.0);
    if (auto stop = deck::segment_length_stop(s.length_given)) detail::stop_in_group(in, *stop);
    s.xpl = model::unit::input_length_in_analysis_units(s.length_given, in.units);
  }
  // The option is stored before its check, so the stop reports the value as read.
  const int matopt = take(in, first.m, static_cast<int>(s.materials.curve_source));
  s.materials.curve_source = static_cast<CurveSource>(matopt);
  if (auto stop = deck::material_option_stop(matopt)) detail::stop_in_group(in, *stop);
  read_section_materials_first_line(in, first, s.kind(), s.materials);

  // The Gauss point count carries. A count of 0 means 9, giving 81 concrete cells.
  int n = take(in, first.i, in.scratch.gauss_points);
  in.scratch.gauss_points = n;
  if (auto stop = deck::concrete_points_stop(n)) detail::stop_in_group(in, *stop);
  if (n == 0) n = 9;
  s.layout.concrete_gauss_points3 = s.layout.concrete_gauss_points2 = n;
  s.layout.concrete_cell_count = n * n;

  if (s.materials.curve_source == CurveSource::user) read_section_materials_curves(in, group, s.materials);

  if (s.rectangular()) read_rect_section(in, part(group.rectangle), s);
  if (s.circular()) read_circular_section(in, part(group.circle), s);
  if (s.h_shape() != nullptr) read_hpile_section(in, part(group.hpile), s);

  closing_steps(in, s);
  // The integrability check runs on the finished section with its group number.
  check_section_integrable(s, number, in.sink);
}

}  // namespace

// Records the group number and owner for the stops' words. The result becomes the previous section
// for the next group.
CurrentSection read_cross_section(SectionInput& in, const deck::SectionGroup& group, GroupOwner owner, int number) {
  CurrentSection s = in.scratch.previous;
  in.group = number;
  in.owner = owner;
  read_nonlinear_group(in, group, s, owner, number);
  in.scratch.previous = s;
  return s;
}

CurrentSection read_linear_section(SectionInput& in, const deck::LinearSectionLine& line) {
  CurrentSection s = in.scratch.previous;
  read_linear_group(in, line, s);
  in.scratch.previous = s;
  return s;
}

void read_section_materials_first_line(SectionInput& in, const deck::SectionFirstLine& line, SectionKind kind,
                                       SectionMaterials& m) {
  // c holds f'c, Ec and the tension switch. v holds four yields and then four moduli, so steel k
  // takes v[k-1] and v[k+3].
  if (m.curve_source == CurveSource::default_shapes) {
    auto& c = in.scratch.concrete_values;
    take_reals(in, line.c, c);
    m.fpc = c[0];
    m.ec() = c[1];
    in.scratch.tension_switch = detail::nearest(c[2]);
    m.curves.count[mat::concrete] = m.fpc > 0.0 ? 13 : 0;
    auto& v = in.scratch.steel_values;
    take_reals(in, line.s, v);
    for (int k = 1; k <= 4; ++k) {
      const double fy = v[ix(k - 1)];
      const double e = v[ix(k + 3)];
      m.material_fy[ix(k)] = fy;
      m.material_e[ix(k)] = e;
      if (fy != 0.0 && e != 0.0) {
        m.steel_used[ix(k - 1)] = true;
      } else {
        // A steel with only one of fy and E given is warned about and switched off.
        if ((fy == 0.0) != (e == 0.0)) detail::warn_steel_half_given(in);
        m.steel_used[ix(k - 1)] = false;
        m.curves.count[ix(k)] = 0;
      }
    }
    // An H-pile section has no concrete and drops steels 2 and 4.
    if (kind == SectionKind::hpile) {
      m.fpc = 0.0;
      m.ec() = 0.0;
      for (int k : {2, 4}) {
        m.material_fy[ix(k)] = 0.0;
        m.material_e[ix(k)] = 0.0;
        m.steel_used[ix(k - 1)] = false;
      }
      m.curves.count[mat::concrete] = 0;
    }
    // f'c is judged with the run's stress unit expressed in ksi.
    if (auto stop = deck::concrete_strength_stop(m.fpc, zandor::unit::stress_unit_in_ksi(in.units))) detail::stop_in_group(in, *stop);
    if (auto stop = deck::concrete_modulus_stop(m.fpc, m.ec())) detail::stop_in_group(in, *stop);
  } else {
    // The input's 0 or 1 for each steel; an absent S= keeps the switches.
    std::array<int, 4> switches{};
    for (std::size_t k = 0; k < switches.size(); ++k) switches[k] = m.steel_used[k] ? 1 : 0;
    take_ints(in, line.curves_given, switches);
    detail::check_steel_switches(in, switches);
    for (std::size_t k = 0; k < switches.size(); ++k) m.steel_used[k] = switches[k] == 1;
  }
}

// Each list is read as the count followed by the stresses, seeded with the previous stresses, so
// one line gives both.
void read_section_materials_curves(SectionInput& in, const deck::SectionGroup& group, SectionMaterials& m) {
  const deck::CurveLines& concrete = part(group.concrete);
  next_card(in, concrete.card);
  int npcc = take(in, concrete.count, in.scratch.npcc);
  in.scratch.npcc = npcc;
  if (auto stop = deck::concrete_curve_points_stop(npcc)) detail::stop_in_group(in, *stop);
  m.curves.count[mat::concrete] = npcc;
  auto& y = m.curves.stress[mat::concrete];
  auto& x = m.curves.strain[mat::concrete];
  if (npcc != 0) {
    std::array<double, 16> values{};
    values[0] = npcc;
    for (int i = 0; i < npcc; ++i) values[ix(i + 1)] = y[ix(i)];
    take_reals(in, concrete.values, std::span<double>(values.data(), ix(npcc + 1)));
    std::copy_n(values.begin() + 1, npcc, y.begin());
    const deck::StrainLine& strains = part(concrete.strain);
    next_card(in, strains.card);
    take_reals(in, strains.strains, std::span<double>(x.data(), ix(npcc)));
    check_positive_strain_order(in, std::span<const double>(x.data(), ix(npcc)), true);
  }
  double lowest = 0.0;
  // f'c comes from the lowest stress. Example: a lowest stress of -3.4 gives f'c = 4.0; a curve
  // with no points gives 0.
  for (int i = 0; i < npcc; ++i) lowest = std::min(lowest, y[ix(i)]);
  m.fpc = -lowest / 0.85;  // the curve's peak is taken as 0.85 f'c
  // The modulus of the user's concrete is the slope of its curve at the origin
  // (the curve builder's transformed section needs it).
  if (npcc != 0)
    m.ec() = deck::user_concrete_modulus(std::span<const double>(x.data(), ix(npcc)),
                                         std::span<const double>(y.data(), ix(npcc)));
  for (int k = 1; k <= 4; ++k)
    if (m.uses_steel(k)) read_steel_curve(in, part(group.steel[ix(k - 1)]), m, k);
}

// Uses the same count-then-stresses list and strain line as the concrete curve. Kind 2 takes only
// its modulus, with zero yield strain. The other kinds take fy as the curve's highest stress and E
// from the given yield strain.
void read_steel_curve(SectionInput& in, const deck::CurveLines& lines, SectionMaterials& materials, int kind) {
  const int m = kind;
  next_card(in, lines.card);
  const int npsc = take(in, lines.count, materials.curves.count[ix(m)]);
  if (auto stop = deck::steel_curve_points_stop(npsc, kind)) detail::stop_in_group(in, *stop);
  materials.curves.count[ix(m)] = npsc;
  auto& y = materials.curves.stress[ix(m)];
  auto& x = materials.curves.strain[ix(m)];
  std::array<double, 16> values{};
  values[0] = npsc;
  for (int i = 0; i < npsc; ++i) values[ix(i + 1)] = y[ix(i)];
  take_reals(in, lines.values, std::span<double>(values.data(), ix(npsc + 1)));
  std::copy_n(values.begin() + 1, npsc, y.begin());
  const deck::StrainLine& strains = part(lines.strain);
  next_card(in, strains.card);
  take_reals(in, strains.strains, std::span<double>(x.data(), ix(npsc)));
  check_positive_strain_order(in, std::span<const double>(x.data(), ix(npsc)), false);
  const std::span<const double> stresses(y.data(), ix(npsc)), strain_points(x.data(), ix(npsc));
  const auto steel = static_cast<deck::SteelKind>(kind - 1);
  if (kind == 2) {
    materials.material_e[ix(m)] = deck::user_curve_modulus(steel, stresses, strain_points, 0.0);
    return;
  }
  double top = 0.0;
  for (int i = 0; i < npsc; ++i) top = std::max(top, y[ix(i)]);
  materials.material_fy[ix(m)] = top;
  // The yield strain comes from the strain line's Y= key, 0 when absent, and is checked before
  // use.
  const double yield_strain = take(in, strains.y, 0.0);
  if (auto stop = deck::yield_strain_stop(yield_strain)) detail::stop_in_group(in, *stop);
  materials.material_e[ix(m)] = deck::user_curve_modulus(steel, stresses, strain_points, yield_strain);
}

}  // namespace zandor::section
