#pragma once
// A cross section of the deck (a pile segment's or a structure member's
// property group) as the model's property values, with Retrieve's bounds
// and refusals: a group the model cannot take throws the ReadFailure of
// input_reader.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "zandor/deck/group_line_carry.h"
#include "zandor/deck/section_codes.h"
#include "zandor/deck/section_group_deck.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_model {

// Where the groups stand: the section a message names, the comment owner of
// group 1 less one, and whether a group's L= is a length (a pile segment's).
struct SectionPlace {
  std::string_view section;
  std::int32_t comment_owner_base = 0;
  bool has_length = false;
  float length_factor = 1.0f;  // the mixed form gives lengths in feet
  // How the run's stops name the group: a pile segment by its number, a
  // structure's group by `run_group`, its count after the structure line.
  deck::SectionOwner owner = deck::SectionOwner::pile_segment;
  int run_group = 0;
  // False where the run reads none of the group's values (a structure's
  // groups under the piles analysed alone): the values it would stop on
  // are kept as typed, so Save writes them back, and only what the model
  // cannot hold is refused.
  bool run_stops = true;
};

// What a group leaves for the keys the next one leaves out, as the engine
// reads them: the shape, the material option, M=1's strengths, the curve
// counts, a rectangle's reinforcement option and bar groups, a circle's
// layers. Nothing else of the group before (its bars, curves, H-section)
// slips into a group that does not give it.
struct SectionCarry {
  int ktype = 0;
  int matopt = 0;
  std::array<float, 3> concrete{};  // f'c, Ec and the tension switch
  int gauss_points = 0;
  std::array<float, 8> steel{};
  std::array<double, 3> concrete_in_full{};  // the same in full
  std::array<double, 8> steel_in_full{};
  int concrete_points = 0;
  int reinforcement = 0;
  int bar_groups = 0;
  int layers = 0;
  // P= of the standard prestressed piles: one without it runs on the one
  // before; 0 (none given yet) is the engine's default.
  float prestress = 0.0f;
  // The geometry lines' keys, as the engine carries or clears them.
  deck::SectionLinesCarry lines;
  // The curves (concrete, then the four steels) a user-curve group's points
  // line without its count runs on: the stresses and strains the group
  // before left. The run leaves the curve it built, which is the one typed
  // only for a user curve that no confinement and no strand mirroring
  // changes; otherwise none is held here.
  std::array<std::optional<MaterialCurve>, 5> curves;
};

// Group `number`; the comments before any of its lines are its own.
PropertyValues section_from_deck(const deck::SectionGroup& group, int number, const SectionPlace& place,
                                 SectionCarry& carry, PreModel& model, Notices& notices);

// A pile segment's elastic group (one line), on the values the group before
// left in `carry` (deck::linear_section_values; a first group starts from
// none, so that it must give its shape, as the run wants), which it updates.
PropertyValues linear_section_from_deck(const deck::LinearSectionLine& line, int number, const SectionPlace& place,
                                        deck::LinearSectionValues& carry, UnitsOption units);

}  // namespace zandor::pre_model
