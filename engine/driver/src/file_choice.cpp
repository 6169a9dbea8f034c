#include "zandor/driver/file_choice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <ostream>
#include <vector>
#include <system_error>

#include "zandor/common/diagnostics.h"
#include "zandor/common/run_stop.h"

namespace zandor::driver {

namespace {

const FileFilter input_filters[] = {{"Zandor input files  (*.in)", "*.in"}, {"All files  (*.*)", "*.*"}};
const FileFilter output_filters[] = {{"Zandor Output files  (*.out)", "*.out"}, {"All files  (*.*)", "*.*"}};

}  // namespace

InputNameParts split_input_name(std::string_view path) {
  InputNameParts parts;
  const auto slash = path.rfind('/');
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  parts.directory = std::string(path.substr(0, name_start));
  parts.name = std::string(path.substr(name_start));
  // Only a dot within the file name ends the base name; a dot in a directory does not.
  const auto dot = parts.name.rfind('.');
  parts.base_name = dot == std::string::npos ? parts.name : parts.name.substr(0, dot);
  return parts;
}

namespace {

// Where a name leads: the file's device and inode, or, for a name that holds
// nothing yet (at the end of any links), its folder's and its last name.
// Nothing when that cannot be told.
struct Place {
  dev_t dev = 0;
  ino_t ino = 0;
  std::string last;  // empty for an existing file
  bool operator==(const Place&) const = default;
};

// `loop` tells a name whose links lead round in a loop.
std::optional<Place> place_of(std::string name, bool& loop) {
  loop = false;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) return Place{st.st_dev, st.st_ino, {}};
    if (errno == ELOOP) loop = true;
    if (errno != ENOENT) return std::nullopt;
    if (::lstat(name.c_str(), &st) == 0) {
      if (!S_ISLNK(st.st_mode)) return std::nullopt;
      // A dangling link: the place is where its text leads.
      std::vector<char> text(PATH_MAX + 1);
      const ssize_t n = ::readlink(name.c_str(), text.data(), text.size());
      if (n < 0 || static_cast<std::size_t>(n) >= text.size()) return std::nullopt;
      std::string next(text.data(), static_cast<std::size_t>(n));
      const auto slash = name.rfind('/');
      if (next.front() != '/' && slash != std::string::npos) next = name.substr(0, slash + 1) + next;
      name = next;
      continue;
    }
    if (errno != ENOENT) return std::nullopt;
    const auto slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (last.empty() || last == "." || last == "..") return std::nullopt;
    if (::stat(folder.c_str(), &st) != 0) {
      // A folder that is not there makes nothing: the open says why.
      if (errno == ENOENT) return Place{0, 0, name};
      return std::nullopt;
    }
    return Place{st.st_dev, st.st_ino, last};
  }
  return std::nullopt;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  bool loop_a = false;
  bool loop_b = false;
  const std::optional<Place> pa = place_of(a, loop_a);
  const std::optional<Place> pb = place_of(b, loop_b);
  // A loop of links leads to no file, so it is no other name's file; its
  // open fails and says so.
  if ((loop_a && pb) || (loop_b && pa)) return false;
  if (!pa || !pb) return true;
  return *pa == *pb;
}

std::optional<std::string> result_file_named(const std::string& input_path, const std::string& name) {
  RunFileNames names;
  const auto parts = split_input_name(input_path);
  names.input_directory = parts.directory;
  names.base_name = parts.base_name;
  for (std::string_view extension : result_extensions) {
    const std::string result = job_file_name(names, extension).string();
    if (same_file(result, name)) return result;
  }
  return std::nullopt;
}

std::string choose_input_file(std::string name, FileChoiceUi& ui, DiagnosticSink& sink) {
  while (name.empty()) {
    if (auto chosen = ui.open_file_dialog(input_filters)) {
      name = *chosen;
    } else if (ui.ask_yes_no("NO File Name", "No Input file name chosen!\nAbort Analysis?")) {
      throw RunStop(1);
    }
  }
  std::error_code ec;
  const auto status = std::filesystem::status(name, ec);
  if (!std::filesystem::is_regular_file(status)) {
    const std::string why = std::filesystem::is_directory(status) ? "is a folder, not a file"
                            : std::filesystem::exists(status)     ? "is not a file"
                                                                  : "was not found";
    sink.stop({"", " *** ERROR - The input file \"" + name + "\" " + why, ""}, Shown::screen_only);
  }
  return name;
}

std::string choose_output_file(const std::string& input_path, std::string name, FileChoiceUi& ui) {
  const auto parts = split_input_name(input_path);
  const std::string default_name = parts.directory + parts.base_name + ".out";
  for (;;) {
    while (name.empty()) {
      if (auto chosen = ui.save_file_dialog(default_name, output_filters)) {
        name = *chosen;
      } else if (ui.ask_yes_no("NO File Name", "No Output file name choosen!\nAbort Analysis!")) {
        throw RunStop(1);
      }
    }
    if (same_file(input_path, name)) {
      ui.tell("NO File Name", "Input and Output File are the same!\nChoose Another Output File Name");
    } else if (const auto result = result_file_named(input_path, name)) {
      // The report and the result file would write over each other.
      ui.tell("NO File Name", "The Output File is the result file " + *result +
                                  " of this run!\nChoose Another Output File Name");
    } else {
      return name;
    }
    name.clear();
  }
}

ChosenFiles choose_files(std::string input, std::string output, FileChoiceUi& ui, DiagnosticSink& sink) {
  ChosenFiles chosen;
  chosen.input_path = choose_input_file(std::move(input), ui, sink);
  chosen.report_path = choose_output_file(chosen.input_path, std::move(output), ui);
  const auto parts = split_input_name(chosen.input_path);
  chosen.names.base_name = parts.base_name;
  chosen.names.input_directory = parts.directory;
  chosen.names.input_name = parts.name;
  chosen.names.report_name = split_input_name(chosen.report_path).name;
  return chosen;
}

}  // namespace zandor::driver
