#pragma once
// The superstructure of a run (pier, wall or mast members, cap shells,
// bearing springs): read and formed once, condensed onto the pile heads and
// joined into the pile system; updated in every iteration when it is
// nonlinear; its displacements recovered once a load case has converged.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zandor/analysis/load_case_loop.h"
#include "zandor/analysis/superstructure.h"
#include "zandor/analysis/superstructure_elements.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/record_file.h"
#include "zandor/deck/input_deck.h"
#include "zandor/driver/cap_soil_run.h"
#include "zandor/driver/load_case_list.h"
#include "zandor/driver/pile_model.h"
#include "zandor/driver/store_budget.h"
#include "zandor/driver/structure_geometry.h"
#include "zandor/fem/cap_elements.h"
#include "zandor/model/member_properties.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/fibre_integration.h"
#include "zandor/section/section.h"

namespace zandor::driver {

struct PileSoilModel;
struct Services;

// The pier's member cross sections (material options 2 and 3), numbered
// after the pile model's sections as the report and the result files print
// them: property set k in section slot NSEG + k - 1. Each slot holds its
// section as read, or as the grading of a tapered run made it.
struct MemberSections {
  int first_slot = 0;  // slot of sections[0], set 2's
  std::vector<section::CurrentSection> sections;
};

// Stores the member sections in their slots of `tables`, where the pile
// elements, the pier's nonlinear members and the result writers read them.
void store_member_sections(const MemberSections& member, section::SectionTables& tables, DiagnosticSink& sink);

struct SuperstructureModel {
  model::StructureControl structure;
  int material_option = 1;  // J= of the structure line
  StructureGeometry geometry;
  int joints = 0;  // J
  std::vector<double> x, y, z;
  std::vector<model::FrameMember> members;  // generated, then extra members
  std::vector<model::PropertySet> sets;
  model::PropertyLayout layout;
  // Their cross sections, which the run takes into the pile model's table.
  MemberSections member_sections;
  analysis::ElementGroups groups;
  SequentialFile stf = SequentialFile::scratch();
  SequentialFile stb = SequentialFile::scratch();
  SequentialFile results = SequentialFile::scratch();  // FOR
  analysis::CondensedSuperstructure condensed;
  // The condensed block and every case's condensed loads (condensed.kc and
  // condensed.rc) reach the pile system through couple_superstructure.
  // Entry i: the pile-system equation of retained equation i, no_equation
  // for a retained equation that is no pile head (a grid point of a row of
  // piles without a cap).
  std::vector<int> pile_dofs;
  // The soil against an embedded cap, when it acts.
  std::optional<CapSoilRun> cap_soil;
  // Rebuilt and condensed again in every iteration (nonlinear members, or
  // the soil against the cap).
  bool updated_per_iteration = false;
  // The strains the nonlinear members' sections reached in the newest
  // update, by section number - 1 (the pier's sections follow the piles'):
  // each update starts them afresh, so after a converged case they are those
  // of its last iteration, which the case's pier results print and reset.
  std::vector<section::StrainExtremes> strain_extremes =
      std::vector<section::StrainExtremes>(section::kSectionSlots);

  std::vector<fem::ElementFile> element_files();
  // The equation numbers of the nodes, node n at entry n - 1.
  std::span<const model::NodeEquations> equations() const { return geometry.equations; }
};

// Forms the cap shells (element group 4) with the CAP section's material and
// thickness lines (in the analysis units). When the elements formed are not
// the `expected` count (the cells less those removed) the run stops: the
// element files would not hold what the group headers announce.
fem::CapElementsResult form_cap_group(const fem::CapNodes& nodes, const model::CapGridView& grid,
                                      const model::CapInput& cap, int expected, int nload,
                                      fem::CapElementFiles files, std::span<int> low, DiagnosticSink& sink);

// The structure's arrays that the store is charged with (its joints and
// their loads in every case), counted from its lines before the piles are
// generated; none when the lines stop the run (the stage then stops on them
// with their message).
std::vector<StoreItem> structure_store_ahead(const deck::StructureDeck& structure, const model::RunBlocks& blocks,
                                             const LoadCaseList& cases, const PileModel& pile,
                                             std::int64_t free_words);

// Reads and forms the superstructure on the pile group `pile` and condenses
// it onto the pile heads: the model with its member sections, its condensed
// block and the condensed loads of every case. `soil` (null without soil
// springs) gives the soil under an embedded cap. Not called in a column run
// or with IFLEX -5.
SuperstructureModel superstructure_stage(Services& run, const deck::StructureDeck& structure,
                                         const model::RunBlocks& blocks, const LoadCaseList& cases,
                                         const PileModel& pile, const PileSoilModel* soil);

// Joins the condensed superstructure into the pile system `sys` of `pile_neq`
// equations: the block into the matrix every iteration starts from, unless
// it is formed again in every iteration, and the condensed loads of every
// case in place of the load table's. Nothing when no case was condensed.
void couple_superstructure(const SuperstructureModel& s, int pile_neq, PileSystemModel& sys);

// After the solve of an iteration: gathers the pile-head displacements from
// u, updates the superstructure of load case `load_case` (1-based), adds the
// new condensed block into a and writes the case's condensed loads into
// `case_loads` (NEQ of the pile system). Returns the structure measure.
analysis::SubstructureUpdate update_superstructure(SuperstructureModel& s, const PileModel& pile,
                                                   DiagnosticSink& sink, fem::PileSystemMatrix& a,
                                                   std::span<const double> u, int load_case,
                                                   std::span<double> case_loads);

// At the start of load case `load_case` (1-based) of a superstructure updated
// in every iteration: the case's condensed loads with the newest factors into
// `case_loads` and the newest condensed block into a.
void start_superstructure_case(SuperstructureModel& s, fem::PileSystemMatrix& a, int load_case,
                               std::span<double> case_loads);

// Joins a superstructure updated in every iteration into the steps of each
// load case (after the steps already there), its condensed loads into the
// case's column of sys's load table; nothing for a linear one or none (null).
// The steps keep references to all four.
void add_superstructure_steps(SuperstructureModel* s, const PileModel& pile, PileSystemModel& sys,
                              DiagnosticSink& sink, analysis::CaseSteps& steps);

// The forces X, Y, Z applied to the structure's free equations in load case
// `load_case` (1-based), element loads included, as assembled.
std::array<double, 3> structure_applied_forces(const SuperstructureModel& s, int load_case);

// The pier property sets that carry cross sections (sets 2 .. nsets of
// material options 2 and 3, kept after the pile sections); 0 otherwise.
int pier_section_count(const std::optional<SuperstructureModel>& superstructure, const model::RunBlocks& blocks);

// Adds the current condensed block into the pile-system matrix: a in the
// text profile, or the matrix in its coupling structure.
void add_condensed_block(const SuperstructureModel& s, fem::PileSystemMatrix& a);

// After load case `load_case` (1-based) converged with pile-system
// displacements u: the displacements of every superstructure equation.
std::vector<double> recover_superstructure(SuperstructureModel& s, DiagnosticSink& sink, std::span<const double> u,
                                           int load_case);

}  // namespace zandor::driver
