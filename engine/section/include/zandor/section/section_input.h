#pragma once
// Reading the cross sections of the input file: one property group per pile
// segment (PILE section) or per pier member property set, the pile-group line
// after the segments, and passing over property groups without keeping them.
#include <array>
#include <span>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/common/diagnostics.h"
#include "zandor/deck/pile_section_deck.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/section.h"

namespace zandor::section {

// Values the cross-section reader keeps from one property group to the next.
// A key absent from a group leaves these as the previous group left them;
// `previous` is the last group read, whose values stand for keys a group does
// not give (whatever sections are stored or loaded in between).
struct SectionReaderScratch {
  CurrentSection previous;
  std::array<double, 2> inertia_values{};  // I= of a linear group
  int gauss_points = 0;                    // I= of a nonlinear group
  std::array<double, 3> concrete_values{};  // C= (MATOPT 1): f'c, Ec, tension switch
  std::array<double, 8> steel_values{};     // S= (MATOPT 1): four strengths, four moduli
  int npcc = 0;             // user concrete point count, then the final count
  double prest = 0.0;       // prestress of a standard prestressed pile (P=)
  double layer_cover = 0.0;  // C= of a bar-size layer
  double prestress_force = 0.0;
  int tension_switch = 0;
};

// What the section readers work with.
struct SectionInput {
  FreeFormatReader& reader;
  DiagnosticSink& sink;
  model::UnitsOption units = model::UnitsOption::kips_inches;
  SectionReaderScratch scratch{};
};

// Material option of a property group.
inline constexpr int kLinearGroup = 1;

// Reads one property group, starting from the values of the group read
// before (in.scratch.previous), and returns its section; its member values are
// member_values_of. Owner 0 (pile segment) reads the group's first line
// itself; owner 1 (pier member) finds it on the current card. `number` is the
// segment or property set number the warnings name.
CurrentSection read_cross_section(SectionInput& in, int option, int owner, int number);

// Steps of read_cross_section, one per part of the group.
void read_section_materials_first_line(SectionInput& in, CurrentSection& s, int number);
void read_section_materials_curves(SectionInput& in, CurrentSection& s);
void read_steel_curve(SectionInput& in, CurrentSection& s, int kind);
void read_rect_section(SectionInput& in, CurrentSection& s);
void read_hpile_section(SectionInput& in, CurrentSection& s);

// A circular section in two steps: its lines are read and checked (the
// previous group's values standing for absent keys), then the section is
// built from them.
struct CircularLayerLine {
  int bars = 0;              // as given
  int material = 0;          // mat::mild or mat::prestressing
  double prestress = 0.0;    // of a strand layer; 0 for bars of a table size
  double circle = 0.0;       // diameter of the circle through the bar centres
  double bar_area = 0.0;     // of one bar
};
struct CircularSectionLines {
  double diameter = 0.0;       // D
  double void_diameter = 0.0;  // V
  double shell = 0.0;          // H: steel shell thickness
  int hpi = 0;                 // embedded H-pile switch
  int icon = 0;                // confinement: 0 none, 1 spiral, 2 shell
  int ispti = 2;               // 1 spiral, 2 tied
  std::vector<CircularLayerLine> layers;
  // The confinement line (C= 1 or 2); otherwise the previous values.
  double conf_fy = 0.0;
  double conf_spacing = 0.0;
  double conf_bar_dia = 0.0;
};
// Reads the section line, the layer lines and the confinement line, with
// their warnings and stops; `s` is the section as the group has it so far.
CircularSectionLines read_circular_section_lines(SectionInput& in, const CurrentSection& s);
// Builds layers, areas, stiffness, fibres and rings of the section from the
// lines; stops when they do not make a section.
void build_circular_section(SectionInput& in, const CircularSectionLines& lines, CurrentSection& s);
void read_circular_section(SectionInput& in, CurrentSection& s);

// The structure-line values that say how many member property groups follow.
struct SkippedGroups {
  int skip = 0;  // non-zero: no groups to pass
  int a = 0;
  int b = 0;
  int c = 0;
  int d = 0;
  int n = 0;
};
// Passes over the member property groups of a structure. `skip` non-zero reads
// nothing; otherwise (count - 1) groups are passed, count = n + 4 (A = 1),
// n + 3 (B = 1) or n + 2, plus 1 when D > 0, plus 2 (A = 1) or 1 (B = 1) when
// C > 0. With option 2 or 3 each group is followed to its last line.
void skip_section_lines(SectionInput& in, int option, const SkippedGroups& groups);
// Reads past the rest of a nonlinear group whose first line is the current card.
void check_section_input(SectionInput& in, int option);

// The Gauss-Legendre rules of orders 1 ... 25 on [-1, 1]: rule n is
// points[n - 1][0 ... n - 1], ascending, the rest zero.
struct GaussTables {
  std::array<std::array<double, 25>, 25> points{};
  std::array<std::array<double, 25>, 25> weights{};
};

inline constexpr int kPileElementEntries = 50;

// What the PILE body sets besides the stored sections.
struct PileData {
  int kfix = 1;
  int cap_bearing = 0;
  int cap_lateral = 0;
  double axeff = 1.0;
  int free_length_subelements = 5;
  double free_height = 0.0;  // Z: pile heads above the ground, internal units
  double cap_gap = 0.0;
  double pile_length = 0.0;     // the sum of the segment lengths
  double element_length = 0.0;  // regular element length h
  // For each element along a pile (index 0 at the head) its segment number,
  // which is also its section slot.
  std::array<int, kPileElementEntries> element_segment{};
  GaussTables gauss;
};

// The run's values the PILE body is read with.
struct PileDataRun {
  int nlopt = 1;
  int nseg = 0;
  int nodes_per_pile = 0;
  double ground_elevation = 0.0;
  double partial_fixity = 1.0;  // below 1.0 a pinned head (H=0) is read as fixed
};

// Reads the property groups of the NSEG segments (stored in slots 1 ... NSEG;
// report::write_pile_segment_records writes their plot-file records) and the
// pile-group line after them.
PileData read_pile_data(SectionInput& in, SectionTables& tables, const PileDataRun& run);

// The steps of read_pile_data: the NSEG groups read and stored, their
// lengths returned; then the pile's values from the pile line and the
// lengths, with the line's warnings and stops.
std::vector<double> read_pile_segments(SectionInput& in, SectionTables& tables, const PileDataRun& run);
PileData pile_data_from_line(const deck::PileLine& line, std::span<const double> lengths, const PileDataRun& run,
                             DiagnosticSink& sink, model::UnitsOption units);

// Reads past `groups` pile segment groups as read_pile_segments reads them,
// keeping nothing and telling nothing; false when they would stop the run.
bool pass_pile_segments(FreeFormatReader& reader, int nlopt, model::UnitsOption units, int groups);

}  // namespace zandor::section
