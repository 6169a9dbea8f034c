#pragma once
// The pre-processor's model filled from the deck's structure records, with
// Retrieve's own defaults and refusals: a record the model cannot take throws
// the ReadFailure of input_reader.h, whose two lines Retrieve shows. Values
// of the mixed unit form (V= 1.00) are brought back to the model's units
// here.
#include <optional>
#include <span>
#include <string_view>

#include "zandor/deck/combination_deck.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_model {

// The structure header's line and the comments before it: the bent, the
// bearing pads (P= evenly, else V= one by one), tapers, extra members and
// sets, the material option (1 when not given). `section` names the header
// in messages; the end of the file at the line and a count out of bounds
// refuse the file.
void take_structure_line(const deck::StructureLine& line, deck::StructureKind kind, std::string_view section,
                         bool mixed, PreModel& model);

// The member property groups of single lines (material option 1) as sets
// 25 + n for the group numbers `numbers`, their values also in the member
// slots: a key a line does not give repeats the group before's value. The
// comments after a group's line are that group's, and the last group's are
// also those among the lines after the groups. The end of the file at
// the first line and a shape other than K= 1 to 3 refuse the file; a later
// line past the end of the file is blank, as the reader of these groups has
// it.
void take_member_lines(const deck::StructureDeck& deck, std::span<const int> numbers, std::string_view section,
                       PreModel& model);

// The member cross sections (material option 2 or 3) as sets 25 + n for the
// group numbers `numbers`, through the conversion pile segments take: a key
// a group leaves out carries from the group before as the engine reads it.
// The comments before any of a group's lines are that group's, and the last
// group's are also those among the lines after the groups; the file ending
// inside a group refuses it.
void take_member_sections(const deck::StructureDeck& deck, std::span<const int> numbers, std::string_view section,
                          PreModel& model, Notices& notices);

// What follows the property groups: a retaining wall's lines, a sound wall's
// or a mast's load factors, the extra members (a property number past the
// basic ones kept as the extra set's negative number, the places of the ends
// left for the generation to record). The end of the file inside them and a
// count or a joint out of bounds refuse the file.
void take_structure_after_groups(const deck::StructureDeck& deck, std::string_view section, bool mixed,
                                 PreModel& model);

// SPRING as the first entries of an emptied load list: the springs up to the
// count or to a line without a joint, six stiffnesses each (A= one for all
// six, else S=; rotational ones per foot in the mixed form), two lines on
// one joint added. A count or a joint out of bounds and the end of the file
// at the count refuse the file; a spring past the count is skipped with a
// notice.
void take_springs(const std::optional<deck::SpringSection>& spring, bool mixed, PreModel& model, Notices& notices);

// Load lines into the load list up to the one whose first joint is 0, the
// comments before each kept as the loads' own: each onto every joint of its
// range and every case of its list or range (moments per foot in the mixed
// form). A joint out of bounds, a load list overflow and a case the run
// stops on (one outside 1 to NUMLC) refuse the file in the run's words;
// where the run reads no cases (NUMLC 0) a line naming one beyond NUMLC is
// dropped and counted in `dropped`. A foundation-stiffness run reads the
// first line alone, its forces whatever its cases: it is kept as case 1 on
// its first node.
void take_loads(std::span<const deck::LoadLine> lines, bool mixed, PreModel& model, Notices& notices, int& dropped);

// With combinations asked for (outside a stiffness run), the run stops on
// more load cases, or more distinct load type codes among the load lines,
// than the combinations take, and on a load line naming a case past NUMLC
// (a combination's): such a file is refused, the count or the line named.
void check_combination_limits(const std::optional<deck::CombinationDeck>& combination,
                              const std::optional<std::vector<deck::LoadLine>>& load, const PreModel& model);

}  // namespace zandor::pre_model
