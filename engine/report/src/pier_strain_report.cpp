/*
 * For each structure section slot from nseg + 1 to nseg + structure_sections, prints the concrete
 * strain extremes, a warning when compression ran past the concrete curve, and the steel strains.
 * The number of slots is capped by the size of extremes. All those extremes are then reset.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/report/pier_results.h"
#include "zandor/report/pile_strain_report.h"

namespace zandor::report {

void print_pier_strains(Report& report, const section::SectionTables& tables,
                        std::span<section::StrainExtremes> extremes, int nseg, int structure_sections) {
  // extremes is zero-based, so slot k reads entry k - 1; the cap keeps k - 1 inside the span.
  const int last = std::min(nseg + structure_sections, static_cast<int>(extremes.size()));
  for (int k = nseg + 1; k <= last; ++k) {
    const section::CurrentSection& sec = tables.slot(k);
    section::StrainExtremes& x = extremes[static_cast<std::size_t>(k - 1)];
    const section::MaterialCurves& c = sec.materials.curves;
    // Section NSEG + p - 1 belongs to structure property set p.
    report.text(" MAXIMUM STRAINS FOR STRUCTURE");
    // For example, with nseg 10, slot 11 is reported as material 2.
    report.print("(' NEXT SECTION IS FOR MATERIAL # ',I4)", {k - nseg + 1});
    report.text(" SECTION, Concrete Maximum and Minimum Strain");
    report.print("(/,I5,E11.4,1X,E11.4)", {k, x.concrete_max, x.concrete_min});
    // The warning is given only when the concrete curve has points and the smallest strain lies
    // below its first tabulated strain.
    if (c.count[section::mat::concrete] > 0 && x.concrete_min < c.strain[section::mat::concrete][0]) {
      print_strain_limit_warning(report, "CONCRETE", " COMPRESSION", " RESULTS OBTAINED BY EXTRAPOLATION! ");
    }
    report.block(std::vector<std::string>{" ", " SECTION/Steel Type/Maximum/Minimum Strain"});
    print_steel_strains(report, sec, x, k, "(/,I5,I5,E11.4,1X,E11.4)");
  }
  // The next case's iterations collect their own extremes.
  for (int k = nseg + 1; k <= last; ++k) extremes[static_cast<std::size_t>(k - 1)] = section::StrainExtremes{};
}

}  // namespace zandor::report
