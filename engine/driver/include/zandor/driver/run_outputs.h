#pragma once
// The report and the result files of a run. Each is written to a file of the
// run's own beside it, its name followed by ".tmp", and takes the file's
// place when the run ends: a run that is killed leaves the files of the run
// before it as they were, and the post-processor never opens a file half
// written. While a run writes them, its report and its result files are
// locked (an advisory lock on a ".lock" file beside them), so that a second
// run with the same report or input is refused instead of mixing its lines
// into the first one's files.
//
// The names are those of output_place (common/output_files.h): a report or
// result file that is a link to a regular file is written through to that
// file and the link kept; one that is not a regular file (a device, a FIFO,
// /dev/stdout) is written in place, with nothing beside it. The run's own
// files (temporary and lock files) are made afresh, never through a link.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/output_files.h"
#include "zandor/common/run_files.h"

namespace zandor::driver {

// An exclusive advisory lock held on a lock file; the file is removed when the
// lock is let go. A lock file left by a run that was killed is taken over.
class RunFileLock {
 public:
  // Nothing when another process holds the lock; FileError naming the lock
  // file when it cannot be made, or when the name holds anything but a
  // regular file of one name (a link is never followed).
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
  // Settles where the report and each result file of the run of `input` are
  // written, and locks them. The run stops (status 1, a message on the
  // screen) before anything is created, emptied or removed when: the input,
  // the report or two of the files would be one file (a name given meets a
  // result, temporary or lock file of the run, or links lead two of them to
  // one file; two written in place may share a device); the report or a
  // result file is a folder; a lock is held by
  // another run or cannot be made; a temporary file's name holds anything
  // but a regular file of one name. A regular file of one name there, left
  // by a run that was killed, is removed. Sets `names.written` and returns
  // where the report is written.
  WrittenFile claim(const std::filesystem::path& input, const std::filesystem::path& report, RunFileNames& names,
                    DiagnosticSink& sink);

  // Once every file is closed; nothing when claim did not complete. A run
  // that completed (status 0 or 2) puts its result files in the place of the
  // earlier ones, the closing file last; a run that stopped removes what it
  // wrote, and when it wrote a report the earlier closing file goes (the
  // report now in its place does not describe those results). The report
  // takes its place either way: it tells why a run stopped. Then the locks are let go. A file that
  // cannot be renamed throws FileError naming it, after every other file was
  // settled; the closing file then stays out.
  void settle(bool complete);

 private:
  bool claimed_ = false;
  std::vector<RunFileLock> locks_;
  OutputPlace report_;
  std::map<std::string, OutputPlace, std::less<>> results_;  // by extension
};

}  // namespace zandor::driver
