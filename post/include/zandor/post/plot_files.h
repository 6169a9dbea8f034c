#pragma once
// The names of one run as the post-processor finds them: the user picks the
// plot file (extension PLF), and every other result file of the run lies in
// its directory with its base name and an extension of its own.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "zandor/common/record_file.h"
#include "zandor/platform/platform.h"

namespace zandor::post {

struct PostFileNames {
  std::string chosen;     // the path as picked
  std::string directory;  // up to and including the last '/', empty without one
  std::string base_name;  // the last component up to its last '.', any length
  // Siblings take the case of the picked extension: lower case when it was
  // written in lower case ("job.plf" gives "job.ncv"), else upper case, the
  // engine's own.
  bool lower_case_extensions = false;
};

// Splits a path: the last component's text up to its last '.' is the base
// name (the whole component when it has no '.'; a '.' in a directory name
// is no extension), and everything before the component is the directory.
PostFileNames split_plot_path(std::string_view path);

// directory, a '/' when the directory is not empty and does not end in one,
// the base name, then "." and the extension in the case of the picked one;
// a blank or empty extension gives the base name alone.
std::filesystem::path result_file_name(const PostFileNames& names, std::string_view extension);

// The result file of that extension opened for reading only; nothing when it
// is missing or unreadable (no file is ever created).
std::optional<SequentialFile> open_result_file(const PostFileNames& names, std::string_view extension);

inline constexpr std::string_view kPlotFileFilter{"ZANDOR plot files  (*.plf)\0*.plf;*.PLF\0\0", 40};

// Shows the open dialog until a plot file is chosen. A cancelled dialog asks
// "No file name chosen!\nAbort Analysis?" (title "NO File Name"): Yes gives
// nothing (the program ends), No shows the dialog again.
std::optional<PostFileNames> choose_plot_file(platform::Platform& p, platform::WindowHandle owner = {});

}  // namespace zandor::post
