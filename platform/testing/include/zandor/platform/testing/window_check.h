#pragma once
// What the window checks share: failing at once, waiting for a condition
// with a limit, and running a task on the frame's first thread.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "zandor/platform/windowed_backend.h"

namespace zandor::window_check {

[[noreturn]] inline void fail(const std::string& what) {
  std::cerr << what << "\n";
  std::_Exit(1);
}

inline void wait_for(const std::function<bool()>& done, const char* what) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) fail(what);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Runs a task on the first thread and waits for its result.
inline bool on_first(platform::Platform& p, std::function<bool()> task) {
  std::atomic<int> result{-1};
  platform::detail::post_to_first_thread(p, [&] { result.store(task() ? 1 : 0); });
  wait_for([&] { return result.load() >= 0; }, "the first thread did not run the task");
  return result.load() == 1;
}

}  // namespace zandor::window_check
