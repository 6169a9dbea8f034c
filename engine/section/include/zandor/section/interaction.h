#pragma once
// Ultimate-strength interaction surface and load contours of a cross section.
//
// For a set of axial-load levels the surface holds, at eight neutral-axis
// directions per moment quadrant, the two bending moments a section carries
// when its extreme compression fibre reaches the concrete strain limit (strain
// compatibility over the fibre model, ultimate mode of the integrators). The
// load contour of a level is then fitted as
//   (|M3| / M3cap)^a + (|M2| / M2cap)^b = 1        (Bresler's load contour)
// per quadrant, and the ACI 318-95 Appendix B phi factors reduce the table.
//
// Units are the run's (kip-inch for unit systems 0 and 3). Axial force and
// strain are negative in compression.
//
// Moment names. A "3" moment is the moment about local 3 (strain varying
// along local 2, across a rectangle's width: the integrator's
// m3 = -sum sigma A x2), a "2" moment the moment about local 2 (strain along
// local 3, across the depth: m2 = -sum sigma A x3), as the member's end
// moments M33 and M22 and its stiffness name them. "Moment(+3)" is the
// capacity about local 3 with the compression on the +x2 side, "Moment(-2)"
// that about local 2 with the compression on the +x3 side (a negative
// right-hand moment about local 2). A moment about local 3 through the
// plastic centroid takes the axial force times the centroid's x2 coordinate,
// about local 2 times its x3 coordinate.
//
// Contour table rows (13 columns, index from 0): kAxial the axial load of the
// level; kMoment3Pos "Moment(+3)", kMoment2Neg "Moment(-2)", kMoment3Neg
// "Moment(-3)", kMoment2Pos "Moment(+2)" the uniaxial capacities; then per
// quadrant q = 0..3 the contour exponents: column exponent3(q) the "3" term,
// exponent2(q) the "2" term.
//
// Levels are ordered from the most tensile (index 0) to the most compressive.
#include <array>
#include <limits>
#include <span>
#include <vector>

#include "zandor/common/contour_records.h"
#include "zandor/common/diagnostics.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/fibre_integration.h"
#include "zandor/section/section.h"

namespace zandor::section {

inline constexpr int kContourLevels = 30;
inline constexpr int kContourRows = 40;     // rows a stored surface may hold
inline constexpr int kContourColumns = 13;
inline constexpr int kLevelPoints = 16;

namespace col {
inline constexpr int axial = 0;
inline constexpr int moment3_pos = 1;
inline constexpr int moment2_neg = 2;
inline constexpr int moment3_neg = 3;
inline constexpr int moment2_pos = 4;
constexpr int exponent3(int q) { return 5 + 2 * q; }
constexpr int exponent2(int q) { return 6 + 2 * q; }
}  // namespace col

using ContourRow = std::array<double, kContourColumns>;

// Plastic centroid of the section: its x2 and x3 coordinates, one pair for
// compressive axial loads (0.85 f'c over the concrete, bars at the
// compression strain) and one for tensile loads (bars only). A moment about
// the plastic centroid is the moment about the section axes plus the axial
// force times the centroid coordinate along the moment's lever arm.
struct PlasticCentroid {
  double x3_compression = 0.0;  // printed "Local 2 Axis Shift for Plastic Centroid"
  double x2_compression = 0.0;  // printed "Local 3 Axis Shift for Plastic Centroid"
  double x3_tension = 0.0;
  double x2_tension = 0.0;
};

// The scalar summary of the section's capacities that the searches share.
struct SectionCapacity {
  // Extreme bar of moment quadrant q = 0..3 and the direction signs (x2, x3)
  // of the quadrant's compression corner: (+,+), (-,+), (-,-), (+,-), so
  // that quadrant q holds the moments of the failure ratios' quadrant q
  // (failure_ratio.h): Moment(+3) and Moment(-2), Moment(-3) and Moment(-2),
  // Moment(-3) and Moment(+2), Moment(+3) and Moment(+2).
  std::array<double, 4> bar2{};
  std::array<double, 4> bar3{};
  std::array<double, 4> sign2{1.0, -1.0, -1.0, 1.0};
  std::array<double, 4> sign3{1.0, 1.0, -1.0, -1.0};
  SectionKind kind = SectionKind::none;
  double dim2 = 0.0;  // rectangular: width along local 2, depth along local 3
  double dim3 = 0.0;
  double half2 = 0.0;
  double half3 = 0.0;
  double concrete_radius = 0.0;  // circular
  PlasticCentroid centroid;
  double axial_tolerance = 0.0;  // axial_force_tolerance
  bool prestressed = false;      // smaller strain steps under compression
  bool steel_only = false;       // no concrete curve
};

// The surface of the section in hand while it is formed.
struct InteractionSurface {
  int levels = 0;
  std::array<double, kContourLevels> level_strain{};  // extreme-bar strain of each level
  std::array<ContourRow, kContourLevels> table{};
  std::array<std::array<double, kLevelPoints>, kContourLevels> moment2_point{};
  std::array<std::array<double, kLevelPoints>, kContourLevels> moment3_point{};
  std::array<int, kContourLevels> point_count{};  // 0: level dropped
  std::array<bool, kContourLevels> fitted{};      // fitted in every quadrant so far
  std::array<int, 4> quadrant_levels{};           // levels that kept a fit
  double max_tension = 0.0;                       // design tension capacity
};

// What a section keeps of its surface for the failure ratios: the rows of the
// levels fitted in every quadrant, in level order.
struct ContourSurface {
  bool formed = false;  // false: no diagram (a section without bars)
  std::vector<ContourRow> rows;
  std::array<int, 4> quadrant_levels{};
  double max_tension = 0.0;
  PlasticCentroid centroid;
};

// ---- Pieces of the surface ------------------------------------------------

// Extreme bars of the four quadrants (kinds 2 and 3; circular sections set
// quadrant 0 only). Skips the steel shell of a section confined by a shell.
struct ExtremeBars {
  int bars = 0;               // point fibres taken into account
  int material = 0;           // material index of the last of them
  double prestrain = 0.0;     // of the bar with the smallest x2
  double yield_strain = 0.0;  // Fy / E of the bar with the smallest x2
};
ExtremeBars section_strain_extremes(const CurrentSection& s, SectionCapacity& cap);

// Index (1 ... NS) of the point fibre farthest from (point2, point3); the last
// of equally distant fibres wins. 0 without fibres.
int farthest_bar(double point3, double point2, const FibreTable& fibres, int count);

// Pure compression and tension capacities at the compression strain (and the
// concrete prestrain shift): Po (negative) = bar forces - 0.85 f'c (Ag - As),
// Pt = sum As fy, As. The section is a design section, never confined.
struct CapacityTerms {
  double po = 0.0;
  double pt = 0.0;
  double as = 0.0;
};
CapacityTerms section_capacity_terms(const CurrentSection& s, double compression_strain,
                                     double concrete_shift);

// Stops the run (" *** Error - Cross section Bad - No diagram formed") when
// the curve of steel m folds back, its strains not ascending: an
// elastic-perfectly plastic steel whose yield strain fy / E lies beyond the
// plateau's end (0.1; a modulus far too small, a strength such as 1e308) has
// no strain at which it carries fy, and no diagram can be formed.
void stop_if_curve_folds(const CurrentSection& s, int m, DiagnosticSink& sink);

// The axial force within which a diagram point is taken at its level's force:
// 1.0E-8 of the larger of Po and Pt. Every moment of a level is then that of
// the level's own force to far below the four digits the report prints, also
// near Pt, where the moment changes by inches times the force. The balanced
// force is no scale for it: it may lie near zero.
double axial_force_tolerance(const CapacityTerms& terms);

// Plastic centroid of a rectangular section (stress block 0.85 f'c).
PlasticCentroid stress_block_forces(const CurrentSection& s, double compression_strain,
                                    double concrete_shift);

// Where the neutral axis lies for the compression strain ec at the extreme
// concrete fibre and the strain es of the current quadrant's extreme bar.
struct NeutralAxisOffset {
  double x0 = 0.0;
  double c2 = 0.0;
  double c3 = 0.0;
};
NeutralAxisOffset neutral_axis_offset(const SectionCapacity& cap, int quadrant, double ec,
                                      double es, double theta, int flag);

// The strain plane through two neutral-axis points and the compression corner
// (strain ec), by Cramer's rule, in the integrators' form.
StrainPlane neutral_axis_limits(const SectionCapacity& cap, int quadrant, double ec,
                                const NeutralAxisOffset& axis, double theta, int flag);

// Resultants of a strain plane in the ultimate mode: circular sections by
// fibres and rings, rectangular (and H) sections by the rectangle less the
// circular void when there is one.
SectionForces ultimate_resultants(const CurrentSection& s, const StrainPlane& plane);

// One neutral-axis position at bar strain es: offset, plane and resultants.
struct SectionPoint {
  double bar_strain = 0.0;
  double x0 = 0.0;
  SectionForces forces;
};
SectionPoint section_point(const CurrentSection& s, const SectionCapacity& cap, int quadrant,
                           double ec, double es, double theta, int flag);

// Neutral axis for a target axial force at angle theta: steps the extreme-bar
// strain from `start` until the axial force passes the target, then regula
// falsi to the capacity's axial tolerance. `converged` false: the last trial.
struct PointSearch {
  SectionPoint point;
  bool converged = false;
};
PointSearch interaction_point(const CurrentSection& s, const SectionCapacity& cap, int quadrant,
                              double ec, const SectionPoint& start, int flag, double target,
                              double theta);

// All points of one quadrant for the levels of `surface` (cap: 0.95 of the
// tension capacity). Quadrant 0 sets the axial loads of the levels.
void interaction_surface(const CurrentSection& s, const SectionCapacity& cap, double tension_cap,
                         double ec, int quadrant, InteractionSurface& surface);

// ACI 318-95 Appendix B phi factors on the axial loads and uniaxial
// capacities of every level; returns the reduced tension capacity. The
// transition phi of a level depends on that level's load alone.
double apply_phi_factors(int concrete_points, SectionKind kind, TransverseSteel transverse, double pt, double area,
                         double fpc, std::span<ContourRow> rows);

// ---- Load contours -------------------------------------------------------

// The largest value, not below 1.0E-30; the smallest, not above 1.0E30.
double array_max(std::span<const double> values);
double array_min(std::span<const double> values);

// Gradient and Hessian of half the sum of squared residuals
// r = u^a + v^b - 1 over the points (ln u, ln v).
struct ContourFitSums {
  double ga = 0.0;
  double gb = 0.0;
  double haa = 0.0;
  double hab = 0.0;
  double hbb = 0.0;
  double det = 0.0;
};
ContourFitSums contour_fit_sums(std::span<const double> ln_u, std::span<const double> ln_v,
                                double a, double b);

// Newton's method for the exponents from a = b = 1; fails (a = b = 0) when an
// exponent leaves [-20, 20], converges below 0.1 or the steps run out;
// converged exponents above 20 are limited to 20.
struct ContourExponents {
  double a = 0.0;  // "3" term
  double b = 0.0;  // "2" term
  bool ok = false;
};
ContourExponents solve_contour_exponents(std::span<const double> ln_u,
                                         std::span<const double> ln_v, int max_steps = 30);

// Fits the exponents of every level of quadrant q; returns the levels kept.
int fit_load_contours(InteractionSurface& surface, int quadrant);

// Extreme-bar strains of the 30 levels: between the strain at which the
// axial force reaches first_force (no bar past its curve's end), zero axial
// load, the balanced point and the maximum design load.
struct LevelAnchors {
  // The most the anchor at maximum tension may be: the strain that takes no
  // bar past the end of its curve.
  double first_strain = std::numeric_limits<double>::infinity();
  // The axial force of the first level, below the 0.95 Pt that drops a level.
  double first_force = 0.0;
  double balanced_strain = 0.0;
  SectionPoint balanced;      // the balanced state the searches start from
  double max_design_load = 0.0;  // PnMax
};
void contour_load_levels(const CurrentSection& s, const SectionCapacity& cap, double ec,
                         const LevelAnchors& anchors, InteractionSurface& surface);

// What forming a section's contours needs besides the section.
struct ContourOptions {
  int section_number = 0;  // names the section in messages
  model::UnitsOption units = model::UnitsOption::kips_inches;
  // The partial-fixity pass: every capacity of the section (axial loads of
  // the levels, moment capacities, tension capacity) is scaled by this factor.
  double capacity_factor = 1.0;
};

struct SectionContours {
  InteractionSurface surface;
  SectionCapacity capacity;
  ContourSurface stored;  // the rows of the fitted levels
  double po = 0.0;        // before the phi factors
  double pt = 0.0;
  double balanced_force = 0.0;
};

// The section the design diagram is formed on: the section itself, or, for a
// confined round section, the same section unconfined: the default concrete
// curve without tension over the gross concrete (inside a confining shell,
// which carries no longitudinal stress and is left out), bars
// elastic-perfectly plastic at fy, the concrete rings laid over the whole
// concrete. ACI 318 gives confinement no nominal strength; its spiral counts
// through the transverse steel (phi 0.75 and PnMax = 0.85 Po), which the copy
// keeps. The confined, hardening curves stay with the section for the
// nonlinear analysis.
CurrentSection design_section(const CurrentSection& s, model::UnitsOption units, DiagnosticSink& sink);

// The design contours of a circular or rectangular section (the concrete
// curve without its tension branch), formed on design_section: nominal
// strengths, the concrete strain limit at the gross section's extreme fibre,
// phi factors and Pt = 0.9 As fy. A section without bars gets no diagram and
// a warning naming it.
SectionContours gen_load_contour_curves(const CurrentSection& s, const ContourOptions& options,
                                        DiagnosticSink& sink);

// The partial-fixity factor on every capacity (axial loads of the levels,
// moment capacities, tension capacity), then kip-feet moments for unit
// system 3.
void scale_contour_capacities(InteractionSurface& surface, const ContourOptions& options);

// The rows of the fitted levels, their count for every quadrant, the tension
// capacity and the plastic centroid.
ContourSurface store_interaction_surface(const InteractionSurface& surface,
                                         const PlasticCentroid& centroid);

// The surfaces of every section pass, numbered 1 ... 100 in the order the
// sections are formed (pile sections, pier sections, the partial-fixity pass).
class InteractionSlots {
 public:
  InteractionSlots() : slots_(kSectionSlots) {}
  void store(int pass, ContourSurface surface);
  const ContourSurface& load_interaction_surface(int pass) const;

 private:
  std::vector<ContourSurface> slots_;
};

// The section's group of the load-contour file: its rows and values rounded
// to 4-byte floats (a section without a diagram writes no rows).
SliSection contour_record(const ContourSurface& surface);

// Least of the quadrants' level counts: the rows every quadrant may use.
int current_level_count(const ContourSurface& surface);

}  // namespace zandor::section
