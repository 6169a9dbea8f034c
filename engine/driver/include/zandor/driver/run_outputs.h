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
#include "zandor/common/record_file.h"
#include "zandor/common/run_files.h"

namespace zandor::driver {

// An exclusive advisory lock held on an empty lock file, one of the run's own
// files (common/output_files.h); the file is removed when the lock is let go,
// while it still is the lock's file. An empty lock file left by a run that
// was killed is taken over: the run that takes it is then the owner of what
// that run left (stale()).
class RunFileLock {
 public:
  // Nothing when another process holds the lock; FileError naming the lock
  // file when it cannot be made, or when the name holds anything but an
  // empty regular file of one name (a link is never followed; a user's file
  // with something in it is never taken for a lock).
  static std::optional<RunFileLock> take(const std::filesystem::path& lock_file);
  RunFileLock(RunFileLock&& other) noexcept;
  RunFileLock& operator=(RunFileLock&& other) noexcept;
  RunFileLock(const RunFileLock&) = delete;
  RunFileLock& operator=(const RunFileLock&) = delete;
  ~RunFileLock();
  // The lock file was there, left by a run that was killed.
  bool stale() const { return stale_; }
  const std::filesystem::path& file() const { return file_; }
  // What the killed run left beside its files is gone: the lock file may
  // go with this run's.
  void cleared() { cleared_ = true; }
  // The lock file stays when the lock is let go, for the next run to take
  // over with what is left beside it.
  void leave() { left_ = true; }
  // Lets the lock go now, its file removed unless it stays (see release);
  // the system's reason when that removal failed, otherwise empty.
  std::string let_go();

 private:
  RunFileLock(std::filesystem::path file, bool stale) : file_(std::move(file)), stale_(stale) {}
  // A lock taken over is let go without its file until what the killed run
  // left is removed: otherwise its files would be nobody's, and every later
  // run would refuse them.
  void release() noexcept;
  std::filesystem::path file_;
  bool stale_ = false;
  bool cleared_ = false;
  bool left_ = false;
};

// A failure while the set is put in place, with what the folder holds after
// it when that is not the earlier files as they were (`after`, the lines
// that say so; empty otherwise).
class SetError : public FileError {
 public:
  SetError(const std::string& what, std::vector<std::string> after) : FileError(what), after_(std::move(after)) {}
  const std::vector<std::string>& after() const { return after_; }

 private:
  std::vector<std::string> after_;
};

// How a run ended, for settle.
enum class RunEnd {
  complete,  // every case analysed (status 0 or 2)
  stopped,   // stopped by a fatal message, its report written
  failed,    // a file could not be opened or written: nothing is put in place
};

class RunOutputs {
 public:
  RunOutputs() = default;
  RunOutputs(const RunOutputs&) = delete;
  RunOutputs& operator=(const RunOutputs&) = delete;
  // A run that ends without settle (driven stage by stage, and stopped)
  // leaves its files as they are and lets them and its locks go.
  ~RunOutputs();
  // Settles where the report and each result file of the run of `input` are
  // written, and locks them. The run stops (status 1, a message on the
  // screen) before anything is created, emptied or removed when: the input,
  // the report or two of the files would be one file (a name given meets a
  // result, temporary or lock file of the run, or links lead two of them to
  // one file; two written in place may share a device), or that cannot be
  // told; a name would be longer than a folder takes; the report or a
  // result file is a folder or is write-protected; a name the run would
  // replace or remove (the report, a result, a temporary or lock file) is
  // one this user may not replace in a folder with the sticky bit
  // (not_replaceable); a
  // lock is held by another run, cannot be made, or its name holds a file
  // that is no lock; a name the run would replace or make is a file another
  // live run holds (its lock or temporary file) or is the report or a
  // result file of another live run; a temporary file's name holds anything
  // but a regular file of one name that a killed run left under the lock
  // now taken over (that one is removed: a user's file is never); a name
  // written in place cannot be opened. A run refused before it has removed
  // what a killed run left keeps the lock it took over, for the next run;
  // the signals that end a run wait from the first lock taken over until
  // then. Sets `names.written` and returns where the report is written.
  WrittenFile claim(const std::filesystem::path& input, const std::filesystem::path& report, RunFileNames& names,
                    DiagnosticSink& sink);

  // Once every file is closed; nothing when claim did not complete. A run
  // that completed puts its files in the place of the earlier ones: the
  // earlier closing file goes first, then the result files and the report
  // take their names and the closing file last, each written to the disk
  // before, and the folder after; a run that stopped removes the result
  // files it wrote, and puts its report, which tells why it stopped, in the
  // place of the earlier one, whose closing file goes first (the report does
  // not describe those results); a run that failed puts nothing in place and
  // leaves the earlier files as they were. Only a file this run made and
  // that still bears its name is put in place: when one of them was removed
  // or replaced, nothing is, and FileError names it. A completed run's set
  // is what it wrote: an earlier result file of the run's base name that
  // it did not write goes with the earlier set. The earlier files are kept
  // (SetInPlace: exchanged with the new ones, under the temporary names, or
  // under a name of their own where names cannot be exchanged) until the
  // whole set is in place; when a step fails every step is undone, the
  // earlier closing file written back, and SetError names the file and
  // says whether the earlier set is whole again. When a step cannot be
  // undone, no closing file is written back beside the mix, SetError says
  // what the folder holds, and the locks stay for the next run to take over
  // what is left. A file of the run's own that cannot be removed at the
  // end (an earlier file kept under a second name, a temporary file not put
  // in place) stays under the lock that covers it, for the next run to take
  // over and remove; the lines that say so follow SetError's, or are
  // returned (a warning when the new set is in place). The signals that end
  // a run wait for all of it (HeldSignals). Then the locks are let go.
  std::vector<std::string> settle(RunEnd end);

 private:
  // Keeps the lock file over `name`, one of the run's own names, for the next run.
  void leave_lock_over(const std::filesystem::path& name);
  bool claimed_ = false;
  std::vector<RunFileLock> locks_;
  std::filesystem::path results_lock_;
  OutputPlace report_;
  std::map<std::string, OutputPlace, std::less<>> results_;  // by extension
};

}  // namespace zandor::driver
