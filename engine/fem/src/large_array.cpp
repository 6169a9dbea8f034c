#include "zandor/fem/large_array.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace zandor::fem {

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
// From four huge pages on: below, the rounding up to whole pages would cost
// more memory than the faults it saves are worth.
constexpr std::size_t large_bytes = 4 * huge_page;

}  // namespace

void* allocate_large_array(std::size_t bytes) {
  if (bytes < large_bytes) {
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  const std::size_t size = (bytes + huge_page - 1) / huge_page * huge_page;
  void* p = std::aligned_alloc(huge_page, size);
  if (p == nullptr) throw std::bad_alloc();
  // Advice only: where the system declines it, 4 KB pages as ever.
  ::madvise(p, size, MADV_HUGEPAGE);
  return p;
}

void free_large_array(void* p, std::size_t) { std::free(p); }

}  // namespace zandor::fem
