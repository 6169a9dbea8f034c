/*
 * Scales a value by one hundred; 0.25 becomes 25.
 */
#include "zandor/report/times_hundred.h"

namespace zandor::report {

double times_hundred(double x) { return x * 100.0; }

}  // namespace zandor::report
