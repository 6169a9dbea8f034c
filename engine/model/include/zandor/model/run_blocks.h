#pragma once
// The engine's run-wide parameter blocks. The driver owns one of each in its run
// context and passes them by reference to the routines that read them.
// Add a field where a routine needs it, with its meaning and its default.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zandor/common/units.h"

namespace zandor::model {

// Unit system of the CONTROL section (U=); selects every unit label and constant.
using UnitsOption = zandor::UnitsOption;

// Internal form of IFLEX.
enum class SoilInteractionMode : int {
  nonlinear_multipliers = 0,  // IFLEX 0
  halfspace_linear = 1,       // IFLEX -1
  halfspace_two_stage = 2,    // IFLEX -2
  nonlinear_no_multipliers = 3,  // IFLEX 1 or -3
  no_soil = 4,                // IFLEX 2 or -4, COLUMN run, no SOIL section
  no_soil_no_structure = 5,   // IFLEX -5
};

// The two lines after the PROBLEM header, 70 characters each, blank-filled.
struct ProblemTitle {
  static constexpr int width = 70;
  std::string line1;
  std::string line2;
};

// The eleven switches of the PRINT section, keys L M D O S P T F C B I; each
// 0 (off) or 1 (on), as read. The switch I counts as on for any positive value.
struct PrintFlags {
  int coordinates = 0;          // L
  int materials = 0;            // M
  int pile_displacements = 0;   // D
  int out_of_balance = 0;       // O
  int soil_forces = 0;          // S
  int pile_forces = 0;          // P
  int pier_displacements = 0;   // T
  int pier_forces = 0;          // F
  int cap_stresses = 0;         // C
  int spring_forces = 0;        // B
  int interaction = 0;          // I
};

struct AnalysisControl {
  int axial_batter = 0;  // Z= of control line 1
  double toler = 0.0;    // T= of control line 3, force units; never 0 or below after reading
  double tstif = 0.0;    // second T= value of control line 2, at most 1.0E20
  double first_stage_toler = 0.0;  // no input sets it
  int itip = 0;          // first T= value of control line 2, nearest integer
  // The internal IFLEX mode; a value outside 0..5 (IFLEX -6 and below) is
  // kept as read and stops the run in generation.
  SoilInteractionMode mode = SoilInteractionMode::nonlinear_multipliers;
  int maxitn = 20;  // I= of control line 3; never 0 or below after reading
};

// The restraint of the pile tips (ITIP and TSTIF of control line 2) as the
// run analyses it.
struct TipRestraint {
  int itip = 0;
  double tstif = 0.0;
};

struct ControlParameters {
  int input_version = 0;  // nearest integer to 100 x V=
  UnitsOption units = UnitsOption::kips_inches;
  double clay_reference_depth = 0.0;
};

struct RunControl {
  int numlc = 0;               // as read (1 in a stiffness run); never negative
  int stiffness_run = 0;       // S= of control line 1; 1: foundation-stiffness run
  int solver_choice = 0;       // 1: conjugate gradients from the second iteration
  int iflex = 0;               // as read
  int nlopt = 0;               // P= of control line 2: 1, 2 or 3
  int nodes_per_pile = 17;     // N= of control line 1, at least 3
};

// The COMBINATION section: the eleven limit-state switches (K=) in the order
// STRENGTH I..V, EXTREME EVENT I, II, SERVICE I..III, FATIGUE, and the sign
// option (N=): 0 factors as tabled, 1 with sign permutations of the reversible
// types, any other value no combinations. Zero until the section is read.
struct LrfdControl {
  std::array<int, 11> switches{};
  int option = 0;
};

// The distinct load-type codes of the LOAD section in the order of their first
// appearance (T=, three characters, blank-padded); entry i is the code of load
// case i + 1. Load cases beyond `count` have a blank code.
struct LoadTypeCodeList {
  static constexpr int capacity = 50;
  std::array<std::string, capacity> codes = blank_codes();
  int count = 0;

  static std::array<std::string, capacity> blank_codes() {
    std::array<std::string, capacity> a;
    a.fill("   ");
    return a;
  }
};

// Kind of structure above the pile cap, from the header of its section.
enum class StructureType : int {
  none = 0,            // no structure header
  pier = 1,            // STRUCT: bridge bent
  retaining_wall = 2,  // RETAIN
  sound_wall = 3,      // SOUND
  high_mast = 4,       // MAST
};

// The superstructure's counts and kinds. The superstructure driver fills the
// structure-line values; the bent generation completes O, S, H, E and the
// property-set count and forces what the structure kind implies.
struct StructureControl {
  StructureType kind = StructureType::none;
  int columns = 0;                 // N
  int column_nodes = 0;            // C: intermediate nodes per column (C + 1 elements)
  int span_nodes = 0;              // B1: intermediate nodes per cap-beam span; negative: no cap beam
  int cantilever_nodes = 0;        // B2: intermediate nodes per cantilever
  double cantilever_length = 0.0;  // W, internal length units
  double spacing = 0.0;            // S: between columns
  double height = 0.0;             // H: of the columns
  double offset = 0.0;             // O: cap origin to the first column
  int column_taper = 0;            // T1
  int cantilever_taper = 0;        // T2
  int extra_members = 0;           // E
  int property_sets = 0;           // second A= value
  int bearings = 0;                // bearing pads on the cap beam
  double bearing_offset = 0.0;     // first pad from the first column, internal units
  std::vector<double> bearing_spacings;  // bearings - 1 spacings, internal units
};

// The blocks filled from PROBLEM, PRINT and CONTROL and the P= value of
// control line 1, by the run-control stage alone; every later stage reads
// them. What the later sections add (the combination cases, the pile grid)
// and what the run analyses where they overrule the control input are held
// by the load-case list and the pile model.
struct RunBlocks {
  ProblemTitle title;
  PrintFlags print;
  AnalysisControl analysis;
  ControlParameters control;
  RunControl run;
  int structure_p = 0;  // P= of control line 1, the superstructure's connector value
};

}  // namespace zandor::model
