#pragma once
// A scratch path for a test: under the system's temporary directory, with the
// process id in its name, so that two test runs at once (a normal and a
// sanitizer build, or two checkouts) never share files.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zandor {

inline std::filesystem::path test_temp_path(std::string_view name) {
  return std::filesystem::temp_directory_path() /
         (std::string(name) + "_" + std::to_string(static_cast<long>(::getpid())));
}

}  // namespace zandor
