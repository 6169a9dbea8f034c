#include "zandor/pre_model/section_from_deck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/input_writer.h"
#include "deck_values.h"
#include "zandor/common/standard_bars.h"
#include "zandor/common/units.h"

namespace zandor::pre_model {

namespace {

// The k-th value of a list key (0 where the card gives fewer).
float list_value(const deck::Key<std::vector<double>>& key, std::size_t k) {
  return key.value && k < key.value->size() ? static_cast<float>((*key.value)[k]) : 0.0f;
}

// A list key read into `n` 4-byte values: an absent key leaves them, a
// given one clears them and fills them from the left.
template <std::size_t N>
void read_list(const deck::Key<std::vector<double>>& key, std::array<float, N>& values) {
  if (!key.given()) return;
  for (std::size_t k = 0; k < N; ++k) values[k] = list_value(key, k);
}

// The lines of one group, checked against the end of the file and the
// model's bounds in the name of its section.
class GroupReading {
 public:
  explicit GroupReading(std::string_view section) : section_(section) {}
  [[noreturn]] void end_inside() const {
    fail_read("The input file ends inside the " + std::string(section_) + " section");
  }
  // A line of a counted part: the file must hold it.
  void line_in_file(const deck::CardMessages& card) const {
    if (card.at_end) end_inside();
  }
  template <class T>
  const T& present(const std::optional<T>& part) const {
    if (!part) end_inside();
    line_in_file(part->card);
    return *part;
  }
  std::string_view section() const { return section_; }
  void bound(std::string_view what, long long value, long long lo, long long hi) const {
    check_read_bound(section_, what, value, lo, hi);
  }

 private:
  std::string_view section_;
};

// Count (first value) then that many stresses on the points line; the strain
// line holds the strains and, for a steel, its yield.
void take_curve(const GroupReading& r, const deck::CurveLines& lines, int absent_count, MaterialCurve& curve,
                float* yield) {
  const int n = lines.count.value_or(absent_count);
  r.bound("curve points", n, 0, MaterialCurve::max_points);
  curve.points = n;
  if (n < 2) return;
  for (int k = 0; k < n; ++k) curve.stresses[static_cast<std::size_t>(k)] = list_value(lines.values, static_cast<std::size_t>(k) + 1);
  const deck::StrainLine& s = r.present(lines.strain);
  for (int k = 0; k < n; ++k) curve.strains[static_cast<std::size_t>(k)] = list_value(s.strains, static_cast<std::size_t>(k));
  if (yield != nullptr) *yield = real_or(s.y, *yield);
}

void take_h_section(const GroupReading& r, const deck::HPileLines& h, SectionCarry& carry, PropertyValues& p) {
  r.present(h.shape);
  const deck::HShapeValues v = deck::hshape_values(h, carry.lines);
  p.h_orientation = v.shape.orientation;
  p.h_designation = static_cast<float>(v.weight);
  p.h_depth = static_cast<float>(v.shape.depth);
  p.h_web_thickness = static_cast<float>(v.shape.web_thickness);
  p.h_flange_width = static_cast<float>(v.shape.flange_width);
  p.h_flange_thickness = static_cast<float>(v.shape.flange_thickness);
  // A standard shape leaves its table row's dimensions, which Zandor_gen
  // does not hold: the next shape runs on those typed.
  deck::leave_hshape(carry.lines, v.shape, p.ktype == 3);
  if (p.ktype == 3) {
    if (p.h_depth <= 0.0f) p.h_depth = 10.0f;
    p.width = p.h_depth;
  }
}

// A bar count as the engine takes it: truncated; one below 1 the engine
// stops on, and so is refused.
int bars_of(const GroupReading& r, double bars, std::string_view what, int number) {
  const double whole = std::trunc(bars);
  if (!(whole >= 1.0))
    fail_read(std::string(r.section()) + ": " + std::string(what) + " " + std::to_string(number) + " has " +
                  std::to_string(static_cast<long long>(std::isfinite(whole) ? whole : 0.0)) + " bars",
              "it must have at least one bar - nothing retrieved");
  return whole > 1e6 ? 1000000 : static_cast<int>(whole);
}

void take_rectangle(const GroupReading& r, const deck::RectangleLines& rect, SectionCarry& carry, PropertyValues& p) {
  p.icon = 0;
  const deck::RectangleValues v = deck::rectangle_values(rect, carry.lines);
  p.width = static_cast<float>(v.width);
  p.depth = static_cast<float>(v.depth);
  p.void_diameter = static_cast<float>(v.void_diameter);
  carry.reinforcement = v.reinforcement;
  std::vector<deck::BarGroupValues> read;
  if (v.reinforcement != 2) {
    p.istnopt = 1;
    p.bar_groups[0].prestress = carry.prestress = real_or(rect.p, carry.prestress);
    deck::leave_rectangle(carry.lines, v, read);
    return;
  }
  p.istnopt = 2;
  const deck::BarGroupLines& b = r.present(rect.bar_groups);
  carry.bar_groups = p.bar_group_count = int_or(b.g, carry.bar_groups);
  r.bound("bar groups", p.bar_group_count, 0, PropertyValues::max_bar_groups);
  carry.lines.bar_groups = carry.bar_groups;
  p.hpi = int_or(b.i, p.hpi);
  for (int g = 0; g < p.bar_group_count; ++g) {
    if (std::cmp_greater_equal(g, b.groups.size())) r.end_inside();
    const deck::BarGroupLine& line = b.groups[static_cast<std::size_t>(g)];
    r.line_in_file(line.card);
    const deck::BarGroupValues given = deck::bar_group_values(line, static_cast<std::size_t>(g), carry.lines);
    read.push_back(given);
    BarGroup& bar = p.bar_groups[static_cast<std::size_t>(g)];
    bar.area = static_cast<float>(given.values[0]);
    bar.coord2 = static_cast<float>(given.values[1]);
    bar.coord3 = static_cast<float>(given.values[2]);
    bar.prestress = static_cast<float>(given.values[3]);
    bar.bar_count = bars_of(r, given.bars, "bar group", g + 1);
    if (given.code == 2) bar.steel_type = 2.0f;
    if (given.code == 3) bar.steel_type = 3.0f;
  }
  deck::leave_rectangle(carry.lines, v, read);
}

void take_circle(const GroupReading& r, const deck::CircleLines& c, SectionCarry& carry, PropertyValues& p,
                 UnitsOption units, PreModel& m, Notices& notices) {
  const deck::CircleValues v = deck::circle_values(c, carry.lines);
  p.width = static_cast<float>(v.diameter);
  carry.layers = p.bar_group_count = v.layers;
  r.bound("reinforcement layers", p.bar_group_count, 0, PropertyValues::max_bar_groups);
  p.void_diameter = static_cast<float>(v.void_diameter);
  p.shell_thickness = static_cast<float>(v.shell);
  p.hpi = v.hpi;
  // Any T= but a spiral's 1 is tied (with no T= at all, the run says so).
  p.ispti = v.transverse == 1 ? 1 : 2;
  p.icon = v.confinement;
  double cover = carry.lines.layer_cover;
  std::vector<deck::CircleLayerLeft> left;
  for (int g = 0; g < p.bar_group_count; ++g) {
    if (std::cmp_greater_equal(g, c.layers.size())) r.end_inside();
    const deck::LayerLine& layer = c.layers[static_cast<std::size_t>(g)];
    r.line_in_file(layer.card);
    BarGroup& b = p.bar_groups[static_cast<std::size_t>(g)];
    const deck::LayerValues given = deck::layer_values(layer, static_cast<std::size_t>(g), carry.lines, cover);
    // The bar-size form is told by its N=, so a layer of 0 bars stays one.
    if (given.bar_size == -999) {
      b.prestress = static_cast<float>(given.prestress);
      b.bar_count = bars_of(r, given.bars, "reinforcement layer", g + 1);
      if (!given.circle)
        fail_read(std::string(r.section()) + ": reinforcement layer " + std::to_string(g + 1),
                  "gives no bar circle diameter D= - nothing retrieved");
      b.coord2 = static_cast<float>(*given.circle);
      b.area = static_cast<float>(given.bar_area);
      m.numbers_read.add(given.bar_area);
      left.push_back({b.bar_count, given.bar_area, given.prestress});
      continue;
    }
    notices.message_box("Cover and Standard Bar input not suppoted", "Input converted to area and diameter");
    b.bar_count = bars_of(r, given.bars, "reinforcement layer", g + 1);
    const int size = given.bar_size;
    float area = b.area;
    float diameter = 0.0f;
    if (!check_standard_bar_cover(size, units, area, diameter))
      fail_read("Bar size " + std::to_string(size) + " of a reinforcement layer", "is not a standard bar - nothing retrieved");
    // In the run's 8 bytes, as the run places the bars.
    const StandardBar* bar = standard_bar(size);
    const double bar_area = bar->area * unit::area_of_square_inch(units);
    const double circle = v.diameter - 2.0 * given.cover - bar->diameter * unit::length_of_inch(units);
    m.numbers_read.add(bar_area);
    m.numbers_read.add(circle);
    cover = given.cover;
    b.area = area;
    b.coord2 = static_cast<float>(circle);
    b.prestress = 0.0f;
    left.push_back({b.bar_count, bar_area, 0.0});
  }
  carry.lines.layer_cover = cover;
  std::array<double, 3> confining = carry.lines.confining;
  if (p.icon > 0) {
    const deck::ConfinementLine& f = r.present(c.confinement);
    const deck::ConfinementValues steel = deck::confinement_values(f, carry.lines);
    confining = {steel.yield, steel.spacing, steel.bar_diameter};
    // A standard bar size stands for its diameter, as the engine takes it.
    if (steel.bar_size != -999) {
      float area = 0.0f;
      float diameter = 0.0f;
      if (!check_standard_bar_cover(steel.bar_size, units, area, diameter))
        fail_read("Bar size " + std::to_string(steel.bar_size) + " of a confinement line", "is not a standard bar - nothing retrieved");
      confining[2] = standard_bar(steel.bar_size)->diameter * unit::length_of_inch(units);
      m.numbers_read.add(confining[2]);
    }
  }
  p.confinement_yield = static_cast<float>(confining[0]);
  p.confinement_spacing = static_cast<float>(confining[1]);
  p.confinement_bar_diameter = static_cast<float>(confining[2]);
  deck::leave_circle(carry.lines, v, p.ispti, confining, left);
  if (p.icon <= 0) return;
  if (p.confinement_yield <= 0.0f)
    notices.message_box("Confinement option chosen but no Yield Stress", "For Shear Steel - Data May be Bad, Check");
  if (p.confinement_spacing <= 0.0f)
    notices.message_box("Confinement option chosen but Shear Reinforcement",
                        "Spacing NOT specified - Data May be Bad, Check");
  if (p.confinement_bar_diameter <= 0.0f)
    notices.message_box("Confinement option chosen but Shear Reinforcement",
                        "Bar Diameter NOT specified - Data May be Bad, Check");
}

// The pile shape every group must give: K=, or `absent` when the line does
// not give it.
int shape_of(const deck::Key<int>& k, int absent) {
  const int ktype = int_or(k, absent);
  if (ktype < 1 || ktype > 3)
    fail_read("The pile shape MUST be defined", "(KTYPE on the pile property line: K= " + std::to_string(ktype) + ")");
  return ktype;
}

}  // namespace

PropertyValues section_from_deck(const deck::SectionGroup& g, int number, const SectionPlace& place,
                                 SectionCarry& carry, PreModel& m, Notices& notices) {
  const GroupReading r(place.section);
  PropertyValues p;
  const deck::SectionFirstLine& f = g.first;
  // The comments before any of the group's lines are the group's.
  for (const deck::CardMessages* line : deck::group_lines(g))
    keep_comment_cards(line->messages, place.comment_owner_base + number, m);
  r.line_in_file(f.card);
  p.ktype = carry.ktype = shape_of(f.k, carry.ktype);
  if (place.has_length && f.l.given()) p.length = static_cast<float>(*f.l.value) * place.length_factor;
  p.matopt = carry.matopt = int_or(f.m, carry.matopt);
  if (p.matopt == 1) {
    read_list(f.c, carry.concrete);
    read_list(f.s, carry.steel);
    p.concrete = {carry.concrete[0], carry.concrete[1]};
    p.concrete_tension_switch = carry.concrete[2];
    for (std::size_t k = 0; k < 4; ++k) {
      p.steel[0][k] = carry.steel[k];
      p.steel[1][k] = carry.steel[4 + k];
      p.ksteel[k] = p.steel[0][k] != 0.0f ? 1 : 0;
    }
  } else if (f.curves_given.value) {
    std::copy_n(f.curves_given.value->begin(), 4, p.ksteel.begin());
  } else if (p.matopt == 2) {
    // The steel kinds the group before left in use: those whose curves the
    // deck read.
    for (std::size_t k = 0; k < 4; ++k) p.ksteel[k] = g.steel[k] ? 1 : 0;
  }

  // A user-curve group runs on the switch of the group before.
  if (p.matopt != 1) p.concrete_tension_switch = carry.concrete[2];
  carry.gauss_points = int_or(f.i, carry.gauss_points);
  r.bound("concrete integration points", carry.gauss_points, 0, 25);
  p.concrete_gauss_points = carry.gauss_points;

  const deck::CardMessages* second = deck::line_after_first(g);
  if (second == nullptr) r.end_inside();
  r.line_in_file(*second);
  if (p.matopt == 2) {
    take_curve(r, r.present(g.concrete), carry.concrete_points, p.concrete_curve, nullptr);
    for (std::size_t j = 0; j < 4; ++j) {
      if (p.ksteel[j] != 1) continue;
      take_curve(r, r.present(g.steel[j]), 0, p.steel_curves[j], &p.steel[0][j]);
    }
  }
  if (p.ktype == 2) take_rectangle(r, r.present(g.rectangle), carry, p);
  if (p.ktype == 1) take_circle(r, r.present(g.circle), carry, p, m.control.units_code, m, notices);
  if (p.ktype == 3 || p.hpi == 1) take_h_section(r, r.present(g.hpile), carry, p);
  // The concrete curve a later group's points line of no count runs on.
  if (p.ktype == 3) {
    carry.concrete_points = 0;
  } else if (p.matopt == 2) {
    carry.concrete_points = p.concrete_curve.points;
  } else if (p.matopt == 1) {
    carry.concrete_points = carry.concrete[0] > 0.0f ? 13 : 0;
  }
  return p;
}

PropertyValues linear_section_from_deck(const deck::LinearSectionLine& l, const SectionPlace& place,
                                        deck::LinearSectionValues& carry) {
  const GroupReading r(place.section);
  r.line_in_file(l.card);
  carry = deck::linear_section_values(l, carry);
  PropertyValues p;
  p.ktype = shape_of(deck::Key<int>{carry.k, {}}, 0);
  p.length = static_cast<float>(carry.length) * place.length_factor;
  p.modulus = static_cast<float>(carry.e);
  p.inertia = {static_cast<float>(carry.i[0]), static_cast<float>(carry.i[1])};
  p.torsion = static_cast<float>(carry.j);
  p.shear_modulus = static_cast<float>(carry.g);
  p.area = static_cast<float>(carry.a);
  if (p.ktype == 1) {
    p.width = static_cast<float>(carry.diameter);
  } else {
    p.width = static_cast<float>(carry.width);
    p.depth = static_cast<float>(carry.depth);
  }
  return p;
}

}  // namespace zandor::pre_model
