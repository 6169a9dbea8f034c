#include "zandor/pre_model/structure_from_deck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zandor/deck/group_line_carry.h"
#include "zandor/deck/load_line_carry.h"
#include "zandor/deck/load_type_codes.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/common/report_units.h"
#include "zandor/generation/bent.h"
#include "zandor/generation/earth_pressure.h"
#include "zandor/generation/wall_stem.h"
#include "zandor/pre_model/wall_stem.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/generation_state.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/load_spring_list.h"
#include "zandor/pre_model/property_sets.h"
#include "zandor/pre_model/section_from_deck.h"
#include "zandor/pre_model/notices.h"
#include "comment_card.h"
#include "deck_values.h"
#include "mixed_units.h"

namespace zandor::pre_model {

namespace {

// `n` reals as the model's 4 bytes, 0 past those the card gave.
std::vector<float> reals(const deck::Key<std::vector<double>>& key, int n) {
  std::vector<float> out(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
  if (key.value)
    for (std::size_t k = 0; k < std::min(out.size(), key.value->size()); ++k) out[k] = static_cast<float>((*key.value)[k]);
  return out;
}

[[noreturn]] void fail_end(std::string_view section, std::string_view line = {}) {
  if (line.empty()) fail_read("The input file ends inside the " + std::string(section) + " section");
  fail_read("The input file ends inside the " + std::string(section) + " section", "before " + std::string(line));
}

// The end of the file met on a card after the property groups refuses the
// file, except on the first such card after groups of single lines: there a
// blank card stands for it, as the reader of those groups looks at that card
// before the lines after them are read.
class EndCheck {
 public:
  EndCheck(std::string_view section, bool first_blank) : section_(section), first_blank_(first_blank) {}
  void operator()(const deck::CardMessages& card, std::string_view line) {
    const bool blank = std::exchange(first_blank_, false);
    if (card.at_end && !blank) fail_end(section_, line);
  }
  // A line of the wall's or the mast's own, which the run reads whatever
  // came before it: the end of the file there stops the run.
  void strict(const deck::CardMessages& card, std::string_view line) {
    first_blank_ = false;
    if (card.at_end) fail_end(section_, line);
  }
  // A card the deck did not read since the file ended before it.
  void missing(std::string_view line) {
    if (!std::exchange(first_blank_, false)) fail_end(section_, line);
  }
  std::string_view section() const { return section_; }

 private:
  std::string_view section_;
  bool first_blank_;
};

// A line of one value per load case into column `column` of PRLD, divided
// by `divisor`.
void take_case_values(const std::optional<deck::CaseValuesLine>& line, int column, float divisor, EndCheck& end,
                      PreModel& m, std::string_view what) {
  const int numlc = m.control.load_cases;
  m.arrays.prld.hold_rows(numlc);
  if (!line) fail_end(end.section(), what);
  end.strict(line->card, what);
  const std::vector<float> v = reals(line->values, numlc);
  for (int k = 0; k < numlc; ++k) {
    m.arrays.prld(k, column) = v[static_cast<std::size_t>(k)] / divisor;
    // In full, as the engine takes it into the model's units.
    if (const auto& typed = line->values.value; typed && std::cmp_less(k, typed->size()))
      m.in_full.hold(ValuePlace::case_values, column, k, (*typed)[static_cast<std::size_t>(k)] / double(divisor),
                     m.arrays.prld(k, column));
  }
  EngineOnlyValues::CaseValuesPast& past = m.engine_only.case_values_past_numlc[static_cast<std::size_t>(column)];
  past = {numlc, divisor, {}};
  if (const auto& typed = line->values.value; typed && std::cmp_greater(typed->size(), numlc))
    past.values.assign(typed->begin() + numlc, typed->end());
}

void take_retaining_wall(const std::optional<deck::RetainingWallLines>& wall, EndCheck& end, bool mixed,
                         PreModel& m) {
  const std::string_view section = end.section();
  const float length = mixed ? mixed_form::feet : 1.0f;
  const float unit_weight = mixed ? mixed_form::pcf : 1.0f;
  if (!wall) fail_end(section, "its soil pressure line (O=)");
  WallParameters& w = m.wall;
  end.strict(wall->control.card, "its soil pressure line (O=)");
  w.pressure_option = int_or(wall->control.o, 1);
  w.surcharge_option = int_or(wall->control.s, 0);
  w.layers = int_or(wall->control.l, 1);
  // The piles analysed alone: the run reads none of the wall's lines.
  const bool built = !piles_alone(m);
  const auto judge = [built, section](const std::optional<Message>& stop) {
    if (built && stop) refuse_read(section, *stop);
  };
  judge(deck::wall_pressure_option_stop(w.pressure_option));
  judge(deck::wall_surcharge_option_stop(w.surcharge_option));
  // More layers than the model holds are refused even so: Save would write
  // a line for each.
  if (built || w.layers > deck::most_wall_layers)
    if (const auto stop = deck::wall_layer_count_stop(w.layers)) refuse_read(section, *stop);
  m.arrays.rwdata.hold_rows(w.layers);
  const deck::WallGeometryLine& g = wall->geometry;
  end.strict(g.card, "its geometry line");
  w.ground_slope = real_or(g.s, 0.0f);
  w.water_height = real_or(g.h, 0.0f) * length;
  w.water_density = real_or(g.g, 0.0f) / unit_weight;
  const std::vector<float> q = reals(g.q, 3);
  if (g.q.given()) std::copy(q.begin(), q.end(), w.surcharge.begin());
  // The mixed form gives a surcharge in psf (a line load in plf) and its
  // distance and width in feet.
  if (mixed) {
    if (w.surcharge_option == 1) w.surcharge[0] /= mixed_form::psf;
    if (w.surcharge_option == 2) {
      w.surcharge[0] /= mixed_form::plf;
      w.surcharge[1] *= mixed_form::feet;
    }
    if (w.surcharge_option == 3) {
      w.surcharge[0] /= mixed_form::psf;
      w.surcharge[1] *= mixed_form::feet;
      w.surcharge[2] *= mixed_form::feet;
    }
  }
  // An absent A= is the engine's: a vertical back where the angle acts on
  // nothing; where it acts, 0, which the engine refuses as it refuses the
  // absent key.
  const auto option = w.pressure_option == 2 ? generation::EarthPressureOption::coulomb_active
                                             : generation::EarthPressureOption::at_rest;
  const bool acts = generation::wall_back_angle_acts(option, w.water_height, w.water_density);
  w.angle = g.a.given() ? real_or(g.a, 0.0f)
                        : static_cast<float>(generation::absent_wall_back_angle(acts).value_or(0.0));
  judge(deck::wall_back_angle_stop(g.a.given(), g.a.value_or(0.0), generation::absent_wall_back_angle(acts).has_value()));
  // The values the lines gave, in full, as the engine takes them into the
  // model's units.
  const double feet = mixed ? unit::feet_to_inches : 1.0;
  const double pcf = mixed ? unit::pcf_per_kci : 1.0;
  const auto hold = [&m](int row, int column, const std::optional<double>& given, float read) {
    if (given) m.in_full.hold(ValuePlace::wall_lines, row, column, *given, read);
  };
  const auto listed = [](const deck::Key<std::vector<double>>& key, std::size_t k) -> std::optional<double> {
    if (!key.value || k >= key.value->size()) return std::nullopt;
    return (*key.value)[k];
  };
  const auto times = [](const std::optional<double>& v, double f) { return v ? std::optional<double>(*v * f) : v; };
  const auto over = [](const std::optional<double>& v, double f) { return v ? std::optional<double>(*v / f) : v; };
  hold(0, 0, g.a.value, w.angle);
  hold(0, 1, g.s.value, w.ground_slope);
  hold(0, 2, times(g.h.value, feet), w.water_height);
  hold(0, 3, over(g.g.value, pcf), w.water_density);
  if (g.q.given()) {
    const bool per_foot = mixed && w.surcharge_option >= 2;
    const double load = !mixed || w.surcharge_option < 1 || w.surcharge_option > 3 ? 1.0
                        : w.surcharge_option == 2                                   ? unit::plf_per_kpi
                                                                                    : unit::psf_per_ksi;
    hold(0, 4, over(listed(g.q, 0), load), w.surcharge[0]);
    hold(0, 5, times(listed(g.q, 1), per_foot ? feet : 1.0), w.surcharge[1]);
    hold(0, 6, times(listed(g.q, 2), mixed && w.surcharge_option == 3 ? feet : 1.0), w.surcharge[2]);
  }
  auto& rw = m.arrays.rwdata;
  int sublayers = 1;
  for (int k = 0; k < w.layers; ++k) {
    const std::string layer_line = "the line of its soil layer " + std::to_string(k + 1);
    if (k >= static_cast<int>(wall->layers.size())) fail_end(section, layer_line);
    const deck::WallLayerLine& layer = wall->layers[static_cast<std::size_t>(k)];
    end.strict(layer.card, layer_line);
    rw(k, 5) = real_or(layer.t, 0.0f) * length;
    sublayers = deck::wall_layer_sublayers(layer.s, sublayers);
    judge(deck::wall_layer_thickness_stop(k + 1, layer.t.value_or(0.0) * feet));
    // More sublayers than the model holds are refused even so: each is a
    // node of the stem Zandor_gen draws.
    if (const auto stop = deck::wall_sublayers_stop(k + 1, sublayers)) refuse_read(section, *stop);
    rw(k, 6) = static_cast<float>(sublayers);
    const std::vector<float> pr = reals(layer.p, 3);
    const std::vector<float> gw = reals(layer.g, 2);
    for (int c = 0; c < 3; ++c) rw(k, c) = pr[static_cast<std::size_t>(c)];
    if (mixed) rw(k, 0) /= mixed_form::psf;
    for (int c = 0; c < 2; ++c) rw(k, 3 + c) = gw[static_cast<std::size_t>(c)] / unit_weight;
    hold(1 + k, 0, times(layer.t.value, feet), rw(k, 5));
    hold(1 + k, 1, over(listed(layer.p, 0), mixed ? unit::psf_per_ksi : 1.0), rw(k, 0));
    for (int c = 1; c < 3; ++c) hold(1 + k, 1 + c, listed(layer.p, static_cast<std::size_t>(c)), rw(k, c));
    for (int c = 0; c < 2; ++c) hold(1 + k, 4 + c, over(listed(layer.g, static_cast<std::size_t>(c)), pcf), rw(k, 3 + c));
  }
  take_case_values(wall->factors, 0, 1.0f, end, m, "its load factor line");
}

// The comments after the last property group, in the file's order: those
// before each card read after the groups (the wall's or the mast's lines,
// the extra members) and those after the structure's last line. The model
// has no owner for those lines, so the last group keeps them.
deck::HeldMessages comments_after_groups(const deck::StructureDeck& d) {
  deck::HeldMessages comments;
  const auto add = [&comments](const deck::CardMessages& card) {
    comments.insert(comments.end(), card.messages.begin(), card.messages.end());
  };
  if (const auto& w = d.wall) {
    add(w->control.card);
    add(w->geometry.card);
    for (const deck::WallLayerLine& layer : w->layers) add(layer.card);
    if (w->factors) add(w->factors->card);
  }
  for (const auto* line : {&d.wall_loads, &d.pole_loads, &d.arm_loads})
    if (*line) add((*line)->card);
  for (const deck::ExtraMemberLine& line : d.extra_members) add(line.card);
  const deck::HeldMessages closing = held_comment_cards(d.closing_comments);
  comments.insert(comments.end(), closing.begin(), closing.end());
  return comments;
}

constexpr std::string_view springs_section = "SPRINGS";
constexpr std::string_view load_section = "LOAD";

}  // namespace

void take_structure_line(const deck::StructureLine& line, deck::StructureKind kind, std::string_view section,
                         bool mixed, PreModel& m) {
  keep_comment_cards(line.card.messages, comment_owner::structure, m);
  if (line.card.at_end) fail_end(section, "its first line");
  PierParameters& p = m.pier;
  const float length = mixed ? mixed_form::feet : 1.0f;
  p = PierParameters{};
  // The piles analysed alone (IFLEX -5 over a SOIL section): the run reads
  // none of the structure's lines and stops on none of its values, which
  // are kept as read.
  const bool built = !piles_alone(m);
  const auto judge = [built, section](const std::optional<Message>& stop) {
    if (built && stop) refuse_read(section, *stop);
  };
  // The counts as the run takes them: C= where no column taper replaces it.
  const std::array<int, 2> steps = ints<2>(line.t);
  judge(deck::structure_count_stop("N", std::array{int_or(line.n, 0)}));
  if (steps[0] <= 0) judge(deck::structure_count_stop("C", std::array{int_or(line.c, 0)}));
  judge(deck::structure_count_stop("T", steps));
  if (line.a.value) judge(deck::structure_count_stop("A", *line.a.value));
  p.column_nodes = int_or(line.c, 0);
  const std::array<int, 2> beam = ints<2>(line.b);
  p.beam_nodes = beam[0];
  p.cantilever_nodes = beam[1];
  p.cantilever_length = real_or(line.w, 0.0f) * length;
  judge(deck::cantilever_length_stop(line.w.value_or(0.0)));
  // The run counts the pads of every structure line (a wall's or mast's
  // pads stand on no beam, but a negative count is none).
  const std::vector<float> typed_pads = reals(line.p, 1);
  judge(deck::bearing_count_stop("P", line.p.value && !line.p.value->empty() ? line.p.value->front() : 0.0));
  if (nearest(typed_pads[0]) <= 0) judge(deck::bearing_count_stop("V", int_or(line.v_count, 0)));
  if (kind == deck::StructureKind::pier) {
    p.columns = int_or(line.n, 0);
    // The run builds the pier where it builds a structure at all.
    if (m.counts.stiffness_mode == 0) judge(deck::single_pile_columns_stop(m.grid.npx * m.grid.npy, p.columns));
    p.first_offset = real_or(line.o, 0.0f) * length;
    const std::vector<float> pads = reals(line.p, 3);
    p.bearing_count = nearest(pads[0]);
    if (p.bearing_count > 0) {
      hold_bearings(m.bearings, p.bearing_count);
      p.bearing_option = 1;
      p.bearing_spacing = pads[1] * length;
      p.first_bearing = pads[2] * length;
      for (int k = 0; k < p.bearing_count - 1; ++k) {
        m.bearings[static_cast<std::size_t>(k)] = p.bearing_spacing;
        judge(deck::bearing_spacing_stop(k + 1, pads[1]));
      }
    } else {
      p.bearing_count = int_or(line.v_count, 0);
      if (p.bearing_count > 0) {
        hold_bearings(m.bearings, p.bearing_count);
        p.bearing_option = 2;
        // The count, the first pad's place, then the distances between pads.
        const std::vector<float> v = reals(line.v, p.bearing_count + 1);
        p.first_bearing = v[1] * length;
        float sum = 0.0f;
        for (int k = 0; k < p.bearing_count - 1; ++k) {
          judge(deck::bearing_spacing_stop(k + 1, v[static_cast<std::size_t>(k + 2)]));
          m.bearings[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k + 2)] * length;
          sum += m.bearings[static_cast<std::size_t>(k)];
          if (line.v.value && std::cmp_less(k + 2, line.v.value->size()))
            m.in_full.hold(ValuePlace::structure_line, 1, k, (*line.v.value)[static_cast<std::size_t>(k + 2)] * double(length),
                           m.bearings[static_cast<std::size_t>(k)]);
        }
        if (line.v.value && line.v.value->size() >= 2)
          m.in_full.hold(ValuePlace::structure_line, 0, 5, (*line.v.value)[1] * double(length), p.first_bearing);
        p.bearing_spacing = p.bearing_count > 1 ? sum / static_cast<float>(p.bearing_count - 1) : 0.0f;
        // Equal distances are saved as one spacing (P=).
        if (p.bearing_count > 1 && line.v.value && std::cmp_greater_equal(line.v.value->size(), p.bearing_count + 1))
          m.in_full.hold(ValuePlace::structure_line, 0, 4, (*line.v.value)[2] * double(length), p.bearing_spacing);
      }
    }
  } else {
    // One stem, centred on the pile rows.
    p.columns = 1;
    float sum = 0.0f;
    for (int k = 0; k < m.grid.npx - 1; ++k) sum += m.arrays.pspacx(k, 0);
    p.first_offset = sum / 2.0f;
  }
  p.column_spacing = real_or(line.s, 0.0f) * length;
  p.height = real_or(line.h, 0.0f) * length;
  // The run builds the bent (not in a foundation-stiffness run, nor for a
  // pier of no columns, nor where it analyses the piles alone) and stops on
  // its sizes.
  if (m.counts.stiffness_mode != 1 && p.columns != 0) {
    judge(deck::bent_size_stop(p.columns, line.s.value_or(0.0), line.h.value_or(0.0)));
    // A cantilever taper of steps (1 counts as 2) gives the elements in
    // place of B='s second value.
    const bool arm = kind == deck::StructureKind::pier || kind == deck::StructureKind::high_mast;
    const int cantilever_nodes = steps[1] > 0 ? std::max(steps[1], 2) - 1 : p.cantilever_nodes;
    judge(deck::cantilever_elements_stop(arm, line.w.value_or(0.0), p.beam_nodes, cantilever_nodes));
  }
  // The lengths the line gave, in full.
  const auto hold = [&](int column, const deck::Key<double>& key, float read) {
    if (key.given()) m.in_full.hold(ValuePlace::structure_line, 0, column, *key.value * double(length), read);
  };
  hold(0, line.h, p.height);
  hold(1, line.s, p.column_spacing);
  hold(2, line.w, p.cantilever_length);
  if (kind == deck::StructureKind::pier) hold(3, line.o, p.first_offset);
  if (p.bearing_option == 1 && line.p.value && line.p.value->size() >= 3) {
    m.in_full.hold(ValuePlace::structure_line, 0, 4, (*line.p.value)[1] * double(length), p.bearing_spacing);
    m.in_full.hold(ValuePlace::structure_line, 0, 5, (*line.p.value)[2] * double(length), p.first_bearing);
  }
  const std::array<int, 2> extra = ints<2>(line.a);
  p.extra_members = extra[0];
  p.extra_property_sets = extra[1];
  // The run stops on an option outside 1 to 3 wherever it builds the
  // structure; the piles alone (IFLEX -5) read none of its lines.
  m.members.pier_material_option = int_or(line.j, 1);
  if (built) {
    judge(deck::pier_material_option_stop(m.members.pier_material_option));
  } else if (deck::pier_material_option_stop(m.members.pier_material_option)) {
    // No form of its groups: taken as lines of linear values, as Save
    // writes them.
    m.members.pier_material_option = 1;
  }
  const std::array<int, 2> taper = ints<2>(line.t);
  p.taper_column_steps = std::max(taper[0], 0);
  p.taper_cantilever_steps = p.cantilever_length > 0.0f ? std::max(taper[1], 0) : 0;
}

void take_member_lines(const deck::StructureDeck& d, std::span<const int> numbers, std::string_view section,
                       PreModel& m) {
  static const deck::MemberPropertyLine blank;
  // The run's values of the group before, and W=, which the run does not read.
  deck::MemberPropertyValues carry;
  float unit_weight = 0.0f;
  // The piles analysed alone: the run reads none of these lines.
  const bool built = !piles_alone(m);
  for (std::size_t g = 0; g < numbers.size(); ++g) {
    const int number = numbers[g];
    const deck::MemberPropertyLine& line = g < d.properties.size() ? d.properties[g] : blank;
    // The first group's line is read on its own; each later one was looked
    // at already, for the comments after the group before.
    if (g == 0 && (d.properties.empty() || line.card.at_end))
      fail_end(section, "the line of its property group " + std::to_string(number));
    if (const std::string header = deck::misplaced_header(line.card); built && !header.empty())
      refuse_read(section, deck::missing_group_words("MEMBER", static_cast<int>(g) + 1, header));
    PropertyValues& p = m.current;
    p = PropertyValues{};
    // The run reads no shape on a linear member's line: one outside 1 to 3
    // is the default's.
    p.ktype = int_or(line.k, 1);
    if (p.ktype < 1 || p.ktype > 3) p.ktype = 1;
    carry = deck::member_property_values(line, carry);
    // The group counted as the file holds them, as the run names it.
    if (const auto stop = deck::member_sign_stop(
            static_cast<int>(g) + 1, {carry.i[0], carry.i[1], carry.j, carry.a, carry.e, carry.g}, m.control.units_code);
        built && stop)
      refuse_read(section, *stop);
    unit_weight = real_or(line.w, unit_weight);
    const auto f = [](double x) { return static_cast<float>(x); };
    if (number >= 1 && number <= static_cast<int>(m.members.slots.size())) {
      m.members.slots[static_cast<std::size_t>(number - 1)] = {f(carry.i[0]), f(carry.i[1]), f(carry.j), f(carry.a),
                                                               f(carry.e),    f(carry.g),    unit_weight};
      const std::array<double, 6> given{carry.i[0], carry.i[1], carry.j, carry.a, carry.e, carry.g};
      for (int c = 0; c < 6; ++c) m.in_full.hold(ValuePlace::member_lines, number, c, given[static_cast<std::size_t>(c)]);
    }
    // The comments after a group's line stand before the next card read;
    // those before the first group's line are the first group's.
    const std::int32_t owner = comment_owner::structure_property_base + number;
    if (g == 0) keep_comment_cards(line.card.messages, owner, m);
    if (g + 1 < d.properties.size()) {
      keep_comment_cards(d.properties[g + 1].card.messages, owner, m);
    } else if (g + 1 == d.properties.size()) {
      keep_comment_cards(comments_after_groups(d), owner, m);
    }
    SilentNotices quiet;
    put_propset(m.property_sets, m.current, 25 + number, quiet);
  }
}

void take_member_sections(const deck::StructureDeck& d, std::span<const int> numbers, std::string_view section,
                          PreModel& m, Notices& notices) {
  // The piles analysed alone (IFLEX -5 over a SOIL section): the run reads
  // none of the groups' values and stops on none of them.
  const SectionPlace place{.section = section,
                           .comment_owner_base = comment_owner::structure_property_base,
                           .owner = deck::SectionOwner::member,
                           .run_stops = !piles_alone(m)};
  SectionCarry carry;
  SilentNotices quiet;
  for (std::size_t g = 0; g < numbers.size(); ++g) {
    if (g >= d.sections.size()) fail_end(section, "its property group " + std::to_string(numbers[g]));
    SectionPlace group = place;
    group.run_group = static_cast<int>(g) + 1;
    m.current = section_from_deck(d.sections[g], numbers[g], group, carry, m, notices);
    put_propset(m.property_sets, m.current, 25 + numbers[g], quiet);
  }
  if (!numbers.empty())
    keep_comment_cards(comments_after_groups(d), place.comment_owner_base + numbers.back(), m);
}

// The wall's width against the cases it loads, as the run reads them (the
// given cases only).
void wall_width_check(const deck::StructureDeck& d, const std::optional<deck::CaseValuesLine>& line,
                      std::string_view section, const PreModel& m) {
  if (piles_alone(m)) return;
  std::vector<double> given;
  if (line && line->values.value) given = *line->values.value;
  given.resize(std::min(given.size(), static_cast<std::size_t>(std::max(m.control.load_cases, 0))));
  const double width = d.line ? d.line->s.value_or(0.0) : 0.0;
  if (const auto stop = deck::wall_width_stop(width, given)) refuse_read(section, *stop);
}

void take_structure_after_groups(const deck::StructureDeck& d, std::string_view section, bool mixed, PreModel& m) {
  EndCheck end(section, m.members.pier_material_option == 1);
  // The piles analysed alone: the run reads none of these lines.
  const bool built = !piles_alone(m);
  const auto judge = [built, section](const std::optional<Message>& stop) {
    if (built && stop) refuse_read(section, *stop);
  };
  if (m.structure.retaining_wall == 1) {
    take_retaining_wall(d.wall, end, mixed, m);
    const deck::WallValues wall = deck::wall_values_of(*d.wall);
    judge(deck::wall_values_stop(wall, (mixed ? UnitsOption::english_mixed : m.control.units_code)));
    // Against layers the engine builds (it stops first on a layer of no
    // thickness).
    double layers_height = 0.0;
    bool layers_built = !wall.layers.empty();
    for (const deck::WallLayerValues& l : wall.layers) {
      layers_height += l.thickness;
      layers_built = layers_built && l.thickness > 0.0;
    }
    const double height = d.line ? d.line->h.value_or(0.0) : 0.0;
    if (layers_built) judge(deck::wall_height_stop(height, layers_height));
    wall_width_check(d, d.wall->factors, section, m);
    // Each layer's earth-pressure coefficient, on the angles as the file
    // gives them, where the run builds the wall's pressures.
    generation::WallBackfill backfill = wall_backfill(m);
    backfill.slope_angle = wall.slope;
    if (d.wall->geometry.a.given()) backfill.wall_angle = *d.wall->geometry.a.value;
    const bool options = m.wall.pressure_option == 1 || m.wall.pressure_option == 2;
    if (built && options && generation::wall_back_angle_stands(backfill.wall_angle)) {
      for (std::size_t k = 0; k < std::min(backfill.layers.size(), wall.layers.size()); ++k) {
        generation::WallLayer& l = backfill.layers[k];
        l.cohesion = wall.layers[k].cohesion;
        l.phi = wall.layers[k].phi;
        l.delta = wall.layers[k].delta;
      }
      for (std::size_t k = 0; k < backfill.layers.size(); ++k) {
        const generation::WallLayer& l = backfill.layers[k];
        if (!generation::layer_coefficients(backfill, k).defined)
          refuse_read(section, deck::earth_pressure_undefined_words(static_cast<int>(k) + 1, backfill.wall_angle,
                                                                    backfill.slope_angle, l.phi, l.delta));
      }
    }
  } else if (m.structure.sound_wall == 1) {
    take_case_values(d.wall_loads, 0, mixed ? mixed_form::psf : 1.0f, end, m, "its wind pressure line");
    wall_width_check(d, d.wall_loads, section, m);
  } else if (m.structure.high_mast == 1) {
    take_case_values(d.pole_loads, 0, 1.0f, end, m, "its pole load factor line");
    take_case_values(d.arm_loads, 1, 1.0f, end, m, "its arm load factor line");
    // The arm stands where the run builds its members: a length W= above 0
    // over a cap beam. Without one the run has taken W as 0, and says so.
    std::vector<double> arm_loads;
    for (int k = 0; k < m.control.load_cases; ++k) arm_loads.push_back(m.arrays.prld(k, 1));
    const double w = d.line ? d.line->w.value_or(0.0) : 0.0;
    const bool arm = generation::cantilevers_built(w, m.pier.beam_nodes);
    judge(deck::mast_arm_stop(arm, arm ? m.pier.cantilever_length : 0.0f, arm_loads));
  }
  const int basic = basic_property_count(m);
  // Room for the members the file gives lines for: the line after the last
  // one given, when the count runs past them, stops the read.
  const int held = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(m.pier.extra_members, 0)),
                                                          d.extra_members.size() + 1));
  m.arrays.lmxtra.hold_rows(held);
  m.arrays.lmxtrt.hold_columns(held);
  m.extra_end_recorded.hold_rows(held);
  for (int k = 0; k < m.pier.extra_members; ++k) {
    static const deck::ExtraMemberLine blank;
    const bool read = k < static_cast<int>(d.extra_members.size());
    const deck::ExtraMemberLine& line = read ? d.extra_members[static_cast<std::size_t>(k)] : blank;
    const std::string member_line = "the line of extra member " + std::to_string(k + 1);
    if (read)
      end(line.card, member_line);
    else
      end.missing(member_line);
    const std::array<int, 2> ends = ints<2>(line.nodes);
    // Past the most nodes a model holds, past the structure's joints too.
    // Zandor_gen's generation passes over a member off its joints.
    judge(deck::extra_member_stop(ends[0], ends[1], m.limits.maxnod));
    int prop = int_or(line.m, 0);
    if (prop > basic) prop = basic - prop;
    m.arrays.lmxtra(k, 0) = ends[0];
    m.arrays.lmxtra(k, 1) = ends[1];
    m.arrays.lmxtra(k, 2) = prop;
    forget_extra_member_places(m, k);
  }
}

namespace {

// The joints the run numbers: those a generation of the model gives (0
// where the generation fails).
std::int32_t generated_joints(const PreModel& m) {
  auto trial = std::make_unique<PreModel>(m);
  SilentNotices quiet;
  gen_struct(*trial, quiet);
  return trial->counts.nodes > 0 ? std::max(trial->counts.cap_pier_nodes, 0) : 0;
}

}  // namespace

void take_springs(const std::optional<deck::SpringSection>& spring, bool mixed, PreModel& m, Notices& notices) {
  clear_load_list(m.load_list);
  m.counts.springs = 0;
  if (!spring) return;
  // The piles analysed alone (IFLEX -5 over a SOIL section) read no
  // SPRINGS section: the run stops on none of its values, which are kept
  // as read.
  const bool read = !piles_alone(m);
  const auto judge = [read](const std::optional<Message>& stop) {
    if (read && stop) refuse_read(springs_section, *stop);
  };
  if (spring->card.at_end && read) fail_read("The input file ends inside the SPRINGS section");
  // The run judges each spring's joint against its own, then the spring's
  // stiffnesses, line by line; a foundation-stiffness run reads no springs.
  const std::int32_t joints = read && m.counts.stiffness_mode != 1 ? generated_joints(m) : 0;
  const int count = ints<1>(spring->counts)[0];
  judge(deck::spring_count_stop(count));
  m.counts.springs = count;
  int taken = 0;
  for (const deck::SpringLine& line : spring->springs) {
    // The run reads a line for each spring its count gives.
    if (line.card.at_end && taken < count && read) fail_read("The input file ends inside the SPRINGS section");
    const int node = ints<1>(line.head)[0];
    // The run stops on a negative joint (one past the model's is refused
    // once the model is generated); a foundation-stiffness run reads no
    // springs, and its list ends there.
    if (node < 0 && m.counts.stiffness_mode != 1) judge(deck::spring_joint_stop(node, m.limits.maxnod));
    if (node == 0 && m.counts.stiffness_mode != 1 && !line.card.at_end)
      judge(deck::spring_joint_zero_stop(taken + 1, count));
    if (node <= 0) return;
    // Past the most nodes a model holds (where the run reads no springs,
    // past those Zandor_gen holds even so), and past the model's.
    if (const auto stop = deck::spring_joint_stop(node, m.limits.maxnod)) refuse_read(springs_section, *stop);
    if (joints > 0) judge(deck::spring_joint_stop(node, joints));
    // The rotational ones per foot in the mixed form, whichever key gives them.
    std::array<double, 6> k = deck::spring_line_stiffnesses(line);
    judge(deck::spring_stiffness_stop(node, k));
    SixValues s;
    for (std::size_t d = 0; d < 6; ++d) {
      s[d] = static_cast<float>(k[d]) * (mixed && d >= 3 ? mixed_form::feet : 1.0f);
      if (mixed && d >= 3) k[d] *= unit::feet_to_inches;
    }
    put_node_spring(m.load_list, node, s, PutMode::add, notices, &k);
    ++taken;
  }
  if (taken >= count && spring->first_after_count > 0)
    notices.message_box("More springs specified than the number", "under SPRING header - extra skipped");
}

void take_loads(std::span<const deck::LoadLine> lines, bool mixed, PreModel& m, Notices& notices, int& dropped) {
  // F= carries over from line to line. The cases take their type codes as
  // the combinations do, from every line, whatever cases it loads.
  std::array<double, 6> forces{};
  deck::LoadCaseTypeCodes types;
  for (const deck::LoadLine& line : lines) {
    keep_comment_cards(line.card.messages, comment_owner::loads, m);
    // A foundation-stiffness run reads the first line alone.
    if (line.card.at_end && (m.counts.stiffness_mode != 1 || &line == lines.data())) fail_end(load_section);
    LoadLineValues v;
    v.nodes = ints<3>(line.nodes);
    if (v.nodes[0] == 0) break;
    v.range = ints<3>(line.l);
    v.listed = ints<40>(line.c);
    forces = deck::load_line_forces(line.f, forces);
    for (std::size_t k = 0; k < 6; ++k) v.forces[k] = static_cast<float>(forces[k]);
    v.forces_in_full = forces;
    types.take(line.t);
    if (m.counts.stiffness_mode == 1) {
      // A foundation-stiffness run puts the first line's forces on the last
      // node, whatever nodes and cases the line names, and reads no other.
      v.nodes = {v.nodes[0], 0, 0};
      v.range = {1, 0, 0};
      v.listed = {};
      if (!put_load_line(v, load_section, mixed, m, notices, PutMode::add)) ++dropped;
      break;
    }
    // The run loads its cases (one without cases none) and stops on a case
    // it has not.
    if (const auto stop = deck::load_case_sign_stop(v.listed, v.range)) refuse_read(load_section, *stop);
    if (const auto stop = deck::load_node_stop(v.nodes[0])) refuse_read(load_section, *stop);
    if (m.control.load_cases > 0) {
      if (const auto stop = deck::load_cases_stop(v.listed, v.range, m.control.load_cases))
        refuse_read(load_section, *stop);
    }
    if (const auto stop = deck::load_range_stop(v.nodes, v.listed, v.range)) refuse_read(load_section, *stop);
    if (!put_load_line(v, load_section, mixed, m, notices, PutMode::add)) ++dropped;
  }
  // Held without the blanks that pad them to three characters.
  std::vector<std::string>& codes = m.engine_only.load_type_codes;
  codes.clear();
  for (std::string code : types.codes()) codes.push_back(code.erase(code.find_last_not_of(' ') + 1));
}

void check_combination_limits(const std::optional<deck::CombinationDeck>& combination,
                              const std::optional<std::vector<deck::LoadLine>>& load, const PreModel& m) {
  const int cases = m.control.load_cases;
  if (m.counts.stiffness_mode != 0 || cases <= 0 || !combination || !deck::combinations_asked(*combination)) return;
  if (const auto stop = deck::combination_case_count_stop(cases)) refuse_read("COMBINATION", *stop);
  if (!load) return;
  deck::LoadCaseTypeCodes types;
  for (std::size_t k = 0; k < load->size(); ++k) {
    const deck::LoadLine& line = (*load)[k];
    if (!line.nodes.value || line.nodes.value->front() == 0) break;
    if (const auto stop = deck::combination_type_code_stop(types.take(line.t))) refuse_read(load_section, *stop);
    const std::array<int, 40> listed = ints<40>(line.c);
    const std::array<int, 3> range = ints<3>(line.l);
    if (const auto stop = deck::combination_case_stop("LOAD card", deck::highest_load_case(listed, range), cases))
      refuse_read(load_section, *stop);
  }
  if (const auto stop = deck::listed_type_counts_stop(deck::listed_type_counts(types.codes(), cases)))
    refuse_read("COMBINATION", *stop);
}

}  // namespace zandor::pre_model
