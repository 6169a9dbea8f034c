#pragma once
// One engine run: the services every stage tells, writes and counts through.
// What the stages produce is not here: each stage returns it to the main
// routine, which hands it to the stages that read it.
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/common/record_file.h"
#include "zandor/common/report.h"
#include "zandor/common/run_files.h"
#include "zandor/common/unit_table.h"
#include "zandor/driver/run_outputs.h"
#include "zandor/driver/store_budget.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::platform {
class Platform;
}

namespace zandor::driver {

// The files of the run by what they hold. Closing them writes the
// record-file trailers and removes the scratch files, on a normal end and
// after a fatal message alike.
class RunFiles {
 public:
  explicit RunFiles(std::ostream& screen);
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;
  // Never throws: a failure is heard of only through the two closes below.
  ~RunFiles();

  // Every unit but the screen and the report, each closed even when another
  // fails; the first failure is thrown (FileError).
  void close_results();
  // The report last, so that a result file's failure can still be told there.
  void close_report();
  // Hands what the result units hold to the system, once a load case's
  // records are all written: each case goes out in a few large writes.
  void flush_results();

  // The report text file; a file that cannot be created throws FileError naming it.
  std::ostream& open_report(const WrittenFile& file);
  // The pile-system matrix and half-space flexibility scratch files.
  void open_scratch_files();
  // The plot file (PLF); opened once, when generation writes its first records.
  SequentialFile& open_plot(const WrittenFile& file);
  // Null until the plot file is open.
  SequentialFile* plot() { return plot_ ? &*plot_ : nullptr; }
  // Closes the plot file when it is open (FileError on failure).
  void close_plot();
  // The load-contour file (SLI); opened once, when the interaction diagrams
  // are formed. Held here so that a stop after it opened still closes it
  // with its trailer and hears of a failure.
  SequentialFile& open_contours(const WrittenFile& file);
  // Closes the load-contour file when it is open (FileError on failure).
  void close_contours();
  SequentialFile& matrix_scratch();
  SequentialFile& halfspace_scratch();
  // The unit table itself, for routines still written against unit numbers.
  UnitTable& units() { return units_; }
  const UnitNumbers& numbers() const { return numbers_; }

 private:
  UnitNumbers numbers_;
  UnitTable units_;
  std::optional<SequentialFile> plot_;
  std::optional<SequentialFile> contours_;
};

// What a stage tells, writes and counts through: the windowing layer and its
// screen, the diagnostics sink with the echo of the reader's held messages,
// the run's files, their names and locks, the report and the store budget.
struct Services {
  explicit Services(platform::Platform& p);
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  platform::Platform& platform;
  std::ostream& screen;
  // Writes only when an entry is appended, never when the run ends.
  DiagnosticSink sink;
  SinkEcho echo{sink};  // a held reader message, told when its value is taken
  RunFiles files;
  RunOutputs outputs;  // the names the files are written under, and their locks
  std::optional<toolkit::Graphics> graphics;  // the title screen stays up for the run; none headless
  RunFileNames names;                         // the job's names, which name the result files
  std::optional<Report> report;
  StoreBudget store;
};

}  // namespace zandor::driver
