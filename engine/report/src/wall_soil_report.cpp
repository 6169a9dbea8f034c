#include "zandor/report/wall_soil_report.h"

#include <cassert>
#include <string>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"
#include "zandor/common/report_units.h"

namespace zandor::report {

namespace {

using model::UnitsOption;

struct UnitWords {
  const char* length;
  const char* unit_weight;
  const char* pressure;
  const char* line_load;
  const char* table;  // the units line of the layer table
};

UnitWords unit_words(UnitsOption units) {
  const common::ReportUnits& u = common::report_units(units);
  return {u.length_leading, u.wall_weight, u.wall_pressure, u.wall_line_load, u.wall_table};
}

}  // namespace

void print_wall_soil_data(Report& report, UnitsOption units, const model::RetainingWallInput& wall,
                          const model::RetainingWall& run) {
  assert(run.layers.size() == wall.layers.size());
  const UnitWords words = unit_words(units);
  const int layers = static_cast<int>(wall.layers.size());

  report.block("(/,' RETAINING WALL SOIL LAYER DATA *****',/,"
               "' SOIL PRESSURE CONTROL (1=At rest,2=Active)  =',I3,/,"
               "' SURCHARGE CONTROL                           =',I3,/,"
               "' 0=None, 1=Uniform, 2=Line load, 3=Strip load',/,"
               "' NUMBER OF SOIL LAYERS BEHIND RETAINING WALL =',I3)",
               {static_cast<int>(wall.option), static_cast<int>(wall.surcharge), layers});

  // Six columns hold every back angle the run takes (above 0, below 180)
  // and a ground slope of either sign: an echoed input value never prints
  // as asterisks, which would fail the run.
  report.block("(' INCLINATION OF BACK OF WALL (from horizontal) =',F6.2,/,"
               "' INCLINATION OF GROUND SLOPE BEHIND WALL       =',F6.2,/,"
               "' HEIGHT OF WATER TABLE FROM PILE CAP           =',G10.3,A,/,"
               "' UNIT WEIGHT OF WATER                          =',G10.3,A)",
               {wall.wall_angle, wall.slope_angle, wall.water_height, words.length,
                wall.water_weight, words.unit_weight});

  switch (wall.surcharge) {
    case model::SurchargeKind::none:
      break;
    case model::SurchargeKind::uniform:
      report.block("(' UNIFORM SURCHARGE                              =',G11.4,A)",
                   {wall.q, words.pressure});
      break;
    case model::SurchargeKind::line_load:
      if (units == UnitsOption::kips_inches) {
        report.block("(' LINE LOAD MAGNITUDE                            =',G11.4,A,/,"
                     "' HORIZONTAL DISTANCE OF LINE LOAD FROM WALL     =',G11.4,A)",
                     {wall.q, words.line_load, wall.x, words.length});
      } else {
        // The unit word stands on a line of its own here.
        report.keep(2);
        report.print("(' LINE LOAD MAGNITUDE                            =',G11.4,/,A,/,"
                     "' HORIZONTAL DISTANCE OF LINE LOAD FROM WALL     =',G11.4,A)",
                     {wall.q, words.line_load, wall.x, words.length});
      }
      break;
    case model::SurchargeKind::strip:
      report.block("(' MAGNITUDE OF STRIP LOAD (pressure)             =',G11.4,A,/,"
                   "' HORIZONTAL DISTANCE TO START OF STRIP LOAD     =',G11.4,A,/,"
                   "' WIDTH OF STRIP LOAD                            =',G11.4,A)",
                   {wall.q, words.pressure, wall.x, words.length,
                    wall.w, words.length});
      break;
  }

  ReportTable table(report,
                    format_lines("(/,17X,'NUMBER OF',14X,'FRICT. FRICT. ANG.  UNIT    SAT.',/,"
                                 "' LAYER THICKNESS SUBLAYERS   COHESION   ANGLE   SOIL/WALL  WEIGHT  WEIGHT',/,A)",
                                 {words.table}));
  table.start(3);
  // Soil weighs some 7e-5 kips per cubic inch and 2e-8 kN per cubic
  // millimetre: three decimals print that as 0.000, so those two options give
  // the unit weights in the general form the cohesion and the water use.
  const bool tiny_weights = units == UnitsOption::kips_inches || units == UnitsOption::metric_mm_kn;
  const char* row = tiny_weights ? "(2X,I3,2X,G9.2,4X,I3,5X,G10.3,3X,F4.1,5X,F4.1,2X,2(1X,G10.3))"
                                 : "(2X,I3,2X,G9.2,4X,I3,5X,G10.3,3X,F4.1,5X,F4.1,5X,F7.3,1X,F7.3)";
  for (int k = 0; k < layers; ++k) {
    const model::WallLayerInput& layer = wall.layers[static_cast<std::size_t>(k)];
    table.row(row, {k + 1, layer.thickness, static_cast<int>(run.layers[static_cast<std::size_t>(k)].sublayers),
                    layer.cohesion, layer.phi, layer.delta, layer.gamma, layer.gamma_sat});
  }
}

}  // namespace zandor::report
