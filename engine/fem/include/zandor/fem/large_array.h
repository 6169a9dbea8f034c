#pragma once
// Arrays of many megabytes (the skyline of a superstructure, the pile
// system, the factors of its solver): their first touch is one page fault
// per 4 KB page, a large share of a run on a machine where a fault is dear.
// Their storage is asked of the system in 2 MB pages where it grants them
// on request (Linux transparent huge pages in "madvise" mode, or "always"):
// one fault per 2 MB. Smaller arrays, and systems that do not grant them,
// take the ordinary heap.
#include <cstddef>
#include <memory>
#include <vector>

namespace zandor::fem {

// Storage of `bytes` for a large array (see above), and its release.
void* allocate_large_array(std::size_t bytes);
void free_large_array(void* p, std::size_t bytes);

template <class T>
struct LargeArrayAllocator {
  using value_type = T;
  LargeArrayAllocator() = default;
  template <class U>
  LargeArrayAllocator(const LargeArrayAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocate_large_array(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { free_large_array(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargeArrayAllocator<U>&) const {
    return true;
  }
};

// A vector of doubles that may run to many megabytes.
using LargeArray = std::vector<double, LargeArrayAllocator<double>>;

}  // namespace zandor::fem
