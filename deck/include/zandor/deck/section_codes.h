#pragma once
// The codes a rectangle's lines must give, and the words of the run's stop
// on any other: the engine stops its reading with them, and Zandor_gen's
// Retrieve refuses the file with the same words, so that no file the run
// refuses is taken as another model that runs.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/message.h"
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

// The concrete strength f'c of a group of strengths (M=1): not negative,
// and at most 1000 MPa (145 ksi): above the strongest concrete made
// (reactive powder concrete, cured under pressure and heat, about 800 MPa),
// where the fitted curves of normal and confined concrete (Ec = 57 sqrt(f'c)
// psi, the confined strength of Mander et al.) have long lost their tests.
// `ksi` is the stress unit in ksi.
inline constexpr double highest_concrete_strength_ksi = 1000.0e3 * 1.4504196991533552E-4;
inline std::optional<Message> concrete_strength_stop(double fpc, double ksi) {
  if (fpc < 0.0) {
    Message m;
    m.text(" *** ERROR - THE CONCRETE STRENGTH MUST NOT BE NEGATIVE").fmt("(' The input value of FPC =',E12.4)", {fpc});
    return m;
  }
  const double ceiling = highest_concrete_strength_ksi / ksi;
  if (!(fpc > ceiling) && !std::isnan(fpc)) return std::nullopt;
  char b[96];
  std::snprintf(b, sizeof b, " *** ERROR - THE CONCRETE STRENGTH FPC MUST NOT BE ABOVE %.6G", ceiling);
  Message m;
  m.text(b).fmt("(' The input value of FPC =',E12.4)", {fpc});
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

// What a cross section as written lacks that the run stops on, one phrase
// each (none: the run reads it): a shape, a rectangle's reinforcement
// option, concrete, and for each steel its bars, strands, shell or H-pile
// use, the yield and modulus (strengths, M=1) or the curve (user curves,
// M=2). Every key is taken as given, as Save gives them; `ksi` is the
// stress unit in ksi (strands are told by their prestress).
std::vector<std::string> section_run_gaps(const SectionGroup& g, double ksi);

}  // namespace zandor::deck
