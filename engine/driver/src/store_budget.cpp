#include "zandor/driver/store_budget.h"

#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/fortran_format.h"

namespace zandor::driver {

std::int64_t store_words_of(std::int64_t values, StoreType type) {
  return type == StoreType::reals ? values : (values + 1) / 2;
}

std::int64_t StoreBudget::take(DiagnosticSink& sink, std::int64_t rows, std::int64_t& columns, StoreType type) {
  if (columns == 0) columns = 1;
  const std::int64_t start = next_free_;
  if (rows < 0 || columns < 0) {
    sink.stop({" *** ERROR - Negative array size requested from the work store: " + std::to_string(rows) + " x " +
               std::to_string(columns)});
  }
  next_free_ += store_words_of(rows * columns, type);
  if (next_free_ > total_) {
    sink.stop(format_lines("(/,'STORAGE EXCEEDED BY ',I8,' UNITS',/,' Problem is too large, you need a larger version.')",
                           {static_cast<long long>(next_free_ - total_)}));
  }
  return start;
}

}  // namespace zandor::driver
