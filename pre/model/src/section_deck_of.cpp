#include "zandor/pre_model/section_deck_of.h"

#include <algorithm>
#include <vector>

#include "zandor/pre_model/typed_value.h"

#include "comment_card.h"
#include "mixed_units.h"

namespace zandor::pre_model {

namespace {

// A field of the set, in full where the file gave it so.
deck::Key<double> real(const PropertyValues& p, const float& field) { return given(p.in_full.written(p, field)); }
deck::Key<std::vector<double>> reals(const PropertyValues& p, std::initializer_list<const float*> fields) {
  std::vector<double> v;
  for (const float* f : fields) v.push_back(p.in_full.written(p, *f));
  return given(std::move(v));
}
deck::Key<int> integer(int v) { return given(v); }

// Feet in the mixed form.
deck::Key<double> length(const PropertyValues& p, UnitForm form) {
  return given(p.in_full.written(p, p.length, form == UnitForm::mixed ? mixed_form::in_feet : FileUnit{}));
}

// Five standard values replaced by the units code's own when they are unset
// or are the default of another unit system.
void apply_standard_defaults(PropertyValues& p, UnitsOption units) {
  static constexpr UnitsOption systems[] = {UnitsOption::kips_inches, UnitsOption::metric_m_kn,
                                            UnitsOption::metric_mm_kn};
  float* values[5] = {&p.concrete[0], &p.concrete[1], &p.steel[0][1], &p.steel[1][1], &p.bar_groups[0].prestress};
  const std::array<float, 5> own = standard_material_defaults(units);
  for (std::size_t k = 0; k < 5; ++k) {
    float& v = *values[k];
    bool other_default = false;
    for (const UnitsOption u : systems)
      if (u != units && v == standard_material_defaults(u)[k]) other_default = true;
    if (v <= 0.0f || other_default) v = own[k];
  }
}

// The points line (the count, then the stresses) and, with points, the
// strain line.
deck::CurveLines curve_lines(const PropertyValues& p, const MaterialCurve& c) {
  deck::CurveLines lines;
  const int n = std::clamp<int>(c.points, 0, MaterialCurve::max_points);
  lines.count = integer(c.points);
  std::vector<double> values{static_cast<double>(c.points)};
  std::vector<double> strains;
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    values.push_back(p.in_full.written(p, c.stresses[k]));
    strains.push_back(p.in_full.written(p, c.strains[k]));
  }
  lines.values.value = std::move(values);
  if (c.points > 0) lines.strain.emplace().strains.value = std::move(strains);
  return lines;
}

// `default_prestress`: the pile's P= is not set (0 or less), and the file
// gets the value the engine takes for it, exactly.
deck::RectangleLines rectangle_lines(const PropertyValues& p, UnitsOption units, bool default_prestress) {
  deck::RectangleLines r;
  r.w = real(p, p.width);
  if (p.depth != 0.0f && p.depth != p.width) r.d = real(p, p.depth);
  // The engine reads a standard pile's P= whatever its depth.
  if (p.istnopt == 1) {
    r.p = default_prestress || p.bar_groups[0].prestress <= 0.0f ? given(deck::default_strand_prestress(units))
                                                                  : real(p, p.bar_groups[0].prestress);
  }
  r.v = real(p, p.void_diameter);
  r.n = integer(p.istnopt);
  if (p.istnopt != 2) return r;
  deck::BarGroupLines& b = r.bar_groups.emplace();
  b.g = integer(p.bar_group_count);
  b.i = integer(p.hpi);
  const int groups = std::clamp<int>(p.bar_group_count, 0, PropertyValues::max_bar_groups);
  for (std::size_t g = 0; g < static_cast<std::size_t>(groups); ++g) {
    const BarGroup& bar = p.bar_groups[g];
    deck::BarGroupLine& line = b.groups.emplace_back();
    line.values = reals(p, {&bar.area, &bar.coord2, &bar.coord3, &bar.prestress});
    line.n.value = static_cast<double>(bar.bar_count);
    // The generation direction is 2 or 3; one never set is taken along 3.
    line.d = integer(static_cast<int>(bar.steel_type) == 2 ? 2 : 3);
  }
  return r;
}

deck::CircleLines circle_lines(const PropertyValues& p) {
  deck::CircleLines c;
  // A layer never given bars or an area holds no steel: written, it would
  // ask the engine for a steel curve (or refuse its bar count). Without
  // confinement, which is measured on the first layer, it is left out.
  std::vector<std::size_t> written;
  const int layers = std::clamp<int>(p.bar_group_count, 0, PropertyValues::max_bar_groups);
  for (std::size_t g = 0; g < static_cast<std::size_t>(layers); ++g) {
    const BarGroup& b = p.bar_groups[g];
    if (p.icon > 0 || (b.area > 0.0f && b.bar_count >= 1)) written.push_back(g);
  }
  c.l = integer(static_cast<int>(written.size()));
  c.d = real(p, p.width);
  c.v = real(p, p.void_diameter);
  c.h = real(p, p.shell_thickness);
  c.i = integer(p.hpi);
  c.t = integer(p.ispti);
  c.c = integer(p.icon);
  for (const std::size_t g : written) {
    const BarGroup& b = p.bar_groups[g];
    deck::LayerLine& layer = c.layers.emplace_back();
    layer.values.value = {p.in_full.written(p, b.prestress), static_cast<double>(b.bar_count)};
    layer.d = real(p, b.coord2);
    layer.a = real(p, b.area);
  }
  if (p.icon > 0) {
    deck::ConfinementLine& f = c.confinement.emplace();
    f.y = real(p, p.confinement_yield);
    f.s = real(p, p.confinement_spacing);
    f.d = real(p, p.confinement_bar_diameter);
  }
  return c;
}

deck::HPileLines hpile_lines(const PropertyValues& p) {
  deck::HPileLines h;
  h.r = integer(p.h_orientation);
  deck::HPileShapeLine& s = h.shape.emplace();
  s.d = real(p, p.h_depth);
  if (p.h_designation > 0.0f) {
    s.u = real(p, p.h_designation);
  } else {
    s.w = real(p, p.h_web_thickness);
    s.b = real(p, p.h_flange_width);
    s.f = real(p, p.h_flange_thickness);
  }
  return h;
}

}  // namespace

deck::SectionGroup section_group_deck_of(const PreModel& m, const PropertyValues& values, GroupMode mode, int number,
                                         UnitForm form, int gauss_points_before) {
  PropertyValues p = values;
  const bool default_prestress = p.bar_groups[0].prestress <= 0.0f;
  if (p.matopt != 2 && p.istnopt == 1 && p.ktype == 2) apply_standard_defaults(p, m.control.units_code);
  const bool pile = mode == GroupMode::pile_segment;

  deck::SectionGroup g;
  deck::SectionFirstLine& f = g.first;
  if (pile) f.l = length(p, form);
  f.m = integer(p.matopt);
  f.k = integer(p.ktype);
  if (p.matopt == 2) {
    f.s.value = std::vector<double>(p.ksteel.begin(), p.ksteel.end());
    f.curves_given.value = std::vector<int>(p.ksteel.begin(), p.ksteel.end());
    g.concrete = curve_lines(p, p.concrete_curve);
    for (std::size_t j = 0; j < 4; ++j) {
      const MaterialCurve& s = p.steel_curves[j];
      if (p.ksteel[j] <= 0 || s.points <= 0) continue;
      g.steel[j] = curve_lines(p, s);
      // The engine asks for the yield strain on the strain line of every
      // steel but the strands.
      g.steel[j]->strain->y = real(p, p.steel[0][j]);
    }
  } else {
    f.c = p.concrete_tension_switch != 0.0f ? reals(p, {&p.concrete[0], &p.concrete[1], &p.concrete_tension_switch})
                                             : reals(p, {&p.concrete[0], &p.concrete[1]});
    f.s = reals(p, {&p.steel[0][0], &p.steel[0][1], &p.steel[0][2], &p.steel[0][3], &p.steel[1][0], &p.steel[1][1],
                    &p.steel[1][2], &p.steel[1][3]});
  }
  if (p.concrete_gauss_points != gauss_points_before) f.i = integer(p.concrete_gauss_points);
  if (p.ktype == 2) g.rectangle = rectangle_lines(p, m.control.units_code, default_prestress);
  if (p.ktype == 1) g.circle = circle_lines(p);
  if (p.ktype == 3 || p.hpi == 1) g.hpile = hpile_lines(p);

  const std::int32_t owner = (pile ? comment_owner::pile_segment_base : comment_owner::structure_property_base) + number;
  if (deck::CardMessages* second = deck::line_after_first(g); second != nullptr) {
    const deck::HeldMessages cards = comment_cards_of(m, owner);
    second->messages.insert(second->messages.end(), cards.begin(), cards.end());
  }
  return g;
}

deck::MemberPropertyLine member_property_deck_of(const PreModel& m, int number) {
  const std::array<float, 7>& v = m.members.slots.at(static_cast<std::size_t>(number - 1));
  const auto real = [&](int c) { return m.in_full.written(ValuePlace::member_lines, number, c, v[static_cast<std::size_t>(c)]); };
  deck::MemberPropertyLine l;
  l.i = given(std::vector<double>{real(0), real(1)});
  l.j = given(real(2));
  l.a = given(real(3));
  l.e = given(real(4));
  l.g = given(real(5));
  return l;
}

deck::LinearSectionLine linear_section_deck_of(const PropertyValues& p, UnitForm form) {
  deck::LinearSectionLine l;
  l.l = length(p, form);
  l.e = real(p, p.modulus);
  l.i = reals(p, {&p.inertia[0], &p.inertia[1]});
  l.j = real(p, p.torsion);
  l.a = real(p, p.area);
  if (p.ktype == 1) {
    l.d = real(p, p.width);
  } else {
    // A linear H-section is a rectangle to the engine: the K= 3 tells it apart.
    l.w = real(p, p.width);
    l.d = real(p, p.depth);
  }
  l.k = integer(p.ktype);
  // Without G= the engine derives the shear modulus from E.
  if (p.shear_modulus != 0.0f) l.g = real(p, p.shear_modulus);
  return l;
}

}  // namespace zandor::pre_model
