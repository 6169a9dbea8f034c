/*
 * Manages the run's numbered file units: the screen is attached at construction, the report,
 * scratch, plot and contour files are opened on demand, and the results files are flushed or
 * closed as a set. Plot and contour files are held as sequential files, each opened at most once.
 * close_results tries every unit before throwing the first failure, and the destructor closes what
 * is still open, swallowing file errors.
 */
#include "zandor/driver/run_context.h"

#include <cassert>
#include <optional>

#include "zandor/platform/platform.h"

namespace zandor::driver {

// The screen unit writes to the platform console stream.
RunFiles::RunFiles(std::ostream& screen) { units_.attach_text(numbers_.screen, screen); }

RunFiles::~RunFiles() {
  try {
    units_.close_all();
  } catch (const FileError&) {
    // Only a run that ended by an escape gets here with files open; the
    // failure of its files adds nothing to the message it already has.
  }
}

void RunFiles::close_results() {
  const UnitNumbers& u = numbers_;
  std::optional<FileError> first;
  for (int unit : {u.element_file, u.element_results, u.moments, u.plot, u.shell_stresses, u.member_diagrams,
                   u.second_element_file, u.axial_forces, u.soil_forces, u.matrix_scratch, u.halfspace_scratch,
                   u.contours, u.pile_file, u.closing, u.spare}) {
    try {
      units_.close(unit);
    } catch (const FileError& e) {
      // Keeping only the first error lets every later unit still be closed.
      if (!first) first = e;
    }
  }
  if (first) throw *first;
}

void RunFiles::flush_results() {
  const UnitNumbers& u = numbers_;
  for (int unit : {u.moments, u.shell_stresses, u.member_diagrams, u.axial_forces, u.soil_forces, u.pile_file}) {
    units_.flush(unit);
  }
}

void RunFiles::close_report() { units_.close(numbers_.report); }

std::ostream& RunFiles::open_report(const WrittenFile& file) {
  units_.open_unit(numbers_.report, file, static_cast<int>(OpenMode::formatted));
  return units_.text(numbers_.report);
}

void RunFiles::open_scratch_files() {
  units_.open_unit(numbers_.matrix_scratch, "", static_cast<int>(OpenMode::scratch));
  units_.open_unit(numbers_.halfspace_scratch, "", static_cast<int>(OpenMode::scratch));
}

SequentialFile& RunFiles::open_plot(const WrittenFile& file) {
  // A plot file is opened at most once; the assert holds that in debug builds.
  assert(!plot_);
  return plot_.emplace(SequentialFile::adopt(open_output(file), file.name));
}

void RunFiles::close_plot() {
  // Does nothing when no plot file was opened.
  if (plot_) plot_->close();
}

SequentialFile& RunFiles::open_contours(const WrittenFile& file) {
  assert(!contours_);
  return contours_.emplace(SequentialFile::adopt(open_output(file), file.name));
}

void RunFiles::close_contours() {
  if (contours_) contours_->close();
}

SequentialFile& RunFiles::matrix_scratch() { return units_.sequential(numbers_.matrix_scratch); }

SequentialFile& RunFiles::halfspace_scratch() { return units_.sequential(numbers_.halfspace_scratch); }

// The screen and the files' screen unit share the platform console.
Services::Services(platform::Platform& p) : platform(p), screen(p.console()), files(p.console()) {}

}  // namespace zandor::driver
