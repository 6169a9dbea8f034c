#pragma once
// The pier's results of one converged load case: the frame members' end
// forces, midspan moments and failure ratios (report table and the pier rows
// of VMD, AXL and MOM), the section strains of nonlinear pier sections, the
// cap-shell stresses and the bearing-spring forces, group by group as the
// element result file FOR holds them.
//
// Member end forces, six per end, in the member's local axes and in this
// order: FAX (axial), F22, F33 (shears along local 2 and 3), M22, M33
// (moments about local 2 and 3), TORQUE. They are the forces acting on the
// member at that end: K u less the work-equivalent loads of the record.
#include <array>
#include <iosfwd>
#include <span>

#include "zandor/common/diagnostics.h"
#include "zandor/common/load_case_records.h"
#include "zandor/common/record_file.h"
#include "zandor/common/report.h"
#include "zandor/fem/element_records.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/fibre_integration.h"
#include "zandor/section/interaction.h"
#include "zandor/section/section.h"

namespace zandor::report {

// The property-set codes that get the segment headings: beams, centre beam,
// cantilevers and additional members, from the column and cantilever taper
// step counts (nT, nK) of the structure line. Code 2 is the columns', 1 the
// connectors'.
struct PierHeadingCodes {
  int beams = 3;
  int center = 4;
  int cantilevers = -3;
  int additional = 5;
};
PierHeadingCodes pier_heading_codes(int column_taper_steps, int cantilever_taper_steps);

enum PierForce : int { fax = 0, f22 = 1, f33 = 2, m22 = 3, m33 = 4, torque = 5 };
struct PierMemberForces {
  std::array<double, 6> i{};
  std::array<double, 6> j{};  // torque not used at end j
};

// The end forces of a linear member (or a connector) from the displacements
// u through its force-recovery matrix, less the record's loads of load case
// `load_case` (from 1).
PierMemberForces linear_member_forces(const fem::FrameResultRecord& r, std::span<const double> u, int load_case);

// The end forces of a member with a nonlinear cross section: its local end
// displacements through the section's secant stiffness at that state, less
// the record's loads. The integration widens `scratch`, not the run's extremes.
PierMemberForces nonlinear_member_forces(const fem::FrameResultRecord& r, std::span<const double> u, int load_case,
                                         const section::CurrentSection& s, section::StrainExtremes& scratch);

// The largest moment between the ends of a member under a distributed load
// w = (F22 at i + F22 at j) / L (the negative of the applied load along local
// 2): where the shear vanishes, x = F22_i / w from node i, the moment of the
// part from i to x, Mmax = x F22_i - w x^2 / 2 - M33_i. That is the internal
// moment in the sign of the end-j forces (it equals M33_j at x = L, -M33_i at
// x = 0). `present` is false when |w| is not above 0.01 kips per inch, or
// when x is not strictly between 0 and L (the shear keeps its sign along the
// member), an end shear within 1e-6 of the member's force scale (the larger
// of |F22_i|, |F22_j|, |w| L, |M33_i| / L and |M33_j| / L) counting as zero:
// x and Mmax are then 0.0, the value the VMD row and the MOM choice take. `to_moment_units` divides the first two terms (kip-in to
// kip-ft in units option 3, where M33_i is already in kip-ft);
// `kips_per_inch` is one line-load unit of the analysis in kips per inch.
struct MidspanMoment {
  double w = 0.0;
  double x = 0.0;
  double moment = 0.0;
  bool present = false;
};
MidspanMoment midspan_moment(const PierMemberForces& f, double length, double to_moment_units,
                             double kips_per_inch);

// The MOM value of a member: the largest magnitude among -Mmax, M33_i,
// -M33_j, M22_i and -M22_j (a later one only when strictly larger), so every
// candidate is in the sign of the end-i forces.
double member_mom_value(const PierMemberForces& f, double midspan);

// Where the ratios of a member come from.
struct PierRatioSections {
  const section::InteractionSlots* surfaces = nullptr;  // null: every ratio 0.0
  const section::SectionTables* tables = nullptr;       // nonlinear members' sections
  int nseg = 0;
  int pile_nlopt = 1;  // NLOPT of the piles: 2 or 3 put the pier slots after the pile sections
};

struct PierCaseInput {
  std::span<const double> u;  // the case's superstructure displacements (all equations)
  int load_case = 1;          // from 1
  // VMD: items per case (pile elements + pier members) and the item number of
  // the group's first member less one.
  int vmd_items_per_case = 0;
  int vmd_item_before = 0;
  PierHeadingCodes codes;
  PierRatioSections sections;
};

struct PierCaseFiles {
  SequentialFile& axl;
  SequentialFile& mom;
  DirectFile& vmd;
};

// One frame group: the table (with PRINT key F), the midspan lines, the
// failure-ratio lines, and one VMD row, one AXL and one MOM value per member.
// The caller has written the group's AXL and MOM headers. Returns the
// members done (the VMD items used).
int print_pier_results(Report& report, std::ostream& screen, std::span<const fem::FrameResultRecord> members,
                       const PierCaseInput& in, PierCaseFiles& files, const model::RunBlocks& blocks,
                       DiagnosticSink& sink);

// The extreme strains of the structure sections NSEG + 1 .. NSEG + n of the
// last iteration, with a warning where they passed the ends of the material
// curves; then every one of them is reset. Only for nonlinear pier sections.
void print_pier_strains(Report& report, const section::SectionTables& tables,
                        std::span<section::StrainExtremes> extremes, int nseg, int structure_sections);

// The groups of FOR for load case `in.load_case`: frame groups (AXL and MOM
// group headers, then print_pier_results; the pier strains first when the
// pier sections are nonlinear), the cap shells (report with key C, the STR
// records always) and the bearing springs (report and FOR read with key B
// only). FOR is read from its start.
struct PierResultFiles {
  SequentialFile& for_file;
  PierCaseFiles records;
  SequentialFile* str = nullptr;  // null without cap shells
};
struct PierStrainInput {
  const section::SectionTables* tables = nullptr;
  std::span<section::StrainExtremes> extremes;  // by section number - 1
  int structure_sections = 0;
  bool nonlinear = false;  // pier material option 2
};
void recover_pier_results(Report& report, std::ostream& screen, PierResultFiles& files, PierCaseInput in,
                          const PierStrainInput& strains, const model::RunBlocks& blocks, DiagnosticSink& sink);

}  // namespace zandor::report
