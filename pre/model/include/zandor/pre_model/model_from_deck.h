#pragma once
// The pre-processor's model filled from the deck's records, one section at a
// time, with Retrieve's own defaults and refusals: a record the model cannot
// take throws the ReadFailure of input_reader.h, whose two lines Retrieve
// shows.
#include <span>
#include <string_view>

#include "zandor/deck/input_deck.h"
#include "zandor/deck/run_control_deck.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_model {

// PROBLEM, PRINT and CONTROL. A title line the file lacks keeps the model's
// default text; a missing CONTROL, a count out of bounds, the end of the
// file inside CONTROL and a pile material option other than 1 to 3 refuse
// the file.
void take_run_control(const deck::RunControlDeck& control, PreModel& model);

// What the run-control sections decide about reading the rest of the file.
deck::DeckSettings deck_settings(const PreModel& model);

// MISSING, on the grid the PILE section gave: the positions up to the count
// or to the first line without a column. A count or a position outside the
// grid, a position given twice and the end of the file at the count or
// before the positions end refuse the file; a position beyond the count is
// skipped with a notice.
void take_missing(const std::optional<deck::MissingDeck>& missing, PreModel& model, Notices& notices);

// Batter lines up to the one that ends them, onto the first `piles` piles:
// the batters of a pile beyond them refuse the file (`section` names the
// part in the message). A batter above 0.5 is taken as a run per 12 of
// depth, with one notice.
void take_batter(std::span<const deck::BatterLine> lines, int piles, std::string_view section, PreModel& model,
                 Notices& notices);

// CAP and REMOVE on the grid of the PILE section: the cap's values (lengths
// in feet in the mixed form), the cells of a thickness of their own and the
// cells taken out, each list up to its 0 line or as many lines as the grid
// can have. A cell outside the grid is passed over with the run's warning; a
// cap material the run stops on, where cap cells remain, refuses the file.
void take_cap_and_remove(const std::optional<deck::CapSection>& cap,
                         const std::optional<std::vector<deck::RemoveLine>>& remove, bool mixed, PreModel& model,
                         Notices& notices);

}  // namespace zandor::pre_model
