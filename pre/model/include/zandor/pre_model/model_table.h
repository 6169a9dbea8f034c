#pragma once
// A table of the model: rows x columns values held column-major in a vector
// of its own, so that a table keeps its place for the life of the model and
// nothing another table does can move it. (i, j) count from 0.
#include <cassert>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zandor::pre_model {

template <class T>
struct ModelTable {
  ModelTable() = default;
  // All values zero (0.0 and 0 alike).
  ModelTable(std::int32_t rows, std::int32_t columns)
      : data(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)), rows(rows), columns(columns) {
    assert(rows >= 0 && columns >= 0);
  }
  // Copies only when asked for: a table taken by value where a reference was
  // meant would take the edits away from the model without a word.
  explicit ModelTable(const ModelTable&) = default;
  ModelTable(ModelTable&&) noexcept = default;
  ModelTable& operator=(const ModelTable&) = default;
  ModelTable& operator=(ModelTable&&) noexcept = default;

  T& operator()(std::int64_t i, std::int64_t j) { return data[index(i, j)]; }
  const T& operator()(std::int64_t i, std::int64_t j) const { return data[index(i, j)]; }

  // At least `n` rows, the values held kept in their places and the new
  // rows zero.
  void hold_rows(std::int32_t n) {
    if (n <= rows) return;
    std::vector<T> grown(static_cast<std::size_t>(n) * static_cast<std::size_t>(columns));
    for (std::int32_t j = 0; j < columns; ++j)
      for (std::int32_t i = 0; i < rows; ++i)
        grown[static_cast<std::size_t>(i + std::int64_t{n} * j)] = data[index(i, j)];
    data = std::move(grown);
    rows = n;
  }

  // At least `n` columns, the new ones zero.
  void hold_columns(std::int32_t n) {
    if (n <= columns) return;
    data.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(n));
    columns = n;
  }

  std::span<T> column(std::int32_t j) {
    return std::span<T>(data).subspan(index(0, j), static_cast<std::size_t>(rows));
  }
  std::span<const T> column(std::int32_t j) const {
    return std::span<const T>(data).subspan(index(0, j), static_cast<std::size_t>(rows));
  }

  std::vector<T> data;
  std::int32_t rows = 0;
  std::int32_t columns = 0;

 private:
  std::size_t index(std::int64_t i, std::int64_t j) const {
    assert(i >= 0 && i < rows && j >= 0 && j < columns);
    return static_cast<std::size_t>(i + std::int64_t{rows} * j);
  }
};

}  // namespace zandor::pre_model
