/*
 * Writes the report's front matter and the echo of the foundation input. It prints a banner
 * carrying the release, then the input name and run time, the title, the print switches and the
 * units. Next come the pile length and each segment, the free height and cap controls, the pile
 * grid with its spacings and any missing piles, the iteration and tip-spring controls, and one
 * line naming the soil option. Each segment's shape is printed by visiting its geometry variant.
 * Pile length is scaled to the long-length unit its label names.
 */
#include "zandor/report/foundation_input_report.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/report_units.h"

namespace zandor::report {
namespace {

using model::UnitsOption;

// Any non-zero switch is on.
const char* switch_word(int value) { return value != 0 ? "YES" : " NO"; }

// Pads with blanks or cuts s to exactly width characters, so a title fills its whole field: "ABC"
// at width 5 becomes "ABC  ", and a longer line loses its tail.
std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// The IFLEX code the soil mode was read from, as the echo gives it.
int iflex_code(model::SoilInteractionMode mode) {
  // Only the no-multipliers and no-soil modes map to codes 1 and 2. Every other mode, the
  // half-space ones included, echoes as 0, and the option line printed later tells them apart.
  switch (mode) {
    case model::SoilInteractionMode::nonlinear_no_multipliers: return 1;
    case model::SoilInteractionMode::no_soil: return 2;
    default: return 0;
  }
}

void print_banner(Report& report) {
  // The release string is the block's only value; it fills the A field under the framed name line.
  report.block(
      "(15X,'This software is provided by its authors and contributors',/,"
      "15X,'\"as is\", without any warranty, expressed or implied,',/,"
      "15X,'including any implied warranty of fitness for a particular',/,"
      "15X,'purpose or of the accuracy of its results. Its authors',/,"
      "15X,'shall not be liable for any damages incurred through its',/,"
      "15X,'use. Every result is to be checked by a qualified engineer',/,"
      "15X,'before it is relied on. Distributed under the BSD-3-Clause',/,"
      "15X,'licence; see the LICENSE file of the distribution.',/,/,/,"
      "14X,'::::      Z A N D O R      ::::',/,"
      "29X,A,/,/,"
      "14X,'Engine of the ZANDOR suite for bridge piers on pile groups',/,"
      "14X,'Free software under the BSD-3-Clause licence',/,"
      "14X,'Built by the ZANDOR project',/,"
      "14X,'Written in C++20',/,/,"
      "8X,'THIS PROGRAM CALCULATES THE LATERAL AND AXIAL LOAD-','DEFLECTION',/,"
      "14X,'BEHAVIOR OF A PILE GROUP USING THE FEM TECHNIQUE.',/,"
      "8X,'Nonlinear pile and pier behavior using Discrete',' Elements',/,/,"
      "14X,'Questions and faults: the issue tracker of the project',/,"
      "14X,'Please give the input file with every report of a fault',/,/,"
      "1X,73('*'),/)",
      {kProgramRelease});
}

void print_segment(Report& report, const model::RunBlocks& blocks, const section::CurrentSection& s, int i) {
  const UnitsOption units = blocks.control.units;
  const common::ReportUnits& l = common::report_units(units);
  // Material option 1 echoes the segment's elastic constants (L, E, I2, I3, J, A). Any other
  // option prints only the length as given, followed by the shape lines below.
  const bool linear = blocks.run.nlopt == 1;
  if (linear) {
    report.block(
        "(/,24X,'INPUT FOR PILE SEGMENT ',I3,/,"
        "4X,'SECTION PILE LENGTH                  L = ',G16.8,1X,A,/,"
        "4X,'YOUNG`S MODULUS OF PILE              E = ',G16.8,1X,A,/,"
        "4X,'MOMENT OF INERTIA OF PILE (2 Axis)  I2 = ',G16.8,1X,A,/,"
        "4X,'MOMENT OF INERTIA OF PILE (3 Axis)  I3 = ',G16.8,1X,A,/,"
        "4X,'TORSIONAL MOMENT OF INERTIA OF PILE  J = ',G16.8,1X,A,/,"
        "4X,'AREA OF CROSS SECTION OF PILE        A = ',G16.8,1X,A,/)",
        {i, s.xpl, l.length, s.e, l.modulus, s.riner2, l.inertia, s.riner3, l.inertia, s.torj, l.inertia, s.area,
         l.area});
  } else {
    // The nonlinear line prints length_given with the long-length label, while the linear block
    // prints xpl with the plain length label.
    report.block(
        "(/,24X,'INPUT FOR PILE SEGMENT ',I3,/,4X,'SECTION PILE LENGTH                       L = ',G16.8,1X,A)",
        {i, s.length_given, l.long_length});
  }
  // A generic lambda over the geometry variant. Each branch is chosen at compile time by the
  // alternative's type, so an alternative with no branch prints no shape line.
  const auto shape = [&](const auto& g) {
    using G = std::decay_t<decltype(g)>;
    if constexpr (std::is_same_v<G, section::CircularGeometry>) {
      report.block("(4X,'CIRCULAR PILE                           DIA = ',G16.8,1X,A)", {s.dia, l.length});
    } else if constexpr (std::is_same_v<G, section::RectangularGeometry>) {
      // A zero depth counts as square, as does a depth equal to the width: width 12 with depth 0
      // prints SQUARE PILE WIDTH 12 and no DEPTH line.
      if (g.depth == 0.0 || g.depth == g.width) {
        report.block(
            "(4X,'SQUARE PILE                           WIDTH = ',G16.8,1X,A,/,"
            "4X,'EQUIVALENT DIAMETER for Soil            DIA = ',G16.8,1X,A)",
            {g.width, l.length, s.dia, l.length});
      } else {
        report.block(
            "(4X,'RECTANGULAR PILE                      WIDTH = ',G16.8,1X,A,/,"
            "4X,'RECTANGULAR PILE                      DEPTH = ',G16.8,1X,A,/,"
            "4X,'EQUIVALENT DIAMETER for Soil            DIA = ',G16.8,1X,A)",
            {g.width, l.length, g.depth, l.length, s.dia, l.length});
      }
    } else if constexpr (std::is_same_v<G, section::HPileGeometry>) {
      // The H-pile takes its width and depth from the flange width and depth of the nested h
      // record. The square, rectangular and H shapes all end with the equivalent diameter s.dia
      // used for soil.
      report.block(
          "(4X,'H-PILE                                WIDTH = ',G16.8,1X,A,/,"
          "4X,'                                      DEPTH = ',G16.8,1X,A,/,"
          "4X,'EQUIVALENT DIAMETER for Soil            DIA = ',G16.8,1X,A)",
          {g.h.flange_width, l.length, g.h.depth, l.length, s.dia, l.length});
    }
  };
  std::visit(shape, s.geometry);
}

void print_spacings(Report& report, const char* title, const char* label, std::span<const double> spacings) {
  std::vector<std::string> lines = format_lines("(/,4X,A,A)", {title, label});
  if (spacings.empty()) {
    // An empty spacing list still puts one blank line under the heading, so the layout does not
    // shift.
    lines.emplace_back();
  } else {
    // Seven spacings per line: ten spacings print as a row of seven and then a row of three. The
    // subspan length is capped at what remains.
    for (std::size_t at = 0; at < spacings.size(); at += 7) {
      const auto part = spacings.subspan(at, std::min<std::size_t>(7, spacings.size() - at));
      const auto row = format_lines("(7(1X,F10.2))", {part});
      lines.insert(lines.end(), row.begin(), row.end());
    }
  }
  report.block(lines);
}

}  // namespace

void print_foundation_input(Report& report, const model::RunBlocks& blocks, const FoundationInput& input) {
  const model::ControlParameters& c = blocks.control;
  const model::AnalysisControl& a = blocks.analysis;
  const UnitsOption units = c.units;
  const common::ReportUnits& l = common::report_units(units);
  const char* long_length = l.long_length;  // pile length and Z
  // Dividing by length_scale turns the stored pile length into the long-length unit that
  // long_length labels.
  const double long_scale = 1.0 / l.length_scale;

  print_banner(report);
  const RunDate& date = report.date();
  // The date and time come from the Report itself; month, day, hour and minute print in I2 fields
  // and the year in I4.
  report.block("(/,' Input File Used = \"',A,'\"',/,' Analysis Run on    ',I2,'-',I2,'-',I4,/,"
               "'          Run at    ',I2,':',I2,/)",
               {report.input_name(), date.month, date.day, date.year, date.hour, date.minute});
  report.block("(' Analysis File Title/Information =',/,A)",
               {padded(blocks.title.line1, model::ProblemTitle::width)});

  const model::PrintFlags& p = blocks.print;
  // The eleven switches must stay in the same order as their labels; each reads YES when non-zero
  // and NO when zero.
  report.block(
      "(/,' *** Selective Print Output Control ***',/,'                                        Print On',/,"
      "' Pile and Structural coordinates           ',A,/,' Pier material properties                  ',A,/,"
      "' Pile displacement                         ',A,/,' Out of balance forces                     ',A,/,"
      "' Soil response forces                      ',A,/,' Pile element forces                       ',A,/,"
      "' Pier columns and pier cap displacement    ',A,/,' Pier columns and pier cap force output    ',A,/,"
      "' Pile cap stress/moment output.            ',A,/,' Bridge simulation spring force output     ',A,/,"
      "' Interaction diagram data for pile and pier',A,/,/)",
      {switch_word(p.coordinates), switch_word(p.materials), switch_word(p.pile_displacements),
       switch_word(p.out_of_balance), switch_word(p.soil_forces), switch_word(p.pile_forces),
       switch_word(p.pier_displacements), switch_word(p.pier_forces), switch_word(p.cap_stresses),
       switch_word(p.spring_forces), switch_word(p.interaction)});
  report.block("(' Analysis Units Specified are: ',A,/)", {padded(l.system_name, 41)});

  // NSEG is the number of stored segments, and each segment is headed with its 1-based number.
  const int nseg = static_cast<int>(input.segments.size());
  report.block(
      "(/,24X,'INPUT FOR FOUNDATION ANALYSIS',/,/,4X,'UNITS ARE                              : ',A,/,"
      "4X,'TOTAL PILE LENGTH                         L = ',G16.8,1X,A,/,"
      "4X,'NUMBER OF SEGMENT IN THE PILES         NSEG = ',I3)",
      {padded(blocks.title.line2, model::ProblemTitle::width), input.pile_length * long_scale, long_length, nseg});
  for (int i = 0; i < nseg; ++i) print_segment(report, blocks, input.segments[static_cast<std::size_t>(i)], i + 1);

  // Cap bearing and cap lateral resistance read YES only when positive, so a negative code prints
  // NO, unlike the switches above where any non-zero value is on.
  report.block(
      "(/,4X,'HEIGHT OF PILE GROUP ABOVE GROUND LEVEL   Z = ',G16.8,1X,A,/,"
      "4X,'STATIC/CYCLIC LOAD CODE                KCYC = ',I5,/,"
      "4X,'(KCYC=0 for static load, KCKC>0 for # Cycles)',/,"
      "4X,'FIXITY OF PILE CAP                     KFIX = ',I5,/,"
      "4X,'(KFIX=0, For Pinned Head, =1 for Fixed head)',/,"
      "4X,'Partial Fixity Factor (KFIX must=1)         = ',F10.5,/,"
      "4X,'Reduction factor on moment & axial capacity of',/,"
      "4X,'top sub-element of pile free length',/,"
      "4X,'BEARING CAPACITY OF CAP INCLUDED            = ',A,/,"
      "4X,'GAP BETWEEN CAP AND GROUND BEFORE BEARING   = ',G12.4,1X,A,/,"
      "4X,'LATERAL RESISTANCE OF CAP INCLUDED          = ',A)",
      {input.free_height, long_length, input.kcyc, input.kfix, input.partial_fixity,
       input.cap_bearing > 0 ? "YES" : " NO", input.cap_gap, l.length, input.cap_lateral > 0 ? "YES" : " NO"});
  report.block(
      "(4X,'# OF PILES IN X DIRECTION               NPX = ',I5,/,"
      "4X,'# OF PILES IN Y DIRECTION               NPY = ',I5,/)",
      {input.npx, input.npy});
  print_spacings(report, " X DIRECTION PILE SPACINGS", l.length_words, input.x_spacings);
  print_spacings(report, " NEGATIVE Y DIRECTION PILE SPACINGS", l.length_words, input.y_spacings);

  // The missing-pile table appears only when piles are missing; its heading carries their count as
  // NMPIL.
  if (!input.missing.empty()) {
    ReportTable table(report, format_lines("(/,4X,'NUMBER OF MISSING PILES               NMPIL = ',I5,/,"
                                           "4X,'LOCATION OF MISSING PILES IN X-Y PLANE:',/,4X,'X-ID#',3X,'Y-ID#')",
                                           {static_cast<int>(input.missing.size())}));
    table.start(5);
    // Each entry holds the X and Y grid indices of one missing pile.
    for (const auto& m : input.missing) table.row("(4X,I5,3X,I5)", {m[0], m[1]});
  }

  report.block(
      "(/,4X,'MAXIMUM # OF ITERATIONS              MAXITN = ',I5,/,"
      "4X,'TOLERANCE                             TOLER = ',G16.8,1X,A,/,"
      "4X,'SOIL BEHAVIOR OPTION                  IFLEX = ',I5,/,"
      "4X,'IFLEX=0, PY Multipliers Input',/,4X,'     =1, PY Multipliers Defaulted to 1.0',/,"
      "4X,'     =2, No SOIL (Must use tip springs)',/,/,"
      "4X,'LINEAR PILE TIP SPRING OPTION          ITIP = ',I5,/,"
      "4X,'(ITIP=0 is no spring, 1= axial only, 2= all DOF)',/,"
      "4X,'LINEAR PILE TIP STIFFNESS             TSTIF = ',G16.8,1X,A,/)",
      {a.maxitn, a.toler, l.force, iflex_code(input.soil_mode), input.tips.itip, input.tips.tstif, l.stiffness});

  // The option line is chosen by soil mode; no_soil_no_structure leaves it null, so no line is
  // printed for that mode.
  const char* option = nullptr;
  switch (input.soil_mode) {
    case model::SoilInteractionMode::nonlinear_multipliers: option = "*** PY MULTIPLIERS WILL BE USED ***"; break;
    case model::SoilInteractionMode::halfspace_linear:
      option = "***LINEAR PILE-SOIL-PILE SPRINGS WILL BE USED***";
      break;
    case model::SoilInteractionMode::halfspace_two_stage:
      option = "***LATENT LINEAR PILE-SOIL-PILE SPRINGS WILL BE USED***";
      break;
    case model::SoilInteractionMode::nonlinear_no_multipliers:
      option = "*** PY MULTIPLIERS WILL ALL BE SET TO 1 ***";
      break;
    case model::SoilInteractionMode::no_soil: option = "*** NO SOIL WILL BE INCLUDED ***"; break;
    case model::SoilInteractionMode::no_soil_no_structure: break;
  }
  if (option != nullptr) report.block("(A)", {option});
  // The axial efficiency closes the echo and applies to every pile alike.
  report.block("(/,4X,'AXIAL PILE EFFICEINCY (on all piles)  AXEFF = ',F6.3,/)", {input.axeff});
}

}  // namespace zandor::report
