/*
 * Counts every allocation made through the replaced global operator new and delete. take puts a
 * header holding the requested size in front of each block, and give_back reads it back to
 * subtract from the held total. Four shared atomics track the bytes held, the peak held, the held
 * count when the meter starts and the largest single request. An AllocationMeter restarts peak and
 * baseline at the current held total and clears largest, so peak_growth is the high-water mark
 * since its construction.
 */
#include "allocation_meter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in a header that keeps the alignment new promises.
constexpr std::size_t header = alignof(std::max_align_t);

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> baseline{0};
std::atomic<std::size_t> largest{0};

void raise_to(std::atomic<std::size_t>& a, std::size_t v) {
  std::size_t now = a.load();
  // compare_exchange_weak reloads now on failure, so the loop ends as soon as a holds v or more.
  while (now < v && !a.compare_exchange_weak(now, v)) {
  }
}

void* take(std::size_t n) {
  raise_to(largest, n);
  // A request past what any machine holds is refused as the system would.
  if (n > (std::size_t{1} << 48)) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(n + header));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<std::size_t*>(block) = n;
  // fetch_add returns the old total, so adding n gives the new one.
  raise_to(peak, held.fetch_add(n) + n);
  return block + header;
}

void give_back(void* p) noexcept {
  if (p == nullptr) return;
  auto* block = static_cast<unsigned char*>(p) - header;
  held.fetch_sub(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = take(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return take(n); }
void operator delete(void* p) noexcept { give_back(p); }
void operator delete[](void* p) noexcept { give_back(p); }
void operator delete(void* p, std::size_t) noexcept { give_back(p); }
void operator delete[](void* p, std::size_t) noexcept { give_back(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { give_back(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { give_back(p); }

namespace zandor::driver::testing_support {

AllocationMeter::AllocationMeter() {
  baseline = held.load();
  peak = held.load();
  largest = 0;
}

std::size_t AllocationMeter::largest_request() const { return largest.load(); }

std::size_t AllocationMeter::peak_growth() const { return peak.load() - baseline.load(); }

}  // namespace zandor::driver::testing_support
