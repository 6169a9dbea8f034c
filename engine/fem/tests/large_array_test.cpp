// Large arrays: storage in whole 2 MB pages from 8 MB on, the ordinary heap
// below, and vectors that behave as any vector of doubles.
#include "zandor/fem/large_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <utility>

namespace zandor::fem {
namespace {

TEST(LargeArray, LargeStorageStartsOnAHugePageAndKeepsItsTerms) {
  constexpr std::size_t huge_page = std::size_t{2} << 20;
  for (const std::size_t terms : {std::size_t{10}, std::size_t{1} << 20, (std::size_t{3} << 20) + 5}) {
    SCOPED_TRACE(terms);
    LargeArray a(terms, 0.0);
    std::iota(a.begin(), a.end(), 1.0);
    const bool large = terms * sizeof(double) >= 4 * huge_page;
    if (large) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.data()) % huge_page, 0u);
    }
    LargeArray b;
    b.assign(a.begin(), a.end());
    std::swap(a, b);
    ASSERT_EQ(a.size(), terms);
    EXPECT_EQ(a.front(), 1.0);
    EXPECT_EQ(a.back(), static_cast<double>(terms));
    a.resize(terms / 2);
    a.shrink_to_fit();
    EXPECT_EQ(a.back(), static_cast<double>(terms / 2));
  }
}

}  // namespace
}  // namespace zandor::fem
