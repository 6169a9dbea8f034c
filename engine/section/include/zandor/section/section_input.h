#pragma once
// The cross sections of the input file built from the deck's records: one
// property group per pile segment (PILE section) or per pier member property
// set, the pile-group line after the segments, and passing over property
// groups without keeping them. The reader's messages held with a value are
// told when the section takes that value, where reading the file told them.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/deck/group_line_carry.h"
#include "zandor/deck/pile_line.h"
#include "zandor/deck/run_control_deck.h"
#include "zandor/deck/section_group_deck.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/section.h"
#include "zandor/section/tables.h"

namespace zandor::section {

// Values the cross-section reader keeps from one property group to the next.
// A key absent from a group leaves these as the previous group left them;
// `previous` is the last group read, whose values stand for keys a group does
// not give (whatever sections are stored or loaded in between).
//
// The geometry lines' keys carry or clear by the deck's rule, which
// Zandor_gen's Retrieve takes too (deck::SectionLinesCarry): a section holds
// only the fields of its own kind, while an absent key falls back to the
// value the sections read before left, whichever kind of section set it.
struct SectionReaderScratch {
  CurrentSection previous;
  deck::SectionLinesCarry carry;
  deck::LinearSectionValues linear;        // a linear group's values, for the next
  int gauss_points = 0;                    // I= of a nonlinear group
  std::array<double, 3> concrete_values{};  // C= (MATOPT 1): f'c, Ec, tension switch
  std::array<double, 8> steel_values{};     // S= (MATOPT 1): four strengths, four moduli
  int npcc = 0;             // user concrete point count, then the final count
  double prest = 0.0;       // prestress of a standard prestressed pile (P=)
  double prestress_force = 0.0;
  int tension_switch = 0;
  bool told_rectangle_confinement = false;  // said once a run
};

// Who a property group belongs to: a pile segment's group starts on a line
// that must be in the file, a member's reads on from a blank first line.
enum class GroupOwner { pile_segment, member };

// What the section readers work with.
struct SectionInput {
  DiagnosticSink& sink;
  model::UnitsOption units = model::UnitsOption::kips_inches;
  SectionReaderScratch scratch{};
  // The messages of reading the groups' lines were told before the groups
  // (a member's groups): only a line past the end of the file tells its own.
  bool line_messages_told = false;
  int group = 0;  // the property group being read, named by its stops
  GroupOwner owner = GroupOwner::pile_segment;
};

// The stop of a property group whose line is a section's header (`card`):
// the group is missing or short, and the header's section would be read as it.
[[noreturn]] void stop_for_missing_group(DiagnosticSink& sink, std::string_view group, int number,
                                         std::string_view card);

// The nonlinear option whose pile segments are elastic, one line each.
inline constexpr int kLinearGroups = 1;

// The section of one property group, starting from the values of the group
// read before (in.scratch.previous); its member values are member_values_of.
// `number` is the segment or property set number the warnings name.
CurrentSection read_cross_section(SectionInput& in, const deck::SectionGroup& group, GroupOwner owner, int number);
// The section of a pile segment's elastic line (nonlinear option 1).
CurrentSection read_linear_section(SectionInput& in, const deck::LinearSectionLine& line);

// Steps of read_cross_section, one per part of the group.
void read_section_materials_first_line(SectionInput& in, const deck::SectionFirstLine& line, SectionKind kind,
                                       SectionMaterials& m);
void read_section_materials_curves(SectionInput& in, const deck::SectionGroup& group, SectionMaterials& m);
void read_steel_curve(SectionInput& in, const deck::CurveLines& lines, SectionMaterials& m, int kind);
void read_rect_section(SectionInput& in, const deck::RectangleLines& lines, CurrentSection& s);
// The shape line of a rectangular section (width, depth, void, steel layout),
// an absent key taking the carried value, with its warnings and stops; the
// bar groups' count and H-pile switch come with the groups.
RectangularGeometry read_rectangle_line(SectionInput& in, const deck::RectangleLines& lines,
                                        const deck::SectionLinesCarry& carry);

// The steel of a rectangular section as its lines give it: the strands of a
// standard prestressed pile, or the user's bar groups.
struct RectangularBars {
  int point_fibres = 0;  // the bars, and room for the 60 strips of an H-pile inside
  int bar_fibres = 0;    // the user groups' bars alone
  BarGroups groups;      // the user groups, the geometry's bar_groups of them in use
  double strand_cover = 0.0;  // standard pile: strand centres from the faces
  double strand_area = 0.0;   // of one strand
  std::vector<deck::BarGroupValues> read;  // the user groups' lines as read
};
// The fibre layout of a rectangular section: the concrete region, the strands
// around the perimeter or the user groups' bars, and five rings over a void
// (one ring, not laid out, without). It starts from `layout`, the layout of the
// section read before: what a rectangle does not lay out stays as that
// section left it (the bar groups of a standard pile, the strips of an H-pile
// inside, which its own lines lay out).
FibreLayout rectangular_fibre_layout(FibreLayout layout, const RectangularGeometry& r, const RectangularBars& bars);
void read_hpile_section(SectionInput& in, const deck::HPileLines& lines, CurrentSection& s);
// The H shape from its two lines, an absent key taking the carried value, and
// its properties; a standard shape's dimensions are its table row's.
struct HShapeRead {
  HShapeGeometry geometry;
  HPileShape properties;
};
HShapeRead read_h_shape(SectionInput& in, const deck::HPileLines& lines, const deck::SectionLinesCarry& carry);
// The 60 strips of an H shape as the last point fibres of `layout`: the whole
// layout of an H-pile section (`whole_section`), or the room a concrete
// section's layout left for them after its bars. Everything else stays as
// `layout` has it.
FibreLayout h_shape_fibre_layout(FibreLayout layout, const HShapeGeometry& h, bool whole_section);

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
  double layer_cover = 0.0;  // C= of the layers given by bar size, carried
};
// Takes the section line, the layer lines and the confinement line, with
// their warnings and stops; `s` is the section as the group has it so far.
CircularSectionLines read_circular_section_lines(SectionInput& in, const deck::CircleLines& lines,
                                                 const CurrentSection& s);
// The fibre layout of a circular section from its checked lines (at most 320
// point fibres): the layers' bars rounded up to a multiple of 4 sharing the
// layer's steel and placed on their circles, a shell's 24 fibres after them,
// room for the 60 strips of an H-pile inside, five rings (their strips laid
// out when `concrete_rings`) and one concrete point. It starts from `layout`,
// the layout of the section read before: what a circle does not lay out stays
// as that section left it.
FibreLayout circular_fibre_layout(FibreLayout layout, const CircularSectionLines& lines, bool concrete_rings);
// Builds layers, areas, stiffness, fibres and rings of the section from the
// lines; stops when they do not make a section.
void build_circular_section(SectionInput& in, const CircularSectionLines& lines, CurrentSection& s);
void read_circular_section(SectionInput& in, const deck::CircleLines& lines, CurrentSection& s);

// Passes over the member property groups of a retaining wall before its own
// lines are read, checking each group's kind, material option and counts on
// its own values (a key the group does not give counts as 0), with the
// warnings and stops of those checks.
void pass_section_groups(SectionInput& in, std::span<const deck::SectionGroup> groups);

// The Gauss-Legendre rules of orders 1 ... 25 on [-1, 1]: rule n is
// points[n - 1][0 ... n - 1], ascending, the rest zero.
struct GaussTables {
  std::array<std::array<double, 25>, 25> points{};
  std::array<std::array<double, 25>, 25> weights{};
};

inline constexpr int kPileElementEntries = deck::most_nodes_per_pile - 1;

// What the PILE body sets besides the stored sections.
struct PileData {
  int kfix = 1;
  int cap_bearing = 0;
  int cap_lateral = 0;
  double axeff = 1.0;
  int free_length_subelements = 5;
  double free_height = 0.0;  // Z: pile heads above the ground, internal units
  double free_height_given = 0.0;  // Z as given (feet in units option 3)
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

// The property groups of the NSEG segments (stored in slots 1 ... NSEG;
// report::write_pile_segment_records writes their plot-file records), of the
// form the nonlinear option gives, in `linear` or `groups`, one per segment
// (a group the file ended before as a line past its end). Their lengths are
// returned.
struct PileSegmentGroups {
  std::span<const deck::LinearSectionLine> linear;
  std::span<const deck::SectionGroup> groups;
};
std::vector<double> read_pile_segments(SectionInput& in, const PileSegmentGroups& segments, SectionTables& tables,
                                       const PileDataRun& run);
// The pile's values from the pile line and the segment lengths, with the
// line's warnings and stops.
PileData pile_data_from_line(const deck::PileLine& line, std::span<const double> lengths, const PileDataRun& run,
                             DiagnosticSink& sink, model::UnitsOption units);

}  // namespace zandor::section
