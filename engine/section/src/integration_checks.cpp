/*
 * Stops the run with a numbered error when a section cannot be integrated. Four conditions stop
 * it: a void with no concrete curve; a ring count outside 1 to kMaxRings when concrete is
 * integrated on rings; a rectangular concrete block with no positive width or depth; and Gauss
 * point counts outside 1 to 25.
 */
#include "zandor/section/integration_checks.h"

#include "input_support.h"
#include "zandor/section/fibre_integration.h"

namespace zandor::section {


void check_section_integrable(const CurrentSection& s, int number, DiagnosticSink& sink) {
  const bool concrete = s.materials.curves.count[mat::concrete] >= 2;
  const bool rectangular = s.rectangular() != nullptr;
  const bool has_void = s.rectangle_void() != 0.0;
  if (has_void && !concrete) {
    Message()
        .fmt("(' *** ERROR - SECTION',I5,' HAS A VOID BUT NO CONCRETE STRESS-STRAIN CURVE')",
             {number})
        .fmt("(' The void diameter DSV =',E12.4)", {s.rectangle_void()})
        .stop(sink);
  }
  // Rings carry the void's concrete, or a circular section's concrete when it has a curve.
  const bool on_rings =
      has_void || (concrete && s.circular());
  if (on_rings && (s.layout.ring_count < 1 || s.layout.ring_count > kMaxRings)) {
    Message()
        .fmt("(' *** ERROR - SECTION',I5,' HAS NO CONCRETE RINGS TO INTEGRATE')", {number})
        .fmt("(' The number of rings =',I5)", {s.layout.ring_count})
        .stop(sink);
  }
  if (rectangular && concrete) {
    const double width = s.layout.fibres.dim2[0];
    const double depth = s.layout.fibres.dim3[0];
    // The negated form stops on NaN as well as on zero or negative sizes.
    if (!(width > 0.0) || !(depth > 0.0)) {
      Message()
          .fmt("(' *** ERROR - THE CONCRETE OF SECTION',I5,' HAS NO WIDTH OR NO DEPTH')",
               {number})
          .fmt("(' WIDTH =',E12.4,'  DEPTH =',E12.4)", {width, depth})
          .stop(sink);
    }
    const int g3 = s.layout.concrete_gauss_points3;
    const int g2 = s.layout.concrete_gauss_points2;
    if (g3 < 1 || g3 > 25 || g2 < 1 || g2 > 25) {
      Message()
          .fmt("(' *** ERROR - SECTION',I5,' HAS NO CONCRETE INTEGRATION RULE')", {number})
          .fmt("(' The numbers of integration points =',2I5)", {g3, g2})
          .stop(sink);
    }
  }
}

}  // namespace zandor::section
