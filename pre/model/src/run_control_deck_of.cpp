#include <algorithm>
#include <string>

#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/load_spring_list.h"
#include "zandor/pre_model/typed_value.h"

#include "comment_card.h"

namespace zandor::pre_model {

namespace {

// The 79 columns of a title line the model holds, without trailing blanks.
std::string title_of(const std::string& line) {
  std::string t = line.substr(0, std::min<std::size_t>(line.size(), 79));
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

}  // namespace

deck::RunControlDeck run_control_deck_of(const PreModel& m, UnitForm form) {
  deck::RunControlDeck d;
  d.problem.emplace();
  d.problem->title = title_of(m.texts.title);
  d.problem->second_line = title_of(m.texts.units_line);
  // After the title lines: before them, a comment would be read as the title.
  d.problem->closing_comments = deck::comment_cards(comment_cards_of(m, comment_owner::problem));
  d.problem->head_comments = deck::comment_cards(comment_cards_of(m, comment_owner::file_head));
  deck::PrintDeck print;
  print.card.messages = comment_cards_of(m, comment_owner::print);
  for (std::size_t k = 0; k < print.switches.size(); ++k) print.switches[k] = given<int>(m.print[k]);
  d.print = print;

  deck::ControlDeck c;
  c.line1.card.messages = comment_cards_of(m, comment_owner::control);
  const EngineOnlyValues& kept = m.engine_only;
  // A save never lowers the number of load cases: wall and mast cases live
  // only in their load-factor table.
  c.line1.counts = {std::max(m.control.load_cases, max_load_case(m.load_list)), kept.solver_choice};
  c.line1.u = given<int>(static_cast<int>(m.control.units_code));
  c.line1.s = given<int>(m.counts.stiffness_mode);
  c.line1.v = given(form == UnitForm::mixed ? 1.0 : 0.0);
  if (kept.structure_p != 0) c.line1.p = given<int>(kept.structure_p);
  if (kept.nodes_per_pile != 0) c.line1.n = given<int>(kept.nodes_per_pile);
  if (kept.axial_batter_given) c.line1.z = given<int>(kept.axial_batter);
  c.line2.s = given<int>(m.soil.iflex);
  c.line2.t = given(std::vector<double>{static_cast<double>(m.soil.itip), m.in_full.written(ValuePlace::run_control, 0, 0, m.soil.tstif)});
  c.line2.p = given<int>(m.control.nlopt);
  c.line3.i = given<int>(m.control.max_iterations);
  c.line3.t = given(m.in_full.written(ValuePlace::run_control, 0, 1, m.control.tolerance));
  d.control = c;
  return d;
}

}  // namespace zandor::pre_model
