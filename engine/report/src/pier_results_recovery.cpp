/*
 * Rewinds the FOR file and reads up to three element groups, each opened by a header record, then
 * acts on each group's kind. Frame groups write the AXL and MOM group headers, may print pier
 * strains, and then read and print the member results. Cap-shell groups have their stresses
 * printed, written to STR, or both. Spring groups have their member forces computed and optionally
 * printed. Reading stops at the first failed read or unparsable header. in is taken by value, so
 * vmd_item_before can advance across groups without touching the caller's copy.
 */
#include <optional>
#include <ostream>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/fem/bridge_springs.h"
#include "zandor/fem/cap_stresses.h"
#include "zandor/report/cap_report.h"
#include "zandor/report/pier_results.h"
#include "zandor/report/superstructure_report.h"

namespace zandor::report {

void recover_pier_results(Report& report, std::ostream& screen, PierResultFiles& files, PierCaseInput in,
                          const PierStrainInput& strains, const model::RunBlocks& blocks, DiagnosticSink& sink) {
  const model::UnitsOption units = blocks.control.units;
  files.for_file.rewind();
  std::vector<std::byte> data;
  // FOR holds at most the frame, cap-shell and spring groups.
  for (int g = 0; g < 3; ++g) {
    if (files.for_file.read(data) != ReadStatus::ok) return;
    const std::optional<fem::ElementGroupHeader> h = fem::parse_group_header(data);
    if (!h) return;
    // A group with no elements is passed over without reading anything further for it.
    if (h->count == 0) continue;
    switch (h->kind) {
      case ElementKind::frame: {
        write_axl_mom_group_header(files.records.axl, AxlMomKind::pier_frames, h->count);
        write_axl_mom_group_header(files.records.mom, AxlMomKind::pier_frames, h->count);
        if (strains.nonlinear && strains.tables != nullptr) {
          // The strains are printed ahead of the force table, and print_pier_strains clears the
          // extremes it has printed.
          print_pier_strains(report, *strains.tables, strains.extremes, in.sections.nseg, strains.structure_sections);
        }
        const auto members = fem::read_frame_results(files.for_file, h->count, in.load_case, sink);
        // Adding the count of printed members keeps the VMD record numbers of a later frame group
        // running on from this one.
        in.vmd_item_before += print_pier_results(report, screen, members, in, files.records, blocks, sink);
        break;
      }
      case ElementKind::cap_shell: {
        const auto stresses = fem::cap_group_stresses(files.for_file, h->count, in.u,
                                                      fem::cap_membrane_stress_factor(units), sink);
        if (blocks.print.cap_stresses == 1) print_cap_stresses(report, stresses, in.load_case, units);
        // With no STR file open, the stresses are only printed.
        if (files.str != nullptr) write_cap_stress_records(*files.str, stresses);
        break;
      }
      case ElementKind::spring: {
        // Read even without key B, so a group after them still finds its header.
        const auto rows = fem::spring_member_forces(files.for_file, h->count, in.u, units);
        if (blocks.print.spring_forces != 0) {
          screen << " Calculating Spring Member Forces\n" << std::flush;
          print_spring_forces(report, rows, in.load_case, units);
        }
        break;
      }
      default: break;  // parse_group_header lets no other kind through
    }
  }
}

}  // namespace zandor::report
