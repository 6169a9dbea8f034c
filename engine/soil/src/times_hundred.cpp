/*
 * Scales a value by one hundred, so 0.35 becomes 35.
 */
#include "zandor/soil/times_hundred.h"

namespace zandor::soil {

double times_hundred(double x) { return x * 100.0; }

}  // namespace zandor::soil
