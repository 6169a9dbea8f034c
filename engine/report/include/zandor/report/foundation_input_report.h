#pragma once
// The front matter of the report and the echo of the foundation input: the
// disclaimer and banner, the run's identification, the title, the print
// switches, the unit system, the pile segments and their shapes, the group and
// cap values, the pile grid with its missing piles, the iteration and
// tip-spring controls, the soil option and the axial pile efficiency.
#include <array>
#include <span>

#include "zandor/model/run_blocks.h"
#include "zandor/section/section.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// What the echo needs beyond the run blocks: the values of the PILE, COLUMN
// and MISSING sections, and what the run analyses where they overrule the
// control input. Lengths are internal (inches in units option 3).
struct FoundationInput {
  int kcyc = 0;         // static (0) or cyclic load code
  double pile_length = 0.0;
  double free_height = 0.0;  // of the pile heads above the ground (PILE F=) as given, negative when embedded
  int kfix = 1;         // head fixity: 0 pinned, 1 fixed
  double partial_fixity = 1.0;  // on the top sub-element of the free length
  int cap_bearing = 0;  // > 0: the cap bears on the ground
  int cap_lateral = 0;  // > 0: the cap resists laterally
  double cap_gap = 0.0;  // settlement before the cap base bears
  model::SoilInteractionMode soil_mode = model::SoilInteractionMode::nonlinear_multipliers;
  model::TipRestraint tips;
  double axeff = 1.0;   // axial pile efficiency
  int npx = 1, npy = 1;  // the pile grid
  // The pile segments (sections 1 .. NSEG) in order; none prints no segment block.
  std::span<const section::CurrentSection> segments;
  // (X index, Y index) of each missing pile, 1-based as read.
  std::span<const std::array<int, 2>> missing;
  std::span<const double> x_spacings;  // NPX - 1
  std::span<const double> y_spacings;  // NPY - 1
};

// The program's name and release as the banner gives them.
inline constexpr const char* kProgramRelease = "ZANDOR 0.1";

// Writes the front matter and the foundation echo; the caller has opened the
// report's first page. Called once per run after the run control, pile,
// column and missing-pile input are read.
void print_foundation_input(Report& report, const model::RunBlocks& blocks, const FoundationInput& input);

}  // namespace zandor::report
