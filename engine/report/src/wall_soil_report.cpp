#include "zandor/report/wall_soil_report.h"

#include <string>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"
#include "zandor/model/unit_factors.h"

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
  switch (units) {
    case UnitsOption::metric_m_kn:
      return {" M", " KN/M^3", " KN/M^2", " KN/M",
              "          (M)               (KN/M^2)   (deg)    (deg)   (KN/M^3) (KN/M^3)"};
    case UnitsOption::metric_mm_kn:
      return {" mm", " KN/mm^3", " KN/mm^2", " Kn/mm",
              "          (mm)               (KN/mm^2)   (deg)    (deg)   (KN/mm^3) (KN/mm^3)"};
    case UnitsOption::english_mixed:
      return {" ft", " lb/ft^3", " PSF", " lb/ft",
              "          (ft)                 (PSF)     (deg)    (deg)    (PCF)   (PCF)"};
    case UnitsOption::kips_inches:
      break;
  }
  return {" in", " K/in^3", " KSI", " K/in",
          "          (in)                 (KSI)     (deg)    (deg)   (K/in^3) (K/in^3)"};
}

// Factors from the stored kips and inches back to the input's feet and pounds
// (units option 3 only).
struct BackToInput {
  double length = 1.0;
  double unit_weight = 1.0;
  double pressure = 1.0;
  double line_load = 1.0;
};

}  // namespace

void print_wall_soil_data(Report& report, UnitsOption units, const model::RetainingWall& wall) {
  const UnitWords words = unit_words(units);
  BackToInput back;
  if (units == UnitsOption::english_mixed) back = {1.0 / model::unit::feet_to_inches, model::unit::pcf_per_kci, model::unit::psf_per_ksi,
                                                  model::unit::plf_per_kpi};
  const int layers = static_cast<int>(wall.layers.size());

  report.block("(/,' RETAINING WALL SOIL LAYER DATA *****',/,"
               "' SOIL PRESSURE CONTROL (1=Passive,2=Active)  =',I3,/,"
               "' SURCHARGE CONTROL                           =',I3,/,"
               "' 0=None, 1=Uniform, 2=Line load, 3=Strip load',/,"
               "' NUMBER OF SOIL LAYERS BEHIND RETAINING WALL =',I3)",
               {static_cast<int>(wall.option), static_cast<int>(wall.surcharge), layers});

  report.block("(' INCLINATION OF BACK OF WALL (from horizontal) =',F5.2,/,"
               "' INCLINATION OF GROUND SLOPE BEHIND WALL       =',F5.2,/,"
               "' HEIGHT OF WATER TABLE FROM PILE CAP           =',G10.3,A,/,"
               "' UNIT WEIGHT OF WATER                          =',G10.3,A)",
               {wall.wall_angle, wall.slope_angle, wall.water_height * back.length, words.length,
                wall.water_weight * back.unit_weight, words.unit_weight});

  switch (wall.surcharge) {
    case model::SurchargeKind::none:
      break;
    case model::SurchargeKind::uniform:
      report.block("(' UNIFORM SURCHARGE                              =',G11.4,A)",
                   {wall.q * back.pressure, words.pressure});
      break;
    case model::SurchargeKind::line_load:
      if (units == UnitsOption::kips_inches) {
        report.block("(' LINE LOAD MAGNITUDE                            =',G11.4,A,/,"
                     "' HORIZONTAL DISTANCE OF LINE LOAD FROM WALL     =',G11.4,A)",
                     {wall.q * back.line_load, words.line_load, wall.x * back.length, words.length});
      } else {
        // The unit word stands on a line of its own here.
        report.keep(2);
        report.print("(' LINE LOAD MAGNITUDE                            =',G11.4,/,A,/,"
                     "' HORIZONTAL DISTANCE OF LINE LOAD FROM WALL     =',G11.4,A)",
                     {wall.q * back.line_load, words.line_load, wall.x * back.length, words.length});
      }
      break;
    case model::SurchargeKind::strip:
      report.block("(' MAGNITUDE OF STRIP LOAD (pressure)             =',G11.4,A,/,"
                   "' HORIZONTAL DISTANCE TO START OF STRIP LOAD     =',G11.4,A,/,"
                   "' WIDTH OF STRIP LOAD                            =',G11.4,A)",
                   {wall.q * back.pressure, words.pressure, wall.x * back.length, words.length,
                    wall.w * back.length, words.length});
      break;
  }

  ReportTable table(report,
                    format_lines("(/,17X,'NUMBER OF',14X,'FRICT. FRICT. ANG.  UNIT    SAT.',/,"
                                 "' LAYER THICKNESS SUBLAYERS   COHESION   ANGLE   SOIL/WALL  WEIGHT  WEIGHT',/,A)",
                                 {words.table}));
  table.count_heading_as(4, 3);  // a repeated heading has always been counted a line short
  table.start(3);
  for (int k = 0; k < layers; ++k) {
    const model::WallLayer& layer = wall.layers[static_cast<std::size_t>(k)];
    table.row("(2X,I3,2X,G9.2,4X,I3,5X,G10.3,3X,F4.1,5X,F4.1,5X,F7.3,1X,F7.3)",
                 {k + 1, (layer.upper - layer.lower) * back.length, static_cast<int>(layer.sublayers),
                  layer.cohesion * back.pressure, layer.phi, layer.delta,
                  layer.gamma * back.unit_weight, layer.gamma_sat * back.unit_weight});
  }
}

}  // namespace zandor::report
