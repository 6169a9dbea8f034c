#pragma once
// Interaction diagrams of one picked pile element or pier frame member for
// the current load case: bi-axially, the load contour of its cross section
// at the member's axial force with both ends plotted in moments over
// capacities, and a table of moments, failure ratios and "SAFE  " or
// "FAILED"; uni-axially, the axial load-moment diagram of the section for
// one moment direction with both ends plotted.
//
// The section's table (load-contour file): n levels, column 1 the axial load
// (tension positive, falling), columns 2 to 5 the moment capacities of the
// directions +3, -2, -3, +2, columns 6 to 13 the exponent pairs of the four
// quadrants. At a level the contour is (|M3| / C_a)^e_a + (|M2| / C_b)^e_b = 1.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "zandor/common/load_case_records.h"
#include "zandor/post/display_state.h"
#include "zandor/post/member_picks.h"
#include "zandor/post/plot_run.h"
#include "zandor/post/result_units.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

// One section of the load-contour data.
struct SectionContour {
  int number = 0;         // from 1
  int levels = 0;         // n
  int column_length = 0;  // M: level i of column j at (j - 1) M + i - 1
  std::span<const float> table;
  float tension = 0.0F;  // pure tension capacity T
  // The plastic centroid's x3 and x2 under compression (P < 0) and under
  // tension: x2 multiplies the axial force in the moment about local 3, x3
  // in the moment about local 2.
  float x3_compression = 0.0F, x2_compression = 0.0F, x3_tension = 0.0F, x2_tension = 0.0F;
  int kind = 0;  // 3: H-pile
  float at(int level, int column) const {
    return table[static_cast<std::size_t>((column - 1) * column_length + level - 1)];
  }
};
// Section `number` (from 1) of the run; nothing when out of range. The
// load contour file holds the plastic centroid's shifts in the lengths the
// engine computes in (inches in units option 3) and the capacities in the
// members' moment unit (kip-feet there): the shifts are taken to the length
// of that moment unit, so that a shift times an axial force joins the
// member's moments as the engine's failure ratios join them.
std::optional<SectionContour> section_contour(const PlotRun& run, int number);

// The contour of quadrant q (1 to 4) at axial force P. code 1: P below the
// last level; code 2: P at or above T. Between level 1 and T the capacities
// of level 1 fall linearly to zero at T; inside the table capacities and
// exponents are interpolated between the two levels around P.
struct ContourAt {
  int code = 0;
  float cap_a = 0.0F, cap_b = 0.0F;  // the M3 and M2 capacities
  float exp_a = 0.0F, exp_b = 0.0F;
};
ContourAt load_contour_at(const SectionContour& s, float p, int quadrant);

// The end moments about the section's plastic centroid, as the engine's
// failure ratios take them (offsets chosen by the sign of P: B the
// centroid's x2, D its x3):
//   end I: M3 = B v14 - v6,  M2 = -v7 - D v14;
//   end J: M3 = B v15 + v8,  M2 = v9 - D v15.
// A moment below 1.0E-7 in magnitude counts as zero.
struct CentroidMoments {
  float m3_i = 0.0F, m2_i = 0.0F, m3_j = 0.0F, m2_j = 0.0F;
};
CentroidMoments centroid_moments(const VmdRecord& v, const SectionContour& s, float p);
// 1: M3 >= 0, M2 <= 0; 2: M3 < 0, M2 <= 0; 3: M3 <= 0, M2 > 0; 4: M3 > 0, M2 > 0.
int moment_quadrant_of(float m3, float m2);

// "SAFE  " up to a ratio of 1.0, "FAILED" above.
const char* failure_word(float ratio);

// The units of every value of the two plots (the table, the capacities,
// the load and the labelled points): "Moments (Kip-in), axial forces
// (Kips)"; empty when the units are not known. Drawn in the strip above the
// plot's title.
std::string interaction_units_line(const ResultUnits& u);
void draw_interaction_units(toolkit::Graphics& g, const DisplayState& ds, const ResultUnits& u);

// The pick panels' boxes. Bi-axial: select, bi-axial, uni-axial, menu.
// Uni-axial: select, -2, +2, -3, +3, menu.
struct InteractionPanel {
  PanelBox panel;
  std::array<PanelBox, 6> boxes{};
  int box_count = 0;
  float h = 0.0F;
  // 1 .. box_count, 0 none.
  int box_at(float x, float y) const;
};
InteractionPanel interaction_panel_layout(const DisplayState& ds, bool uniaxial);

// What a panel shows beside its boxes.
struct PanelMember {
  int shown_number = 0;  // 0: no member picked
  int section = 0;
};
InteractionPanel choose_biaxial_section(toolkit::Graphics& g, const DisplayState& ds, const PanelMember& m,
                                        bool plot_drawn);
InteractionPanel choose_uniaxial_direction(toolkit::Graphics& g, const DisplayState& ds, const PanelMember& m);

void draw_interaction_axes(toolkit::Graphics& g, const DisplayState& ds);
// Draws the uni-axial axes for the zero-load height y0 and the direction
// code (1 +3, 2 -2, 3 -3, 4 +2).
void draw_uniaxial_axes(toolkit::Graphics& g, const DisplayState& ds, float y0, int direction);

// Everything a plot needs of the picked member.
struct InteractionInput {
  VmdRecord forces{};
  float axial = 0.0F;  // P of the axial file
  SectionContour section;
  PanelMember member;
  ResultUnits units;  // of the moments, capacities and axial forces
};

// Why a picked member has no plot: the two lines of its refusal panel.
struct InteractionRefusal {
  std::string first;
  std::string second;
};

// What the plot of member k (pick position from 1) needs for the load case
// (from 1), whose axial record is `axial_record`, or why it has none. A
// pile's top element of a section with the partial-fixity option asks
// whether the reduced section is wanted.
std::variant<InteractionInput, InteractionRefusal> member_interaction_input(platform::Platform& platform,
                                                                            PlotRun& run,
                                                                            const PickableMembers& members, int k,
                                                                            int load_case,
                                                                            std::span<const float> axial_record);

// Each draws its plot and returns true, or shows the panel that says why
// not and returns false.
bool plot_biaxial_interaction(toolkit::Graphics& g, const DisplayState& ds, const InteractionInput& in);
bool plot_uniaxial_interaction(toolkit::Graphics& g, const DisplayState& ds, const InteractionInput& in,
                               int direction);

// The uni-axial diagram's numbers: compression end P_c, largest moment and
// its level's load, the moment at zero load, the zero-load height and the
// load scale. `ok` false when T + P_c or M_max is not positive.
struct UniaxialFrame {
  bool ok = false;
  float pc = 0.0F;
  float m_max = 0.0F, m_max_load = 0.0F;
  float m0 = 0.0F;
  float y0 = 0.0F;
  float s = 0.0F;
  float close_load = 0.0F;  // where the diagram closes on the load axis (tension positive)
};
UniaxialFrame uniaxial_frame(const DisplayState& ds, const SectionContour& s, int direction);

struct InteractionState {
  int picked = 0;  // position from 1
  bool plot_requested = false;
  bool biaxial_on_screen = false;
  int direction = 0;
};

enum class InteractionKind { biaxial, uniaxial };

// How a pass of the mode ended.
struct InteractionPassEnd {
  bool continues = false;     // the main loop runs the mode again on its next pass
  bool to_main_menu = false;  // left through the bi-axial panel's MENU: no mode is chosen any more
  InteractionKind next_kind = InteractionKind::biaxial;
};

// One pass of the mode on the current load case: the panel of `kind`, then
// picks (a member, a panel box) until one ends the pass: MENU, SELECT
// ANOTHER, the switch to the uni-axial panel, or a plot that cannot be
// drawn and says why. Without the case's axial forces it says so and does
// not go on.
InteractionPassEnd run_interaction_mode(toolkit::Graphics& g, DisplayState& ds, PlotRun& run, InteractionState& st,
                                        InteractionKind kind);

}  // namespace zandor::post
