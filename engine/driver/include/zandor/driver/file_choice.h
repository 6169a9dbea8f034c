#pragma once
// Choice of the input file and the report: from the command line or by file
// dialog, with the names that later name the result files.
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/common/run_files.h"

namespace zandor::driver {

struct FileFilter {
  std::string description;
  std::string pattern;
};

// What the file choice needs of the windowing layer.
class FileChoiceUi {
 public:
  virtual ~FileChoiceUi() = default;
  // The chosen path, or nothing when the dialog was cancelled or failed.
  virtual std::optional<std::string> open_file_dialog(std::span<const FileFilter> filters) = 0;
  virtual std::optional<std::string> save_file_dialog(const std::string& default_name,
                                                      std::span<const FileFilter> filters) = 0;
  // A YES/NO box; true for YES.
  virtual bool ask_yes_no(std::string_view caption, std::string_view text) = 0;
  // An OK box.
  virtual void tell(std::string_view caption, std::string_view text) = 0;
};

// The chosen files and the names that later name the result files.
struct ChosenFiles {
  std::string input_path;  // as given
  std::string report_path;
  RunFileNames names;      // without the date, which is the caller's
};

// The parts of an input path: its directory (with the final '/'), its name, and
// the base name (the name up to its last '.').
struct InputNameParts {
  std::string directory;
  std::string name;
  std::string base_name;
};
InputNameParts split_input_name(std::string_view path);

// Settles the input file: the command-line name, or the open dialog until a file
// is chosen or the user agrees to stop (RunStop). A name that does not exist is
// reported on the screen and stops the run; no file is created.
std::string choose_input_file(std::string name, FileChoiceUi& ui, DiagnosticSink& sink);

// The extensions of the result files a run writes beside its input.
inline constexpr std::string_view result_extensions[] = {"PLF", "NCV", "VMD", "SOI", "SLI",
                                                         "PIL", "AXL", "MOM", "STR"};

// The result file of the run of `input_path` that `name` denotes, if any.
std::optional<std::string> result_file_named(const std::string& input_path, const std::string& name);

// Settles the report: the command-line name, or the save dialog offering
// directory + base + ".out". A report that would be the input file itself, or
// one of the run's result files, is refused with a box and asked again.
std::string choose_output_file(const std::string& input_path, std::string name, FileChoiceUi& ui);

// Both choices in order.
ChosenFiles choose_files(std::string input, std::string output, FileChoiceUi& ui, DiagnosticSink& sink);

// True when the two names, as given, denote the same file: the same device
// and inode, every link followed; a name that holds nothing yet is the place
// it would be made (its folder's device and inode, and its last name). True
// also when that cannot be told (a name that cannot be looked at), so that
// a name that may be the other is refused rather than written over; a name
// whose links lead round in a loop is no file, and no other name's.
bool same_file(const std::string& a, const std::string& b);

}  // namespace zandor::driver
