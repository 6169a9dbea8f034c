#pragma once
// Placement of the fibres of a section: bars on circles, the perimeter strands
// of a standard prestressed pile, user bar groups, the sixty strips of an H-pile
// and the concrete rings. Fibre indices count from 0 (index 0 is the concrete
// region of a rectangular section, point fibres follow).
//
// The table builders take the previous table and return it with their own
// entries written: the entries they do not reach keep what the section before
// left there, as the section input's carry rule has it.
#include <optional>
#include <span>

#include "zandor/common/diagnostics.h"
#include "zandor/common/message.h"
#include "zandor/section/section.h"

namespace zandor::section {

// Sizes and materials of the bars of `layers` consecutive layers, from fibre
// index `first` on: each bar is a square of its area.
FibreTable init_section_bars(FibreTable fibres, int first, std::span<const double> bar_area,
                             std::span<const int> material, std::span<const int> bars,
                             int layers);

// Positions of the same bars on their layer circles (diameters per layer).
// Angle step pi / (n div 2); a layer of four bars sits at 45, 135, 225 and 315
// degrees, any other count starts at 0 degrees.
FibreTable bars_on_circle(FibreTable fibres, int first, std::span<const double> diameter,
                          std::span<const int> bars, int layers);

// Radii and the area of one of the 12 fibres of the layout's ring_count
// concrete rings between the void diameter and the outer diameter: rings of
// equal thickness at their mid radii. With `confined` the ring that the edge
// of the effectively confined core (the core diameter, or the void where
// that is wider) crosses is split into its part inside the edge and its part
// outside, so the layout has ring_count + 1 rings (and 12 cells each), the
// first core_ring_count of them the core; each ring then carries its
// annulus' own area and second moment. The rest of the layout is returned as
// it came.
FibreLayout section_strip_positions(FibreLayout layout, double outer_diameter, double void_diameter,
                                    double core_diameter, bool confined);

struct CoordinateRange {
  double maximum = 1.0E-30;
  double minimum = 1.0E+30;
  bool duplicate = false;  // two values exactly equal
};
CoordinateRange check_coordinate_range(std::span<const double> values);

// The n strands (a multiple of 4, at least 8) of a standard prestressed pile
// around the perimeter at `cover`, fibres 1 ... n; fibre 0 the concrete.
FibreTable rect_bar_layout(FibreTable fibres, double width, double depth, int n, double cover,
                           double bar_area);

// The bars of the user groups, fibres 1 ... (sum of bars); fibre 0 the concrete.
// Code 3 spreads a group along local 2 from +a2 to -a2, code 2 along local 3.
FibreTable bar_group_layout(FibreTable fibres, double width, double depth, int ngrps,
                            const BarGroups& groups);

// The run's stop when one of the point fibres 1 ... count lies on or outside
// the faces of the width x depth rectangle (none: all inside).
std::optional<Message> bar_positions_stop(double width, double depth, const FibreTable& fibres, int count);

// The 60 strips of an H shape at fibres last - 59 ... last, material H-pile
// steel. Web along local 2: flanges at x2 = +-(d - tf)/2; along local 3:
// the strips reflected across the line x2 = -x3.
FibreTable hpile_fibres(FibreTable fibres, WebAxis web, int last, double d, double tw, double bf,
                        double tf);

}  // namespace zandor::section
