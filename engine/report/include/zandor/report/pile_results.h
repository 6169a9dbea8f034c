#pragma once
// Everything the report and the result files hold for the piles of one
// converged load case, in the order the files receive their records: the PIL
// records, the pile-head summary (and with key D every pile node), the pier
// displacements, the out-of-balance summary (and with key O its table), the
// pile strains of nonlinear piles, the AXL, MOM and VMD records of the pile
// elements with their failure ratios, the soil check, the soil tables and SOI
// records, the tip forces, the summary of pile forces and, with key P, the
// element force table.
#include <functional>
#include <iosfwd>
#include <span>

#include "zandor/analysis/pile_element_forces.h"
#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/load_case_records.h"
#include "zandor/common/report.h"
#include "zandor/model/pile_mesh.h"
#include "zandor/model/result_maxima.h"
#include "zandor/model/run_blocks.h"
#include "zandor/report/pile_displacement_report.h"
#include "zandor/section/interaction.h"
#include "zandor/section/section.h"
#include "zandor/soil/soil_springs.h"

namespace zandor::report {

// The files a case appends to (open for the whole run).
struct PileResultFiles {
  SequentialFile& pil;
  SequentialFile& axl;
  SequentialFile& mom;
  SequentialFile& soi;
  DirectFile& vmd;
};

// The soil of the case. Null pointers (and an empty span) in the runs without
// soil (modes 4 and 5), which have no soil check, tables or SOI records.
struct PileCaseSoil {
  // The soil stiffness of the last iteration and its soil equation list
  // (list_soil_dofs): the check multiplies the two with the displacements.
  const analysis::SoilStiffness* stiffness = nullptr;
  std::span<const int> soil_list;
  // eval_soil_springs at the converged displacements (the last update's, or
  // called again for the report; it changes nothing of the iteration).
  const soil::SoilSprings* springs = nullptr;
  int components = 4;  // S
};

// The sections of the pile elements, for the strain report (nonlinear piles)
// and the failure ratios (every run with interaction diagrams).
struct PileCaseSections {
  const section::SectionTables* tables = nullptr;
  std::span<section::StrainExtremes> extremes;  // by section number - 1
  int nseg = 0;
  const section::InteractionSlots* surfaces = nullptr;  // null with NLOPT 1
  analysis::FailureRatioSections ratio_sections;
};

struct PileCaseInput {
  std::span<const double> u;  // converged pile-system displacements
  std::span<const double> g;  // the out-of-balance vector of the pile system
  // The element forces of the case: recover_pile_element_forces (NLOPT 2,
  // which also leaves the strain extremes of this state) or
  // recover_linear_pile_element_forces; column 12 is filled here.
  analysis::PileForceTable forces;
  const model::PileMesh& mesh;
  PileVectorLayout layout;
  int load_case = 1;      // from 1
  int frame_members = 0;  // pier frame members: VMD items per case = pile elements + these
  PileCaseSoil soil;
  PileCaseSections sections;
  // The soil mode and tip restraint the run analyses (not IFLEX and ITIP as
  // read where a column run or a missing SOIL section overrules them).
  model::SoilInteractionMode soil_mode = model::SoilInteractionMode::nonlinear_multipliers;
  model::TipRestraint tips;
  // Pile by pile, the torsional spring of each tip's condition
  // (analysis::apply_pile_tip_condition); none without one.
  std::span<const double> tip_torsion_springs;
};

// What the case hands on: the force table with its ratios, for the summary
// and the pier results that follow.
struct PileCaseResult {
  analysis::PileForceTable forces;
};

// Steps the pile results call out to, in their place: the pier displacements
// (the pier result recovery, which calls write_displacements) after the
// pile-head summary, and the summary of pile forces before the element force
// table. Either may be empty.
struct PileCaseHooks {
  std::function<void()> recover_pier_displacements;
  std::function<void(const analysis::PileForceTable&)> pile_force_summary;
};

// One converged load case (see the file comment for the order). Writes the
// progress lines to the screen and the tables through the report; raises the
// head, soil and (through the hook) force maxima.
PileCaseResult print_pile_results(Report& report, std::ostream& screen, PileResultFiles& files,
                                  PileCaseInput input, const model::RunBlocks& blocks, model::ResultMaxima& maxima,
                                  const PileCaseHooks& hooks, DiagnosticSink& sink);

// The soil resistances of the case's spring stiffness at the displacements:
// R = K (u + the stiffness' offset) over the soil equations, S values per
// soil node.
std::vector<double> soil_spring_resistances(const analysis::SoilStiffness& k, std::span<const int> soil_list,
                                            std::span<const double> u);

// The sums of each component of R (step S): X, Y, axial and torsion (S = 4).
std::array<double, 4> soil_resistance_sums(std::span<const double> r, int components);

// The SOI record of pile p from the near-field resistances (S values per soil
// node, resistances_with_tips): S values per node from the head down, the
// head zeros when it stands above the ground.
std::vector<double> soil_record_of_pile(std::span<const double> resistance, const soil::SoilDofLayout& layout,
                                        int pile);

// The near-field resistances with each pile's tip force added at its last
// soil node in the direction the analysis applied it (SoilSprings::
// tip_direction: the axis components C1 F, C2 F, C3 F on a battered pile
// under the axial batter law, else F on the axial component), so that the
// rows add up to the applied load. The report's NEAR FIELD table and the SOI
// records both print these.
std::vector<double> resistances_with_tips(const soil::SoilSprings& springs, const soil::SoilDofLayout& layout);

}  // namespace zandor::report
