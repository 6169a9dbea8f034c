#include "zandor/fem/cap_input.h"

#include <array>

#include "zandor/common/fortran_format.h"
#include "zandor/numerics/shell_shape.h"

namespace zandor::fem {

namespace {

double length_factor(model::UnitsOption units) {
  return units == model::UnitsOption::english_mixed ? 12.0 : 1.0;
}

}  // namespace

void read_cap_material(FreeFormatReader& reader, model::UnitsOption units, model::CapInput& cap) {
  model::CapMaterial m;
  m.e = reader.read_real('E', 29000.0);
  m.nu = reader.read_real('U', 0.3);
  m.g = reader.read_real('G', 0.0);
  m.mass = reader.read_real('M', 0.0);
  cap.thickness_as_read = reader.read_real('T', cap.thickness_as_read);
  if (m.g == 0.0) m.g = m.e / (m.nu + 1.0) * 0.5;
  cap.material = m;
  cap.thickness = cap.thickness_as_read * length_factor(units);
}

model::CapInput read_cap_block(FreeFormatReader& reader, model::UnitsOption units, int max_lines,
                               bool cap_required, DiagnosticSink& sink) {
  model::CapInput cap;
  if (!reader.find_section("CAP   ")) {
    if (cap_required) {
      sink.stop({"", " *** ERROR - THE STRUCTURE HAS PILE CAP CELLS BUT THE INPUT HAS NO CAP SECTION",
                 " *** Add a CAP section with the cap material and thickness"});
    }
    return cap;
  }
  cap.present = true;
  reader.read_card();
  constexpr double unset = -1.0;
  cap.rule_weight = reader.read_real('R', unset);
  if (cap.rule_weight == unset) cap.rule_weight = numerics::default_rule_weight;
  if (!(cap.rule_weight > 0.0 && cap.rule_weight <= 1.0)) {
    sink.stop(format_lines("(/,' *** ERROR - CAP R=',G12.4,' MUST BE ABOVE 0.0 AND AT MOST 1.0')",
                           {cap.rule_weight}));
  }
  read_cap_material(reader, units, cap);
  for (int line = 0; line < max_lines; ++line) {
    reader.read_card();
    std::array<int, 2> ij{};
    reader.read_ints(' ', ij);
    if (ij[0] == 0) break;
    cap.lines.push_back({ij[0], ij[1], reader.read_real('T', 0.0)});
  }
  return cap;
}

void cap_thickness_warning(const model::CapInput& cap, DiagnosticSink& sink) {
  if (!cap.present || cap.thickness > 0.0) return;
  sink.warning({"", " *** Warning - Pile Cap Thickness = 0.0 ***", " *** Results may not be accurate ***", ""},
               Shown::report_only);
}

}  // namespace zandor::fem
