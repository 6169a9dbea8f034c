#pragma once
// Several calibration constants of the soil curves were held as 4-byte reals
// and take part in 8-byte arithmetic with their widened values (1.1 becomes
// 1.100000023841858); this keeps results equal to the engine's earlier numbers.

namespace zandor::soil::detail {

constexpr double widened(float v) { return static_cast<double>(v); }

}  // namespace zandor::soil::detail
