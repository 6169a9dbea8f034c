#pragma once
// What the program allocates through operator new while a test runs: the
// largest single request and the peak of the bytes held beyond those held at
// the start. The executable that links allocation_meter.cpp replaces the
// global operator new and delete; no other test pays for the count.
#include <cstddef>

namespace zandor::driver::testing_support {

class AllocationMeter {
 public:
  // Starts counting from what is held now.
  AllocationMeter();
  std::size_t largest_request() const;
  std::size_t peak_growth() const;
};

}  // namespace zandor::driver::testing_support
