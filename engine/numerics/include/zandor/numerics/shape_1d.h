#pragma once
// The one-dimensional shape functions of the cap shell; the one copy lives
// in common, where the post-processor's contour cells use it too.
#include "zandor/common/shell_shape_terms.h"

namespace zandor::numerics {

using common::ShapeValue;
using common::shape_1d;

}  // namespace zandor::numerics
