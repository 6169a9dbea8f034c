#pragma once
// The report and the result files of a run. They are written under their
// names followed by ".tmp", in the same folder, and take their own names
// when the run ends: a run that is killed leaves the files of the run before
// it as they were, and the post-processor never opens a file half written.
// While a run writes them, its report's name and its result files' names are
// locked (an advisory lock on a ".lock" file beside them), so that a second
// run with the same report or input is refused instead of mixing its lines
// into the first one's files.
#include <filesystem>
#include <optional>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/run_files.h"

namespace zandor::driver {

// An exclusive advisory lock held on a lock file; the file is removed when the
// lock is let go. A lock file left by a run that was killed is taken over.
class RunFileLock {
 public:
  // Nothing when another process holds the lock; FileError naming the lock
  // file when it cannot be made.
  static std::optional<RunFileLock> take(const std::filesystem::path& lock_file);
  RunFileLock(RunFileLock&& other) noexcept;
  RunFileLock& operator=(RunFileLock&& other) noexcept;
  RunFileLock(const RunFileLock&) = delete;
  RunFileLock& operator=(const RunFileLock&) = delete;
  ~RunFileLock();

 private:
  RunFileLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
  void release() noexcept;
  int fd_ = -1;
  std::filesystem::path file_;
};

class RunOutputs {
 public:
  // Locks the report's name and the result files' names (the names' base)
  // and sets the suffix the result files are written under. A name that
  // another run holds stops the run (status 1) with a message on the screen
  // naming the file, before anything is created or emptied. Returns the
  // name the report is written under.
  std::filesystem::path claim(const std::filesystem::path& report, RunFileNames& names, DiagnosticSink& sink);

  // Once every file is closed. A run that completed (status 0 or 2) puts its
  // result files in the place of the earlier ones, the closing file last; a
  // run that stopped removes what it wrote, and the earlier closing file
  // goes (the report now in its place does not describe those results). The
  // report takes its name either way: it tells why a run stopped. Then the
  // locks are let go. A file that cannot be renamed throws FileError naming
  // it, after every other file was settled; the closing file then stays out.
  void settle(bool complete, const RunFileNames& names);

 private:
  std::vector<RunFileLock> locks_;
  std::filesystem::path report_;
  std::filesystem::path report_written_;
};

}  // namespace zandor::driver
