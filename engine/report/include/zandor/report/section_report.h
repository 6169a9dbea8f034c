#pragma once
// The description of stored nonlinear cross sections: material option,
// concrete and steel properties, every stress-strain curve, then the geometry
// and reinforcement of the section by its kind (rectangular with its steel
// positions, circular with confinement, void, shell and bar layers, H-pile).
#include "zandor/model/run_blocks.h"
#include "zandor/section/section.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// The words a description uses: the pile segments' or the pier members'.
enum class SectionWording { pile, member };

// Describes sections first .. last (1-based slots of `tables`; nothing when
// first > last). The driver calls it after the foundation echo for the pile
// sections 1 .. NSEG with the pile wording when the material option is 2 or
// 3; the pier member input calls it for one member section at a time.
void print_section_description(Report& report, model::UnitsOption units, const section::SectionTables& tables,
                               int first, int last, SectionWording wording);

}  // namespace zandor::report
