// The stop of cross_unit lives apart from the rest of the kit: it is the one
// routine of the kit that writes to the report.
#include <string>

#include "zandor/fem/geometry.h"

namespace zandor::fem {

DirectionRecord cross_unit(const DirectionRecord& a, const DirectionRecord& b, EngineIo& io) {
  if (auto c = try_cross_unit(a, b)) return *c;
  fatal_stop(io, {std::string(" ** K NODE IS ALONG ELEMENT SEE MANUAL **"), std::string()});
}

}  // namespace zandor::fem
