/*
 * Prints the description of each section slot in a range: a starred title, the material option,
 * material properties and stress-strain curves, then a geometry block for each shape accessor that
 * returns a section. print_section_description drives the loop, material_blocks writes properties
 * and curves, and rectangular, circular and hpile write geometry. Every block is built from
 * Fortran-style layouts through format_lines. It is either sent at once with report.block or fed
 * row by row to a ReportTable whose heading repeats on a new page. SectionLabels, filled once per
 * call from the units option, supplies the unit labels, and the wording flag picks member or pile
 * titles.
 */
#include "zandor/report/section_report.h"

#include <string>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/report_units.h"

namespace zandor::report {
namespace {

using model::UnitsOption;
namespace mat = section::mat;

// Unit label texts for one call, each copied from a field of common::ReportUnits so the printing
// code reads one struct whatever the units option.
struct SectionLabels {
  const char* stress;
  const char* curve_stress;
  const char* length;
  const char* area;
  const char* layer_prestress;
  const char* conf_stress;
};

// Maps the shared unit table onto section roles: stress from modulus_caps, curve_stress from
// modulus_spaced, conf_stress from modulus, layer_prestress from prestress.
SectionLabels section_labels(UnitsOption units) {
  const common::ReportUnits& u = common::report_units(units);
  return {u.modulus_caps, u.modulus_spaced, u.length, u.area, u.prestress, u.modulus};
}

// True for both metric options; callers use it to pick E or G edit descriptors instead of fixed F
// widths.
bool metric(UnitsOption units) { return units == UnitsOption::metric_m_kn || units == UnitsOption::metric_mm_kn; }

// Appends the lines of one formatted layout to a block, so several layouts can go out together in
// a single report.block or table row.
void add(std::vector<std::string>& block, std::string_view layout, std::initializer_list<FieldArg> values = {}) {
  const auto lines = format_lines(layout, values);
  block.insert(block.end(), lines.begin(), lines.end());
}

// A curve: its heading, then one row per point with the heading repeated on a
// new page.
void curve_table(Report& report, std::vector<std::string> heading, int points,
                 const std::vector<std::vector<double>>& columns) {
  ReportTable table(report, std::move(heading));
  // Passes 6 whenever any column is given and 5 only for none; every caller here gives two or four
  // columns, so the value is 6.
  table.start(static_cast<int>(columns.empty() ? 0 : 1) + 5);
  for (int i = 0; i < points; ++i) {
    std::vector<FieldArg> values;
    // Reads index i of each column, so points must not exceed section::kCurvePoints, the length of
    // each column copied by curve_column.
    for (const auto& c : columns) values.emplace_back(c[static_cast<std::size_t>(i)]);
    // One row holds up to four values, so a two-column curve fills half the row and a confined
    // four-column curve fills it all.
    table.row("(4E15.5)", std::span<const FieldArg>(values));
  }
}

// Copies a fixed-size curve array into a vector so curve_table can take any number of columns of
// the same type.
std::vector<double> curve_column(const std::array<double, section::kCurvePoints>& v) {
  return std::vector<double>(v.begin(), v.end());
}

// Writes the material property blocks only for default curve shapes, then always prints the curve
// source line and every curve that has points.
void material_blocks(Report& report, const SectionLabels& u, UnitsOption units, const section::CurrentSection& s) {
  if (s.materials.curve_source == section::CurveSource::default_shapes) {
    // A concrete strength of zero or below leaves out the whole concrete block, including the
    // integration note.
    if (s.materials.fpc > 0.0) {
      std::vector<std::string> b;
      add(b, "(/,'CONCRETE STRESS STRAIN PROPERTIES',/,' CONCRETE STRENGTH         fpc = ',E10.4,1X,A,/,"
             "' MODULUS OF ELASTICITY      EC = ',E10.4,1X,A)",
          {s.materials.fpc, u.stress, s.ec(), u.stress});
      // Circular sections use the sector note; any other shape reports its concrete Gauss point
      // count.
      if (s.circular()) {
        add(b, "(/,'SIXTY SECTORS USED FOR CONCRETE INTEGRATION')");
      } else {
        add(b, "(/,'NUMBER OF GAUSS INTEGRATION POINTS FOR CONCRETE=',I3)", {s.layout.concrete_gauss_points3});
      }
      report.block(b);
    }
    report.block("(/,'STEEL STRESS STRAIN PROPERTIES',/)");
    const char* first[4] = {"(' MILD STEEL YIELD STRESS = ',E10.3,1X,A)",
                            "(' PRESTRESSING ULTIMATE  STRESS =',E10.3,1X,A)", "(' H-PILE YIELD STRESS =',F8.2,1X,A)",
                            "(' TUBULAR STEEL YIELD STRESS =',E10.3,1X,A)"};
    // k runs over the four steel kinds and indexes material_fy and material_e directly, while the
    // label array first is 0-based, hence first[k - 1].
    for (int k = 1; k <= 4; ++k) {
      if (!s.uses_steel(k)) continue;  // k: steel kind, its material index
      std::vector<std::string> b;
      add(b, first[k - 1], {s.materials.material_fy[static_cast<std::size_t>(k)], u.stress});
      // Tubular steel (k 4) in the metric_m_kn option labels its modulus KPA instead of the shared
      // stress label.
      const char* modulus_label = k == 4 && units == UnitsOption::metric_m_kn ? "KPA" : u.stress;
      add(b, "(' MODULUS OF ELASTICITY = ',E10.4,1X,A)", {s.materials.material_e[static_cast<std::size_t>(k)], modulus_label});
      report.block(b);
    }
  }
  // Printed for both curve sources, after the default-shape property blocks when those apply.
  report.block("(/,A,/)", {s.materials.curve_source == section::CurveSource::user ? "USER DEFINED STRESS STRAIN CURVES" : "DEFAULT STRESS STRAIN CURVES"});

  const auto& c = s.materials.curves;
  const int concrete_points = c.count[mat::concrete];
  // A concrete curve with no points prints nothing, not even its heading.
  if (concrete_points >= 1) {
    std::vector<std::string> h;
    // Unconfined concrete prints one strain-stress pair per row; a confined section adds the core
    // curve beside it, with concrete as the outer and core as the inner curve.
    if (s.confinement() == section::Confinement::none) {
      add(h, "(' CONCRETE STRESS STRAIN CURVE',/,/,' NUMBER OF POINTS ON CONCRETE CURVE=',I3,/,"
             "'     STRAIN         STRESS',A)",
          {concrete_points, u.curve_stress});
      curve_table(report, h, concrete_points,
                  {curve_column(c.strain[mat::concrete]), curve_column(c.stress[mat::concrete])});
    } else {
      add(h, "(' CONCRETE STRESS STRAIN CURVE',/,/,' NUMBER OF POINTS ON CONCRETE CURVE=',I3,/,"
             "'              OUTER CURVE                  INNER CURVE',/,"
             "'         STRAIN         STRESS         STRAIN        STRESS',/,26X,A,25X,A)",
          {concrete_points, u.curve_stress, u.curve_stress});
      curve_table(report, h, concrete_points,
                  {curve_column(c.strain[mat::concrete]), curve_column(c.stress[mat::concrete]),
                   curve_column(c.strain[mat::core]), curve_column(c.stress[mat::core])});
    }
  }
  const char* names[4][2] = {{"MILD STEEL STRESS STRAIN CURVE", " NUMBER OF POINTS ON MILD STEEL CURVE="},
                             {"PRESTRESSED STEEL STRESS STRAIN CURVE", " NUMBER OF POINTS ON PRESTRESSED STEEL CURVE="},
                             {"H-PILE STRESS STRAIN CURVE", " NUMBER OF POINTS ON H-PILE CURVE="},
                             {"TUBULAR STEEL STRESS STAIN CURVE", "  NUMBER OF POINTS ON TUBULAR STELL CURVE="}};
  // Same steel kinds as the property loop; m indexes count, strain and stress, and each curve's
  // row count is its own count entry.
  for (int k = 1; k <= 4; ++k) {
    if (!s.uses_steel(k)) continue;
    const auto m = static_cast<std::size_t>(k);
    std::vector<std::string> h;
    add(h, "(/,A,/,A,I3,/,'      STRAIN      STRESS',A)", {names[k - 1][0], names[k - 1][1], c.count[m], u.curve_stress});
    curve_table(report, h, c.count[m], {curve_column(c.strain[m]), curve_column(c.stress[m])});
  }
}

// Metric options print the area in E11.4; others use F6.2, so an area of 12.5 prints as 12.50.
std::vector<std::string> total_steel(const SectionLabels& u, UnitsOption units, double area) {
  return format_lines(metric(units) ? "(/,' TOTAL AREA OF STEEL REINFORCEMENT             = ',E11.4,1X,A)"
                                    : "(/,' TOTAL AREA OF STEEL REINFORCEMENT             = ',F6.2,1X,A)",
                      {area, u.area});
}

// Prints the outline dimensions, a heading for user or standard bar layouts, the total steel area,
// then one row per fibre with its coordinates, area and prestress.
void rectangular(Report& report, const SectionLabels& u, UnitsOption units, const section::CurrentSection& s,
                 const section::RectangularGeometry& r, bool member, double steel_area) {
  report.block(member ? "(/,' SECTION WIDTH = ',F10.4,1X,A,/,' SECTION DEPTH = ',F10.4,1X,A,/,"
                        "' VOID DIAMETER = ',F10.4,1X,A)"
                      : "(/,' PILE WIDTH    = ',F10.4,1X,A,/,' PILE DEPTH    = ',F10.4,1X,A,/,"
                        "' VOID DIAMETER = ',F10.4,1X,A)",
               {r.width, u.length, r.depth, u.length, r.void_diameter, u.length});
  std::vector<std::string> heading;
  // Only the user and standard layouts add a layout line, each printing the layout's integer
  // value; any other layout adds none.
  if (r.bar_layout == section::BarLayout::user) {
    add(heading, member ? "(' USER SPECIFIED CROSS SECTION          ISTNOPT = ',I3)"
                        : "(' USER SPECIFIED PILE SECTION           ISTNOPT = ',I3)",
        {static_cast<int>(r.bar_layout)});
  } else if (r.bar_layout == section::BarLayout::standard) {
    add(heading, member ? "(' STANDARD TVRT PRESTRESSED SECTION     ISTNOPT = ',I3)"
                        : "(' STANDARD TVRT PRESTRESSED PILES       ISTNOPT = ',I3)",
        {static_cast<int>(r.bar_layout)});
  }
  const auto total = total_steel(u, units, steel_area);
  heading.insert(heading.end(), total.begin(), total.end());
  // Labels the positions BARS when the section uses mild steel and STRANDS otherwise.
  add(heading, "(/,' POSITION OF STEEL REINFORCEMENT            NS = ',I3,A)",
      {s.layout.ns, s.uses_steel(section::mat::mild) ? " BARS" : " STRANDS"});
  add(heading, "(/,5X,'22 ',9X,'33 ',9X,'AS',9X,' PREST',/,5X,A,10X,A,9X,A,10X,A)",
      {u.length, u.length, u.area, u.stress});
  ReportTable table(report, heading);
  // The table start takes the heading's own line count plus one, so it grows with the lines the
  // layout heading produces.
  table.start(static_cast<int>(heading.size()) + 1);
  const char* row = metric(units) ? "(4X,4(G11.5,1X))" : "(4X,4(F10.3,2X))";
  // Fibres are read at indices 1 through ns, so each fibre array needs at least ns + 1 entries; ns
  // of zero or below gives no rows.
  for (int k = 1; k <= s.layout.ns; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const auto& f = s.layout.fibres;
    // The area column is the product of the fibre's two dimensions, e.g. 0.5 by 0.5 gives 0.25.
    table.row(row, {f.coord3[i], f.coord2[i], f.dim2[i] * f.dim3[i], f.prestress[i]});
  }
}

// Prints the diameter, layer count and transverse and confinement flags, the confinement steel
// when present, optional void and shell rows, the layer table, and last the total steel area.
void circular(Report& report, const SectionLabels& u, UnitsOption units, const section::CurrentSection& s,
              const section::CircularGeometry& c, bool member, double steel_area) {
  const auto heading = format_lines(member ? "(/,'***** CIRCULAR CROSS SECTION *****',/)"
                                           : "(/,'***** CIRCULAR PILE SECTION *****',/)");
  // Copies the heading because the same lines become the repeat heading of the circle table below.
  std::vector<std::string> b = heading;
  add(b, member ? "(' NUMBER OF STEEL LAYERS = ',I3,/,' SECTION DIAMETER = ',F10.4,1X,A)"
                : "(' NUMBER OF STEEL LAYERS = ',I3,/,' PILE DIAMETER = ',F10.4,1X,A)",
      {c.layers, c.outer_diameter, u.length});
  add(b, "(' Tied/Spiral Reinforcement Flag = ',I2,/,' 1=Spiral, 2=tied',/,' Confinement Flag               = ',I2,/,"
         "' 0=none, 1=Confined in spiral only, 2=Confined by shell')",
      {static_cast<int>(c.transverse), static_cast<int>(c.confinement)});
  report.block(b);
  // The confinement steel yield stress, spacing and bar diameter print only when the section is
  // confined.
  if (c.confinement != section::Confinement::none) {
    report.block("(/,' *** Confinement Steel Parameters ***',/,' Yield Stress of Confinement Steel = ',G12.4,1X,A,/,"
                 "' Spacing between Confinement Steel = ',G12.4,1X,A,/,"
                 "' Diameter of Confinement Steel     = ',G12.4,1X,A,/)",
                 {c.confining.fy, u.conf_stress, c.confining.spacing, u.length, c.confining.bar_dia, u.length});
  }
  ReportTable circle(report, heading);
  // Void and shell rows print only for positive values, each through the table so the circular
  // heading repeats if it falls on a new page.
  if (c.void_diameter > 0.0) circle.row("(' VOID DIAMETER=',F10.4,1X,A)", {c.void_diameter, u.length});
  if (c.shell_thickness > 0.0) circle.row("(' OUTER SHELL THICKNESS = ',G10.3,1X,A)", {c.shell_thickness, u.length});
  // The layer table is skipped entirely when there are no layers.
  if (c.layers > 0) {
    ReportTable layers(report, format_lines("(/,' LAYER   # BARS/STRANDS  AREA   LAYER DIAM.   PRESTRESSING',/,"
                                            "25X,A,6X,A,10X,A)",
                                            {u.area, u.length, u.layer_prestress}));
    // The start value here is the sum 3 + 5, that is 8.
    layers.start(3 + 5);
    const char* row = metric(units) ? "(2X,I2,4X,I5,E10.3,1X,E10.3,11X,E10.3)" : "(2X,I2,4X,I5,F10.2,1X,F10.2,11X,F10.2)";
    for (int i = 0; i < c.layers; ++i) {
      const auto g = static_cast<std::size_t>(i);
      // The bar count of every layer is a multiple of 4 (the section input
      // rounds it up), which the note before each row tells.
      std::vector<std::string> lines = format_lines(
          "(' *** The number of bars is changed to be a multiple of 4',/,"
          "' This is to ensure a symmetric section for the analysis',/,"
          "' The area is changed to result in the same total area of steel',/)");
      // Layers are numbered from 1 in the output, but the group arrays are read from index 0,
      // unlike the 1-based fibre arrays.
      add(lines, row, {i + 1, s.layout.groups.bars[g], s.layout.groups.bar_area[g], s.layout.groups.layer_diameter[g], s.layout.groups.prestress[g]});
      // The note and the layer row go in as one table row, so they stay together.
      layers.row(lines);
    }
  }
  report.block(total_steel(u, units, steel_area));
}

// A table section prints its nominal depth and weight as integers; a user section prints its four
// dimensions in G10.3 and its web axis as an integer.
void hpile(Report& report, const SectionLabels& u, const section::HShapeGeometry& h) {
  if (h.from_table) {
    report.block("(/,'*** STANDARD H-PILE SECTION ***',/,/,'        NOMINAL DEPTH = ',I4,/,'               WEIGHT = ',I4)",
                 {h.nominal_depth, h.weight});
  } else {
    report.block("(/,'*** USER DEFINED H-PILE SECTION ***',/,'Units are in ',A,/,"
                 "' Orientation (OR) is 2 for web along 2 axis, 3 along 3 axis',/,"
                 "' DEPTH',4X,'WIDTH',4X,'Web Width',2X,'Flange Width  Orientation',/,4(G10.3,1X),6X,I2)",
                 {u.length, h.depth, h.flange_width, h.web_thickness, h.flange_thickness, static_cast<int>(h.web_axis)});
  }
}

}  // namespace

// Prints slots first through last inclusive; first greater than last prints nothing.
void print_section_description(Report& report, model::UnitsOption units, const section::SectionTables& tables,
                               int first, int last, SectionWording wording) {
  const SectionLabels u = section_labels(units);
  const bool member = wording == SectionWording::member;
  for (int n = first; n <= last; ++n) {
    const section::CurrentSection& s = tables.slot(n);
    report.block(member ? "(/,1X,49('*'),/,' *   SECTION DESCRIPTION FOR MATERIAL # ',I3,'  *',/,1X,49('*'))"
                        : "(/,1X,49('*'),/,' *   SECTION DESCRIPTION FOR PILE SEGMENT # ',I3,'  *',/,1X,49('*'))",
                 {n});
    // The reported steel area counts only mild and prestressing steel areas.
    const double steel_area = s.materials.material_area[mat::mild] + s.materials.material_area[mat::prestressing];
    report.block(member ? "(/,'NONLINEAR CROSS SECTION AND MATERIAL PROPERTIES',/,' MATERIAL OPTION =',I2)"
                        : "(/,'NONLINEAR PILE SECTION AND MATERIAL PROPERTIES',/,' MATERIAL OPTION =',I2)",
                 {static_cast<int>(s.materials.curve_source)});
    material_blocks(report, u, units, s);
    // Each shape accessor returns null unless the section has that shape, and each non-null result
    // prints its own geometry block.
    if (const auto* r = s.rectangular()) rectangular(report, u, units, s, *r, member, steel_area);
    if (const auto* c = s.circular()) circular(report, u, units, s, *c, member, steel_area);
    if (const auto* h = s.h_shape()) hpile(report, u, *h);
    if (!report.keep(4)) report.print("(/,/,/)");  // four blank lines
  }
}

}  // namespace zandor::report
