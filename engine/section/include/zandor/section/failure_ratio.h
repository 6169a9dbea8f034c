#pragma once
// Failure ratios: the demand-to-capacity ratio of a member end, the distance
// of its force point (P, M2, M3) from the origin over the distance, along the
// same ray, to the section's interaction surface (1.0 on the surface, above
// 1.0 outside). The surface is the stored load contours of the section: at an
// axial load P the contour (|M3| / A3)^e3 + (|M2| / A2)^e2 = 1, with the
// capacities and exponents interpolated between the levels.
//
// Moment quadrants from the moments about the plastic centroid (M3c, M2c),
// tested in this order, a moment below 1.0E-7 counting as 0:
//   q 0: M3c >= 0, M2c <= 0: capacities Moment(+3), Moment(-2)
//   q 1: M3c <= 0, M2c <= 0: Moment(-3), Moment(-2)
//   q 2: M3c <= 0, M2c >= 0: Moment(-3), Moment(+2)
//   q 3: otherwise:           Moment(+3), Moment(+2)
//
// A ratio of 3.0 marks a point for which no capacity was found: a section
// without a diagram, an unusable table (its last level not compressive or no
// tension capacity, with
// " *** Error in cross section number ... - Check Properties" once per loaded
// section) or a search that ran out.
#include "zandor/common/diagnostics.h"
#include "zandor/section/interaction.h"

namespace zandor::section {

inline constexpr double kNoCapacityRatio = 3.0;

struct FailureRatios {
  double largest = 0.0;  // end i on a tie
  double end_i = 0.0;
  double end_j = 0.0;
};

// The member's end moments about its local 3 and local 2 (right-hand, in the
// section's axes: local 2 along a rectangle's width), as the element
// recovery gives them: the forces acting on the member at that end.
struct MemberEndForces {
  double p = 0.0;  // axial force, compression negative
  double m3_i = 0.0;
  double m2_i = 0.0;
  double m3_j = 0.0;
  double m2_j = 0.0;
};

// Both ends of a member. `errors` is the section's error counter: the caller
// resets it to 0 whenever it loads another section's surface.
FailureRatios failure_ratios(const ContourSurface& surface, const MemberEndForces& f,
                             int section_number, int& errors, DiagnosticSink& sink);

// Quadrant 0 ... 3 of a moment pair about the plastic centroid.
int moment_quadrant(double m3c, double m2c);

// One force point (P, |M2c|, |M3c|) of quadrant q against the surface.
double failure_ratio(const ContourSurface& surface, double p, double m2, double m3, int quadrant,
                     int section_number, int& errors, DiagnosticSink& sink);

// The contour at axial load P: status 0 inside the table; 1 beyond the
// compression end and 2 at or beyond the tension end, where the values are
// those of the end contour (the last level, or 0.99 of the tension capacity).
struct Contour {
  int status = 0;
  double a2 = 0.0;  // capacity of the "2" moment
  double a3 = 0.0;
  double e3 = 0.0;  // exponents of the "3" and "2" terms
  double e2 = 0.0;
};
Contour contour_at_axial_load(const ContourSurface& surface, double p, int quadrant);

// (m3 / A3)^e3 + (m2 / A2)^e2, at most 5.0.
double contour_value(double m2, double m3, const Contour& c);

// One force point against the uniaxial curve (0, Pt), (T1, X1) ... (TN, XN)
// of quadrant q, closed along its last level back to (0, XN): axis 1 the "2"
// capacity with the moment m2, axis 2 the "3" capacity with m3.
double interaction_ratio(const ContourSurface& surface, double p, int quadrant, int axis,
                         double m2, double m3);

}  // namespace zandor::section
