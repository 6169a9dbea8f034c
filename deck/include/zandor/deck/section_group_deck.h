#pragma once
// A cross section's property group as read: a pile segment's (PILE section)
// or a member property set's (structure line's material option 2 or 3), or
// the one line of a pile segment's elastic group (nonlinear option 1).
//
// Every key the engine may read from a line is held, values as typed and an
// absent key as nothing: the engine keeps its rule that an absent key leaves
// the value of the group read before. A real list holds the values the card
// gives up to the next key; each key holds the reader's messages of parsing
// it, told when the engine takes the value. A part the group does not have
// (by its kind, its material option, its counts) is absent, and so is every
// part after a line read past the end of the file.
//
// This header does not need the input reader: the section library builds
// its sections from these records alone.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/message.h"
#include "zandor/common/units.h"
#include "zandor/deck/held_key.h"

namespace zandor::deck {

// The elastic group of a pile segment (nonlinear option 1): one line.
struct LinearSectionLine {
  CardMessages card;
  Key<int> k;                  // 1 circular, 2 rectangular, 3 H-pile
  Key<double> l;               // segment length
  Key<double> e;
  Key<std::vector<double>> i;  // I2, then I3 (0 or absent: I2)
  Key<double> j, g, a;
  Key<double> d;               // diameter (K=1), depth otherwise
  Key<double> w;               // width
  bool operator==(const LinearSectionLine&) const = default;
};

// The first line of a cross section.
struct SectionFirstLine {
  CardMessages card;
  Key<int> k;                         // 1 circular, 2 rectangular, 3 H-pile
  Key<double> l;                      // segment length (a pile segment's alone)
  Key<int> m;                         // material option: 1 strengths, 2 user curves
  Key<std::vector<double>> c;         // M=1: f'c, Ec, tension switch
  Key<std::vector<double>> s;         // M=1: four strengths, four moduli
  Key<std::vector<int>> curves_given;  // M=2's S=: one switch per steel kind (4)
  Key<int> i;                         // concrete integration points
  bool operator==(const SectionFirstLine&) const = default;
};

struct StrainLine {
  CardMessages card;
  Key<std::vector<double>> strains;  // positional
  Key<double> y;                     // yield strain of a steel other than strand
  bool operator==(const StrainLine&) const = default;
};

// A user stress-strain curve (M=2): the points line, whose key (C= for the
// concrete, 1= ... 4= for the steels) gives the count and then the
// stresses, and the strain line (a concrete curve of no points has none).
struct CurveLines {
  CardMessages card;
  Key<int> count;
  Key<std::vector<double>> values;  // the count, then the stresses
  std::optional<StrainLine> strain;
  bool operator==(const CurveLines&) const = default;
};

struct BarGroupLine {
  CardMessages card;
  Key<std::vector<double>> values;  // positional: bar area, X3, X2, prestress
  Key<double> n;                    // bars, as typed
  Key<int> d;                       // generation code 2 or 3
  bool operator==(const BarGroupLine&) const = default;
};

struct BarGroupLines {
  CardMessages card;
  Key<int> g;  // groups
  Key<int> i;  // 1: an H-pile inside
  std::vector<BarGroupLine> groups;
  bool operator==(const BarGroupLines&) const = default;
};

struct RectangleLines {
  CardMessages card;
  Key<double> w, d, v;  // width, depth, void diameter
  Key<int> n;           // 1 a standard prestressed pile, 2 bar groups given
  Key<double> p;        // prestress of the standard pile
  // A circle's confinement keys, which a rectangle does not take: read only
  // to say so (a confinement line given after them is no line of the group).
  Key<int> c, t;
  std::optional<BarGroupLines> bar_groups;  // N=2
  bool operator==(const RectangleLines&) const = default;
};

struct LayerLine {
  CardMessages card;
  // Positional: the bar count and its first value, or the prestress and
  // the bar count when no bar size is given.
  Key<std::vector<double>> values;
  Key<int> n;     // bar size
  Key<double> c;  // cover of a bar-size layer
  Key<double> d;  // bar circle diameter
  Key<double> a;  // area of one bar
  bool operator==(const LayerLine&) const = default;
};

struct ConfinementLine {
  CardMessages card;
  Key<double> y, s;  // yield stress, spacing
  Key<int> n;        // bar size
  Key<double> d;     // bar diameter
  bool operator==(const ConfinementLine&) const = default;
};

struct CircleLines {
  CardMessages card;
  Key<int> l;           // steel layers
  Key<double> d, v, h;  // diameter, void diameter, shell thickness
  Key<int> i;           // 1: an H-pile inside
  Key<int> c;           // confinement: 0 none, 1 spiral, 2 shell
  Key<int> t;           // 1 spiral, 2 tied
  std::vector<LayerLine> layers;
  std::optional<ConfinementLine> confinement;
  bool operator==(const CircleLines&) const = default;
};

struct HPileShapeLine {
  CardMessages card;
  Key<double> d, u;     // depth, weight per length (a standard shape)
  Key<double> w, b, f;  // web thickness, flange width and thickness
  bool operator==(const HPileShapeLine&) const = default;
};

struct HPileLines {
  CardMessages card;
  Key<int> r;  // orientation 2 or 3
  std::optional<HPileShapeLine> shape;
  bool operator==(const HPileLines&) const = default;
};

struct SectionGroup {
  SectionFirstLine first;
  std::optional<CurveLines> concrete;               // M=2
  std::array<std::optional<CurveLines>, 4> steel;   // M=2, by steel kind
  std::optional<RectangleLines> rectangle;          // K=2
  std::optional<CircleLines> circle;                // K=1
  std::optional<HPileLines> hpile;                  // K=3, or an H-pile inside
  bool operator==(const SectionGroup&) const = default;
};

// A bar group or layer is strands when its prestress exceeds 1 ksi; a
// smaller one marks plain bars. Taken in ksi, since in kN/mm^2 a real strand
// stress (the standard pile's own 0.9998) lies below 1.0.
inline bool strand_prestress(double prestress, double ksi_per_stress_unit) {
  return prestress * ksi_per_stress_unit > 1.0;
}

// The strand prestress of a standard prestressed pile whose P= is 0 or less
// (or not given before any other): 145 ksi, in kN/m^2 999775.0, and in
// kN/mm^2 the 4-byte 0.9998, which a typed 0.9998 does not read as. The
// mixed English units compute in ksi.
constexpr double default_strand_prestress(UnitsOption units) {
  switch (units) {
    case UnitsOption::metric_m_kn:
      return 999775.0;
    case UnitsOption::metric_mm_kn:
      return static_cast<double>(0.9998f);
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed:
      break;
  }
  return 145.0;
}

// A standard pile's strand prestress as the run takes it: its P= of 0 or
// less is the standard one.
constexpr double standard_pile_prestress(double typed, UnitsOption units) {
  return typed <= 0.0 ? default_strand_prestress(units) : typed;
}

// A standard pile's strands under a prestress below 0.0001 (of any unit)
// carry none: the run stops in these words.
inline std::optional<Message> standard_prestress_stop(double prestress) {
  if (prestress >= 0.0001) return std::nullopt;
  Message m;
  m.text(" *** Error - PRESTRESSING STRESS SHOULD BE POSITIVE").fmt("(' The input value of PREST=',E12.4)", {prestress});
  return m;
}

// A section of strengths (M=1) builds the default curve of each steel its
// strands, bars or H-pile use from that steel's yield and modulus (S=): one
// of them 0 leaves no curve, and the run stops in these words (`what`
// "Prestressed", "Reinforced" or "H-Pile").
inline Message curve_data_missing_words(const std::string& what) {
  Message m;
  m.blank()
      .blank()
      .text(" *** Error - " + what + " sections are specified")
      .text(" but some CURVE data is missing")
      .text(" Check the CURVE option under properties for the piles")
      .text(" and pier.")
      .blank()
      .blank();
  return m;
}

// A circle of strengths (M=1) whose layers, shell or H-pile use a steel
// without its yield or modulus: the run stops in these words, by the steel
// (the S= order: 0 mild bars, 1 strands, 2 H-pile, 3 the shell's casing).
inline Message circle_curve_data_missing_words(int steel) {
  if (steel == 2) return curve_data_missing_words("H-Pile");
  Message m;
  m.blank().blank();
  if (steel == 0) {
    m.text(" *** Error - Circular reinforced sections are specified but some CURVE data is missing");
  } else if (steel == 1) {
    m.text(" *** Error - Circular Prestressed sections are specified").text(" but some CURVE data is missing");
  } else {
    m.text(" *** Error - Circular sections with a casing are").text(" specified but some CURVE data is missing");
  }
  m.text(" Check the CURVE option under properties for the piles").text(" and pier.").blank().blank();
  return m;
}

// Strands are prestressed against the concrete alone: a section of strands
// takes no H-pile inside and no steel shell (`other` "H-pile" or "shell").
inline Message strands_beside_words(const std::string& other) {
  Message m;
  m.blank().text(" *** Error - Can not have prestressing and " + other + " in").text(" in the same cross section");
  return m;
}

// A rectangle, and a circle without a steel shell (`shell` its thickness),
// needs concrete: a strength f'c above 0 (M=1) or a concrete curve (M=2).
inline std::optional<Message> no_concrete_stop(bool circle, bool concrete, double shell) {
  if (concrete || (circle && shell > 0.0)) return std::nullopt;
  Message m;
  if (circle) {
    m.blank().text(" *** Error - Circular sections must have concrete unless a tube is used");
  } else {
    m.blank().blank().text(" *** Error - Square/Rectangular sections must have concrete");
  }
  m.text(" You can not have rebar and no concrete").blank();
  return m;
}

// The reading messages of the group's lines, in the file's order.
std::vector<const CardMessages*> group_lines(const SectionGroup& group);

// The group's line after its first (the concrete curve's points line of
// M=2, or the shape's own first line), before which comments on the group
// stand; none when the group has no other line.
const CardMessages* line_after_first(const SectionGroup& group);
CardMessages* line_after_first(SectionGroup& group);

}  // namespace zandor::deck
