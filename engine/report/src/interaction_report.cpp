/*
 * Prints the uniaxial interaction diagram of one cross-section slot. A heading gives the maximum
 * tension, the plastic-centroid shifts and the phi factors, followed by one row per contour point
 * with the axial force and four signed bending capacities. Slots up to pile_slots are labelled as
 * pile sections, and later slots as structure sections.
 */
#include "zandor/report/interaction_report.h"

#include "zandor/common/report.h"
#include "zandor/common/report_units.h"

namespace zandor::report {

void print_interaction_diagram(Report& report, model::UnitsOption units, const section::ContourSurface& surface,
                               const InteractionSlot& slot) {
  const common::ReportUnits& u = common::report_units(units);
  const char* force = u.force_spaced;
  // The shifts take their length label from the computing units, not the input units, because the
  // centroid is held as computed.
  const char* length = common::report_units(common::computing_units(units)).length_spaced;  // shifts as computed
  const char* axial = u.force_word;
  const char* moment = u.moment_caps;
  // The factors are single-precision constants in the stored values.
  const double concrete_phi = slot.section_kind == 1 && slot.ispti == 1 ? static_cast<double>(0.75f)
                                                                         : static_cast<double>(0.70f);
  const bool pile = slot.slot <= slot.pile_slots;
  const auto units_block = format_lines(
      "(/,' Units for Axial Force is ',A,'  Units for Moment is ',A,/,"
      "'    Axial     Moment(+3)  Moment(-2)  Moment(-3)  Moment(+2)',/)",
      {axial, moment});
  auto lines = format_lines(
      "(/,/,' *** Uniaxial Interaction Diagram ***',/,A,I2,/,"
      "' Maximum Tension Force                   =',E11.4,A,/,"
      "' Local 2 Axis Shift for Plastic Centroid =',E11.4,A,/,"
      "' Local 3 Axis Shift for Plastic Centroid =',E11.4,A,/,"
      "' Phi Factor for Concrete Control **      =',F8.4,/,"
      "' ** Concrete, rectangular members,           Phi=0.7',/,"
      "' ** Concrete, circular members with ties,    Phi=0.7',/,"
      "' ** Concrete, circular members with spirals, Phi=0.75',/,"
      "' Phi Factor for Steel in compression     =',F8.4,/,"
      "' Phi Factor for Steel in tension         =',F8.4,/,"
      "' Phi Factor for Steel in bending         =',F8.4,/,"
      "' Transition Phi Factor according to ACI 318-95 Appendix B')",
      {pile ? " Pile Cross Section Number =" : " Structure Cross Section Number =",
       pile ? slot.slot : slot.slot - slot.pile_slots + 1, surface.max_tension, force,
       surface.centroid.x3_compression, length, surface.centroid.x2_compression, length, concrete_phi,
       static_cast<double>(0.90f), static_cast<double>(0.95f), 1.0});
  ReportTable table(report, units_block);
  // Space is reserved for the diagram heading and the units block together, so the header is not
  // split from the first rows.
  report.keep(static_cast<int>(lines.size() + units_block.size()));
  report.text(lines);
  table.start(0);
  // The stored capacities are in the units of the heading already (kip-feet
  // in units option 3, where the section scaled them).
  for (const section::ContourRow& r : surface.rows) {
    // The axial column is printed negated, so the table's sign for axial force is the reverse of
    // the stored value.
    table.row("(5(1X,E11.4))", {-r[section::col::axial], r[section::col::moment3_pos], r[section::col::moment2_neg],
                                r[section::col::moment3_neg], r[section::col::moment2_pos]});
  }
}

}  // namespace zandor::report
