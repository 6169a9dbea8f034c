#pragma once
// Load contours of a steel H-pile from fully plastic stress blocks: every
// fibre at +Fy on the tension side of a straight neutral line and -Fy on the
// other (the plastic interaction of axial force and biaxial bending).
//
// Frame of the H: u across the flange width (0 ... bf), w across the depth
// from the outer face of the first flange (0) to that of the second (d); the
// web spans w = tf ... d - tf, centred on the flanges. The neutral line for a
// line parameter x at angle theta is u = x + w tan(theta) (the part with u
// below it in tension); near theta = 0 it is u = x, near pi/2 the line w = x
// with the part w > x in tension.
//
// Resultants: N (tension positive), Ma about the mid-depth line (lever arm
// along w), Mb about the mid-width line (lever arm along u).
#include "zandor/common/diagnostics.h"
#include "zandor/section/interaction.h"

namespace zandor::section {

struct HShape {
  double fy = 0.0;
  double bf = 0.0;  // flange width
  double tf = 0.0;  // flange thickness
  double d = 0.0;   // depth
  double tw = 0.0;  // web thickness
};

struct BlockForces {
  double n = 0.0;
  double ma = 0.0;  // rectangle: about its mid-height (lever arm along w)
  double mb = 0.0;  // about its mid-width (lever arm along u)
};

// One b x h rectangle of the H in its own frame (u 0 ... b, w 0 ... h): N =
// -Fy b h + 2 Fy At, Ma = 2 Fy At (wt - h/2), Mb = 2 Fy At (b/2 - ut) with At
// the tension area and (ut, wt) its centroid, by exact clipping.
BlockForces rect_compression_block(double fy, double b, double h, double x, double theta);

// The whole H for one neutral line.
BlockForces hpile_plastic_resultant(const HShape& h, double x, double theta);

// Neutral line for a target axial force: steps x until the residual changes
// sign, then regula falsi to the tolerance. `found` false when either search
// runs out.
struct NeutralLine {
  double x = 0.0;
  BlockForces forces;
  bool found = false;
};
NeutralLine find_neutral_axis(const HShape& h, double theta, double tolerance, double target);

// The 30 levels from A Fy (1 - 1/15) down to -A Fy, eight directions each,
// fitted in one quadrant and copied to the others, with the steel phi factors.
// A steel curve that folds back stops the run (stop_if_curve_folds).
SectionContours hpile_load_contours(const CurrentSection& s, const ContourOptions& options, DiagnosticSink& sink);

}  // namespace zandor::section
