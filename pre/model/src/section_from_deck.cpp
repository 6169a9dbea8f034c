#include "zandor/pre_model/section_from_deck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "zandor/pre_model/confined_section.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/input_writer.h"
#include "deck_values.h"
#include "zandor/common/bar_placement.h"
#include "zandor/common/standard_bars.h"
#include "zandor/common/standard_h_shapes.h"
#include "zandor/common/standard_piles.h"
#include "zandor/common/units.h"
#include "zandor/deck/held_key.h"
#include "zandor/deck/section_codes.h"
#include "zandor/deck/structure_domains.h"

namespace zandor::pre_model {

namespace {

// The k-th value of a list key (0 where the card gives fewer).
double list_double(const deck::Key<std::vector<double>>& key, std::size_t k) {
  return key.value && k < key.value->size() ? (*key.value)[k] : 0.0;
}

// A field of the set from the file's value, which the set holds in full.
void set_in_full(PropertyValues& p, float& field, double value) {
  field = static_cast<float>(value);
  p.in_full.hold(p, field, value);
}

// A list key read into `n` 4-byte values: an absent key leaves them, a
// given one clears them and fills them from the left.
template <class T, std::size_t N>
void read_list(const deck::Key<std::vector<double>>& key, std::array<T, N>& values) {
  if (!key.given()) return;
  for (std::size_t k = 0; k < N; ++k) values[k] = static_cast<T>(list_double(key, k));
}

// The lines of one group, checked against the end of the file and the
// model's bounds in the name of its section.
class GroupReading {
 public:
  explicit GroupReading(std::string_view section, int number = 0) : section_(section), number_(number) {}
  GroupReading(const SectionPlace& place, int number)
      : section_(place.section),
        number_(number),
        owner_(place.owner),
        run_group_(place.owner == deck::SectionOwner::member ? place.run_group : number),
        run_stops_(place.run_stops) {}
  [[noreturn]] void end_inside() const {
    fail_read("The input file ends inside the " + std::string(section_) + " section");
  }
  // A line of a counted part: the file must hold it, and a pile segment's
  // not as the next section's header, which the run stops on naming the
  // segment (a count of segments past the lines given reads on into the
  // sections after).
  void line_in_file(const deck::CardMessages& card) const {
    if (owner_ == deck::SectionOwner::pile_segment)
      if (const std::string header = deck::misplaced_header(card); !header.empty())
        refuse_read(section_, deck::missing_group_words("CROSS-SECTION", number_, header));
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
  // The run's stop on a value of the group, which the run names the group
  // in (a pile segment by its number, a structure's group by its count
  // after the structure line): the file is refused in every line of it, the
  // one naming the group among them. Where the run reads none of the
  // group it returns, and the reading goes on with the values as typed.
  void refuse(const Message& stop) const {
    if (!run_stops_) return;
    if (run_group_ < 1) refuse_read(group(), stop);
    refuse_read(section_, deck::named_in_group(stop, owner_, run_group_));
  }
  // A stop whose own words name the group: refused in those words alone.
  [[noreturn]] void refuse_as_run(const Message& stop) const { refuse_read(section_, stop); }
  // The group as the refusals name it.
  std::string group() const { return std::string(section_) + ": cross section " + std::to_string(number_); }

 private:
  std::string_view section_;
  int number_ = 0;
  deck::SectionOwner owner_ = deck::SectionOwner::pile_segment;
  int run_group_ = 0;
  bool run_stops_ = true;
};

// Count (first value) then that many stresses on the points line; the strain
// line holds the strains and, for a steel, its yield. A line without its
// count runs on the count, stresses and strains the group before left
// (`before`), a strain line giving fewer strains than points on that
// curve's for the rest; where the run built that curve from what Zandor_gen
// does not hold, the file is refused, not read with zeros.
// `steel` is the steel kind (1 to 4) of a steel curve, 0 the concrete's.
void take_curve(const GroupReading& r, const deck::CurveLines& lines, int absent_count,
                const std::optional<MaterialCurve>& before, std::string_view what, int steel, PropertyValues& p,
                MaterialCurve& curve, float* yield) {
  const int n = lines.count.value_or(absent_count);
  if (const auto stop = steel == 0 ? deck::concrete_curve_points_stop(n) : deck::steel_curve_points_stop(n, steel))
    r.refuse(*stop);
  r.bound("curve points", n, 0, MaterialCurve::max_points);
  curve.points = n;
  if (n < 2) return;
  if (!lines.count.given()) {
    if (!before)
      fail_read(std::string(r.section()) + ": the " + std::string(what) + " curve's point count is left out",
                "after a group whose curve the run builds (type the curve) - nothing retrieved");
    curve.stresses = before->stresses;
  } else {
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
      set_in_full(p, curve.stresses[k], list_double(lines.values, k + 1));
  }
  const deck::StrainLine& s = r.present(lines.strain);
  std::vector<double> strains;
  if (s.strains.given() || !before) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
      set_in_full(p, curve.strains[k], list_double(s.strains, k));
      strains.push_back(list_double(s.strains, k));
    }
  } else {
    curve.strains = before->strains;
    strains.assign(curve.strains.begin(), curve.strains.begin() + n);
  }
  if (const auto stop = deck::strain_order_stop(strains, steel == 0)) r.refuse(*stop);
  // The strands' modulus is their curve's first slope; every other steel's
  // is taken from its yield strain.
  if (steel != 0 && steel != 2)
    if (const auto stop = deck::yield_strain_stop(s.y.value_or(0.0))) r.refuse(*stop);
  if (yield != nullptr && s.y.given()) set_in_full(p, *yield, *s.y.value);
}

void take_h_section(const GroupReading& r, const deck::HPileLines& h, SectionCarry& carry, PropertyValues& p,
                    PreModel& m) {
  r.present(h.shape);
  const deck::HShapeValues v = deck::hshape_values(h, carry.lines);
  p.h_orientation = v.shape.orientation;
  if (const auto stop = deck::h_orientation_stop(v.shape.orientation)) r.refuse(*stop);
  set_in_full(p, p.h_designation, v.weight);
  set_in_full(p, p.h_depth, v.shape.depth);
  set_in_full(p, p.h_web_thickness, v.shape.web_thickness);
  set_in_full(p, p.h_flange_width, v.shape.flange_width);
  set_in_full(p, p.h_flange_thickness, v.shape.flange_thickness);
  deck::HShapeCarry used = v.shape;
  if (v.weight == 0.0)
    if (const auto stop = deck::h_pile_shape_stop(v.shape.depth, v.shape.flange_width, v.shape.flange_thickness,
                                                  v.shape.web_thickness))
      r.refuse(*stop);
  if (v.weight != 0.0) {
    // A standard shape runs on its table row, in the model's units, and
    // leaves those dimensions to the next group's shape (and a whole
    // H-pile its flange to a rectangle's width), as the engine takes them.
    const int depth = static_cast<int>(std::lround(v.shape.depth));
    const int weight = static_cast<int>(std::lround(v.weight));
    const StandardHShape* row = standard_h_shape(depth, weight);
    if (const auto stop = deck::standard_h_shape_stop(depth, weight)) r.refuse(*stop);
    // A shape of no row (where the run reads none of the group) leaves the
    // typed dimensions.
    if (row != nullptr) {
      const double inch = unit::length_of_inch(m.control.units_code);
      used.depth = row->d * inch;
      used.web_thickness = row->tw * inch;
      used.flange_width = row->bf * inch;
      used.flange_thickness = row->tf * inch;
    }
  }
  deck::leave_hshape(carry.lines, used, p.ktype == 3);
  if (p.ktype == 3) {
    if (p.h_depth <= 0.0f) p.h_depth = 10.0f;
    p.width = p.h_depth;
  }
}

// A bar count as the engine takes it: truncated, and refused in the run's
// words where the run stops on it.
int bars_of(const GroupReading& r, double bars) {
  const int count = deck::bar_count_as_read(bars);
  if (const auto stop = deck::bar_count_stop(count)) r.refuse(*stop);
  return count;
}

// A section of strengths (M=1) needs the yield and the modulus of each
// steel kind it uses (0 mild, 1 strands), as the run takes them: in full.
void check_steel_values(const GroupReading& r, const PropertyValues& p, const SectionCarry& carry, std::size_t kind,
                        const char* what) {
  if (p.matopt != 1 || (carry.steel_in_full[kind] != 0.0 && carry.steel_in_full[4 + kind] != 0.0)) return;
  r.refuse(deck::curve_data_missing_words(what));
}

// The concrete of the group as the run reads it: a strength above 0 (M=1),
// or a curve of points (M=2).
bool has_concrete(const PropertyValues& p, const SectionCarry& carry) {
  return p.matopt == 1 ? carry.concrete_in_full[0] > 0.0 : p.concrete_curve.points > 0;
}

// Steel kind `kind` (0 mild, 1 strands, 2 H-pile, 3 tube) of a group of
// strengths (M=1) without its yield or its modulus, as the run takes them.
bool steel_missing(const PropertyValues& p, const SectionCarry& carry, std::size_t kind) {
  return p.matopt == 1 && (carry.steel_in_full[kind] == 0.0 || carry.steel_in_full[4 + kind] == 0.0);
}

void take_rectangle(const GroupReading& r, const deck::RectangleLines& rect, SectionCarry& carry, PropertyValues& p,
                    UnitsOption units) {
  p.icon = 0;
  if (const auto stop = deck::no_concrete_stop(false, has_concrete(p, carry), 0.0)) r.refuse(*stop);
  const deck::RectangleValues v = deck::rectangle_values(rect, carry.lines);
  if (const auto stop = deck::rectangle_size_stop(v.width, v.depth)) r.refuse(*stop);
  if (const auto stop = deck::rectangle_void_stop(v.void_diameter, v.width, v.depth == 0.0 ? v.width : v.depth))
    r.refuse(*stop);
  set_in_full(p, p.width, v.width);
  set_in_full(p, p.depth, v.depth);
  set_in_full(p, p.void_diameter, v.void_diameter);
  carry.reinforcement = v.reinforcement;
  if (const auto stop = deck::reinforcement_option_stop(v.reinforcement)) r.refuse(*stop);
  std::vector<deck::BarGroupValues> read;
  // Only option 2 has bar-group lines (the deck reads none for another).
  if (v.reinforcement != 2) {
    // The run lays a standard pile's strands out from its width's row.
    if (const auto stop = deck::standard_pile_width_stop(v.width, units)) r.refuse(*stop);
    p.istnopt = 1;
    p.bar_groups[0].prestress = carry.prestress = real_or(rect.p, carry.prestress);
    if (rect.p.given()) p.in_full.hold(p, p.bar_groups[0].prestress, *rect.p.value);
    const double typed = rect.p.given() ? *rect.p.value : static_cast<double>(carry.prestress);
    if (const auto stop = deck::standard_prestress_stop(deck::standard_pile_prestress(typed, units))) r.refuse(*stop);
    check_steel_values(r, p, carry, 1, "Prestressed");
    deck::leave_rectangle(carry.lines, v, read);
    return;
  }
  p.istnopt = 2;
  const deck::BarGroupLines& b = r.present(rect.bar_groups);
  carry.bar_groups = p.bar_group_count = int_or(b.g, carry.bar_groups);
  if (const auto stop = deck::bar_group_count_stop(p.bar_group_count)) r.refuse(*stop);
  carry.lines.bar_groups = carry.bar_groups;
  // The embedded H-pile switch is the group line's own (none: 0).
  p.hpi = int_or(b.i, 0);
  if (const auto stop = deck::no_bar_group_stop(p.bar_group_count, p.hpi != 0)) r.refuse(*stop);
  // With an H-pile embedded, a count below 0 reads no group.
  p.bar_group_count = std::max(p.bar_group_count, 0);
  r.bound("bar groups", p.bar_group_count, 0, PropertyValues::max_bar_groups);
  int fibres = 0;  // the bars so far, as the run counts its steel fibres
  for (int g = 0; g < p.bar_group_count; ++g) {
    if (std::cmp_greater_equal(g, b.groups.size())) r.end_inside();
    const deck::BarGroupLine& line = b.groups[static_cast<std::size_t>(g)];
    r.line_in_file(line.card);
    const deck::BarGroupValues given = deck::bar_group_values(line, static_cast<std::size_t>(g), carry.lines);
    read.push_back(given);
    BarGroup& bar = p.bar_groups[static_cast<std::size_t>(g)];
    set_in_full(p, bar.area, given.values[0]);
    set_in_full(p, bar.coord2, given.values[1]);
    set_in_full(p, bar.coord3, given.values[2]);
    set_in_full(p, bar.prestress, given.values[3]);
    bar.bar_count = bars_of(r, given.bars);
    if (const auto stop = deck::generation_code_stop(given.code)) r.refuse(*stop);
    if (const auto stop = deck::negative_prestress_stop(given.values[3])) r.refuse(*stop);
    set_in_full(p, bar.steel_type, given.code);
    fibres += bar.bar_count;
    if (const auto stop = deck::steel_fibre_count_stop(fibres)) r.refuse(*stop);
  }
  // The groups' strands and bars (a group is strands above 1 ksi).
  const double ksi = unit::stress_unit_in_ksi(units);
  const auto uses = [&](bool strands) {
    return std::any_of(read.begin(), read.end(), [&](const deck::BarGroupValues& g) {
      return g.values[3] >= 0.0 && deck::strand_prestress(g.values[3], ksi) == strands;
    });
  };
  if (uses(true)) check_steel_values(r, p, carry, 1, "Prestressed");
  if (uses(false)) check_steel_values(r, p, carry, 0, "Reinforced");
  // An H-pile embedded takes no strands beside it, and its own steel.
  if (p.hpi == 1) {
    if (const auto stop = deck::steel_fibre_count_stop(fibres + 60)) r.refuse(*stop);
    if (uses(true)) r.refuse(deck::strands_beside_words("H-pile"));
    check_steel_values(r, p, carry, 2, "H-Pile");
  }
  // The bars as the run lays them, inside the faces.
  if (const auto stop = deck::bar_position_stop(v.width, v.depth == 0.0 ? v.width : v.depth, deck::rectangle_group_bars(read)))
    r.refuse(*stop);
  deck::leave_rectangle(carry.lines, v, read);
}

void take_circle(const GroupReading& r, const deck::CircleLines& c, SectionCarry& carry, PropertyValues& p,
                 UnitsOption units, Notices& notices) {
  const deck::CircleValues v = deck::circle_values(c, carry.lines);
  set_in_full(p, p.width, v.diameter);
  carry.layers = p.bar_group_count = v.layers;
  set_in_full(p, p.void_diameter, v.void_diameter);
  set_in_full(p, p.shell_thickness, v.shell);
  p.hpi = v.hpi;
  // Any T= but a spiral's 1 is tied (with no T= at all, the run says so).
  p.ispti = v.transverse == 1 ? 1 : 2;
  p.icon = v.confinement;
  if (const auto stop = deck::circle_diameter_stop(v.diameter, units)) r.refuse(*stop);
  if (const auto stop = deck::circle_void_stop(v.void_diameter)) r.refuse(*stop);
  if (const auto stop = deck::shell_thickness_stop(v.shell, v.diameter, v.confinement == 2)) r.refuse(*stop);
  if (const auto stop = deck::confinement_option_stop(v.confinement, p.matopt)) r.refuse(*stop);
  // The shell is the tube steel: its yield and modulus (M=1) or its curve.
  const bool tube_steel = p.matopt == 1 ? carry.steel_in_full[3] != 0.0 && carry.steel_in_full[7] != 0.0 : p.ksteel[3] == 1;
  if (const auto stop = deck::shell_steel_stop(v.shell, tube_steel)) r.refuse(*stop);
  if (const auto stop = deck::steel_layer_count_stop(p.bar_group_count)) r.refuse(*stop);
  r.bound("reinforcement layers", p.bar_group_count, 0, PropertyValues::max_bar_groups);
  double cover = carry.lines.layer_cover;
  std::vector<deck::CircleLayerLeft> left;
  std::vector<double> circles;  // each layer's, as the run places its bars
  bool strands = false, bars = false;  // the layers' steels
  for (int g = 0; g < p.bar_group_count; ++g) {
    if (std::cmp_greater_equal(g, c.layers.size())) r.end_inside();
    const deck::LayerLine& layer = c.layers[static_cast<std::size_t>(g)];
    r.line_in_file(layer.card);
    BarGroup& b = p.bar_groups[static_cast<std::size_t>(g)];
    const deck::LayerValues given = deck::layer_values(layer, static_cast<std::size_t>(g), carry.lines, cover);
    // The bar-size form is told by its N=, so a layer of 0 bars stays one.
    if (given.bar_size == -999) {
      (deck::strand_prestress(given.prestress, unit::stress_unit_in_ksi(units)) ? strands : bars) = true;
      set_in_full(p, b.prestress, given.prestress);
      b.bar_count = bars_of(r, given.bars);
      if (const auto stop = deck::negative_prestress_stop(given.prestress)) r.refuse(*stop);
      if (const auto stop = deck::layer_circle_stop(g + 1, given.circle.has_value())) r.refuse(*stop);
      set_in_full(p, b.coord2, given.circle.value_or(0.0));
      circles.push_back(given.circle.value_or(0.0));
      set_in_full(p, b.area, given.bar_area);
      left.push_back({b.bar_count, given.bar_area, given.prestress});
      continue;
    }
    bars = true;
    notices.message_box("Cover and Standard Bar input not suppoted", "Input converted to area and diameter");
    b.bar_count = bars_of(r, given.bars);
    const int size = given.bar_size;
    float area = b.area;
    float diameter = 0.0f;
    if (const auto stop = deck::bar_size_stop(size)) r.refuse(*stop);
    check_standard_bar_cover(size, units, area, diameter);
    // In the run's 8 bytes, as the run places the bars. A size of no row
    // (where the run reads none of the group) keeps the area before and
    // a bar of no diameter.
    const StandardBar* bar = standard_bar(size);
    const double bar_area = bar != nullptr ? bar->area * unit::area_of_square_inch(units) : static_cast<double>(area);
    const double bar_diameter = bar != nullptr ? bar->diameter * unit::length_of_inch(units) : 0.0;
    const double circle = v.diameter - 2.0 * given.cover - bar_diameter;
    cover = given.cover;
    b.area = area;
    p.in_full.hold(p, b.area, bar_area);
    set_in_full(p, b.coord2, circle);
    circles.push_back(circle);
    b.prestress = 0.0f;
    left.push_back({b.bar_count, bar_area, 0.0});
  }
  carry.lines.layer_cover = cover;
  // The steels the layers, the shell and an H-pile inside use, each with
  // its yield and modulus (M=1); strands beside neither.
  if (strands && steel_missing(p, carry, 1)) r.refuse(deck::circle_curve_data_missing_words(1));
  if (bars && steel_missing(p, carry, 0)) r.refuse(deck::circle_curve_data_missing_words(0));
  if (v.shell > 0.0 && steel_missing(p, carry, 3)) r.refuse(deck::circle_curve_data_missing_words(3));
  if (v.hpi > 0) {
    if (strands) r.refuse(deck::strands_beside_words("H-pile"));
    if (steel_missing(p, carry, 2)) r.refuse(deck::circle_curve_data_missing_words(2));
  }
  if (v.shell > 0.0 && strands) r.refuse(deck::strands_beside_words("shell"));
  // The steel fibres: each layer's bars made a multiple of 4, the shell's
  // 24, and an H-pile's 60.
  int fibres = v.shell > 0.0 ? 24 : 0;
  for (int g = 0; g < p.bar_group_count; ++g) fibres += circle_bar_count(p.bar_groups[static_cast<std::size_t>(g)].bar_count);
  if (const auto stop = deck::steel_fibre_count_stop(fibres)) r.refuse(*stop);
  if (const auto stop = deck::circle_layers_stop(v.diameter, v.void_diameter, v.shell, circles)) r.refuse(*stop);
  if (const auto stop = deck::no_concrete_stop(true, has_concrete(p, carry), v.shell)) r.refuse(*stop);
  if (v.hpi == 1)
    if (const auto stop = deck::steel_fibre_count_stop(fibres + 60)) r.refuse(*stop);
  std::array<double, 3> confining = carry.lines.confining;
  if (p.icon > 0) {
    if (const auto stop = deck::confined_layers_stop(p.icon, p.bar_group_count)) r.refuse(*stop);
    const deck::ConfinementLine& f = r.present(c.confinement);
    const deck::ConfinementValues steel = deck::confinement_values(f, carry.lines);
    if (const auto stop = deck::confining_steel_values_stop(steel)) r.refuse(*stop);
    confining = {steel.yield, steel.spacing, steel.bar_diameter};
    // A standard bar size stands for its diameter, as the engine takes it.
    if (steel.bar_size != -999) {
      float area = 0.0f;
      float diameter = 0.0f;
      if (const auto stop = deck::bar_size_stop(steel.bar_size)) r.refuse(*stop);
      check_standard_bar_cover(steel.bar_size, units, area, diameter);
      if (const StandardBar* bar = standard_bar(steel.bar_size))
        confining[2] = bar->diameter * unit::length_of_inch(units);
    }
  }
  set_in_full(p, p.confinement_yield, confining[0]);
  set_in_full(p, p.confinement_spacing, confining[1]);
  set_in_full(p, p.confinement_bar_diameter, confining[2]);
  deck::leave_circle(carry.lines, v, p.ispti, confining, left);
  if (p.icon <= 0) return;
  if (const auto stop = confined_section_stop(p, units)) r.refuse(*stop);
}

// The curves a group leaves as typed: a user curve unconfined, a steel
// other than a strand curve from the origin (which the run mirrors). A
// group of strengths leaves the default shapes it builds, and a whole
// H-pile no concrete.
void leave_curves(const PropertyValues& p, SectionCarry& carry) {
  if (p.matopt != 2) {
    carry.curves = {};
    return;
  }
  const bool confined = p.ktype == 1 && p.icon > 0;
  carry.curves[0] = confined || p.ktype == 3 ? std::nullopt : std::optional<MaterialCurve>(p.concrete_curve);
  for (std::size_t j = 0; j < 4; ++j) {
    const MaterialCurve& c = p.steel_curves[j];
    const bool mirrored = j == 1 && c.points >= 1 && c.strains[0] == 0.0f && c.stresses[0] == 0.0f;
    if (p.ksteel[j] == 1) carry.curves[j + 1] = mirrored ? std::nullopt : std::optional<MaterialCurve>(c);
  }
}

// The pile shape every group must give: K=, or `absent` when the line does
// not give it.
int shape_of(const GroupReading& r, const deck::Key<int>& k, int absent) {
  const int ktype = int_or(k, absent);
  if (const auto stop = deck::section_kind_stop(ktype)) r.refuse(*stop);
  return ktype;
}

}  // namespace

PropertyValues section_from_deck(const deck::SectionGroup& g, int number, const SectionPlace& place,
                                 SectionCarry& carry, PreModel& m, Notices& notices) {
  const GroupReading r(place, number);
  PropertyValues p;
  const deck::SectionFirstLine& f = g.first;
  // The comments before any of the group's lines are the group's.
  for (const deck::CardMessages* line : deck::group_lines(g))
    keep_comment_cards(line->messages, place.comment_owner_base + number, m);
  r.line_in_file(f.card);
  p.ktype = carry.ktype = shape_of(r, f.k, carry.ktype);
  if (place.has_length) {
    // A segment's length is its own: L= is not carried from the group before.
    if (const auto stop = deck::segment_length_stop(f.l.value_or(0.0))) r.refuse(*stop);
    set_in_full(p, p.length, *f.l.value * static_cast<double>(place.length_factor));
  }
  p.matopt = carry.matopt = int_or(f.m, carry.matopt);
  if (const auto stop = deck::material_option_stop(p.matopt)) r.refuse(*stop);
  if (p.matopt == 1) {
    read_list(f.c, carry.concrete);
    read_list(f.s, carry.steel);
    read_list(f.c, carry.concrete_in_full);
    read_list(f.s, carry.steel_in_full);
    // A whole H-pile has no concrete, whatever C= says.
    if (p.ktype != 3) {
      const std::array<double, 3>& c = carry.concrete_in_full;
      if (const auto stop = deck::concrete_strength_stop(c[0], unit::stress_unit_in_ksi(m.control.units_code))) r.refuse(*stop);
      if (const auto stop = deck::concrete_modulus_stop(c[0], c[1])) r.refuse(*stop);
    }
    set_in_full(p, p.concrete[0], carry.concrete_in_full[0]);
    set_in_full(p, p.concrete[1], carry.concrete_in_full[1]);
    set_in_full(p, p.concrete_tension_switch, carry.concrete_in_full[2]);
    for (std::size_t k = 0; k < 4; ++k) {
      set_in_full(p, p.steel[0][k], carry.steel_in_full[k]);
      set_in_full(p, p.steel[1][k], carry.steel_in_full[4 + k]);
      p.ksteel[k] = p.steel[0][k] != 0.0f ? 1 : 0;
    }
  } else if (f.curves_given.value) {
    std::copy_n(f.curves_given.value->begin(), 4, p.ksteel.begin());
    for (std::size_t k = 0; k < 4; ++k)
      if (const auto stop = deck::steel_switch_stop(static_cast<int>(k) + 1, p.ksteel[k])) r.refuse(*stop);
  } else if (p.matopt == 2) {
    // The steel kinds the group before left in use: those whose curves the
    // deck read.
    for (std::size_t k = 0; k < 4; ++k) p.ksteel[k] = g.steel[k] ? 1 : 0;
  }

  // A user-curve group runs on the switch of the group before.
  if (p.matopt != 1) p.concrete_tension_switch = carry.concrete[2];
  carry.gauss_points = int_or(f.i, carry.gauss_points);
  if (const auto stop = deck::concrete_points_stop(carry.gauss_points)) r.refuse(*stop);
  p.concrete_gauss_points = carry.gauss_points;

  // A shape of no form (kept where the run reads none of the group) has
  // no line after the first but its curves'.
  const deck::CardMessages* second = deck::line_after_first(g);
  const bool shaped = p.ktype >= 1 && p.ktype <= 3;
  if (second == nullptr && (shaped || p.matopt == 2)) r.end_inside();
  if (second != nullptr) r.line_in_file(*second);
  if (p.matopt == 2) {
    take_curve(r, r.present(g.concrete), carry.concrete_points, carry.curves[0], "concrete", 0, p, p.concrete_curve,
               nullptr);
    for (std::size_t j = 0; j < 4; ++j) {
      if (p.ksteel[j] != 1) continue;
      const int points = carry.curves[j + 1] ? carry.curves[j + 1]->points : 0;
      take_curve(r, r.present(g.steel[j]), points, carry.curves[j + 1], "steel " + std::to_string(j + 1),
                 static_cast<int>(j) + 1, p, p.steel_curves[j], &p.steel[0][j]);
    }
  }
  if (p.ktype == 2) take_rectangle(r, r.present(g.rectangle), carry, p, m.control.units_code);
  if (p.ktype == 1) take_circle(r, r.present(g.circle), carry, p, m.control.units_code, notices);
  if (p.ktype == 3 || p.hpi == 1) take_h_section(r, r.present(g.hpile), carry, p, m);
  if (const auto stop = steel_curve_stop(p, m.control.units_code)) r.refuse(*stop);
  if (const auto stop = prestress_concrete_stop(p, m.control.units_code)) r.refuse(*stop);
  if (const auto stop = ultimate_prestress_stop(p, m.control.units_code)) r.refuse(*stop);
  if (const auto stop = steel_property_stop(p, m.control.units_code)) r.refuse(*stop);
  leave_curves(p, carry);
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

PropertyValues linear_section_from_deck(const deck::LinearSectionLine& l, int number, const SectionPlace& place,
                                        deck::LinearSectionValues& carry, UnitsOption units) {
  const GroupReading r(place, number);
  r.line_in_file(l.card);
  carry = deck::linear_section_values(l, carry);
  PropertyValues p;
  p.ktype = shape_of(r, deck::Key<int>{carry.k, {}}, 0);
  if (const auto stop = deck::linear_section_stop(carry)) r.refuse(*stop);
  if (const auto stop = deck::linear_section_size_stop(carry, units)) r.refuse(*stop);
  if (!(carry.g >= 0.0)) r.refuse_as_run(deck::pile_segment_value_stop(number, "G", carry.g));
  set_in_full(p, p.length, carry.length * static_cast<double>(place.length_factor));
  set_in_full(p, p.modulus, carry.e);
  set_in_full(p, p.inertia[0], carry.i[0]);
  set_in_full(p, p.inertia[1], carry.i[1]);
  set_in_full(p, p.torsion, carry.j);
  set_in_full(p, p.shear_modulus, carry.g);
  set_in_full(p, p.area, carry.a);
  if (p.ktype == 1) {
    set_in_full(p, p.width, carry.diameter);
  } else {
    set_in_full(p, p.width, carry.width);
    set_in_full(p, p.depth, carry.depth);
  }
  return p;
}

}  // namespace zandor::pre_model
