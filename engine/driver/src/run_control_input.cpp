#include "zandor/driver/run_control_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/diagnostics.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/structure_domains.h"

namespace zandor::driver {

namespace {

// Nearest integer, held inside the 4-byte range (the reader never gives an
// infinite or NaN value).
int nearest_int(double x) {
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::round(x), lo, hi));
}

std::string blank_filled(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The file's line cut or blank-filled to the title's width.
void take_problem(const std::optional<deck::ProblemDeck>& problem, model::ProblemTitle& title) {
  const auto width = static_cast<std::size_t>(model::ProblemTitle::width);
  if (problem) {
    title.line1 = blank_filled(problem->title.substr(0, std::min(problem->title.size(), width)), width);
    title.line2 = blank_filled(problem->second_line.substr(0, std::min(problem->second_line.size(), width)), width);
  } else {
    title.line1 = blank_filled(" Default Title - None Found", width);
    title.line2 = blank_filled(" No Second line found", width);
  }
}

// The key's value told as it is taken: an absent key leaves `current`.
template <class T>
T take(const deck::Key<T>& key, ReaderEcho& echo, const T& current) {
  deck::replay(key.messages, echo);
  return key.value_or(current);
}

void take_print(const std::optional<deck::PrintDeck>& deck, ReaderEcho& echo, model::PrintFlags& print) {
  print = model::PrintFlags{};
  if (!deck) return;
  deck::replay(deck->card.messages, echo);
  // In the order of deck::print_keys.
  const std::array<int*, deck::print_keys.size()> switches = {
      &print.coordinates,  &print.materials,   &print.pile_displacements, &print.out_of_balance,
      &print.soil_forces,  &print.pile_forces, &print.pier_displacements, &print.pier_forces,
      &print.cap_stresses, &print.spring_forces, &print.interaction,
  };
  for (std::size_t k = 0; k < switches.size(); ++k) *switches[k] = take(deck->switches[k], echo, *switches[k]);
}

[[noreturn]] void no_control_header(const deck::RunControlDeck& deck, DiagnosticSink& sink) {
  // The report and the screen say it differently.
  std::vector<std::string> report = deck::no_control_header_words(deck).value_or(std::vector<std::string>{});
  std::vector<std::string> screen =
      format_lines("(/,/,' *** ERROR - The input file does not seem to have the',' correct data',/,"
                   "' Data files from Version 5 MUST be read and',' re-saved using the generator.',/,"
                   "' This new version uses',' a different input format and ONLY the generator can read',/,"
                   "' the old (5.23) format.',/,/)");
  // A PROBLEM section without its ':' line hides every later header, CONTROL
  // among them: that, not the file's version, is what the user must mend.
  if (report.size() > 1) screen.insert(screen.end() - 2, report.back());  // before the text's two closing line ends
  sink.add({Severity::stop, Shown::report_only, std::move(report)});
  sink.stop(std::move(screen), Shown::screen_only);
}

void take_control_line_1(const deck::ControlLine1& line, ReaderEcho& echo, DiagnosticSink& sink,
                         model::RunBlocks& blocks) {
  deck::replay(line.card.messages, echo);
  auto& control = blocks.control;
  auto& run = blocks.run;

  const int units = take(line.u, echo, 0);
  control.input_version = deck::layout_version(take(line.v, echo, 0.0));
  control.units = deck::units_option(units, control.input_version);

  run.stiffness_run = take(line.s, echo, 0);
  blocks.structure_p = take(line.p, echo, 0);
  run.nodes_per_pile = deck::nodes_per_pile(take(line.n, echo, deck::default_nodes_per_pile));
  // Stopped where it is read: every pile array of the run is sized by it.
  if (const auto stop = deck::nodes_per_pile_stop(run.nodes_per_pile)) stop->stop(sink);
  blocks.analysis.axial_batter = take(line.z, echo, 0);

  deck::replay(line.counts_held, echo);
  run.numlc = line.counts[0];
  run.solver_choice = line.counts[1];
  if (const auto stop = deck::load_case_count_stop(run.numlc)) stop->stop(sink);
  if (const auto stop = deck::stiffness_run_stop(run.stiffness_run)) stop->stop(sink);
  if (run.stiffness_run == 1 && run.numlc != 0) run.numlc = 1;
}

void take_control_line_2(const deck::ControlLine2& line, ReaderEcho& echo, DiagnosticSink& sink,
                         model::RunBlocks& blocks) {
  deck::replay(line.card.messages, echo);
  auto& analysis = blocks.analysis;
  auto& run = blocks.run;

  run.iflex = take(line.s, echo, 0);
  if (const auto mode = soil_mode_of_iflex(run.iflex)) {
    analysis.mode = *mode;
  } else {
    sink.warning(message_lines("(/,'*** Warning - IFLEX was given as ',I2,' which is not',' valid.',/,"
                          "' It is changed to 0 for this run')",
                          {run.iflex}));
    analysis.mode = model::SoilInteractionMode::nonlinear_multipliers;
  }

  // ITIP and TSTIF; those the line does not give are 0.
  std::array<double, 2> tip{};
  const std::vector<double> given = take(line.t, echo, std::vector<double>{});
  std::copy_n(given.begin(), std::min(given.size(), tip.size()), tip.begin());
  analysis.itip = nearest_int(tip[0]);
  if (analysis.itip < 0 || analysis.itip > 2) {
    // Any other code puts no spring at the tips: said, as for IFLEX.
    sink.warning(message_lines("(/,'*** Warning - ITIP was given as ',I6,' which is not',' valid (0, 1 or 2).',/,"
                              "' It is changed to 0 (no tip spring) for this run')",
                              {analysis.itip}));
    analysis.itip = 0;
  }
  if (auto stop = deck::tip_stiffness_stop(analysis.itip, tip[1])) stop->stop(sink);
  analysis.tstif = std::min(tip[1], 1.0e20);

  run.nlopt = take(line.p, echo, 0);
  if (const auto stop = deck::nonlinear_option_stop(run.nlopt)) stop->stop(sink);
}

void take_control_line_3(const deck::ControlLine3& line, ReaderEcho& echo, DiagnosticSink& sink,
                         model::RunBlocks& blocks) {
  deck::replay(line.card.messages, echo);
  auto& analysis = blocks.analysis;

  analysis.maxitn = take(line.i, echo, deck::default_max_iterations);
  if (analysis.maxitn <= 0) {
    // With no iteration allowed no load case could be analysed.
    sink.warning(message_lines("(' *** Warning - MAXITN was given as ',I6,' and must be greater than 0',/,"
                          "' MAXITN is set to 20',/)",
                          {analysis.maxitn}));
    analysis.maxitn = deck::max_iterations(analysis.maxitn);
  }

  analysis.toler = take(line.t, echo, 0.0);
  if (analysis.toler <= 0.0) {
    sink.warning(message_lines("(' *** Warning - The convergence tolerance MUST be given in',/,"
                          "' force units and be greater than 0.0',/,' TOLER is set to 1.0',/)"));
    analysis.toler = deck::default_tolerance;
  }
}

}  // namespace

std::optional<model::SoilInteractionMode> soil_mode_of_iflex(int iflex) {
  if (iflex == 0) return model::SoilInteractionMode::nonlinear_multipliers;
  if (iflex == 1) return model::SoilInteractionMode::nonlinear_no_multipliers;
  if (iflex == 2) return model::SoilInteractionMode::no_soil;
  if (iflex > 0) return std::nullopt;
  // A negative value selects the mode of its magnitude; those past 5 are
  // refused in generation.
  const int magnitude = iflex == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -iflex;
  return static_cast<model::SoilInteractionMode>(magnitude);
}

void read_run_control(const deck::RunControlDeck& deck, DiagnosticSink& sink, model::RunBlocks& blocks) {
  SinkEcho echo(sink);
  take_problem(deck.problem, blocks.title);
  sink.note({" .................READING DATA"}, Shown::screen_only);
  take_print(deck.print, echo, blocks.print);
  if (!deck.control) no_control_header(deck, sink);
  take_control_line_1(deck.control->line1, echo, sink, blocks);
  take_control_line_2(deck.control->line2, echo, sink, blocks);
  take_control_line_3(deck.control->line3, echo, sink, blocks);
}

}  // namespace zandor::driver
