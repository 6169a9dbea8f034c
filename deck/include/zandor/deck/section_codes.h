#pragma once
// The codes a rectangle's lines must give, and the words of the run's stop
// on any other: the engine stops its reading with them, and Zandor_gen's
// Retrieve refuses the file with the same words, so that no file the run
// refuses is taken as another model that runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zandor/common/bar_placement.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/message.h"
#include "zandor/common/standard_bars.h"
#include "zandor/common/standard_h_shapes.h"
#include "zandor/common/standard_piles.h"
#include "zandor/common/units.h"
#include "zandor/deck/group_line_carry.h"
#include "zandor/deck/section_group_deck.h"

namespace zandor::deck {

// A rectangle's N=: 1 a standard prestressed pile, 2 bar groups. No N= on
// the first rectangle leaves 0.
inline std::optional<Message> reinforcement_option_stop(int istnopt) {
  if (istnopt == 1 || istnopt == 2) return std::nullopt;
  Message m;
  m.text(" *** Error - THE VALUE FOR ISTNOPT MUST BE 1 OR 2")
      .text("     USE ISTNOPT=1 FOR STD. REINF.")
      .text("     USE ISTNOPT=2 FOR USER SPECIFIED REINF.")
      .fmt("(' The input value for ISTNOPT = ',I5)", {istnopt});
  return m;
}

// A group's material option M=: 1 strengths, 2 user curves. The first
// group without M= leaves 0.
inline std::optional<Message> material_option_stop(int matopt) {
  if (matopt == 1 || matopt == 2) return std::nullopt;
  Message m;
  m.text(" *** Error - THE VALUE OF MATOPT MUST BE 1 OR 2")
      .fmt("(' The input value of MATOPT = ',I5)", {matopt})
      .text(" Check the CURVES option for the piles and pier to")
      .text(" make sure you have specified yield and Youngs modulus");
  return m;
}

// A rectangle's width W= (or the one carried): above 0; its depth D= not
// negative (0: the width).
inline std::optional<Message> rectangle_size_stop(double width, double depth) {
  if (!(width > 0.0)) {
    Message m;
    m.text(" *** Error - THE INPUT VALUE FOR WIDTH SHOULD BE POSITVE").fmt("(' The input value for WIDTH =',E12.4)", {width});
    return m;
  }
  if (depth < 0.0) {
    Message m;
    m.text(" *** Error - THE INPUT VALUE FOR DEPTH SHOULD BE POSITVE").fmt("(' The input value for DEPTH =',E12.4)", {depth});
    return m;
  }
  return std::nullopt;
}

// An H-pile's OR=: the local axis of its web, 2 or 3.
inline std::optional<Message> h_orientation_stop(int orientation) {
  if (orientation == 2 || orientation == 3) return std::nullopt;
  Message m;
  m.text(" *** Error - Orientation Paramater OR must be 2 or 3").fmt("(' Input Value for OR is ',I5)", {orientation});
  return m;
}

// A bar group's D=: the local axis, 2 or 3, along which its bars are
// spread. No D= on the first group leaves 0.
inline std::optional<Message> generation_code_stop(int code) {
  if (code == 2 || code == 3) return std::nullopt;
  Message m;
  m.text(" *** Error - THE INPUT FOR GENERATION CODE - D SHOULD BE  \"2\" OR \"3\"")
      .fmt("(' The input value for D =',I5)", {code});
  return m;
}

// A bar group's or a circle layer's N=, the count of its bars, as the run
// takes it: truncated (not a number: 0; past an int's range: its end).
inline int bar_count_as_read(double bars) {
  if (std::isnan(bars)) return 0;
  const double whole = std::trunc(bars);
  if (whole >= 2147483647.0) return 2147483647;
  if (whole <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(whole);
}

// Its count: at least one bar, and each bar is a steel fibre of the cross
// section, which holds at most `most_steel_fibres` (a larger count would
// pass an int's range where it is rounded up to whole sets of bars).
inline constexpr int most_steel_fibres = 320;
inline std::optional<Message> bar_count_stop(int bars) {
  Message m;
  if (bars < 1) {
    m.text(" *** ERROR - A STEEL LAYER OR BAR GROUP MUST HAVE AT LEAST ONE BAR")
        .fmt("(' The input number of bars =',I5)", {bars});
    return m;
  }
  if (bars <= most_steel_fibres) return std::nullopt;
  m.text(" *** ERROR - MORE THAN 320 STEEL FIBRES IN THE CROSS SECTION").fmt("(' The input number of bars =',I11)", {bars});
  return m;
}

// The steel fibres of a whole section, as the run counts them while it lays
// them (a rectangle's bars group by group, a circle's layers each made a
// multiple of 4 with its shell's 24, then an H-pile's 60 strips): at most
// `most_steel_fibres`.
inline std::optional<Message> steel_fibre_count_stop(int fibres) {
  if (fibres <= most_steel_fibres) return std::nullopt;
  Message m;
  m.text(" *** ERROR - MORE THAN 320 STEEL FIBRES IN THE CROSS SECTION").fmt("(' The number of steel fibres =',I5)", {fibres});
  return m;
}

// The concrete strength f'c of a group of strengths (M=1): not negative,
// and at most 1000 MPa (145.042 ksi, 1.0E6 kPa, 1.0 kN/mm^2, as the manual
// states it): above the strongest concrete made (reactive powder concrete,
// cured under pressure and heat, about 800 MPa), where the fitted curves of
// normal and confined concrete (Ec = 57 sqrt(f'c) psi, the confined
// strength of Mander et al.) have long lost their tests. `ksi` is the
// stress unit in ksi.
inline constexpr StatedCeiling highest_concrete_strength{145.042, 1.0e6, 1.0};
inline std::optional<Message> concrete_strength_stop(double fpc, double ksi) {
  if (fpc < 0.0) {
    Message m;
    m.text(" *** ERROR - THE CONCRETE STRENGTH MUST NOT BE NEGATIVE").fmt("(' The input value of FPC =',E12.4)", {fpc});
    return m;
  }
  const double ceiling = highest_concrete_strength.in(ksi == unit::kpa_in_ksi          ? UnitsOption::metric_m_kn
                                                      : ksi == unit::kn_per_mm2_in_ksi ? UnitsOption::metric_mm_kn
                                                                                       : UnitsOption::kips_inches);
  if (!past_ceiling(fpc, ceiling) && !std::isnan(fpc)) return std::nullopt;
  char b[96];
  std::snprintf(b, sizeof b, " *** ERROR - THE CONCRETE STRENGTH FPC MUST NOT BE ABOVE %.6G", ceiling);
  Message m;
  m.text(b).text(" The input value of FPC = " + past_limit_text(fpc, ceiling));
  return m;
}

// Its modulus Ec: above 0 wherever there is concrete.
inline std::optional<Message> concrete_modulus_stop(double fpc, double ec) {
  if (!(fpc > 0.0) || ec > 0.0) return std::nullopt;
  Message m;
  m.text(" *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN THERE IS CONCRETE")
      .fmt("(' The input value of EC =',E12.4)", {ec});
  return m;
}

// A group's pile shape K=: 1 circular, 2 rectangular, 3 a steel H-pile. The
// first group without K= leaves 0.
inline std::optional<Message> section_kind_stop(int ktype) {
  if (ktype >= 1 && ktype <= 3) return std::nullopt;
  Message m;
  m.text(" *** Error - THE VALUE FOR KTYPE MUST BE 1 2 OR 3")
      .text("     USE KTYPE = 1 FOR CIRCULAR PILE.")
      .text("     USE KTYPE = 2 FOR RECTANGULAR PILE.")
      .text("     USE KTYPE = 3 FOR STEEL H-PILE.")
      .fmt("(' The input value for KTYPE = ',I5)", {ktype});
  return m;
}

// The property group a stop on a cross section names, as the user finds it:
// a pile segment by its number in the PILE section, a structure's property
// group by its count after the structure line (1 the first).
enum class SectionOwner { pile_segment, member };

inline std::string section_group_named(SectionOwner owner, int group) {
  return owner == SectionOwner::pile_segment
             ? format_lines("(' In the cross section of pile segment',I4,' (PILE section)')", {group}).front()
             : format_lines("(' In the cross section of property group',I4,' of the structure (after the structure line)')",
                            {group})
                   .front();
}

// A message met in a property group, the line naming the group after its
// text (before the blank lines that close it).
inline Message named_in_group(const Message& message, SectionOwner owner, int group) {
  const std::vector<std::string>& lines = message.lines();
  auto text_end = lines.end();
  while (text_end != lines.begin() && (text_end - 1)->empty()) --text_end;
  Message named;
  for (auto it = lines.begin(); it != text_end; ++it) named.text(*it);
  named.text(section_group_named(owner, group));
  for (auto it = text_end; it != lines.end(); ++it) named.text(*it);
  return named;
}

// A pile segment group's length L=: above 0 (the segment's elements are
// laid along it).
inline std::optional<Message> segment_length_stop(double length) {
  if (length > 0.0) return std::nullopt;
  Message m;
  m.text(" *** Error - INPUT VALUE OF XPL MUST BE POSITIVE").fmt("(' INPUT VALUE OF XPL =',E12.4)", {length});
  return m;
}

// A group's I=, the Gauss points across the concrete in each direction: 0
// (the default 9) to 25, the largest rule the integration tables hold.
inline constexpr int most_concrete_points = 25;
inline std::optional<Message> concrete_points_stop(int points) {
  if (points >= 0 && points <= most_concrete_points) return std::nullopt;
  Message m;
  m.text(" *** Error - MAX NUMBER OF CONCRETE INTEGRATION POINTS = 25")
      .fmt("(' The number of points requested =',I5)", {points});
  return m;
}

// A section holds at most `most_bar_groups` bar groups (a rectangle's NG=)
// or steel layers (a circle's NL=, which must not be negative either).
inline constexpr int most_bar_groups = 20;
inline std::optional<Message> bar_group_count_stop(int groups) {
  if (groups <= most_bar_groups) return std::nullopt;
  Message m;
  m.blank()
      .blank()
      .text(" *** Error - A Maximum of 20 bar groups are allowed")
      .text(" Reduce the number of specified bar groups in the cross Section")
      .blank()
      .blank();
  return m;
}
// A rectangle of bar groups needs one at least, unless an H-pile is
// embedded in it (HPI= 1, its `embedded_h`).
inline std::optional<Message> no_bar_group_stop(int groups, bool embedded_h) {
  if (groups > 0 || embedded_h) return std::nullopt;
  Message m;
  m.text(" *** Error -  INPUT VALUE FOR NGRPS SHOULD BE POSITVE").fmt("(' The input value for NGRPS =',I5)", {groups});
  return m;
}
inline std::optional<Message> steel_layer_count_stop(int layers) {
  if (layers >= 0 && layers <= most_bar_groups) return std::nullopt;
  Message m;
  m.text(" *** Error -  INPUT VALUE FOR NO. OF STEEL LAYERS SHOULD BE NON NEGATIVE & <= 20")
      .fmt("(' The input value for L =',I5)", {layers});
  return m;
}

// A circle's steel layer given by its bars (no bar size N=) needs the
// diameter D= of the circle they stand on: none is carried from a layer
// before.
inline std::optional<Message> layer_circle_stop(int layer, bool circle_given) {
  if (circle_given) return std::nullopt;
  Message m;
  m.text(" *** ERROR - A STEEL LAYER LINE NEEDS THE BAR CIRCLE DIAMETER D=").fmt("(' Layer number',I5)", {layer});
  return m;
}

// A standard bar size (N= of a circle's layer or of its confinement line):
// one the bar table holds.
inline std::optional<Message> bar_size_stop(int size) {
  if (standard_bar(size) != nullptr) return std::nullopt;
  Message m;
  m.text(" *** - ERROR BAR SIZE SHOUD BE 3 THRU 11,14 OR 18").fmt("('      BAR SIZE INPUT WAS',I3)", {size});
  return m;
}

// A standard H shape (its depth D= and weight U=, each to the nearest
// whole number): one the shape table holds.
inline std::optional<Message> standard_h_shape_stop(int nominal_depth, int weight) {
  if (standard_h_shape(nominal_depth, weight) != nullptr) return std::nullopt;
  Message m;
  m.text(" *** - ERROR - SECTION INPUT NOT STANDARD H-PILE")
      .fmt("(' INPUT VALUE OF DEPTH = ',I3,'INPUT UNIT WEIGHT= ',I4)", {nominal_depth, weight});
  return m;
}

// A standard prestressed pile (a rectangle's N=1): its width, in the units
// of `units`, one the pile table holds; the strands are laid out from its
// row.
inline std::optional<Message> standard_pile_width_stop(double width, UnitsOption units) {
  if (standard_pile(width, units) != nullptr) return std::nullopt;
  Message m;
  if (units == UnitsOption::metric_m_kn || units == UnitsOption::metric_mm_kn) {
    m.text(" *** Error - PILE WITH GIVEN WIDTH NOT IN DATABASE");
  } else {
    m.text(list_line({"*************ERROR***************"})).text(list_line({"PILE WITH GIVEN WIDTH NOT IN DATABASE"}));
  }
  return m;
}

// A user concrete curve's point count NPCC: 2 to `most_curve_points`, or 0
// for a section without concrete (a tube).
inline constexpr int most_curve_points = 15;
inline std::optional<Message> concrete_curve_points_stop(int points) {
  if (points == 0 || (points >= 2 && points <= most_curve_points)) return std::nullopt;
  Message m;
  m.text(" *** Error - # OF CONCRETE STRESS-STRAIN POINTS MUST BE")
      .text(" BETWEEN 2 AND 15 OR ELSE = 0 FOR A TUBE")
      .fmt("(' The input value of NPCC =',I5)", {points});
  return m;
}

// A user steel curve's point count NPSC, of steel `kind` (1 mild, 2
// strands, 3 H-pile, 4 tube): 2 to `most_curve_points`.
inline std::optional<Message> steel_curve_points_stop(int points, int kind) {
  if (points >= 2 && points <= most_curve_points) return std::nullopt;
  Message m;
  m.text(" *** Error - # OF STEEL STRESS-STRAIN POINTS MUST BE BETWEEN 2 AND 15")
      .fmt("(' The input value of NPSC =',I5,' FOR STEEL #',I5)", {points, kind});
  return m;
}

// A circle's void diameter V=: not negative.
inline std::optional<Message> circle_void_stop(double void_diameter) {
  if (void_diameter >= 0.0) return std::nullopt;
  Message m;
  m.text(" *** Error - THE INPUT VALUE FOR V MUST NOT BE NEGATIVE").fmt("(' The input value for V =',E12.4)", {void_diameter});
  return m;
}

// A rectangle's void diameter DSV: not negative, and less than its width and
// its depth (a void reaching the faces would leave a negative or cut area).
inline std::optional<Message> rectangle_void_stop(double void_diameter, double width, double depth) {
  Message m;
  if (void_diameter < 0.0) {
    m.text(" *** Error - THE INPUT VALUE FOR DSV MUST NOT BE NEGATIVE");
  } else if (void_diameter >= std::min(width, depth)) {
    m.text(" *** ERROR - THE VOID DIAMETER DSV MUST BE LESS THAN THE WIDTH AND THE DEPTH");
  } else {
    return std::nullopt;
  }
  m.fmt("(' The input value for DSV =',E12.4)", {void_diameter});
  return m;
}

// A circle's confinement option C=: 0 none, 1 and 2 confined (any other
// would build confined curves from no confinement steel). The confined
// curves are built from the strengths (M=1), and the spiral stands on the
// first steel layer's circle, so a confined circle needs both.
inline std::optional<Message> confinement_option_stop(int confinement, int matopt) {
  Message m;
  if (confinement < 0 || confinement > 2) {
    m.text(" *** ERROR - THE CONFINEMENT OPTION C MUST BE 0, 1 OR 2");
  } else if (confinement > 0 && matopt == 2) {
    m.text(" *** ERROR - CONFINED CONCRETE (C= 1 OR 2) NEEDS THE MATERIAL OPTION MATOPT = 1");
  } else {
    return std::nullopt;
  }
  m.fmt("(' The input value of C =',I5)", {confinement});
  return m;
}
inline std::optional<Message> confined_layers_stop(int confinement, int layers) {
  if (confinement <= 0 || layers >= 1) return std::nullopt;
  Message m;
  m.text(" *** ERROR - A CONFINED CIRCULAR SECTION NEEDS AT LEAST ONE STEEL LAYER")
      .text(" The first layer gives the diameter of the confining spiral");
  return m;
}

// A circle's steel layers on their circles (diameters, each as the run
// places it): no two on one circle, all inside the core (the diameter less
// the shell on both sides) and outside the void, and the void inside the
// core.
inline std::optional<Message> circle_layers_stop(double diameter, double void_diameter, double shell,
                                                 std::span<const double> circles) {
  const double core = diameter - 2.0 * shell;
  // Without layers the bounds pass every core and void of a section.
  double largest = 1.0E-30;
  double smallest = 1.0E+30;
  bool twice = false;
  for (std::size_t i = 0; i < circles.size(); ++i) {
    largest = std::max(largest, circles[i]);
    smallest = std::min(smallest, circles[i]);
    for (std::size_t j = i + 1; j < circles.size(); ++j) twice = twice || circles[i] == circles[j];
  }
  if (circles.size() == 1) largest = smallest = circles[0];
  Message m;
  if (twice) {
    m.text(" *** Error - TWO STEEL LAYERS HAVE THE SAME DIAMETER");
  } else if (!(core > largest) || !(void_diameter < smallest)) {
    m.text(" *** Error - STEEL REINFORCEMENT IMPROPERLY PLACED");
  } else if (!(void_diameter < core)) {
    m.text(" *** Error - VOID DIAMETER > PILE DIAMETER - CHECK INPUT");
  } else {
    return std::nullopt;
  }
  return m;
}

// A circle's steel shell (its thickness above 0) needs the tube steel's
// properties (`tube_steel`: its yield and modulus, or its curve).
inline std::optional<Message> shell_steel_stop(double shell, bool tube_steel) {
  if (!(shell > 0.0) || tube_steel) return std::nullopt;
  Message m;
  m.blank()
      .text(" *** Error - When using Steel shell on circular section")
      .text(" you must specify the steel properties")
      .blank();
  return m;
}

// The bars of a rectangle's groups, each group laid out from its values as
// the run lays it (zandor::group_bar_points: the first bar at the group's
// coordinates, the rest spread to their mirror along its D= axis).
std::vector<BarPoint> rectangle_group_bars(std::span<const BarGroupValues> groups);

// A rectangle's bars lie inside its width (local 2) and depth (local 3): a
// bar centred on a face or past it stops the run.
std::optional<Message> bar_position_stop(double width, double depth, std::span<const BarPoint> bars);

// The prestress of a bar group or of a circle's steel layer: not negative
// (0 or a stress below a strand's are mild bars).
inline std::optional<Message> negative_prestress_stop(double prestress) {
  if (prestress >= 0.0) return std::nullopt;
  Message m;
  m.text(" *** Error - PRESTRESSING STRESS SHOULD BE POSITIVE").fmt("(' The input value of PREST=',E12.4)", {prestress});
  return m;
}

// A user curve's strains (concrete or steel): strictly ascending, so that
// each stress has one strain and every segment a slope.
inline std::optional<Message> strain_order_stop(std::span<const double> strains, bool concrete) {
  for (std::size_t i = 1; i < strains.size(); ++i) {
    if (strains[i] > strains[i - 1]) continue;
    Message m;
    m.text(concrete ? " *** Error - ERROR IN ORDER OF CONCRETE STRAIN VALUES"
                    : " *** Error - ERROR IN ORDER OF STEEL STRAIN VALUES")
        .text(" STRAINS MUST BE IN STRICTLY ASCENDING ORDER");
    return m;
  }
  return std::nullopt;
}

// The yield strain Y= of a user steel curve other than the strands': its
// modulus is the curve's highest stress over it. It is the line's own
// (none: 0).
inline std::optional<Message> yield_strain_stop(double yield_strain) {
  if (yield_strain != 0.0) return std::nullopt;
  Message m;
  m.text(" *** Error - FOR ANY NONPRESTRESSED STEEL TYPE,")
      .text(" INPUT OF YIELD STRAIN IS REQUIRED ON LINE WITH STEEL STRAINS");
  return m;
}

// A group of user curves (M=2) gives S=, a switch for each steel kind: 1 the
// curve of kind `kind` (from 1) follows, 0 it does not.
inline std::optional<Message> steel_switch_stop(int kind, int value) {
  if (value == 0 || value == 1) return std::nullopt;
  Message m;
  m.text(" *** ERROR - INPUT VALUES FOR KSTEEL MUST BE 1 OR 0").fmt("(' The input value of KSTEEL(',I2,') was ',I5)", {kind, value});
  return m;
}

// What a cross section as written lacks that the run stops on, one phrase
// each (none: the run reads it): a shape, a rectangle's reinforcement
// option, concrete, and for each steel its bars, strands, shell or H-pile
// use, the yield and modulus (strengths, M=1) or the curve (user curves,
// M=2). Every key is taken as given, as Save gives them; `ksi` is the
// stress unit in ksi (strands are told by their prestress).
std::vector<std::string> section_run_gaps(const SectionGroup& g, double ksi);

}  // namespace zandor::deck
