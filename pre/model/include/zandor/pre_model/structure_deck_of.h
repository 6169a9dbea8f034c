#pragma once
// What Save writes of the structure, as the deck's records (the inverse of
// structure_from_deck.h and take_cap_and_remove): the structure line, the
// lines after the member property groups, CAP, REMOVE, SPRINGS and LOAD, in
// the kips-and-inches form or the mixed one, every value as typed
// (typed_value.h). The model is not changed: the defaults Save writes (a
// material option never chosen is 1, extra sets without extra members are
// none, the load cases are at least the highest case loaded) are applied to
// the records only.
#include <optional>
#include <vector>

#include "zandor/deck/structure_deck.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

// The header's kind and line, with the structure's comments before the line.
deck::StructureKind structure_deck_kind(const PreModel& model);
deck::StructureLine structure_line_deck_of(const PreModel& model, UnitForm form);
// The wall or mast load lines, the retaining wall's lines and the extra
// members; the line and the groups are left empty.
deck::StructureDeck structure_tail_deck_of(const PreModel& model, UnitForm form);
// Nothing where Save writes no section.
std::optional<deck::CapSection> cap_deck_of(const PreModel& model, UnitForm form);
std::optional<std::vector<deck::RemoveLine>> remove_deck_of(const PreModel& model);
std::optional<deck::SpringSection> spring_deck_of(const PreModel& model, UnitForm form);
std::optional<std::vector<deck::LoadLine>> load_deck_of(const PreModel& model, UnitForm form);

}  // namespace zandor::pre_model
