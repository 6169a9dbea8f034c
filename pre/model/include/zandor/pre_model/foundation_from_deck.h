#pragma once
// The pre-processor's model filled from the deck's foundation records, with
// Retrieve's own defaults, bounds and refusals: a record the model cannot
// take throws the ReadFailure of input_reader.h. Comment cards go with the
// owner the pre-processor keeps them under.
#include <optional>

#include "zandor/deck/pile_group_deck.h"
#include "zandor/deck/pile_section_deck.h"
#include "zandor/deck/soil_deck.h"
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

// The ground elevation the pile line measures from: the first E= of the
// SOIL section's first two lines (feet in the mixed form), 0 without soil.
void take_ground_elevation(const std::optional<deck::SoilDeck>& soil, bool mixed, PreModel& model);

// SOIL, after PILE and MISSING (not in a column run): the header's layer
// count (0 to the model's most; 0 or no section: no soil), cycles and SPT
// records; each layer's lines into the p-y table (the mixed form's factors
// undone), its elevations given or run on from the cap's ground (a layer
// whose top does not stand above its bottom is refused in the run's
// words), the first layer's E= moving the ground under a cap given
// by E=; its user curves; the
// tip line and, for a tip code of 5 or more, its curve; the SPT lines as
// they stand. A line that reads like the next header is read as numbers; the
// file ending inside the section refuses it. Comments before the header card
// are kept.
void take_soil(const std::optional<deck::SoilDeck>& soil, bool mixed, PreModel& model);

}  // namespace zandor::pre_model
