#pragma once
#include <cstdint>
#include <span>

namespace zandor::pre_model {

// A column-major table in the store; (i, j) count from 0.
template <class T>
struct ArrayView {
  std::span<T> data;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  T& operator()(std::int64_t i, std::int64_t j) const { return data[static_cast<std::size_t>(i + rows * j)]; }
};

}  // namespace zandor::pre_model
