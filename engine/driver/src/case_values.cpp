/*
 * Reads one combination line into nload reals, zero where untyped, and stops the run when more
 * values are typed than the given count allows.
 */
#include "zandor/driver/case_values.h"

#include <algorithm>
#include <cstddef>

#include "zandor/driver/held_values.h"
#include "zandor/driver/lrfd.h"

namespace zandor::driver {

std::vector<double> case_values(const deck::CaseValuesLine& line, ReaderEcho& echo, DiagnosticSink& sink,
                                std::string_view what, int nload, int given) {
  const HeldValues take(echo);
  // A negative nload gives an empty vector.
  std::vector<double> v(static_cast<std::size_t>(std::max(nload, 0)), 0.0);
  take.card(line.card);
  const std::size_t typed = take.reals(line.values, v);
  // For example, nload 5, given 3, typed 4 stops, naming case 4.
  if (given < nload && typed > static_cast<std::size_t>(std::max(given, 0))) {
    stop_for_combination_case(sink, what, given + 1, given);
  }
  return v;
}

}  // namespace zandor::driver
