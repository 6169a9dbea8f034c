#pragma once
// The cross section in hand and the store of up to 100 numbered sections.
//
// A section is its elastic values and three parts: its geometry (one of
// CircularGeometry, RectangularGeometry, HPileGeometry, holding only the
// fields of its own kind; SectionKind is the alternative held), its materials
// (SectionMaterials: strengths, curves and the prestressed state, which
// build_material_curves returns) and its fibre layout (FibreLayout: bars,
// point fibres, rings and the concrete's integration grid).
//
// The readers return a CurrentSection; the caller keeps it, whole, in a
// numbered slot (pile segment n is slot n, pier property set s is slot
// NSEG + s - 1) with the member values the frame element takes, and the
// iteration, the interaction diagrams and the printers read the slots where
// they are. A slot holds the section last stored in it, so nothing of one
// section stays behind in another.
//
// What chooses behaviour is typed: the confinement, the transverse steel, the
// bar layout, a bar group's run, an H-pile inside the concrete, the source of
// the curves and an H-pile's web axis are enums holding the input's numbers;
// the steels in use are read by material index (uses_steel).
//
// Indexing: every array here counts from 0.
// - Materials: index 0 concrete (the cover concrete when the core is confined),
//   1 mild steel, 2 prestressing steel, 3 H-pile steel, 4 tubular steel,
//   5 confined core concrete. Steel kind k (1 mild ... 4 tubular, as the input
//   numbers them) is material index k.
// - Fibres: index 0 is the concrete region of a rectangular section; the point
//   fibres (bars, strands, shell and H-pile strips) are indices 1 ... NS.
// - Bar layers (circular) and bar groups (rectangular): index 0 ... count - 1.
//
// Axes: a section point has coordinates x2 along local axis 2 and x3 along
// local axis 3. RINER2 is the moment of inertia about local axis 2 (the integral
// of x3^2) and RINER3 the one about local axis 3 (the integral of x2^2), so that
// the fibre model's small-strain bending stiffness about an axis is E times the
// inertia stored for that axis. A rectangle's WIDTH runs along local 2 and its
// DEPTH along local 3. The frame element's member values I1, I2 are RINER2,
// RINER3 (I2 acts in the plane of local 1-2, i.e. for rotation about local 3).
#include <array>
#include <cassert>
#include <cstddef>
#include <variant>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/model/member_values.h"

namespace zandor::section {

inline constexpr int kSectionSlots = 100;
inline constexpr int kMaxGroups = 20;       // bar layers or bar groups
inline constexpr int kFibreEntries = 321;   // concrete region + 320 point fibres
inline constexpr int kMaxPointFibres = 320;
inline constexpr int kRingEntries = 20;
inline constexpr int kCircleRings = 5;  // the concrete rings the readers make
inline constexpr int kMaterials = 6;
inline constexpr int kCurvePoints = 15;

// Material indices (see the header comment).
namespace mat {
inline constexpr int concrete = 0;
inline constexpr int mild = 1;
inline constexpr int prestressing = 2;
inline constexpr int hpile = 3;
inline constexpr int tube = 4;
inline constexpr int core = 5;
}  // namespace mat

// pi as the section computations take it.
inline constexpr double kPi = 3.1415926535;

// The confinement of a circular section's concrete (the input's C, 0 ... 2).
enum class Confinement : int { none = 0, spiral = 1, shell = 2 };

// The transverse steel of a circular section (the input's T: 1 a spiral, 2
// ties); a rectangular section has ties.
enum class TransverseSteel : int { none = 0, spiral = 1, ties = 2 };

// The longitudinal steel of a rectangular section (the input's N): the
// standard prestressed pile's strands, or the user's bar groups.
enum class BarLayout : int { none = 0, standard = 1, user = 2 };

// Where the section's stress-strain curves come from (the input's M): the
// default shapes built from strengths and moduli, or the user's points.
enum class CurveSource : int { none = 0, default_shapes = 1, user = 2 };

// The axis an H-pile's web runs along (the input's OR, 2 or 3).
enum class WebAxis : int { none = 0, local2 = 2, local3 = 3 };

// The input's KTYPE; `none` in a slot never stored.
enum class SectionKind : int { none = 0, circular = 1, rectangular = 2, hpile = 3 };

// Piecewise-linear stress-strain tables, strains ascending, compression negative.
struct MaterialCurves {
  std::array<int, kMaterials> count{};
  std::array<std::array<double, kCurvePoints>, kMaterials> strain{};
  std::array<std::array<double, kCurvePoints>, kMaterials> stress{};
};

// Point fibres and the concrete region (index 0) of the section.
struct FibreTable {
  std::array<double, kFibreEntries> coord2{};
  std::array<double, kFibreEntries> coord3{};
  std::array<double, kFibreEntries> dim2{};  // extent along local 2
  std::array<double, kFibreEntries> dim3{};  // extent along local 3
  std::array<int, kFibreEntries> material{}; // material index 1 ... 4 of a point fibre
  std::array<double, kFibreEntries> prestress{};  // initial stress
  std::array<double, kFibreEntries> prestrain{};  // initial strain
};

// The generation code of a rectangular section's bar group (the input's D=,
// 2 or 3): the local axis its bars run along from the first bar.
enum class BarRun : int { none = 0, along_local3 = 2, along_local2 = 3 };

// Bar layers of a circular section or bar groups of a rectangular one.
struct BarGroups {
  std::array<double, kMaxGroups> bar_area{};   // area of one bar
  std::array<double, kMaxGroups> coord3{};     // first bar of a rectangular group
  std::array<double, kMaxGroups> coord2{};
  std::array<double, kMaxGroups> layer_diameter{};  // bar circle of a circular layer
  std::array<double, kMaxGroups> prestress{};
  std::array<BarRun, kMaxGroups> run{};        // rectangular groups
  std::array<int, kMaxGroups> material{};      // material index: mild or prestressing
  std::array<int, kMaxGroups> bars{};          // bars used
  std::array<int, kMaxGroups> bars_given{};    // bars of a circular layer as the input gives them
};

// The confined core of a circular section, as the confined concrete model
// gives it: the effective core diameter and the confined strengths of the core
// and of the concrete inside a shell.
struct ConfinedCore {
  double diameter = 0.0;
  double core_strength = 0.0;
  double shell_strength = 0.0;
};

// The input's H-pile switch (HPI) of a circular section or of a rectangular
// section's bar groups, as read: 1 lays an H-pile inside the concrete
// (embeds_h_pile). Any positive value excludes strands from the section
// (h_pile_asked), and any value but 0 lets a rectangle have no bar groups,
// but only 1 lays the H-pile.
enum class EmbeddedH : int { none = 0, h_pile = 1 };
inline bool embeds_h_pile(EmbeddedH e) { return e == EmbeddedH::h_pile; }
inline bool h_pile_asked(EmbeddedH e) { return static_cast<int>(e) > 0; }

// An H shape, of an H-pile section or of an H-pile inside the concrete, with
// the axis its web runs along. A standard shape (from_table) is the table's
// row of its nominal depth and weight; the dimensions are then the row's.
struct HShapeGeometry {
  WebAxis web_axis = WebAxis::none;
  bool from_table = false;
  int nominal_depth = 0;
  int weight = 0;
  double depth = 0.0;
  double flange_width = 0.0;
  double web_thickness = 0.0;
  double flange_thickness = 0.0;
  friend bool operator==(const HShapeGeometry&, const HShapeGeometry&) = default;
};

// The confining steel of a confined circular section.
struct ConfinementSteel {
  double fy = 0.0;
  double spacing = 0.0;
  double bar_dia = 0.0;
  friend bool operator==(const ConfinementSteel&, const ConfinementSteel&) = default;
};

struct CircularGeometry {
  double outer_diameter = 0.0;
  double void_diameter = 0.0;
  double shell_thickness = 0.0;
  int layers = 0;  // bar layers: the fibre layout's groups 0 ... layers - 1
  TransverseSteel transverse = TransverseSteel::none;
  Confinement confinement = Confinement::none;
  ConfinementSteel confining;
  EmbeddedH embedded = EmbeddedH::none;
  HShapeGeometry h;  // when embeds_h_pile(embedded)
  friend bool operator==(const CircularGeometry&, const CircularGeometry&) = default;
};

// Width along local 2, depth along local 3; a circular void at the centre.
struct RectangularGeometry {
  double width = 0.0;
  double depth = 0.0;
  double void_diameter = 0.0;
  BarLayout bar_layout = BarLayout::none;
  int bar_groups = 0;  // user groups: the fibre layout's groups 0 ... bar_groups - 1
  EmbeddedH embedded = EmbeddedH::none;
  HShapeGeometry h;  // when embeds_h_pile(embedded)
  friend bool operator==(const RectangularGeometry&, const RectangularGeometry&) = default;
};

// A steel H-pile: its width is the flange width, its depth the section depth.
struct HPileGeometry {
  HShapeGeometry h;
  friend bool operator==(const HPileGeometry&, const HPileGeometry&) = default;
};

// The shape of a section; std::monostate in a slot never stored. The order of
// the alternatives is SectionKind's.
using SectionGeometry = std::variant<std::monostate, CircularGeometry, RectangularGeometry, HPileGeometry>;

// What the section is made of: the strengths, moduli and areas of its
// materials and their stress-strain curves, with the state the prestress
// leaves. Materials a section does not build keep the curves of the section
// read before (the counts tell which materials a section uses).
struct SectionMaterials {
  CurveSource curve_source = CurveSource::none;
  double fpc = 0.0;
  std::array<double, kMaterials> material_e{};  // material_e[mat::concrete] is EC
  std::array<double, kMaterials> material_fy{};  // FSU for prestressing steel
  std::array<double, kMaterials> material_area{};
  // Whether each of the four steels is in use, in the input's order (mild,
  // prestressing, H-pile, tubular); read it by material index with uses_steel.
  std::array<bool, 4> steel_used{};
  // Made by build_material_curves (PrestressState, BuiltMaterials): the
  // curves, the confined core and the state under the prestress, whose point
  // fibre values are in the fibre table.
  MaterialCurves curves;
  ConfinedCore confined;  // of a confined circular section
  double concrete_prestress = 0.0;
  double concrete_prestrain = 0.0;
  double core_prestrain = 0.0;
  double concrete_curve_peak_strain = 0.0;  // concrete_cracking_strain of the curves

  double& ec() { return material_e[mat::concrete]; }
  double ec() const { return material_e[mat::concrete]; }
  // Whether the steel of material index m (mat::mild ... mat::tube) is in use.
  bool uses_steel(int m) const {
    assert(m >= mat::mild && m <= mat::tube);
    return steel_used[static_cast<std::size_t>(m - mat::mild)];
  }
};

// Where the section is integrated: the concrete's Gauss grid (rectangular) or
// rings (circular concrete, or a rectangle's void), the bar layers or groups,
// and the point fibres.
struct FibreLayout {
  int concrete_gauss_points3 = 0;
  int concrete_gauss_points2 = 0;
  int concrete_cell_count = 0;
  // Bar layers (circular) and bar groups (rectangular); the counts in use are
  // the geometry's.
  BarGroups groups;
  int ns = 0;  // point fibres, 1 ... ns in the fibre table
  FibreTable fibres;
  int ring_count = 0;
  // Of a confined circle, rings 0 ... core_ring_count - 1 are the effectively
  // confined core; the rings after them the concrete outside it.
  int core_ring_count = 0;
  std::array<double, kRingEntries> ring_radius{};
  std::array<double, kRingEntries> ring_fibre_area{};  // one of the 12 fibres of a ring
};

struct CurrentSection {
  // Elastic values and the sizes the soil and the frame element take.
  double xpl = 0.0;  // segment length
  double length_given = 0.0;  // L of a pile segment as given (feet in units option 3)
  double e = 0.0;
  double g = 0.0;
  double area = 0.0;
  double riner2 = 0.0;  // about local 2
  double riner3 = 0.0;  // about local 3
  double torj = 0.0;
  double dia = 0.0;  // circular: diameter; others: equivalent diameter for soil
  double section_radius = 0.0;
  double section_perimeter = 0.0;

  SectionGeometry geometry;
  SectionMaterials materials;
  FibreLayout layout;

  SectionKind kind() const { return static_cast<SectionKind>(geometry.index()); }
  const CircularGeometry* circular() const { return std::get_if<CircularGeometry>(&geometry); }
  const RectangularGeometry* rectangular() const { return std::get_if<RectangularGeometry>(&geometry); }
  const HPileGeometry* hpile() const { return std::get_if<HPileGeometry>(&geometry); }
  // The confinement of a circular section; other kinds have none.
  Confinement confinement() const { return circular() ? circular()->confinement : Confinement::none; }
  // A circular section's spiral or ties; a rectangular section has ties, an
  // H-pile none.
  TransverseSteel transverse() const {
    if (const auto* c = circular()) return c->transverse;
    return rectangular() ? TransverseSteel::ties : TransverseSteel::none;
  }
  // The H-pile switch of a concrete section (none for other kinds).
  EmbeddedH embedded_h() const {
    if (const auto* c = circular()) return c->embedded;
    if (const auto* r = rectangular()) return r->embedded;
    return EmbeddedH::none;
  }
  // The H shape of an H-pile section or the one inside a concrete section;
  // nullptr when the section has none.
  const HShapeGeometry* h_shape() const {
    if (const auto* h = hpile()) return &h->h;
    if (!embeds_h_pile(embedded_h())) return nullptr;
    if (const auto* c = circular()) return &c->h;
    return &rectangular()->h;
  }
  // The void of a rectangular section (0 for other kinds, and without one).
  double rectangle_void() const { return rectangular() ? rectangular()->void_diameter : 0.0; }
  // The bar layers of a circular section or the bar groups of a rectangular
  // one in use (an H-pile has none).
  int bar_group_count() const {
    if (const auto* c = circular()) return c->layers;
    if (const auto* r = rectangular()) return r->bar_groups;
    return 0;
  }

  double& ec() { return materials.ec(); }
  double ec() const { return materials.ec(); }
  bool uses_steel(int m) const { return materials.uses_steel(m); }
};

// The frame element's member values I1, I2, J, A, E, G of a section.
model::MemberValues member_values_of(const CurrentSection& s);

class SectionTables;

// Keeps the section in slot n, with its member values. A slot above 100 stops
// the run.
void store_section(SectionTables& tables, int n, const CurrentSection& section, DiagnosticSink& sink);

// The numbered sections, one value per section number, each with the member
// values the frame element takes, worked out once when it is stored. A slot
// never stored holds zeros. The table hands its sections out read-only: a
// section changes only by storing another in its slot, so that its member
// values always belong to it.
class SectionTables {
 public:
  SectionTables() : slots_(kSectionSlots) {}
  // Slot n counts from 1 (the section number); callers pass 1 ... 100.
  const CurrentSection& slot(int n) const { return slots_[index(n)].section; }
  const model::MemberValues& member_values(int n) const { return slots_[index(n)].member; }

 private:
  friend void store_section(SectionTables&, int, const CurrentSection&, DiagnosticSink&);
  struct Slot {
    CurrentSection section;
    model::MemberValues member;
  };
  static std::size_t index(int n) {
    assert(n >= 1 && n <= kSectionSlots);
    return static_cast<std::size_t>(n - 1);
  }
  std::vector<Slot> slots_;  // large: kept on the heap
};

// The section of slot n, as stored; its pile width is its equivalent diameter
// dia.
inline const CurrentSection& load_section(const SectionTables& tables, int n) { return tables.slot(n); }

}  // namespace zandor::section
