/*
 * Filesystem helpers for tests: TempDir creates a fresh directory under the system temp path and
 * deletes it with its contents when destroyed, and file_bytes and write_bytes read or replace a
 * whole file as raw bytes.
 */
#pragma once
// A private directory for a test's files, removed with everything in it.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zandor::testing {

class TempDir {
 public:
  TempDir() {
    // The pid plus a process-wide counter gives each TempDir in a process, and each parallel test
    // process, a different name.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zandor_common_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Copying is deleted so two objects never remove the same directory.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::vector<unsigned char> file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A file that cannot be opened yields an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& p, const std::vector<unsigned char>& b) {
  // An ofstream truncates by default, so earlier content is replaced entirely.
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace zandor::testing
