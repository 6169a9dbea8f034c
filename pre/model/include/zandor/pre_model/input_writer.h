#pragma once
// What the pre-processor writes of the input file itself, each to a stream:
// the property groups, and PILE around its segments' groups (the rest of the
// foundation's sections go through the deck's writer, foundation_deck_of.h),
// in the kips-and-inches form (values as held) or the mixed form (feet and
// some pounds where the engine reads them so). Writing PILE also makes the
// adjustments the file needs in the model (segment 1 of a model without
// segments, partial fixity, the pile line's S=, the free length and p-y
// multiplier defaults), which the session keeps; a group's standard material
// values go to the file alone.
#include <array>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

enum class UnitForm {
  kips_inches,  // CONTROL V= 0.00: every value as held
  mixed,        // CONTROL V= 1.00: kips, feet and some pounds
};

enum class GroupMode { pile_segment = 1, structure_member = 2 };

// What a writer that can refuse reports: ok, or the two lines of the
// message box that tells why the file cannot be written.
struct WriteOutcome {
  bool ok = true;
  std::string first;
  std::string second;
  static WriteOutcome refused(std::string a, std::string b) { return {false, std::move(a), std::move(b)}; }
};

// The standard material values of a units code (0, 1 or 2): concrete
// strength and modulus, prestressing strength and modulus, effective prestress.
std::array<float, 5> standard_material_defaults(UnitsOption units);

// Why the engine could not read the custom curves of a property group (one
// or more than 15 concrete points, a switched-on steel with fewer than 2 or
// more than 15, strains not rising), or ok. `what` names the group, such as
// "pile segment 2".
WriteOutcome check_custom_curves(const PropertyValues& p, const std::string& what);

// One property group from the working values (model.current) to `out`,
// through its deck record; the model is left as it was.
// `material_option` is NLOPT for a pile segment, the structure property type
// J for a member. A structure member without linear values anywhere, or
// custom curves the engine cannot read, refuse the group before any of it is
// written.
WriteOutcome write_property_lines(std::ostream& out, const PreModel& model, GroupMode mode, int number,
                                  int basic_count, int extra_sets, int material_option, UnitForm form);

struct PileSectionOutcome {
  WriteOutcome outcome;
  // The free length is not less than the pile length: the engine will stop.
  bool free_length_too_long = false;
};
// PILE: its head and tail (pile_section_deck_of) through the deck's writer,
// the segments' groups between them; the two row counts are the main menu's
// PyMultiplierRowCounts.
PileSectionOutcome write_pile_section(std::ostream& out, PreModel& model, std::array<int, 2>& py_row_counts,
                                      UnitForm form);

// The mixed form's factor of a layer-line position (from 1) for the layer's
// lateral model: kips to pounds, per-inch to per-foot values, lengths / 12;
// Retrieve divides by it.
float soil_mixed_factor(int pos, int lateral);
// The first line (22 positions) or second line (9) of a soil layer: every
// value the layer's models do not use becomes 0.0. Positions count from 1.
// A cap that bears on the soil or resists at its faces (`cap_on_soil`) reads
// the friction angle, subgrade modulus, unit weight and Cu (1 to 4) of
// whatever layer it meets, so these stay then.
void clean_soil_layer_record(std::array<float, 22>& record, int line, bool cap_on_soil);

// Whether BATTER can be written: refused when a slope exceeds 0.5 in
// magnitude, which the engine would take for the old inches-per-foot form.
WriteOutcome check_batter(const PreModel& model);

}  // namespace zandor::pre_model

namespace zandor::pre_model {

class Notices;

// Structure property groups counted as the engine counts them: 4 for a pier,
// 3 for a mast, 2 for a wall; one more for a column taper, and for a
// cantilever taper (only with a cantilever) two more on a pier, one on a mast.
int basic_property_count(const PreModel& model);
// The structure property numbers of groups 2, 3, ... in order, by type: pier
// 2, [3], 4, 5, [6, 7]; mast 2, [3], its arm 4 or, tapered, 6 and 7; walls
// 2, [3]; then 7 + n for extra-member property set n.
std::vector<int> structure_group_numbers(const PreModel& model);

// The structure section (header by type, comments, the structure line,
// property groups, wall and load-factor lines, extra members). Nothing is
// written without columns, in stiffness mode or in column mode. A group
// without usable properties refuses the section.
WriteOutcome write_structure_section(std::ostream& out, PreModel& model, UnitForm form, Notices& notices);
void write_cap_section(std::ostream& out, const PreModel& model, UnitForm form);
void write_remove_section(std::ostream& out, const PreModel& model);
// SPRINGS on nodes 1 to the cap and structure nodes; sets the spring count.
void write_springs_section(std::ostream& out, PreModel& model, UnitForm form);
// LOAD, after raising NUMLC to the highest case in the list (never lowering it).
void write_load_section(std::ostream& out, PreModel& model, UnitForm form);

// True when T > 0, E > 0 and 0 <= U < 0.5. A ratio of 0.5 or more makes the
// shell's 1 - U^2 (or its bulk modulus) degenerate, so it is refused.
bool cap_properties_valid(const CapProperties& cap);

// What the engine would stop on in the file Save writes, one entry per
// member it names: each cross section written (a pile segment's, a
// structure property's) lacking its reinforcement option, concrete or a
// steel's values or curve, and a cap the Cap editor refuses.
struct RunGap {
  std::string what;   // "Pile segment 1", "Column (structure property 2)", "Pile cap"
  std::string wrong;  // "no reinforcement option (...)"
};
std::vector<RunGap> gaps_the_run_stops_on(const PreModel& model, UnitForm form);

}  // namespace zandor::pre_model
