#pragma once
// The end forces of every pile element for a converged load case, and what
// the result files take of them.
//
// The pile element force table: row r = p (N - 1) + e for element e (0 at the
// head) of pile p, both from 0. Columns 0-5 hold the forces at the element's
// lower node and 6-11 those at its upper node, each in PileDofOrder (axial,
// X, Y, torsion, about X, about Y) along the element's local axes; column 12
// the element's failure ratio. Each row also keeps whether the element took
// the partial-fixity factor of the pile head.
#include <array>
#include <span>
#include <vector>

#include "zandor/analysis/pile_element_update.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/load_case_records.h"
#include "zandor/fem/pile_element.h"
#include "zandor/model/member_values.h"
#include "zandor/model/pile_mesh.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/interaction.h"

namespace zandor::analysis {

inline constexpr int pile_force_columns = 13;

struct PileForceTable {
  int rows = 0;
  std::vector<std::array<double, pile_force_columns>> values;  // by row
  std::vector<bool> partial_fixity;                            // by row

  explicit PileForceTable(int n = 0)
      : rows(n), values(static_cast<std::size_t>(n)), partial_fixity(static_cast<std::size_t>(n), false) {}
  double& f(int r, int c) { return values[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
  double f(int r, int c) const { return values[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
};

inline int pile_element_rows(const model::PileMesh& mesh) { return mesh.piles * (mesh.nodes_per_pile - 1); }

// Nonlinear piles: the end forces of every element at the converged
// displacements u, each from its section at its own deformation (f = K u,
// the secant stiffness; a pinned head's rotations recovered from the rows
// the iteration kept and the head's bending rows condensed out, so its head
// moments are 0.0). The strain extremes of the pile sections are reset first,
// so afterwards they hold those of this state alone.
//
// A top element that is a free-length chain finds its interior displacements
// from the chain's factors and reduced loads as the last update left them
// (a copy is solved; the chain is not changed) and takes its head end from
// the head sub-element and its lower end from the last sub-element, the two
// sub-elements integrated here; its row keeps whether the head sub-element
// took the partial-fixity factor. `state` gives the pinned heads' rows.
//
// The load-case loop passes the converged pile-system displacements, the run's
// mesh, sections, head partial fixity and chain (null: none), and the
// iteration state of the case. Only `extremes` (by section number - 1) is
// written.
PileForceTable recover_pile_element_forces(std::span<const double> u, const model::PileMesh& mesh,
                                           const PileSections& sections, double partial_fixity,
                                           const fem::FreeLengthChain* chain, const PileIterationState& state,
                                           std::span<section::StrainExtremes> extremes);

// Linear piles: row r = the elastic element's force-recovery matrix times u
// (recover_element_resultants), with the member values of each element's
// section (member[e], one per element along a pile, 0 at the head). When the
// free-length loads were read, `element_loads` holds what each pile's top
// element carries of them (fem::free_length_element_loads, 12 per pile,
// global): turned to the element's axes they are subtracted from its row, so
// that its end forces are the statics of the chain under its loads. Empty:
// none.
PileForceTable recover_linear_pile_element_forces(std::span<const double> u, const model::PileMesh& mesh,
                                                  std::span<const model::MemberValues> member,
                                                  std::span<const double> element_loads);

// The elastic force-recovery matrix of every pile element, row r's at
// recovery_rows * 12 * r (the layout recover_element_resultants reads). They
// hang on the mesh and the member values alone, so a run of linear piles
// forms them once and recovers every case with the form below.
std::vector<double> linear_pile_recovery_matrices(const model::PileMesh& mesh,
                                                  std::span<const model::MemberValues> member);
PileForceTable recover_linear_pile_element_forces(std::span<const double> u, const model::PileMesh& mesh,
                                                  std::span<const double> recovery,
                                                  std::span<const double> element_loads);
// The same into table t, every row written: a run keeps one table from case
// to case (a few hundred kilobytes for a large group).
void recover_linear_pile_element_forces(std::span<const double> u, const model::PileMesh& mesh,
                                        std::span<const double> recovery,
                                        std::span<const double> element_loads, PileForceTable& t);

// What the result files take of row r.
double pile_axial_record(const PileForceTable& t, int r);   // AXL: -F(r,0)
// MOM: among F(r,4), F(r,5), -F(r,10), -F(r,11) in this order the one of
// largest magnitude, a later one replacing only when strictly larger; 0.0
// when all are zero.
double pile_moment_record(const PileForceTable& t, int r);

// The element length the VMD record carries: the top element spans what the
// regular elements leave of the pile, every other element is regular.
double pile_element_record_length(const model::PileMesh& mesh, int pile, int element);

// The VMD record of row r. In unit system 3 the four end moments (places 6
// to 9) are in kip-feet, every other value in kips and inches.
VmdRecord pile_vmd_record(const PileForceTable& t, int r, double length, double ratio_lower,
                          double ratio_upper, model::UnitsOption units);

// The sections the failure ratios read: each element's section by its
// place along a pile, and the section of a partially fixed head (0: none).
struct FailureRatioSections {
  std::span<const int> element_section;  // from 1, element 0 at the head
  int partial_fixity_section = 0;
};

// Failure ratios of every row into column 12, with the ratios of both ends
// returned by row (for the VMD records). Without interaction surfaces
// (nlopt 1) every element gets 3.0 and its ends 0.0. Moments in kip-feet in
// units option 3, the units of its stored surfaces, and the plastic
// centroid's shifts in feet (rating_surface). A row that took the
// partial-fixity factor is checked against the partial-fixity section.
struct EndRatios {
  double lower = 0.0;
  double upper = 0.0;
};
std::vector<EndRatios> pile_failure_ratios(PileForceTable& t, const model::PileMesh& mesh,
                                           const section::InteractionSlots* surfaces,
                                           const FailureRatioSections& sections, model::UnitsOption units,
                                           DiagnosticSink& sink);

}  // namespace zandor::analysis
