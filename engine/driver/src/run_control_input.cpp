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

void read_problem(FreeFormatReader& reader, model::ProblemTitle& title) {
  const auto width = static_cast<std::size_t>(model::ProblemTitle::width);
  if (reader.find_section("PROBLE")) {
    // A file that ends inside the title gives blank lines.
    title.line1 = reader.read_text_line(model::ProblemTitle::width).value_or(std::string(width, ' '));
    title.line2 = reader.read_text_line(model::ProblemTitle::width).value_or(std::string(width, ' '));
  } else {
    title.line1 = blank_filled(" Default Title - None Found", width);
    title.line2 = blank_filled(" No Second line found", width);
  }
}

void read_print(FreeFormatReader& reader, model::PrintFlags& print) {
  print = model::PrintFlags{};
  if (!reader.find_section("PRINT ")) return;
  reader.read_card();
  const std::array<std::pair<char, int*>, 11> switches = {{
      {'L', &print.coordinates},
      {'M', &print.materials},
      {'D', &print.pile_displacements},
      {'O', &print.out_of_balance},
      {'S', &print.soil_forces},
      {'P', &print.pile_forces},
      {'T', &print.pier_displacements},
      {'F', &print.pier_forces},
      {'C', &print.cap_stresses},
      {'B', &print.spring_forces},
      {'I', &print.interaction},
  }};
  for (const auto& [key, value] : switches) reader.read_ints(key, std::span<int>(value, 1));
}

bool is_separator(char c) { return c == ' ' || c == ','; }

// The values of control line 1 that stand without a key, wherever they stand
// on the line. The blank key reads from column 1 and stops at the first key,
// so "U=1 V=1.00 3" would give no load case at all; every key of this line
// takes one value, so blanking each key with its value leaves the unkeyed
// values in their order.
void read_unkeyed_ints(FreeFormatReader& reader, std::span<int> values) {
  InputCard& card = reader.card();
  const InputCard as_read = card;
  int c = 1;
  while (c <= card.length) {
    if (is_separator(card.at(c))) {
      ++c;
    } else if (c < card.length && card.at(c + 1) == '=') {
      int end = c + 2;
      while (end <= card.length && is_separator(card.at(end))) ++end;
      while (end <= card.length && !is_separator(card.at(end))) ++end;
      std::fill(card.text.begin() + (c - 1), card.text.begin() + (end - 1), ' ');
      c = end;
    } else {
      while (c <= card.length && !is_separator(card.at(c))) ++c;
    }
  }
  reader.read_ints(' ', values);
  card = as_read;
}

[[noreturn]] void no_control_header(DiagnosticSink& sink) {
  // The report and the screen say it differently.
  sink.add({Severity::stop, Shown::report_only, {" *** Error - No CONTROL header found "}});
  sink.stop(format_lines(
            "(/,/,' *** ERROR - The input file does not seem to have the',' correct data',/,"
            "' Data files from Version 5 MUST be read and',' re-saved using the generator.',/,"
            "' This new version uses',' a different input format and ONLY the generator can read',/,"
            "' the old (5.23) format.',/,/)"),
            Shown::screen_only);
}

void read_control_line_1(FreeFormatReader& reader, DiagnosticSink& sink, model::RunBlocks& blocks) {
  reader.read_card();
  auto& control = blocks.control;
  auto& run = blocks.run;

  int units = 0;
  reader.read_ints('U', std::span<int>(&units, 1));
  if (units < 0) units = 0;
  if (units > 3) units = 2;

  double version = 0.0;
  reader.read_reals('V', std::span<double>(&version, 1));
  control.input_version = nearest_int(100.0 * version);
  // Files of version 1.00 on in kips and inches are written in the mixed
  // English units (kips and feet, some pounds).
  if (control.input_version >= 100 && units == 0) units = 3;
  control.units = static_cast<model::UnitsOption>(units);

  run.stiffness_run = 0;
  reader.read_ints('S', std::span<int>(&run.stiffness_run, 1));
  blocks.structure_p = 0;
  reader.read_ints('P', std::span<int>(&blocks.structure_p, 1));
  run.nodes_per_pile = 17;
  reader.read_ints('N', std::span<int>(&run.nodes_per_pile, 1));
  run.nodes_per_pile = std::max(run.nodes_per_pile, 3);
  blocks.analysis.axial_batter = 0;
  reader.read_ints('Z', std::span<int>(&blocks.analysis.axial_batter, 1));

  int counts[2] = {0, 0};
  read_unkeyed_ints(reader, counts);
  run.numlc = counts[0];
  run.solver_choice = counts[1];
  if (run.numlc < 0) {
    // Every per-load-case array is sized by this count.
    sink.stop(format_lines("(/,' *** ERROR - The number of load cases NUMLC was given as ',I6,/,"
                                "' It must be 0 or more')",
                                {run.numlc}));
  }
  if (run.stiffness_run == 1 && run.numlc != 0) run.numlc = 1;
  run.nload = run.numlc;
}

void read_control_line_2(FreeFormatReader& reader, DiagnosticSink& sink, model::RunBlocks& blocks) {
  reader.read_card();
  auto& analysis = blocks.analysis;
  auto& run = blocks.run;

  run.iflex = 0;
  reader.read_ints('S', std::span<int>(&run.iflex, 1));
  if (const auto mode = soil_mode_of_iflex(run.iflex)) {
    analysis.mode = *mode;
  } else {
    sink.warning(format_lines("(/,'*** Warning - IFLEX was given as ',I2,' which is not',' valid.',/,"
                          "' It is changed to 0 for this run')",
                          {run.iflex}));
    analysis.mode = model::SoilInteractionMode::nonlinear_multipliers;
  }

  double tip[2] = {0.0, 0.0};
  reader.read_reals('T', tip);
  analysis.itip = nearest_int(tip[0]);
  analysis.tstif = std::min(tip[1], 1.0e20);

  run.nlopt = 0;
  reader.read_ints('P', std::span<int>(&run.nlopt, 1));
  if (run.nlopt < 1 || run.nlopt > 3) {
    sink.stop(format_lines("(/,' *** Error - NLOPT MUST BE INPUT AS',/,' 1 FOR LINEAR',"
                                "' MATERIAL ANALYSIS WITHOUT INTERACTION DIAGRAMS OR',/,"
                                "' 2 FOR NONLINEAR MATERIAL ANALYSIS. OR',/,"
                                "' 3 FOR LINAEAR MATERAIL ANALYSIS AND INTERACTION DIAGRAMS')"));
  }
}

void read_control_line_3(FreeFormatReader& reader, DiagnosticSink& sink, model::RunBlocks& blocks) {
  reader.read_card();
  auto& analysis = blocks.analysis;

  analysis.maxitn = 20;
  reader.read_ints('I', std::span<int>(&analysis.maxitn, 1));
  if (analysis.maxitn <= 0) {
    // With no iteration allowed no load case could be analysed.
    sink.warning(format_lines("(' *** Warning - MAXITN was given as ',I6,' and must be greater than 0',/,"
                          "' MAXITN is set to 20',/)",
                          {analysis.maxitn}));
    analysis.maxitn = 20;
  }

  analysis.toler = 0.0;
  reader.read_reals('T', std::span<double>(&analysis.toler, 1));
  if (analysis.toler <= 0.0) {
    sink.warning(format_lines("(' *** Warning - The convergence tolerance MUST be given in',/,"
                          "' force units and be greater than 0.0',/,' TOLER is set to 1.0',/)"));
    analysis.toler = 1.0;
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

void read_run_control(FreeFormatReader& reader, DiagnosticSink& sink, model::RunBlocks& blocks) {
  read_problem(reader, blocks.title);
  sink.note({" .................READING DATA"}, Shown::screen_only);
  read_print(reader, blocks.print);
  if (!reader.find_section("CONTRO")) no_control_header(sink);
  read_control_line_1(reader, sink, blocks);
  read_control_line_2(reader, sink, blocks);
  read_control_line_3(reader, sink, blocks);
}

}  // namespace zandor::driver
