#pragma once
// Axial curves of drilled shafts (bored piles): side t-z and base q-z curves
// in sand (axial model 2, tip model 2) and clay (axial model 3, tip model 3),
// after the design trend curves for drilled shafts of O'Neill and Reese (1999),
// Drilled Shafts: Construction Procedures and Design Methods, FHWA-IF-99-025.
//
// The formulas are calibrated in metres and kPa; every routine takes the model's
// units and converts with the SoilUnitConstants (c1 to metres, c2 to kPa), so
// limits come back in the model's stress or force units.
// Depths are plain depths below the ground (the top of the first layer), in
// the model's length unit. Side curves return a unit side resistance (the
// caller multiplies by perimeter and tributary length); tip curves a force.
// Curves are odd: the result takes the sign of the displacement.
#include "zandor/soil/soil_unit_constants.h"

namespace zandor::soil {

// The base of a drilled shaft: the diameter and area of the last pile segment.
struct ShaftBase {
  double diameter = 0.0;
  double area = 0.0;
};

// Limit unit side resistance in sand (beta method): with zm = c1 z metres
// (depths above the ground count as 0.0) and sv = c2 s kPa the vertical
// effective stress,
//   beta = 1.5 - 0.135 sqrt(zm / 0.3048), held in [0.25, 1.2];
//   fmax = beta sv, at most 191.5 kPa.
double shaft_side_limit_sand(double depth, double effective_stress, const SoilUnitConstants& u);

// Side t-z curve in sand at r = 100 w / D (displacement in per cent of the
// diameter): with a = |r|, t = fmax (-2.16 a^4 + 6.34 a^3 - 7.36 a^2 + 4.15 a)
// below a = 0.908333 and 0.978112 fmax from there on.
double shaft_side_tz_sand(double r, double depth, double effective_stress,
                          const SoilUnitConstants& u);

// Limit unit side resistance in clay (alpha method): 0.55 c2 Cu (at most
// 263 kPa) between 1.5 m below the ground and one diameter above the tip
// (zm > 1.5 and zm < c1 (tip depth - D)), 0.0 elsewhere.
double shaft_side_limit_clay(double depth, double tip_depth, double diameter, double cu,
                             const SoilUnitConstants& u);

// Side t-z curve in clay at r = 100 w / D, a = |r|:
//   a <= 0.12:  0.593157 fmax a / 0.12;
//   a <= 0.74:  fmax a / (0.095155 + 0.892937 a);
//   a <= 2.0:   fmax (0.978929 - 0.115817 (a - 0.74));
//   beyond:     0.833 fmax.
// The pieces meet at 0.5932, 0.9789 and 0.833 fmax.
double shaft_side_tz_clay(double r, double depth, double tip_depth, double diameter, double cu,
                          const SoilUnitConstants& u);

// Limit base force in sand: qmax = 57.5 N kPa up to N = 75, 4300 kPa above;
// a base wider than 1.27 m takes qmax 1.27 / Dm (Dm = c1 D). Force qmax A.
double shaft_tip_limit_sand(int blow_count, const ShaftBase& base, const SoilUnitConstants& u);

// Base q-z curve in sand at the settlement w, r = 100 w / D, a = |r|:
//   Q = Qmax (-0.0001079 a^4 + 0.0035584 a^3 - 0.045115 a^2 + 0.34861 a).
// The trend curve is defined where it rises: it peaks at 1.6577 Qmax at
// a = 13.85 and would fall below zero near a = 20, so beyond the peak the
// peak force is held.
double shaft_tip_qz_sand(double w, int blow_count, const ShaftBase& base,
                         const SoilUnitConstants& u);

// Limit base force in clay: Nc = 6 (1 + 0.2 L/D), at most 9; qmax = Nc c2 Cu,
// at most 3830 kPa. A base wider than 1.9 m is reduced by
//   Fr = 2.5 / (a Dm/0.0254 + 2.5 b) <= 1,
//   a = 0.0071 + 0.0021 L/D (at most 1.0),  b = 0.45 sqrt(c2 Cu / 47.88)
// held in [0.5, 1.5] (47.88 kPa = 1 ksf). L is the depth of the base below the
// ground. Force qmax A.
double shaft_tip_limit_clay(double cu, double base_depth, const ShaftBase& base,
                            const SoilUnitConstants& u);

// Base q-z curve in clay at the settlement w, r = 100 w / D, a = |r|:
//   a <= 6.5: Q = Qmax (0.00011823 a^5 - 0.0037091 a^4 + 0.044944 a^3
//                       - 0.26537 a^2 + 0.78436 a);
//   beyond:   Q = 0.98 Qmax (the two meet).
double shaft_tip_qz_clay(double w, double cu, double base_depth, const ShaftBase& base,
                         const SoilUnitConstants& u);

}  // namespace zandor::soil
