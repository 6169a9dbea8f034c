#include "zandor/driver/case_values.h"

#include <algorithm>
#include <cstddef>

#include "zandor/common/input_reader.h"
#include "zandor/driver/lrfd.h"

namespace zandor::driver {

std::vector<double> read_case_values(FreeFormatReader& reader, DiagnosticSink& sink, char key,
                                     std::string_view what, int nload, int given) {
  std::vector<double> v(static_cast<std::size_t>(std::max(nload, 0)), 0.0);
  reader.read_card();
  const std::size_t typed = reader.read_reals(key, v);
  if (given < nload && typed > static_cast<std::size_t>(std::max(given, 0))) {
    stop_for_combination_case(sink, what, given + 1, given);
  }
  return v;
}

}  // namespace zandor::driver
