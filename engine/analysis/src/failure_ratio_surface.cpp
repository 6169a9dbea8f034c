/*
 * Copies a stored contour surface and divides its four centroid shifts by the moment scale; a
 * scale of exactly 1.0 leaves the copy unchanged.
 */
#include "zandor/analysis/failure_ratio_surface.h"

namespace zandor::analysis {

section::ContourSurface rating_surface(const section::ContourSurface& stored, double moment_scale) {
  section::ContourSurface s = stored;
  if (moment_scale != 1.0) {
    for (double* shift : {&s.centroid.x3_compression, &s.centroid.x2_compression, &s.centroid.x3_tension,
                          &s.centroid.x2_tension})
      *shift /= moment_scale;
  }
  return s;
}

}  // namespace zandor::analysis
