#pragma once
// The interaction surface as member ends are rated against it.
//
// Units option 3 stores the capacities of its surfaces in kip-feet and rates
// member ends with their moments in kip-feet. The rating moves each end's
// moments to the plastic centroid by adding the axial force times the
// centroid's shift, which the section holds in inches: that product must be
// in kip-feet as well, or an eccentric section (asymmetric bars) is rated as
// if its shift were twelve times larger.
#include "zandor/section/interaction.h"

namespace zandor::analysis {

// `stored` with its plastic-centroid shifts in the length unit of its
// moments: divided by `moment_scale`, the engine's moment units in one
// moment unit of the surface (12 in units option 3, else 1).
section::ContourSurface rating_surface(const section::ContourSurface& stored, double moment_scale);

}  // namespace zandor::analysis
