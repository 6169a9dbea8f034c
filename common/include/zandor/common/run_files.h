#pragma once
// The names of one run: every file of a job lives in the input file's
// directory, carries its base name and differs by a three-letter extension.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "zandor/common/output_files.h"
#include "zandor/common/report.h"
#include "zandor/common/unit_table.h"

namespace zandor {

struct RunFileNames {
  std::filesystem::path input_directory;  // empty when the input name has no directory
  std::string base_name;                  // input name after the directory, up to the first point
  std::string input_name;                 // input file name without its directory
  std::string report_name;                // report file name without its directory
  RunDate date;                           // date and time the run started
  // Where each result file goes while the run writes it, by extension: a
  // file of its own beside the result file, which takes the result file's
  // place only when the run ends (so that a run that is stopped or killed
  // leaves an earlier run's files whole), or the result file itself when it
  // is written in place. Empty outside a run: the files are then written
  // under their own names.
  std::map<std::string, WrittenFile, std::less<>> written;
};

// directory + "/" (only when the directory is not empty and does not end in
// one) + base name + "." + the first three characters of the extension; a
// blank extension gives the base name alone.
std::filesystem::path job_file_name(const RunFileNames& names, std::string_view extension);

// Where the running engine writes that job file (see RunFileNames::written).
WrittenFile written_job_file(const RunFileNames& names, std::string_view extension);

// Opens the unit on the written job file of that extension in the mode of `open_unit`
// (0 scratch, 1 formatted, 2 sequential, below 0 direct access); the file is
// made afresh, or opened in place. Throws FileError naming the file when it
// cannot be opened.
void open_job_file(UnitTable& units, const RunFileNames& names, int unit, std::string_view extension,
                   int mode);

}  // namespace zandor
