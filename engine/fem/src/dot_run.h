// The fixed-order dot product of the skyline solver, shared with the pile
// system's product so that both round alike (private to the fem library).
#pragma once

#include <cstddef>

namespace zandor::fem {

// Two doubles in one SIMD register (SSE2 and every later x86-64 level, NEON
// on ARM64). The dot products below are written on it because compilers do
// not vectorise a floating-point sum by themselves: that would reorder it.
typedef double Pair __attribute__((vector_size(16)));

inline Pair load_pair(const double* p) {
  Pair v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// Sum of x[r] y[r], r = 0..n-1. Partial sums in fixed lanes break the chain
// of dependent additions; the summation order is fixed, so results repeat.
inline double dot_run(const double* __restrict x, const double* __restrict y, std::ptrdiff_t n) {
  Pair s0 = {0.0, 0.0}, s1 = {0.0, 0.0};
  std::ptrdiff_t r = 0;
  for (; r + 4 <= n; r += 4) {
    s0 += load_pair(x + r) * load_pair(y + r);
    s1 += load_pair(x + r + 2) * load_pair(y + r + 2);
  }
  if (r + 2 <= n) {
    s0 += load_pair(x + r) * load_pair(y + r);
    r += 2;
  }
  const Pair s = s0 + s1;
  double t = s[0] + s[1];
  if (r < n) t += x[r] * y[r];
  return t;
}

}  // namespace zandor::fem
