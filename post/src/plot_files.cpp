/*
 * Splits a chosen plot-file path into the parts from which the other result files are named, and
 * asks the user for that path. split_plot_path keeps the directory with its trailing slash, the
 * base name before the last dot, and whether the extension has no upper-case letters.
 * result_file_name rebuilds the base name with another extension in that same case, and
 * open_result_file opens the result read-only. choose_plot_file repeats the open dialog until a
 * path is given or the user gives up.
 */
#include "zandor/post/plot_files.h"

#include <algorithm>
#include <cctype>

#include "zandor/toolkit/file_dialogs.h"

namespace zandor::post {

PostFileNames split_plot_path(std::string_view path) {
  PostFileNames n;
  n.chosen = std::string(path);
  const std::size_t slash = path.rfind('/');
  // Only '/' is taken as a separator: with no slash, the whole path is the last part and the
  // directory is empty.
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view last = path.substr(start);
  const std::size_t dot = last.rfind('.');
  n.directory = std::string(path.substr(0, start));
  n.base_name = std::string(dot == std::string_view::npos ? last : last.substr(0, dot));
  if (dot != std::string_view::npos) {
    const std::string_view ext = last.substr(dot + 1);
    // For example, "run.plf" gives true and "run.Plf" gives false. An empty extension ("run.")
    // gives false, and a name with no dot leaves the field at its default.
    n.lower_case_extensions =
        !ext.empty() && std::none_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isupper(c); });
  }
  return n;
}

std::filesystem::path result_file_name(const PostFileNames& names, std::string_view extension) {
  std::string name = names.directory;
  if (!name.empty() && name.back() != '/') name += '/';
  name += names.base_name;
  // An empty extension, or one starting with a space, gives the bare base name with no dot.
  if (!extension.empty() && extension.front() != ' ') {
    name += '.';
    // Only the first three characters are kept, and their case follows the plot file's: "PLFX"
    // becomes "plf" when the extensions were lower case.
    for (char c : extension.substr(0, 3)) {
      const auto u = static_cast<unsigned char>(c);
      name += static_cast<char>(names.lower_case_extensions ? std::tolower(u) : std::toupper(u));
    }
  }
  return name;
}

std::optional<SequentialFile> open_result_file(const PostFileNames& names, std::string_view extension) {
  return SequentialFile::open_read_only(result_file_name(names, extension));
}

std::optional<PostFileNames> choose_plot_file(platform::Platform& p, platform::WindowHandle owner) {
  while (true) {
    std::string path;
    const bool cancelled = toolkit::open_file_dialog(p, path, kPlotFileFilter, owner);
    // A confirmed but empty path is treated like a cancel.
    if (!cancelled && !path.empty()) return split_plot_path(path);
    platform::MessageBoxRequest box;
    box.caption = "NO File Name";
    box.text = "No file name chosen!\nAbort Analysis?";
    box.buttons = platform::MessageButtons::yes_no;
    box.icon = platform::MessageIcon::warning;
    box.owner = owner;
    // Any answer other than No gives up with nullopt; No brings the dialog back.
    if (p.message_box(box) != platform::MessageAnswer::no) return std::nullopt;
  }
}

}  // namespace zandor::post
