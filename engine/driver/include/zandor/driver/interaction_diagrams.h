#pragma once
// The interaction surfaces of every nonlinear section of the run: formed once
// when the model is generated, kept by pass for the element forces, written to
// the load-contour file (SLI) and printed in the report after the last load
// case when the interaction print switch is on.
#include <optional>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/record_file.h"
#include "zandor/common/run_files.h"
#include "zandor/driver/pile_model.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/interaction.h"

namespace zandor {
class Report;
}

namespace zandor::driver {

class RunFiles;

// Which sections have a diagram: the pile sections (NSEG with nonlinear
// piles), the pier sections, and one pass more for pile section 1 with the
// partial-fixity factor when the top sub-element takes it.
struct DiagramSections {
  int pile = 0;
  int pier = 0;
  int partial_fixity = 0;  // 1: the extra pass

  int total() const { return pile + pier + (partial_fixity == 1 && pile > 0 ? 1 : 0); }
  // The pass of pile section 1 with the partial-fixity factor; 0 when none.
  int partial_fixity_pass() const { return partial_fixity == 1 && pile > 0 ? total() : 0; }
  // The section number of pass k (1-based): the pile sections by their own
  // number, pier sections after the NSEG pile slots when no pile section has
  // a diagram, the extra pass section 1.
  int section_of(int k, int nseg) const;
};

struct InteractionDiagrams {
  DiagramSections sections;
  section::InteractionSlots slots;
  std::vector<int> kinds;  // SectionKind of each pass
  std::vector<int> ispti;  // tie (2) or spiral (1) of each pass
};

// The pile sections with a diagram and the extra pass, from the run's pile
// model; pier sections come from the superstructure (`pier_sections`).
DiagramSections diagram_sections(const PileModel& pile, int nlopt, int pier_sections);

// Forms and keeps the surface of every pass, with the screen progress lines,
// and writes the SLI header and section records. Every pass loads its section
// from the pile model's section tables, where the pier sections follow the
// NSEG pile sections. The SLI file is opened in `files`, which closes it.
void form_interaction_diagrams(InteractionDiagrams& out, const DiagramSections& which, const PileModel& pile,
                               model::UnitsOption units, const RunFileNames& names, RunFiles& files,
                               DiagnosticSink& sink);

// The surfaces the failure ratios of the pile elements are read from; none
// before they are formed (linear piles, or no load case).
inline const section::InteractionSlots* formed_surfaces(const InteractionDiagrams& d) {
  return d.kinds.empty() ? nullptr : &d.slots;
}

// The uniaxial diagram of every pass, in order, when the print switch I is on.
void print_interaction_diagrams(Report& report, const InteractionDiagrams& diagrams, const model::RunBlocks& blocks);

}  // namespace zandor::driver
