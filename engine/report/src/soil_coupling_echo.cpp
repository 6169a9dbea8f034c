/*
 * Echoes the half-space soil properties used for pile-soil coupling, for the two half-space modes
 * only: modulus, shear modulus and Poisson's ratio, plus the first-stage force and moment
 * tolerances in the two-stage mode. All lines are collected first and sent as one report block,
 * with unit labels taken from the units option.
 */
#include "zandor/report/soil_coupling_echo.h"

#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"
#include "zandor/common/report_units.h"

namespace zandor::report {

namespace {

struct Labels {
  const char* stress;
  const char* force;
  const char* moment;
};

Labels labels(model::UnitsOption units) {
  const common::ReportUnits& u = common::report_units(units);
  // The moment label comes from the moment_reversed field of the unit table.
  return {u.modulus, u.force, u.moment_reversed};
}

}  // namespace

void print_soil_coupling(Report& report, model::UnitsOption units, model::SoilInteractionMode mode,
                         const soil::HalfspaceSoil& h, const analysis::ConvergenceTolerances& t) {
  using model::SoilInteractionMode;
  // Any other interaction mode prints nothing, not even an empty block.
  if (mode != SoilInteractionMode::halfspace_linear && mode != SoilInteractionMode::halfspace_two_stage) return;
  const Labels l = labels(units);
  std::vector<std::string> lines;
  // Gathers the lines of each layout so the whole echo goes out through a single report.block
  // call.
  auto add = [&lines](std::string_view layout, std::initializer_list<FieldArg> values) {
    for (auto& s : format_lines(layout, values)) lines.push_back(std::move(s));
  };
  add("(4X,'HALF-SPACE SOIL MODULUS (MEAN AT PILES)  ES = ',G16.8,1X,A)", {h.modulus, l.stress});
  add("(4X,'HALF-SPACE SHEAR MODULUS                GS = ',G16.8,1X,A)", {h.shear_modulus, l.stress});
  add("(4X,'HALF-SPACE POISSON''S RATIO            NUS = ',F6.3)", {h.poisson_ratio});
  // Only the two-stage mode has first-stage tolerances to show.
  if (mode == SoilInteractionMode::halfspace_two_stage) {
    add("(4X,'FIRST-STAGE TOLERANCE (10 x TOLER)         = ',G16.8,1X,A)", {t.first_stage_force, l.force});
    add("(4X,'FIRST-STAGE MOMENT TOLERANCE               = ',G16.8,1X,A)", {t.first_stage_moment, l.moment});
  }
  report.block(lines);
}

}  // namespace zandor::report
