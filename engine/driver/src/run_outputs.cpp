#include "zandor/driver/run_outputs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "zandor/common/record_file.h"
#include "zandor/driver/file_choice.h"

namespace zandor::driver {

namespace {

constexpr const char* kWrittenSuffix = ".tmp";

[[noreturn]] void lock_failed(const std::filesystem::path& file, int err) {
  throw FileError(" *** ERROR - Unable to open file \"" + file.string() + "\" (" + std::strerror(err) + ")");
}

}  // namespace

std::optional<RunFileLock> RunFileLock::take(const std::filesystem::path& lock_file) {
  for (;;) {
    const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) lock_failed(lock_file, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) return std::nullopt;
      lock_failed(lock_file, err);
    }
    // The holder removes the file before it lets go: a lock taken on a file
    // that no longer bears the name locks nothing, and is taken again.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::stat(lock_file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      return RunFileLock(fd, lock_file);
    }
    ::close(fd);
  }
}

RunFileLock::RunFileLock(RunFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), file_(std::move(other.file_)) {}

RunFileLock& RunFileLock::operator=(RunFileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    file_ = std::move(other.file_);
  }
  return *this;
}

RunFileLock::~RunFileLock() { release(); }

void RunFileLock::release() noexcept {
  if (fd_ < 0) return;
  ::unlink(file_.c_str());
  ::close(fd_);
  fd_ = -1;
}

std::filesystem::path RunOutputs::claim(const std::filesystem::path& report, RunFileNames& names,
                                        DiagnosticSink& sink) {
  const std::filesystem::path report_lock = report.string() + ".lock";
  const std::filesystem::path results = job_file_name(names, "");
  const std::filesystem::path results_lock = results.string() + ".lock";
  // A report sent to a device or a pipe is written there as it goes: it
  // cannot be renamed into place, and nothing of it lies in a folder.
  std::error_code ec;
  const auto kind = std::filesystem::status(report, ec);
  const bool to_device = !ec && std::filesystem::exists(kind) && !std::filesystem::is_regular_file(kind);
  if (!to_device) {
    auto held = RunFileLock::take(report_lock);
    if (!held) {
      sink.stop({"", " *** ERROR - The report \"" + report.string() + "\" is being written by another run",
                 " This run stops and leaves it as it is", ""},
                Shown::screen_only);
    }
    locks_.push_back(std::move(*held));
  }
  // One lock file for both (a report named as the input's base name) is
  // locked once: a second lock on it would refuse this run itself.
  if (to_device || !same_file(report_lock.string(), results_lock.string())) {
    auto held = RunFileLock::take(results_lock);
    if (!held) {
      locks_.clear();
      sink.stop({"", " *** ERROR - The result files \"" + results.string() + ".*\" are being written by another run",
                 " This run stops and leaves them as they are", ""},
                Shown::screen_only);
    }
    locks_.push_back(std::move(*held));
  }
  names.written_suffix = kWrittenSuffix;
  report_ = report;
  report_written_ = to_device ? report : std::filesystem::path(report.string() + kWrittenSuffix);
  return report_written_;
}

void RunOutputs::settle(bool complete, const RunFileNames& names) {
  if (locks_.empty()) return;
  std::optional<FileError> first;
  const auto move_in = [&first](const std::filesystem::path& written, const std::filesystem::path& own) {
    std::error_code ec;
    std::filesystem::rename(written, own, ec);
    if (ec && !first) {
      first = FileError(" *** ERROR - Unable to rename \"" + written.string() + "\" to \"" + own.string() + "\" (" +
                        ec.message() + ")");
    }
  };
  std::error_code ec;
  // The closing file goes first: while the others are put in place the set
  // is part old, part new, and nothing may vouch for it.
  const std::filesystem::path closing = job_file_name(names, "NCV");
  std::filesystem::remove(closing, ec);
  for (std::string_view extension : result_extensions) {
    if (extension == "NCV") continue;
    const std::filesystem::path written = written_job_file_name(names, extension);
    if (!std::filesystem::exists(written, ec)) continue;
    if (complete) {
      move_in(written, job_file_name(names, extension));
    } else {
      std::filesystem::remove(written, ec);
    }
  }
  const std::filesystem::path written_closing = written_job_file_name(names, "NCV");
  if (complete && !first && std::filesystem::exists(written_closing, ec)) {
    move_in(written_closing, closing);
  } else {
    std::filesystem::remove(written_closing, ec);
  }
  if (report_written_ != report_ && std::filesystem::exists(report_written_, ec)) move_in(report_written_, report_);
  locks_.clear();
  if (first) throw *first;
}

}  // namespace zandor::driver
