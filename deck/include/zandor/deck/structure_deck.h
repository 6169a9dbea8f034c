#pragma once
// The structure's sections as read: the structure header and line, the
// member property groups, the wall and mast load lines, the retaining wall's
// lines, the extra members, REMOVE, BOUNDA, CAP, SPRING and LOAD.
//
// Each card holds the keys the engine reads from it, values as typed (the
// file's units) and absent keys as nothing, so that the engine's defaults
// and its "absent key leaves the value" rules stay where they are. Real
// lists hold the values the card gave; integer lists hold as many values as
// the engine takes, filled with 0 past those given.
#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/deck_settings.h"
#include "zandor/deck/held_key.h"
#include "zandor/deck/held_messages.h"
#include "zandor/deck/section_group_deck.h"

namespace zandor::deck {

// Which header starts the structure: the first found of STRUCT, RETAIN,
// SOUND and MAST.
enum class StructureKind { none, pier, retaining_wall, sound_wall, high_mast };

// The line after the structure header.
struct StructureLine {
  CardMessages card;
  Key<int> n;                // columns
  Key<int> j;                // material option
  Key<int> c;                // intermediate nodes per column
  Key<std::vector<int>> b;   // span and cantilever subdivisions (2)
  Key<double> w;             // cantilever length
  Key<double> s;             // column spacing (read as the line's and again as the bent's)
  Key<std::vector<int>> t;   // column and cantilever tapers (2)
  Key<std::vector<double>> p;  // bearing pads: count, spacing, offset (up to 3)
  // V=, read only when P= gives no pads: the count as an integer, then the
  // count, offset and spacings as reals.
  Key<int> v_count;
  Key<std::vector<double>> v;
  Key<double> o;             // offset of the first column
  Key<double> h;             // height of the columns
  Key<std::vector<int>> a;   // extra members and extra property sets (2)
  bool operator==(const StructureLine&) const = default;
};

// A property group of material option 1: one line.
struct MemberPropertyLine {
  CardMessages card;
  Key<double> a, j, e, g;
  Key<std::vector<double>> i;  // I3 and I2 (up to 2)
  Key<double> w;               // unit weight: the pre-processor's, which the run does not read
  Key<int> k;                  // section shape: the pre-processor's, which the run does not read
  bool operator==(const MemberPropertyLine&) const = default;
};

// A line of values per load case after one key (a wall's L=, a mast's C=
// and A=, the retaining wall's load factors).
struct CaseValuesLine {
  CardMessages card;
  Key<std::vector<double>> values;
  bool operator==(const CaseValuesLine&) const = default;
};

struct WallControlLine {
  CardMessages card;
  Key<int> o, s, l;  // pressure option, surcharge kind, layers
  bool operator==(const WallControlLine&) const = default;
};

struct WallGeometryLine {
  CardMessages card;
  Key<double> a, s, h, g;      // wall and slope angles, water height and weight
  Key<std::vector<double>> q;  // surcharge, its distance and width (up to 3)
  bool operator==(const WallGeometryLine&) const = default;
};

struct WallLayerLine {
  CardMessages card;
  Key<double> t;                 // thickness
  Key<int> s;                    // sublayers
  Key<std::vector<double>> p;    // cohesion, friction angle, wall friction (up to 3)
  Key<std::vector<double>> g;    // unit weights, moist and saturated (up to 2)
  bool operator==(const WallLayerLine&) const = default;
};

// The retaining wall's lines after the property groups.
struct RetainingWallLines {
  WallControlLine control;
  WallGeometryLine geometry;
  std::vector<WallLayerLine> layers;     // as many as L= gives (none when it is out of range)
  std::optional<CaseValuesLine> factors;  // L=, when the run has load cases
  bool operator==(const RetainingWallLines&) const = default;
};

struct ExtraMemberLine {
  CardMessages card;
  Key<std::vector<int>> nodes;  // its two joints (2)
  Key<int> m;                   // property group
  bool operator==(const ExtraMemberLine&) const = default;
};

// Lines of two or three positional integers (REMOVE cells, CAP cells,
// SPRING joints, BOUNDA ranges), ended by a first value of 0.
struct RemoveLine {
  CardMessages card;
  Key<std::vector<int>> cell;  // I J (2)
  bool operator==(const RemoveLine&) const = default;
};

struct BoundaryLine {
  CardMessages card;
  Key<std::vector<int>> range;         // first, last, step (3)
  Key<std::vector<std::string>> f;     // six one-letter codes
  bool operator==(const BoundaryLine&) const = default;
};

struct CapCellLine {
  CardMessages card;
  Key<std::vector<int>> cell;  // I J (2)
  Key<double> t;
  bool operator==(const CapCellLine&) const = default;
};

struct CapSection {
  CardMessages card;
  Key<double> r, e, u, g, m, t;
  Key<double> w;  // the cap's unit weight: the pre-processor's, which the run does not read
  std::vector<CapCellLine> cells;  // up to and with the line of I = 0
  bool operator==(const CapSection&) const = default;
};

// The cap's modulus and Poisson's ratio where its line gives none, the same
// number in every units option.
inline constexpr double default_cap_modulus = 29000.0;
inline constexpr double default_cap_poisson = 0.3;

struct SpringLine {
  CardMessages card;
  Key<std::vector<int>> head;   // joint and two more (3)
  Key<double> a;                // one stiffness for all six
  Key<std::vector<double>> s;   // six stiffnesses (up to 6)
  bool operator==(const SpringLine&) const = default;
};

// The six stiffnesses a SPRINGS line gives its joint, in the file's units:
// A= for all six when it is not 0.0 (S= is then not read), else those of S=,
// 0.0 past the values it gives.
std::array<double, 6> spring_line_stiffnesses(const SpringLine& line);

struct SpringSection {
  CardMessages card;
  Key<std::vector<int>> counts;  // springs, the release switch, one more (3)
  std::vector<SpringLine> springs;
  // The first value of the line after the counted springs, which the run
  // does not take (0 when there is none): the pre-processor tells of a
  // spring given past the count.
  int first_after_count = 0;
  bool operator==(const SpringSection&) const = default;
};

struct LoadLine {
  CardMessages card;
  // What reading the first joint alone told: the combinations' pass over the
  // type codes reads only that one before the loads are read.
  HeldMessages first_node_held;
  Key<std::vector<int>> nodes;  // first, last, step (3)
  Key<std::vector<int>> l;      // cases first, last, step (3)
  Key<std::vector<int>> c;      // a list of cases (40)
  Key<std::vector<double>> f;   // six forces and moments (up to 6)
  Key<std::vector<std::string>> t;  // the load type code of the combinations (one word of 3)
  bool operator==(const LoadLine&) const = default;
};

struct StructureDeck {
  StructureKind kind = StructureKind::none;
  std::optional<StructureLine> line;  // with a header, outside a foundation-stiffness run
  // The property groups after the structure line, of one form by the
  // material option.
  std::vector<MemberPropertyLine> properties;
  std::vector<SectionGroup> sections;
  // After the property groups, by the kind.
  std::optional<CaseValuesLine> wall_loads;  // sound wall L=
  std::optional<CaseValuesLine> pole_loads;  // mast C=
  std::optional<CaseValuesLine> arm_loads;   // mast A=
  std::optional<RetainingWallLines> wall;
  std::vector<ExtraMemberLine> extra_members;
  // The comment cards after the structure's last line, before the next card
  // (whatever it is): the pre-processor keeps those after a last property
  // group with that group.
  std::vector<std::string> closing_comments;
  // Sections found by their own header; nothing when absent.
  std::optional<std::vector<RemoveLine>> remove;
  std::optional<std::vector<BoundaryLine>> boundary;
  std::optional<CapSection> cap;
  std::optional<SpringSection> spring;  // read in every run; a foundation-stiffness run has no use for it
  std::optional<std::vector<LoadLine>> load;
  bool operator==(const StructureDeck&) const = default;
};

// The number of property groups after the structure line: a pier's four
// (connectors' set derived), a mast's three, a wall's two, one fewer for the
// extra sets counted from the second, one more with a column taper, and a
// pier's two or a mast's one more with a cantilever taper.
int property_group_count(StructureKind kind, int column_taper, int cantilever_taper, int extra_sets);

// The structure line's material option, tapers (1 read as 2; no cantilever
// taper without a cantilever) and extra sets, with the engine's defaults.
struct StructureCounts {
  int columns = 0;
  int material_option = 1;
  int column_taper = 0;
  int cantilever_taper = 0;
  int extra_members = 0;
  int extra_sets = 0;
};
StructureCounts structure_counts(const StructureLine& line);

StructureDeck read_structure_deck(FreeFormatReader& reader, HoldingEcho& echo, const DeckSettings& settings);
// The BOUNDA section alone, as read_structure_deck reads it.
std::optional<std::vector<BoundaryLine>> read_boundary_deck(FreeFormatReader& reader, HoldingEcho& echo);
// A BOUNDA line in a form the run reads back to the values read: its range
// and its F= letters (none where it gave no F=, so that the letters of the
// line before stand), " 0" for the line that ends the section.
std::string boundary_card(const BoundaryLine& line);
// The sections in the layouts Zandor_gen writes them, each key only when the
// record holds it.
void write_structure_deck(const StructureDeck& deck, std::ostream& out);

// The same record by record, for a writer that puts lines of its own between
// them. The head is the header, the comments before the structure line and
// the line; the tail the lines after the property groups, the comments after
// the last and the end line.
void write_structure_head(StructureKind kind, const StructureLine& line, std::ostream& out);
void write_structure_tail(const StructureDeck& deck, std::ostream& out);
void write_cap_deck(const CapSection& cap, std::ostream& out);
void write_remove_deck(const std::vector<RemoveLine>& lines, std::ostream& out);
void write_spring_deck(const SpringSection& spring, std::ostream& out);
void write_load_deck(const std::vector<LoadLine>& lines, std::ostream& out);

}  // namespace zandor::deck
