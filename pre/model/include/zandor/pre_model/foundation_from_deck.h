#pragma once
// The pre-processor's model filled from the deck's foundation records, with
// Retrieve's own defaults, bounds and refusals: a record the model cannot
// take throws the ReadFailure of input_reader.h. Comment cards go with the
// owner the pre-processor keeps them under.
#include <optional>

#include "zandor/deck/pile_group_deck.h"
#include "zandor/deck/pile_section_deck.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_model {

// COLUMN: a column run, one pile without soil under the column. The two
// spring lines (top node 1, tip the pile's last node; the file must hold
// both) and the loads, written as LOAD lines on the two end nodes, up to
// the line of node 0; comment cards before a load line are the loads'. A
// load line of a case outside 1 to NUMLC is dropped and counted in `out`.
void take_column(const std::optional<deck::ColumnDeck>& column, bool mixed, PreModel& model, Notices& notices,
                 ReadOutcome& out);

// PILE: the header card (segment count 1 to 26, slump, unit weight in the
// mixed form per cubic foot, partial fixity of 0 or none as 1), the segment
// groups as property sets 1 to nseg, the pile line (cap elevation or height
// over the model's ground elevation, head fixity by the run's kind), the
// grid of at most the model's piles a side, the spacings (the first above 0,
// a 0 repeating the one before) and, in the p-y multiplier soil option, the
// multipliers. A file without the section, or ending inside it, is refused.
// Comments before the header card, before a cross section's second line,
// after an elastic segment's line and (cross sections) before the pile line
// are kept.
void take_pile(const std::optional<deck::PileSectionDeck>& pile, bool mixed, PreModel& model, Notices& notices);

}  // namespace zandor::pre_model
