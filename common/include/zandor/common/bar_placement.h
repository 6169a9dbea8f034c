#pragma once
// Where the bars of a section lie, in the section's local coordinates (c2
// across local 2, c3 across local 3, both from the section's centre). The
// analysis places its fibres with these rules and the pre-processor draws
// its sketches with them, so a sketch shows exactly what is analysed.
#include <span>

namespace zandor {

struct BarPoint {
  double c2 = 0.0;
  double c3 = 0.0;
};

// The bars a round layer really uses: the next multiple of 4 (0 for none),
// so that the section stays symmetric about both axes.
int circle_bar_count(int bars);

// n bars (out.size() at least n) on a circle of the diameter. Angle step
// pi / (n div 2); a layer of four bars sits at 45, 135, 225 and 315
// degrees, any other count starts at 0 degrees.
void circle_bar_points(double diameter, int n, std::span<BarPoint> out);

// The n strands (a multiple of 4, at least 8) of a standard prestressed
// section around the perimeter of the width (c2) x depth (c3) rectangle at
// `cover` from the faces.
void perimeter_strand_points(double width, double depth, int n, double cover, std::span<BarPoint> out);

// The n bars of a group whose first bar is at (a2, a3): code 3 spreads them
// along c2 from a2 to -a2, any other code along c3 from a3 to -a3. The
// second bar mirrors the first; the rest climb from there in steps of
// 2a / (n - 1), so a first coordinate of 0 puts them all on one point.
void group_bar_points(double a2, double a3, int n, int code, std::span<BarPoint> out);

}  // namespace zandor
