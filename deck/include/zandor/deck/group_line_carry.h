#pragma once
// What a line of a run of like lines takes from the line before it, for the
// engine's readers and Zandor_gen's Retrieve alike: the reader sets a value
// once and a line without its key leaves it as the line before left it,
// unless the reader clears it for every line. Each rule below says, key by
// key, which of the two the value follows, so that a file means one model
// to both programs and Save can write every value the run takes.
//
// A present key clears all its values before it fills them (a list key
// given fewer values than it holds leaves the rest 0.0).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/message.h"
#include "zandor/deck/held_key.h"
#include "zandor/deck/section_group_deck.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/deck/structure_domains.h"

namespace zandor::deck {

// The values of a list key as the reader leaves them: the card's, 0.0 past
// those it gives; `before` when the card does not give the key.
template <std::size_t N>
std::array<double, N> carried_list(const Key<std::vector<double>>& key, const std::array<double, N>& before) {
  if (!key.value) return before;
  std::array<double, N> v{};
  std::copy_n(key.value->begin(), std::min(key.value->size(), N), v.begin());
  return v;
}

// The sub-layers of a retaining wall's soil layer: its S=, else the count of
// the layer before (`before`, 1 for the first layer). A count of 0 or less
// would give a zero step along the wall and becomes 1, and so carries.
inline int wall_layer_sublayers(const Key<int>& s, int before) {
  const int n = s.value_or(before);
  return n > 0 ? n : 1;
}

// A structure's linear member property group (material option 1): every
// key carries, the shear modulus as typed (0.0 where none was ever given:
// the set then takes E / 2.4 of its own E).
struct MemberPropertyValues {
  double a = 0.0;
  double j = 0.0;
  std::array<double, 2> i{};  // I3, then I2
  double e = 0.0;
  double g = 0.0;
  bool operator==(const MemberPropertyValues&) const = default;
};

inline MemberPropertyValues member_property_values(const MemberPropertyLine& line, const MemberPropertyValues& before) {
  MemberPropertyValues v;
  v.a = line.a.value_or(before.a);
  v.j = line.j.value_or(before.j);
  v.i = carried_list(line.i, before.i);
  v.e = line.e.value_or(before.e);
  v.g = line.g.value_or(before.g);
  return v;
}

// A pile segment's elastic line (nonlinear option 1). The shape, length,
// modulus, inertias, torsion constant and area carry; the shear modulus is
// cleared for every line (0.0: the segment takes E / 2.4); a round line's
// diameter carries; a rectangular line's width carries and its depth is
// cleared (0.0: a square, as deep as wide). A rectangular line leaves as
// the diameter a later round line carries the one of the circle of its
// area.
struct LinearSectionValues {
  int k = 0;            // 1 round, 2 rectangular, 3 H-pile (0: none given)
  double length = 0.0;  // L= as typed (feet in the mixed English form)
  double e = 0.0;
  std::array<double, 2> i{};  // I2, then I3 as typed (0.0: I2)
  double j = 0.0;
  double g = 0.0;
  double a = 0.0;
  double diameter = 0.0;
  double width = 0.0;
  double depth = 0.0;  // as typed (0.0: the width)
  bool operator==(const LinearSectionValues&) const = default;
};

inline LinearSectionValues linear_section_values(const LinearSectionLine& line, const LinearSectionValues& before) {
  LinearSectionValues v = before;
  v.k = line.k.value_or(before.k);
  v.length = line.l.value_or(before.length);
  v.e = line.e.value_or(before.e);
  v.i = carried_list(line.i, before.i);
  v.j = line.j.value_or(before.j);
  v.g = line.g.value_or(0.0);
  v.a = line.a.value_or(before.a);
  if (v.k == 1) {
    v.diameter = line.d.value_or(before.diameter);
  } else {
    v.width = line.w.value_or(before.width);
    v.depth = line.d.value_or(0.0);
    const double depth = v.depth == 0.0 ? v.width : v.depth;
    // pi as the section readers take it.
    v.diameter = 2.0 * std::sqrt(depth * v.width / 3.1415926535);
  }
  return v;
}

// An elastic group's values as the run takes them: the length, E, both
// moments of inertia (I3 of 0 is I2), J, the area and the size (the
// diameter, or the width times the depth) above 0, or the pile has no
// stiffness to assemble. The stop lists them all, as the run prints them.
inline std::optional<Message> linear_section_stop(const LinearSectionValues& v) {
  const bool round = v.k == 1;
  const double depth = v.depth == 0.0 ? v.width : v.depth;
  const double size = round ? v.diameter : depth * v.width;
  const double i3 = v.i[1] > 0.0 ? v.i[1] : v.i[0];
  if (size > 0.0 && v.a > 0.0 && v.j > 0.0 && i3 > 0.0 && v.i[0] > 0.0 && v.length > 0.0 && v.e > 0.0)
    return std::nullopt;
  Message m;
  m.text(" *** Error -  ALL INPUT VALUES BELOW MUST BE POSITIVE");
  if (round) {
    m.text("   XPL          E       RINER2      RINER3     TORJ       AREA       DIA");
    m.fmt("(7G11.5)", {v.length, v.e, v.i[0], i3, v.j, v.a, v.diameter});
  } else {
    m.text("   XPL          E       RINER2      RINER3     TORJ       AREA       WIDTH     DEPTH");
    m.fmt("(7G11.5)", {v.length, v.e, v.i[0], i3, v.j, v.a, v.width, depth});
  }
  return m;
}

// An elastic group's size (the diameter of a round line, the width and
// depth of another) at most 30 m (1181.1 in, 30000 mm, each as the manual
// states it): three times the widest piles and drilled shafts built
// (offshore monopiles of about 10 m); the p-y curves of a pile take its
// width, and a larger one is no pile. `units` gives the length unit (inches
// in the mixed English form).
inline constexpr StatedCeiling widest_pile_size{1181.1, 30.0, 30000.0};
inline double widest_pile(UnitsOption units) { return widest_pile_size.in(units); }
inline std::optional<Message> linear_section_size_stop(const LinearSectionValues& v, UnitsOption units) {
  const double ceiling = widest_pile(units);
  const double depth = v.depth == 0.0 ? v.width : v.depth;
  const bool round = v.k == 1;
  const std::array<double, 2> sizes = round ? std::array<double, 2>{v.diameter, 0.0} : std::array<double, 2>{v.width, depth};
  if (!past_ceiling(sizes[0], ceiling) && !past_ceiling(sizes[1], ceiling)) return std::nullopt;
  char b[96];
  std::snprintf(b, sizeof b, " *** Error - THE PILE %s MUST NOT BE ABOVE %.6G", round ? "DIAMETER DIA" : "WIDTH AND DEPTH",
                ceiling);
  Message m;
  m.text(b);
  if (round) {
    m.text(" The input value of DIA = " + past_limit_text(v.diameter, ceiling));
  } else {
    // The size past the ceiling in the digits that show it; the other as given.
    const auto shown = [&](double x) {
      if (past_ceiling(x, ceiling)) return past_limit_text(x, ceiling);
      char t[32];
      std::snprintf(t, sizeof t, "%.6G", x);
      return std::string(t);
    };
    m.text(" The input values of WIDTH and DEPTH = " + shown(v.width) + "  " + shown(depth));
  }
  return m;
}

// A circle section's diameter D= at most the elastic line's ceiling above
// (30 m): no pile or column is built that wide, and a wider one runs on as
// a model of nothing (its inertia grows with D^4; at 2540 m the run no
// longer converges).
inline std::optional<Message> circle_diameter_stop(double diameter, UnitsOption units) {
  const double ceiling = widest_pile(units);
  if (!past_ceiling(diameter, ceiling)) return std::nullopt;
  char b[96];
  std::snprintf(b, sizeof b, " *** Error - THE CIRCLE DIAMETER D MUST NOT BE ABOVE %.6G", ceiling);
  Message m;
  m.text(b);
  m.text(" The input value of D = " + past_limit_text(diameter, ceiling));
  return m;
}

// A pile segment's area, E, G or I as its stiffness takes it, which must be
// above 0 (a typed G of 0 is E / 2.4, a G below 0 is neither).
inline Message pile_segment_value_stop(int segment, const char* name, double value) {
  Message m;
  if (std::string_view(name) == "G") {
    m.fmt("(/,' *** ERROR - PILE SEGMENT',I4,' : G =',E12.4,' MUST NOT BE NEGATIVE',/,"
          "' (G= 0 or no G= takes E / 2.4)',/)",
          {segment, value});
    return m;
  }
  m.fmt("(/,' *** ERROR - PILE SEGMENT',I4,' : ',A,' =',E12.4,' MUST BE GREATER THAN 0.0',/)",
        {segment, std::string(name), value});
  return m;
}

// The geometry lines of a nonlinear cross section (section_group_deck.h)
// after its first: what each key takes when a line leaves it out. A key
// either carries the value the section read before left (also a section of
// another kind: the rectangle's width and an H-pile's flange are one value,
// as are a circle's diameter and a rectangle's void), or is cleared for
// every line. A value "left" is the one the section used, which may differ
// from the one typed: a layer's bars rounded up to a multiple of 4 with its
// steel shared among them, an H-pile's dimensions from the standard table.
struct BarGroupCarry {
  double bar_area = 0.0;
  std::array<double, 2> coords{};  // the group line's second and third values
  double prestress = 0.0;
  double bars = 0.0;  // as read (a circle's layer leaves the bars it used)
  int code = 0;       // D= of a rectangle's group
  bool operator==(const BarGroupCarry&) const = default;
};

struct HShapeCarry {
  int orientation = 0;
  double depth = 0.0;
  double web_thickness = 0.0;
  double flange_width = 0.0;
  double flange_thickness = 0.0;
  bool operator==(const HShapeCarry&) const = default;
};

struct SectionLinesCarry {
  double width = 0.0;            // W= of a rectangle; a whole H-pile's flange
  double circle_diameter = 0.0;  // D= of a circle; a rectangle's void other than 0
  double void_diameter = 0.0;    // V= of a rectangle
  int reinforcement = 0;         // N= of a rectangle
  int bar_groups = 0;            // G= of a rectangle's bar groups
  int layers = 0;                // L= of a circle
  int transverse = 0;            // T= of a circle: 1 spiral, 2 tied (0: none yet)
  double layer_cover = 0.0;      // C= of a layer given by bar size
  std::array<double, 3> confining{};  // Y=, S=, D= of a confinement line
  HShapeCarry h;
  std::array<BarGroupCarry, 20> groups{};
  bool operator==(const SectionLinesCarry&) const = default;
};

// A rectangle's geometry line: W=, V= and N= carry; D= is cleared (0.0: as
// deep as wide).
struct RectangleValues {
  double width = 0.0, depth = 0.0, void_diameter = 0.0;
  int reinforcement = 0;
};
inline RectangleValues rectangle_values(const RectangleLines& r, const SectionLinesCarry& before) {
  return {r.w.value_or(before.width), r.d.value_or(0.0), r.v.value_or(before.void_diameter),
          r.n.value_or(before.reinforcement)};
}

// A rectangle's bar group k: its four values carry as one list (a line
// giving fewer clears the rest), and so do N= and D=, from group k of the
// section before.
struct BarGroupValues {
  std::array<double, 4> values{};  // bar area, the two coordinates, prestress
  double bars = 0.0;
  int code = 0;
};
inline BarGroupValues bar_group_values(const BarGroupLine& line, std::size_t k, const SectionLinesCarry& before) {
  const BarGroupCarry& g = before.groups[k];
  BarGroupValues v;
  v.values = carried_list(line.values, std::array<double, 4>{g.bar_area, g.coords[0], g.coords[1], g.prestress});
  v.bars = line.n.value_or(g.bars);
  v.code = line.d.value_or(g.code);
  return v;
}

// A circle's geometry line: L=, D= and T= carry; V=, the shell's H=, the
// H-pile's I= and the confinement C= are cleared (0).
struct CircleValues {
  int layers = 0;
  double diameter = 0.0, void_diameter = 0.0, shell = 0.0;
  int hpi = 0, confinement = 0, transverse = 0;
};
inline CircleValues circle_values(const CircleLines& c, const SectionLinesCarry& before) {
  return {c.l.value_or(before.layers), c.d.value_or(before.circle_diameter), c.v.value_or(0.0), c.h.value_or(0.0),
          c.i.value_or(0),           c.c.value_or(0),                        c.t.value_or(before.transverse)};
}

// A circle's layer k. By bar size (N=): the bars, the size and the cover,
// which carries from layer to layer and section to section (`cover`, the
// one the layer before left). Given directly:
// the prestress, the bars, D= (which every such line must give: no value
// carries) and A=, which carries from layer k of the section before.
struct LayerValues {
  int bar_size = -999;  // -999: given directly
  double prestress = 0.0;
  double bars = 0.0;
  double cover = 0.0;
  std::optional<double> circle;
  double bar_area = 0.0;
};
inline LayerValues layer_values(const LayerLine& line, std::size_t k, const SectionLinesCarry& before,
                                double cover) {
  const std::array<double, 2> ab = carried_list(line.values, std::array<double, 2>{});
  LayerValues v;
  v.bar_size = line.n.value_or(-999);
  v.cover = cover;
  if (v.bar_size != -999) {
    v.bars = ab[0];
    v.cover = line.c.value_or(cover);
    return v;
  }
  v.prestress = ab[0];
  v.bars = ab[1];
  v.circle = line.d.value;
  v.bar_area = line.a.value_or(before.groups[k].bar_area);
  return v;
}

// A circle's confinement line: Y=, S= and D= carry; a bar size N= stands
// for its diameter on this line alone (-999: none given).
struct ConfinementValues {
  double yield = 0.0, spacing = 0.0, bar_diameter = 0.0;
  int bar_size = -999;
};
inline ConfinementValues confinement_values(const ConfinementLine& f, const SectionLinesCarry& before) {
  return {f.y.value_or(before.confining[0]), f.s.value_or(before.confining[1]), f.d.value_or(before.confining[2]),
          f.n.value_or(-999)};
}

// A confinement line's steel as the run takes it: its yield Y=, its pitch
// S= and, where no bar size N= stands for it, its bar diameter D=, each
// above 0 (a spiral of no strength, pitch or bar confines nothing, and the
// pressure 0.5 ke rho_s fyh of one below 0 pulls the core apart).
// `what` names the value ("Shear Yield Stress"), in the run's words.
inline std::optional<Message> confining_value_stop(const char* what, double value) {
  if (value > 0.0) return std::nullopt;
  Message m;
  m.text(" *** Error - " + std::string(what) + " = 0");
  return m;
}
inline constexpr const char* confining_yield_words = "Shear Yield Stress";
inline constexpr const char* confining_spacing_words = "Shear Spacing";
inline constexpr const char* confining_bar_words = "Shear Bar Diameter";
inline std::optional<Message> confining_steel_values_stop(const ConfinementValues& v) {
  if (auto stop = confining_value_stop(confining_yield_words, v.yield)) return stop;
  if (auto stop = confining_value_stop(confining_spacing_words, v.spacing)) return stop;
  if (v.bar_size == -999) return confining_value_stop(confining_bar_words, v.bar_diameter);
  return std::nullopt;
}

// An H-pile's two lines: R=, D= and the three dimensions carry; the weight
// U= is cleared (0: the dimensions are given, not looked up).
struct HShapeValues {
  HShapeCarry shape;
  double weight = 0.0;
};
inline HShapeValues hshape_values(const HPileLines& h, const SectionLinesCarry& before) {
  HShapeValues v;
  v.shape = before.h;
  v.shape.orientation = h.r.value_or(before.h.orientation);
  if (!h.shape) return v;
  const HPileShapeLine& s = *h.shape;
  v.shape.depth = s.d.value_or(before.h.depth);
  v.weight = s.u.value_or(0.0);
  if (v.weight != 0.0) return v;
  v.shape.web_thickness = s.w.value_or(before.h.web_thickness);
  v.shape.flange_width = s.b.value_or(before.h.flange_width);
  v.shape.flange_thickness = s.f.value_or(before.h.flange_thickness);
  return v;
}

// The bars a circle's layer uses: the next multiple of 4, the layer's steel
// shared among them, so that the section stays symmetric.
constexpr int circle_layer_bars(int bars) { return 4 * ((bars + 3) / 4); }

// What a circle leaves: its diameter, layers and T= (an unknown T= read as
// tied), the confinement steel (read or carried), and per layer the bars it
// used, the area of one of them, and its prestress.
struct CircleLayerLeft {
  int bars = 0;  // as given
  double bar_area = 0.0;
  double prestress = 0.0;
};
inline void leave_circle(SectionLinesCarry& carry, const CircleValues& c, int transverse_used,
                         const std::array<double, 3>& confining, const std::vector<CircleLayerLeft>& layers) {
  carry.layers = c.layers;
  carry.circle_diameter = c.diameter;
  carry.transverse = transverse_used;
  carry.confining = confining;
  for (std::size_t k = 0; k < std::min(layers.size(), carry.groups.size()); ++k) {
    BarGroupCarry& g = carry.groups[k];
    const int used = circle_layer_bars(layers[k].bars);
    g.bars = used;
    g.bar_area = used > 0 ? layers[k].bars * layers[k].bar_area / used : 0.0;
    g.prestress = layers[k].prestress;
  }
}

// What a rectangle leaves: its width, void (also as a circle's diameter
// when not 0), reinforcement option, and its bar groups as read.
inline void leave_rectangle(SectionLinesCarry& carry, const RectangleValues& r, const std::vector<BarGroupValues>& groups) {
  carry.width = r.width;
  carry.void_diameter = r.void_diameter;
  if (r.void_diameter != 0.0) carry.circle_diameter = r.void_diameter;
  carry.reinforcement = r.reinforcement;
  for (std::size_t k = 0; k < std::min(groups.size(), carry.groups.size()); ++k) {
    BarGroupCarry& g = carry.groups[k];
    g.bar_area = groups[k].values[0];
    g.coords = {groups[k].values[1], groups[k].values[2]};
    g.prestress = groups[k].values[3];
    g.bars = std::trunc(groups[k].bars);
    g.code = groups[k].code;
  }
}

// What an H-pile leaves: the shape as used (a standard one's from the
// table), and a whole H-pile its flange as the width.
inline void leave_hshape(SectionLinesCarry& carry, const HShapeCarry& used, bool whole_section) {
  carry.h = used;
  if (whole_section) carry.width = used.flange_width;
}

}  // namespace zandor::deck
