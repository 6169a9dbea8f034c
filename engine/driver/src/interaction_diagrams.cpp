// The interaction diagrams of the nonlinear sections: one pass per pile
// section, per pier section and, with a partial-fixity factor on the top
// sub-element, one pass more for pile section 1 with every capacity scaled.
#include "zandor/driver/interaction_diagrams.h"

#include <filesystem>

#include "zandor/common/fortran_format.h"
#include "zandor/common/run_files.h"
#include "zandor/common/report.h"
#include "zandor/driver/run_context.h"
#include "zandor/report/interaction_report.h"
#include "zandor/section/hpile_contours.h"
#include "zandor/section/material_curves.h"

namespace zandor::driver {

// Maps diagram number k, counted from 1, to a stored section number. Pier sections are stored
// after the nseg pile sections: when pile passes are counted, k already lies past them, otherwise
// nseg is added. So nseg=4 gives section 5 both for pile=0, k=1 and for pile=4, k=5.
int DiagramSections::section_of(int k, int nseg) const {
  if (k > pile + pier) return 1;  // the partial-fixity pass
  if (k <= pile) return k;
  return pile > 0 ? k : nseg + k;
}

DiagramSections diagram_sections(const PileModel& pile, int nlopt, int pier_sections) {
  DiagramSections d;
  // Pile sections get diagrams only when nlopt is 2 or 3; otherwise numbering starts at the pier
  // sections.
  d.pile = nlopt == 2 || nlopt == 3 ? pile.nseg : 0;
  d.pier = pier_sections;
  d.partial_fixity = pile.top_sub_element;
  return d;
}

void form_interaction_diagrams(InteractionDiagrams& out, const DiagramSections& which, const PileModel& pile,
                               model::UnitsOption units, const RunFileNames& names, RunFiles& files,
                               DiagnosticSink& sink) {
  out.sections = which;
  const int total = which.total();
  const int nseg = pile.nseg;
  out.kinds.clear();
  out.ispti.clear();
  // Kinds are gathered first because the contour file header carries them.
  for (int k = 1; k <= total; ++k) {
    const section::CurrentSection& s = pile.sections.slot(which.section_of(k, nseg));
    out.kinds.push_back(static_cast<int>(s.kind()));  // as the diagram file keeps it
    out.ispti.push_back(static_cast<int>(s.transverse()));
  }

  SequentialFile& sli = files.open_contours(written_job_file(names, "SLI"));
  SliHeader header;
  header.pile_sections = which.pile;
  header.pier_sections = which.pier;
  header.partial_fixity = which.partial_fixity;
  header.kinds = out.kinds;
  header.rows = section::kContourLevels;
  header.columns = section::kContourColumns;
  write_sli_header(sli, header);

  for (int k = 1; k <= total; ++k) {
    const int number = which.section_of(k, nseg);
    // Pile diagrams are labelled by k, the others by their stored section number.
    sink.note(k <= which.pile ? format_lines("(' Pile material #',I3)", {k})
                                  : format_lines("(' Structure material #',I3)", {number}),
                  Shown::screen_only);
    const bool extra = k > which.pile + which.pier;
    // A copy: the capacities count no concrete in tension.
    section::CurrentSection s = section::load_section(pile.sections, number);
    s.materials.curves = section::without_concrete_tension(s.materials.curves);
    std::vector<std::string> lines{" Generate the interaction failure surface"};
    switch (s.kind()) {
      case section::SectionKind::circular: lines.emplace_back(" Forming Circular Section Interaction Diagram"); break;
      case section::SectionKind::rectangular:
        lines.emplace_back(" Forming Square/Rectangular Section Interaction Diagram");
        break;
      case section::SectionKind::hpile: lines.emplace_back(" STEEL SECTION PROBLEM"); break;
      case section::SectionKind::none: break;
    }
    sink.note(lines, Shown::screen_only);

    // Only the extra pass scales capacities, by the pile's partial-fixity factor; every other pass
    // uses 1.0.
    const section::ContourOptions options{number, units, extra ? pile.partial_fixity : 1.0};
    // H-piles take their own contour routine; circular, rectangular and none go to the general
    // one.
    section::SectionContours c = s.kind() == section::SectionKind::hpile
                                     ? section::hpile_load_contours(s, options, sink)
                                     : section::gen_load_contour_curves(s, options, sink);
    write_contour_curves(sli, section::contour_record(c.stored));
    // The record and the slot are written in the same order k, so the file and the slots agree.
    out.slots.store(k, std::move(c.stored));
  }
}

void print_interaction_diagrams(Report& report, const InteractionDiagrams& d, const model::RunBlocks& blocks) {
  // Nothing is printed unless the interaction print option is positive.
  if (blocks.print.interaction <= 0) return;
  // The count comes from the kinds recorded at forming, so printing expects
  // form_interaction_diagrams to have run.
  const int total = static_cast<int>(d.kinds.size());
  for (int k = 1; k <= total; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    report::print_interaction_diagram(report, blocks.control.units, d.slots.load_interaction_surface(k),
                                      {k, d.sections.pile, d.kinds[i], d.ispti[i]});
  }
}

}  // namespace zandor::driver
