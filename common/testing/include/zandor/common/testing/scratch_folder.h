#pragma once
// Scratch folders for tests that plant links, FIFOs and device nodes beside
// the files a program writes, and a listing that shows every change to them.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace zandor::testing_support {

// A new folder of its own under the system's temporary directory (mkdtemp).
inline std::filesystem::path make_scratch_folder(const std::string& stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  return pattern;
}

inline std::string file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void put_file(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Each name of the folder with what it is, links not followed: "link to
// <text>", "folder", "FIFO", "device <number>", or "file <names> <bytes>"
// (<names>: how many names the file has).
inline std::map<std::string, std::string> folder_entries(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    struct stat st {};
    std::string what = "missing";
    if (::lstat(e.path().c_str(), &st) == 0) {
      what = S_ISLNK(st.st_mode)    ? "link to " + std::filesystem::read_symlink(e.path()).string()
             : S_ISDIR(st.st_mode)  ? std::string("folder")
             : S_ISFIFO(st.st_mode) ? std::string("FIFO")
             : S_ISCHR(st.st_mode)  ? "device " + std::to_string(st.st_rdev)
                                    : "file " + std::to_string(st.st_nlink) + " " + file_bytes(e.path());
    }
    out[e.path().filename().string()] = what;
  }
  return out;
}

}  // namespace zandor::testing_support
