#pragma once
// The uniaxial interaction diagram of one stored interaction surface: the
// tension capacity, the plastic-centroid shifts, the phi factors and the
// axial load against the four uniaxial moment capacities of every level.
#include "zandor/model/run_blocks.h"
#include "zandor/section/interaction.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// Which surface is printed. Slots 1 .. pile_slots hold the pile sections; a
// later slot i is labelled as structure section i - pile_slots + 1. The
// section's own kind and tie/spiral flag (of the section the surface was
// formed for) choose the concrete phi factor.
struct InteractionSlot {
  int slot = 1;        // 1-based
  int pile_slots = 0;  // pile sections with a surface
  int section_kind = 0;  // KTYPE of the slot's section: 1 circular
  int ispti = 0;         // 1 spiral
};

// Written after the last load case, once per slot in order, when the
// interaction print switch is on. Axial loads print with the opposite sign of
// the table (compression positive); in units option 3 the moments print in
// kip-feet.
void print_interaction_diagram(Report& report, model::UnitsOption units, const section::ContourSurface& surface,
                               const InteractionSlot& slot);

}  // namespace zandor::report
