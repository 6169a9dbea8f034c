#include "zandor/report/cap_report.h"

#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report_units.h"

namespace zandor::report {

namespace {

using model::UnitsOption;

const char* modulus_label(UnitsOption u) { return common::report_units(u).modulus_spaced; }
const char* length_label(UnitsOption u) { return common::report_units(u).length_spaced; }
const char* stress_label(UnitsOption u) { return common::report_units(u).cap_stress; }
const char* moment_label(UnitsOption u) { return common::report_units(u).moment_per_length; }

}  // namespace

void print_cap_properties(Report& report, const model::CapInput& cap, UnitsOption units) {
  std::vector<std::string> lines = format_lines("(/,' *** PILE CAP PROPERTIES - USING SHELL ELEMENTS ***',/)");
  for (auto& l : format_lines("('  MODULUS OF ELASTICITY =',E12.4,A,/,'  POSSIONS RATIO        =',F6.4,/,"
                              "'  SHEAR MODULUS         =',E12.4,A,/,'  THICKNESS             =',E12.4,A)",
                              {cap.material.e, modulus_label(units), cap.material.nu, cap.material.g,
                               modulus_label(units), cap.thickness_as_read, length_label(units)})) {
    lines.push_back(l);
  }
  report.block(lines);
}

void print_cap_elements(Report& report, std::span<const fem::CapElementRow> rows, UnitsOption units) {
  ReportTable table(report, format_lines("(/,/,' - PILE CAP ELEMENTS -',/,/,"
                                         "' EL #  MAT   N1   N2   N3   N4   N5   N6   N7   N8   N9    THICK',A)",
                                         {length_label(units)}));
  table.start(1);
  const double factor = 1.0 / common::report_units(units).length_scale;
  for (const fem::CapElementRow& r : rows) {
    std::vector<FieldArg> v{r.number, 1};
    for (int g : r.grid) v.emplace_back(g);
    v.emplace_back(r.thickness * factor);
    table.row("(11I5,F9.2)", v);
  }
}

void print_cap_stresses(Report& report, std::span<const fem::CapElementStresses> elements, int load_case,
                        UnitsOption units) {
  std::vector<std::string> heading = format_lines("(' Stress units are ',A)", {stress_label(units)});
  // One nine-node cell spans each pile cell and its moments are extrapolated
  // from four points, so a peak over a pile or under a load is smeared over
  // the cell: the verification manual's strip and square caps print about a
  // quarter and a half of the section moment statics gives. The reader is
  // told beside the numbers; the note holds no digit, so report readers that
  // take numbers from the table's lines pass it over.
  for (auto& l : format_lines("(' Moment units are ',A,/,"
                              "' Moments are coarse per-cell estimates, low over piles and under loads',/,/,/,"
                              "'   EL#  LD#  PNT#',6X,'SX',10X,'SY',9X,'SXY',/,"
                              "23X,'MX',10X,'MY',9X,'MXY',9X,'SXZ',9X,'SYZ',/,2X,74('-'))",
                              {moment_label(units)})) {
    heading.push_back(l);
  }
  ReportTable table(report, heading);
  table.start(1);
  const bool metric = units == UnitsOption::metric_m_kn || units == UnitsOption::metric_mm_kn;
  const char* first = metric ? "(I5,I5,I5,1X,5E12.4)" : "(I5,I5,I5,1X,5F12.4)";
  const char* next = metric ? "(10X,I5,1X,5E12.4)" : "(10X,I5,1X,5F12.4)";
  for (const fem::CapElementStresses& e : elements) {
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& m = e.membrane[k];
      if (k == 0) {
        table.row(first, {e.number, load_case, e.corner_nodes[k], m[0], m[1], m[2]});
      } else {
        table.row(next, {e.corner_nodes[k], m[0], m[1], m[2]});
      }
    }
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& m = e.moment[k];
      const auto& q = e.shear[k];
      table.row("(10X,I5,1X,5F12.4)", {e.corner_nodes[k], m[0], m[1], m[2], q[0], q[1]});
    }
  }
}

int write_cap_stress_records(SequentialFile& str, std::span<const fem::CapElementStresses> elements) {
  const fem::CapStressPositions p = fem::cap_stress_positions(elements);
  CapStressCase c;
  c.values = p.components;
  return write_cap_stress_case(str, c);
}

}  // namespace zandor::report
