/*
 * Prints, for each of nseg sections, the largest and smallest concrete and steel strains the
 * nonlinear recovery reached. It warns when a strain passes an end of its material's stress-strain
 * curve, which means the result came from extrapolation. It also warns when the concrete passes
 * its curve's peak strain. print_pile_strains drives the report per section and hands steel kinds
 * 1 to 4 to print_steel_strains. print_steel_strains writes zeroed extremes back into the caller's
 * StrainExtremes.
 */
#include "zandor/report/pile_strain_report.h"

#include <cmath>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"

namespace zandor::report {

void print_strain_limit_warning(Report& report, const char* material, const char* direction,
                                const char* extrapolation) {
  // The warning line joins `material`, " LIMITS EXCEEDED IN" and `direction`, and has a blank line
  // before and after.
  const std::vector<std::string> lines{"", std::string(" WARNING!!! ") + material + " LIMITS EXCEEDED IN" + direction,
                                       extrapolation, ""};
  report.block(lines);
}

void print_steel_strains(Report& report, const section::CurrentSection& sec, section::StrainExtremes& x, int number,
                         const char* row_layout) {
  const section::MaterialCurves& c = sec.materials.curves;
  for (int t = 1; t <= 4; ++t) {
    if (!sec.uses_steel(t)) continue;  // t: steel kind, its material index
    double& mx = x.steel_max[static_cast<std::size_t>(t - 1)];
    double& mn = x.steel_min[static_cast<std::size_t>(t - 1)];
    // A kind the recovery never reached keeps its reset values.
    if (mx > 99.9) mx = 0.0;
    if (mn > 99.9) mn = 0.0;
    report.block(format_lines(row_layout, {number, t, mx, mn}));
    const auto m = static_cast<std::size_t>(t);
    const int count = c.count[m];
    // A kind with no curve points gets its row but no limit checks.
    if (count < 1) continue;
    const double first = c.strain[m][0];
    const double last = c.strain[m][static_cast<std::size_t>(count - 1)];
    // A curve given from the origin holds the tension branch only; its
    // compression limit is the same strain on the other side.
    const bool from_origin = first == 0.0 && c.stress[m][0] == 0.0;
    const char* extrapolated = " RESULTS OBTAINED BY EXTRAPOLATION!";
    // Example: for a curve from the origin ending at 0.01, a minimum of -0.012 gives 0.012 > 0.01
    // and a compression warning. Otherwise the minimum is compared with the curve's first strain.
    if (from_origin ? std::abs(mn) > last : mn < first) {
      print_strain_limit_warning(report, "STEEL", " COMPRESSION ", extrapolated);
    }
    if (mx > last) print_strain_limit_warning(report, "STEEL", " TENSION ", extrapolated);
  }
}


void print_pile_strains(Report& report, const section::SectionTables& tables,
                        std::span<section::StrainExtremes> extremes, int nseg) {
  // Room is asked for once, before all sections.
  report.keep(3);
  for (int s = 1; s <= nseg; ++s) {
    const section::CurrentSection& sec = tables.slot(s);
    section::StrainExtremes& x = extremes[static_cast<std::size_t>(s - 1)];
    const section::MaterialCurves& c = sec.materials.curves;
    report.text(" MAXIMUM STRAINS FOR PILES");
    std::vector<std::string> lines{" SECTION, Concrete Maximum and Minimum Strain", ""};
    for (auto& l : format_lines("(I5,E11.4,1X,E11.4)", {s, x.concrete_max, x.concrete_min})) lines.push_back(l);
    report.block(lines);
    // Warns of cracking when the maximum concrete strain passes the material's peak strain.
    if (x.concrete_max > sec.materials.concrete_curve_peak_strain) report.text(" *** Warning - Concrete has cracked");
    // Checked only when the concrete curve has points, against its first strain.
    if (c.count[section::mat::concrete] > 0 && x.concrete_min < c.strain[section::mat::concrete][0]) {
      print_strain_limit_warning(report, "CONCRETE", " COMPRESSION", " RESULTS OBTAINED BY EXTRAPOLATION! ");
    }
    const std::vector<std::string> steel_heading{" ", " SECTION/Steel Type/Maximum/Minimum Strain"};
    report.block(steel_heading);
    print_steel_strains(report, sec, x, s, "(/,I5,I5,E10.4,1X,E10.4)");
  }
}

}  // namespace zandor::report
