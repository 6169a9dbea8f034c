#include "zandor/pre_model/model_from_deck.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/deck/model_stops.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/generation/batter.h"
#include "zandor/generation/cap_grid.h"
#include "zandor/pre_model/input_reader.h"
#include "comment_card.h"
#include "deck_values.h"
#include "mixed_units.h"

namespace zandor::pre_model {

namespace {

// The model holds 79 columns of a title line.
std::string title_text(const std::string& line) {
  std::string t = line.substr(0, std::min<std::size_t>(line.size(), 79));
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

void take_problem(const std::optional<deck::ProblemDeck>& problem, ModelTexts& texts) {
  texts.title = " Default Title - None Found";
  texts.units_line = " No Second line found";
  if (!problem) return;
  if (problem->lines_in_file >= 1) texts.title = title_text(problem->title);
  if (problem->lines_in_file >= 2) texts.units_line = title_text(problem->second_line);
}

void take_print(const std::optional<deck::PrintDeck>& print, PreModel& m) {
  m.print.fill(0);
  if (!print) return;
  for (std::size_t k = 0; k < deck::print_keys.size(); ++k) m.print[k] = print->switches[k].value_or(0);
}

constexpr std::string_view control_section = "CONTROL";

void end_inside_control(const deck::CardMessages& card) {
  if (card.at_end) fail_read("The input file ends inside the CONTROL section");
}

void take_control(const std::optional<deck::ControlDeck>& control, PreModel& m) {
  if (!control) fail_read("The choosen input file does not", "have a CONTROL header - choose another");
  const deck::ControlLine1& l1 = control->line1;
  end_inside_control(l1.card);
  // The count and the solver choice stand without a key, before, between or
  // after the keys, as the engine reads them.
  m.control.load_cases = l1.counts[0];
  if (const auto stop = deck::load_case_count_stop(m.control.load_cases)) refuse_read(control_section, *stop);
  check_read_bound(control_section, "NUMLC", m.control.load_cases, 0, 1000000);
  EngineOnlyValues& kept = m.engine_only;
  kept.solver_choice = l1.counts[1];
  // The model holds a file in the mixed English units in kips and inches,
  // its form a layout code of 100 or more, whether U= 3 or V= gave it.
  const int version = deck::layout_version(l1.v.value_or(0.0));
  const UnitsOption units = deck::units_option(l1.u.value_or(0), version);
  const bool mixed = units == UnitsOption::english_mixed;
  m.control.units_code = mixed ? UnitsOption::kips_inches : units;
  m.control.values_units = m.control.units_code;
  m.control.input_format_code = mixed ? std::max(version, 100) : units == UnitsOption::kips_inches ? version : 0;
  m.counts.stiffness_mode = l1.s.value_or(0);
  if (const auto stop = deck::stiffness_run_stop(m.counts.stiffness_mode)) refuse_read(control_section, *stop);
  kept.structure_p = l1.p.value_or(0);
  // Kept as 0 when not given, so that it is saved as not given.
  kept.nodes_per_pile = l1.n.given() ? deck::nodes_per_pile(l1.n.value_or(0)) : 0;
  if (const auto stop = deck::nodes_per_pile_stop(kept.nodes_per_pile)) refuse_read(control_section, *stop);
  kept.axial_batter_given = l1.z.given();
  kept.axial_batter = l1.z.value_or(0);

  const deck::ControlLine2& l2 = control->line2;
  end_inside_control(l2.card);
  // The engine runs a positive IFLEX past 2 as 0 (with a warning): as 3,
  // the saved file would leave out the p-y multipliers the run reads.
  m.soil.iflex = l2.s.value_or(0);
  if (const auto stop = deck::soil_option_stop(m.soil.iflex)) refuse_read(control_section, *stop);
  if (m.soil.iflex > 2) m.soil.iflex = 0;
  // T= gives the tip option and the tip stiffness; one not typed is 0.
  const std::vector<double> tip = l2.t.value_or({});
  const auto tip_value = [&tip](std::size_t k) { return k < tip.size() ? static_cast<float>(tip[k]) : 0.0f; };
  m.soil.itip = nearest(tip_value(0));
  m.soil.tstif = tip_value(1);
  if (const auto stop = deck::tip_stiffness_stop(m.soil.itip, tip.size() > 1 ? tip[1] : 0.0))
    refuse_read(control_section, *stop);
  if (tip.size() > 1) m.in_full.hold(ValuePlace::run_control, 0, 0, tip[1]);
  // No default: the engine stops on a file without it.
  m.control.nlopt = l2.p.value_or(0);
  if (const auto stop = deck::nonlinear_option_stop(m.control.nlopt)) refuse_read(control_section, *stop);

  const deck::ControlLine3& l3 = control->line3;
  end_inside_control(l3.card);
  // Saved as the run takes it: an I= of 0 or less (2.0 reads as 0) runs with
  // the default.
  m.control.max_iterations = deck::max_iterations(l3.i.value_or(deck::default_max_iterations));
  m.control.tolerance = static_cast<float>(l3.t.value_or(deck::default_tolerance));
  if (l3.t.given()) m.in_full.hold(ValuePlace::run_control, 0, 1, *l3.t.value);
}

constexpr std::string_view missing_section = "MISSING";

GivenReal given_real(const deck::Key<double>& key) { return {key.given(), static_cast<float>(key.value_or(0.0))}; }

}  // namespace

void take_missing(const std::optional<deck::MissingDeck>& missing, PreModel& m, Notices& notices) {
  m.grid.missing = 0;
  if (!missing) return;
  if (missing->count_past_file_end) fail_read("The input file ends inside the MISSING section");
  keep_comment_cards(missing->count_held, comment_owner::missing, m);
  for (const deck::HeldMessages& held : missing->positions_held) keep_comment_cards(held, comment_owner::missing, m);
  keep_comment_cards(held_comment_cards(missing->closing_comments), comment_owner::missing, m);
  if (const auto stop = deck::missing_count_stop(missing->count, static_cast<long long>(m.grid.npx) * m.grid.npy))
    refuse_read(missing_section, *stop);
  check_read_bound(missing_section, "number of missing piles", missing->count, 0, m.grid.npx * m.grid.npy - 1);
  // A list the file's end cuts short is refused, not ended there: the
  // engine reads every position counted and stops at the first past the
  // end, so a saved list of those given would analyse where this file
  // cannot.
  if (std::cmp_less(missing->positions.size(), missing->count) ||
      (missing->positions_past_file_end && !missing->positions.empty()))
    fail_read("The input file ends inside the MISSING section");
  // Every position the count reads, a line of 0 0 among them, names a pile.
  std::vector<int> pairs;
  for (const std::array<int, 2>& pair : missing->positions) pairs.insert(pairs.end(), pair.begin(), pair.end());
  if (const auto stop = deck::missing_positions_stop(pairs, m.grid.npx, m.grid.npy)) refuse_read(missing_section, *stop);
  for (const std::array<int, 2>& pair : missing->positions) {
    m.arrays.mspile(0, m.grid.missing) = pair[0];
    m.arrays.mspile(1, m.grid.missing) = pair[1];
    ++m.grid.missing;
  }
  if (missing->first_after_count > 0)
    notices.message_box("More missing piles specified than the", "number under MISSING header - extra skipped");
}

void take_batter(std::span<const deck::BatterLine> lines, int piles, std::string_view section, PreModel& m,
                 Notices& notices) {
  auto& b = m.arrays.xycbat;
  std::fill(b.data.begin(), b.data.end(), 0.0f);
  bool converted_shown = false;
  for (const deck::BatterLine& line : lines) {
    keep_comment_cards(line.held, comment_owner::batter, m);
    if (line.past_file_end) fail_read("The input file ends inside the " + std::string(section) + " section");
    if (line.ends_section()) return;
    if (const auto stop = deck::batter_range_stop(line.range, line.piles[0] != 0)) refuse_read(section, *stop);
    // As slopes, the old form converted as the engine takes it.
    float v[3];
    double full[3];  // a run per 12 as the very slope the run divides it into
    const double typed[3] = {line.x, line.y, line.corner};
    for (const auto& [key, value] : {std::pair{"X", line.x}, std::pair{"Y", line.y}, std::pair{"C", line.corner}})
      if (const auto stop = deck::batter_stop(key, value)) refuse_read(section, *stop);
    for (int c = 0; c < 3; ++c) {
      const generation::BatterSlope slope = generation::batter_slope(typed[c]);
      v[c] = static_cast<float>(slope.slope);
      full[c] = slope.slope;
      if (!slope.old_form || converted_shown) continue;
      notices.message_box("Batter converted to slope", "(tangent of angle from vert)");
      converted_shown = true;
    }
    const int rows = std::min(piles, b.rows);
    const std::vector<long long> targets = deck::batter_line_piles(line, rows);
    for (const long long q : targets) {
      if (const auto stop = deck::batter_pile_stop(q, piles)) refuse_read(section, *stop);
      check_read_bound(section, "pile", q, 1, rows);
      for (int c = 0; c < 3; ++c) {
        b(static_cast<int>(q) - 1, c) = v[c];
        m.in_full.hold(ValuePlace::batter, static_cast<int>(q) - 1, c, full[c]);
      }
    }
  }
}

void take_cap_and_remove(const std::optional<deck::CapSection>& cap,
                         const std::optional<std::vector<deck::RemoveLine>>& remove, bool mixed, PreModel& m,
                         Notices& notices) {
  const float length = mixed ? mixed_form::feet : 1.0f;
  m.cap.own_thickness_cells = 0;
  m.cap.removed_cells = 0;
  // The piles analysed alone (IFLEX -5 over a SOIL section): the run builds
  // no cap, reads neither section and stops on none of their values, which
  // are kept as read.
  const bool built = !piles_alone(m);
  const auto judge = [built](const std::optional<Message>& stop) {
    if (built && stop) refuse_read("CAP", *stop);
  };
  const int cells_x = std::max(m.grid.npx - 1, 1);
  const int cells_y = std::max(m.grid.npy - 1, 1);
  // The run judges the cells' thicknesses after the cap's material.
  std::optional<Message> cell_stop;
  if (cap) {
    keep_comment_cards(cap->card.messages, comment_owner::cap, m);
    for (const deck::CapCellLine& line : cap->cells) keep_comment_cards(line.card.messages, comment_owner::cap, m);
    // The engine's values where the line gives none, not the model's before.
    m.cap.e = real_or(cap->e, static_cast<float>(deck::default_cap_modulus));
    m.cap.u = real_or(cap->u, static_cast<float>(deck::default_cap_poisson));
    if (cap->t.given()) m.cap.t = static_cast<float>(*cap->t.value) * length;
    m.cap.w = real_or(cap->w, m.cap.w);
    EngineOnlyValues& kept = m.engine_only;
    kept.cap_g = given_real(cap->g);
    kept.cap_m = given_real(cap->m);
    kept.cap_r = given_real(cap->r);
    // The line's values in full, as the engine takes them.
    const auto hold = [&m](int column, const deck::Key<double>& key, double factor, float read) {
      if (key.given()) m.in_full.hold(ValuePlace::cap_line, 0, column, *key.value * factor, read);
    };
    hold(0, cap->e, 1.0, m.cap.e);
    hold(1, cap->u, 1.0, m.cap.u);
    hold(2, cap->t, length, m.cap.t);
    hold(3, cap->g, 1.0, kept.cap_g.value);
    hold(4, cap->m, 1.0, kept.cap_m.value);
    hold(5, cap->r, 1.0, kept.cap_r.value);
    // The run reads a line for each cell at most (one for a grid of none),
    // and stops where the file ends before the line of 0.
    const auto most = static_cast<std::size_t>(std::max(cells_x * cells_y, 1));
    for (std::size_t k = 0; k < std::min(most, cap->cells.size()); ++k) {
      const deck::CapCellLine& line = cap->cells[k];
      if (line.card.at_end && built) fail_read("The input file ends inside the CAP section");
      const std::array<int, 2> cell = ints<2>(line.cell);
      if (cell[0] == 0) break;
      if (line.t.given() && !cell_stop) cell_stop = deck::cap_cell_thickness_stop(cell[0], cell[1], *line.t.value);
      if (!generation::cap_cell_in_grid(cell[0], cell[1], cells_x, cells_y)) {
        // The run forms no cap shells on a grid without cells, and reads
        // no cell there.
        if (m.grid.npx > 1 && m.grid.npy > 1 && built)
          tell_in_run_words(generation::thickness_cell_outside(cell[0], cell[1]), notices);
        continue;
      }
      const int n = m.cap.own_thickness_cells++;
      m.arrays.lthcap(n, 0) = cell[0];
      m.arrays.lthcap(n, 1) = cell[1];
      m.arrays.thcap(n, 0) = static_cast<float>(line.t.value_or(0.0)) * length;
      m.in_full.hold(ValuePlace::cap_cells, cell[0], cell[1], line.t.value_or(0.0) * length, m.arrays.thcap(n, 0));
    }
  }
  if (remove) {
    for (const deck::RemoveLine& line : *remove) keep_comment_cards(line.card.messages, comment_owner::remove, m);
    // As the run reads them: a line for each cell at most, and a cell
    // outside the grid passed over with the run's warning.
    const auto most = static_cast<std::size_t>(std::max((m.grid.npx - 1) * (m.grid.npy - 1), 0));
    for (std::size_t k = 0; k < std::min(most, remove->size()); ++k) {
      if ((*remove)[k].card.at_end && built) fail_read("The input file ends inside the REMOVE section");
      const std::array<int, 2> cell = ints<2>((*remove)[k].cell);
      if (cell[0] == 0) break;
      if (!generation::cap_cell_in_grid(cell[0], cell[1], m.grid.npx - 1, m.grid.npy - 1)) {
        if (built) tell_in_run_words(generation::removed_cell_outside(cell[0], cell[1]), notices);
        continue;
      }
      const int n = m.cap.removed_cells++;
      m.arrays.lrmcap(n, 0) = cell[0];
      m.arrays.lrmcap(n, 1) = cell[1];
    }
  }
  // The run reads the cap's material and thickness where cap cells remain.
  const bool cells_remain = m.grid.npx > 1 && m.grid.npy > 1 && (m.grid.npx - 1) * (m.grid.npy - 1) > m.cap.removed_cells;
  judge(deck::cap_section_stop(cap.has_value(), cells_remain));
  if (!cap) return;
  judge(deck::cap_rule_weight_stop(cap->r.value_or(deck::cap_rule_weight_unset)));
  if (cells_remain) judge(deck::cap_material_stop(cap->e.value_or(29000.0), cap->u.value_or(0.3), cap->g.value_or(0.0)));
  judge(cell_stop);
  if (!cells_remain) return;
  std::vector<bool> given(static_cast<std::size_t>((m.grid.npx - 1) * (m.grid.npy - 1)), false);
  for (int k = 0; k < m.cap.own_thickness_cells; ++k)
    if (m.arrays.thcap(k, 0) > 0.0f)
      given[static_cast<std::size_t>((m.arrays.lthcap(k, 1) - 1) * (m.grid.npx - 1) + m.arrays.lthcap(k, 0) - 1)] = true;
  const bool every_cell = std::all_of(given.begin(), given.end(), [](bool g) { return g; });
  judge(deck::cap_thickness_stop(cap->t.value_or(0.0), every_cell));
}

deck::DeckSettings deck_settings(const PreModel& m) {
  return {.units = static_cast<int>(m.control.units_code),
          .mode = m.soil.iflex,
          .numlc = m.control.load_cases,
          .nlopt = m.control.nlopt,
          .nodes_per_pile = m.engine_only.nodes_per_pile,
          .stiffness_run = m.counts.stiffness_mode == 1};
}

namespace {

// The comment cards of PROBLEM, PRINT and CONTROL, each section's own.
void keep_run_control_comments(const deck::RunControlDeck& control, PreModel& model) {
  if (control.problem) {
    keep_comment_cards(held_comment_cards(control.problem->head_comments), comment_owner::file_head, model);
    keep_comment_cards(held_comment_cards(control.problem->closing_comments), comment_owner::problem, model);
  }
  if (control.print) {
    keep_comment_cards(control.print->card.messages, comment_owner::print, model);
    keep_comment_cards(held_comment_cards(control.print->closing_comments), comment_owner::print, model);
  }
  if (control.control) {
    const deck::ControlDeck& c = *control.control;
    for (const deck::CardMessages* card : {&c.line1.card, &c.line2.card, &c.line3.card})
      keep_comment_cards(card->messages, comment_owner::control, model);
    keep_comment_cards(held_comment_cards(c.closing_comments), comment_owner::control, model);
  }
}

}  // namespace

void take_run_control(const deck::RunControlDeck& control, PreModel& model) {
  take_problem(control.problem, model.texts);
  take_print(control.print, model);
  take_control(control.control, model);
  keep_run_control_comments(control, model);
}

}  // namespace zandor::pre_model
