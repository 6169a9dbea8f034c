#pragma once
// Small helpers shared by the section readers.
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/message.h"
#include "zandor/common/run_stop.h"
#include "zandor/model/unit_factors.h"
#include "zandor/section/section_input.h"

namespace zandor::section::detail {

// The next card of the group. The reader has written its end-of-file message
// when there is none; the run cannot go on without the group's lines.
inline void next_card(SectionInput& in) {
  in.reader.read_card();
  if (in.reader.at_end()) throw RunStop(1);
}

// Nearest integer, halves away from zero.
inline int nearest(double v) { return static_cast<int>(std::lround(v)); }

inline std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// Steel kind `kind` (1 mild ... 4 tubular) lacks its strength or its modulus.
inline bool incomplete(const CurrentSection& s, int kind) {
  return s.material_fy[ix(kind)] == 0.0 || s.material_e[ix(kind)] == 0.0;
}
// Drops steel kind `kind` from the section.
inline void switch_off(CurrentSection& s, int kind) {
  s.material_fy[ix(kind)] = 0.0;
  s.material_e[ix(kind)] = 0.0;
  s.ksteel[ix(kind - 1)] = 0;
}

// The checks the readers and the group skipper share; each stops the run.
// The section kind K= (1, 2 or 3).
void check_section_kind(SectionInput& in, int ktype);
// The steel switches KSTEEL (S= of a MATOPT 2 group): each 0 or 1.
void check_steel_switches(SectionInput& in, std::span<const int> ksteel);
// The reinforcement option ISTNOPT of a rectangular section (1 or 2).
void check_reinforcement_option(SectionInput& in, int istnopt);
// The count of bar groups of a rectangular section.
void check_bar_group_count(SectionInput& in, int ngrps);
// The limit of point fibres the section arrays hold.
void check_fibre_count(SectionInput& in, int ns);
// The count of bars of a layer or group.
void check_bar_count(SectionInput& in, int bars);

// A bar group or layer is strands when its prestress exceeds 1 ksi; a smaller
// one marks plain bars. Taken in ksi, since in kN/mm^2 a real strand stress
// (the standard pile's own 0.9998) lies below 1.0.
inline bool strand_prestress(const SectionInput& in, double p) {
  return p * model::unit::stress_unit_in_ksi(in.units) > 1.0;
}

}  // namespace zandor::section::detail
