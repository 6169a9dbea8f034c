#include "zandor/driver/run_outputs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "zandor/common/record_file.h"
#include "zandor/driver/file_choice.h"

namespace zandor::driver {

namespace {

[[noreturn]] void lock_failed(const std::filesystem::path& file, const std::string& why) {
  throw FileError(" *** ERROR - Unable to open file \"" + file.string() + "\" (" + why + ")");
}

std::filesystem::path temporary_of(const OutputPlace& place) { return place.target.string() + ".tmp"; }

std::filesystem::path lock_of(const OutputPlace& place) { return place.target.string() + ".lock"; }

bool present(const std::filesystem::path& name) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

const char* const kUntouched = " This run stops and changes nothing";
const char* const kReportLock = "the lock file of the report";
const char* const kResultsLock = "the lock file of the result files";

// A name of the run: one the user gave, or one the run derives from them.
struct RunName {
  enum class Kind { input, report, derived };
  Kind kind;
  std::string role;  // "the result file", ... (derived names)
  std::filesystem::path name;
  bool in_place = false;  // written where it is (a device, a FIFO)
};

// Two names of the run that meet, told from the side of the one the user gave.
std::string meeting(const RunName& a, const RunName& b) {
  const RunName& given = a.kind != RunName::Kind::derived ? a : b;
  const RunName& other = &given == &a ? b : a;
  const auto quoted = [](const std::filesystem::path& p) { return "\"" + p.string() + "\""; };
  switch (given.kind) {
    case RunName::Kind::input:
      return " *** ERROR - The input file " + quoted(given.name) + " is " + other.role + " " + quoted(other.name) +
             " of this run";
    case RunName::Kind::report:
      return " *** ERROR - The report " + quoted(given.name) + " is " + other.role + " " + quoted(other.name) +
             " of this run";
    case RunName::Kind::derived:
      break;
  }
  std::string first = a.role;
  if (!first.empty()) first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
  return " *** ERROR - " + first + " " + quoted(a.name) + " of this run is also " + b.role + " " + quoted(b.name);
}

}  // namespace

std::optional<RunFileLock> RunFileLock::take(const std::filesystem::path& lock_file) {
  for (;;) {
    // Looked at before it is opened: opening a device can act on it.
    if (const std::string why = in_the_way(lock_file); !why.empty()) lock_failed(lock_file, why);
    const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int err = errno;
      lock_failed(lock_file, err == ELOOP ? "the name is taken by a symbolic link" : std::strerror(err));
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_nlink > 1) {
      ::close(fd);
      lock_failed(lock_file, "the name is taken by something that is not a lock file");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) return std::nullopt;
      lock_failed(lock_file, std::strerror(err));
    }
    // The holder removes the file before it lets go: a lock taken on a file
    // that no longer bears the name locks nothing, and is taken again.
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::lstat(lock_file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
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

WrittenFile RunOutputs::claim(const std::filesystem::path& input, const std::filesystem::path& report,
                              RunFileNames& names, DiagnosticSink& sink) {
  const auto refuse = [&sink](std::string line) {
    sink.stop({"", std::move(line), kUntouched, ""}, Shown::screen_only);
  };
  OutputPlace report_place = output_place(report);
  if (report_place.folder) refuse(" *** ERROR - The report \"" + report.string() + "\" is a folder, not a file");
  std::map<std::string, OutputPlace, std::less<>> results;
  for (std::string_view extension : result_extensions) {
    OutputPlace place = output_place(job_file_name(names, extension));
    if (place.folder) refuse(" *** ERROR - The result file \"" + place.name.string() + "\" is a folder, not a file");
    results.emplace(std::string(extension), std::move(place));
  }
  const std::filesystem::path results_lock = job_file_name(names, "").string() + ".lock";

  // Every name the run writes, removes or renames, beside the two given: no
  // two may be one file, or one would be lost to the other.
  std::vector<RunName> all{{RunName::Kind::input, "", input},
                           {RunName::Kind::report, "", report, report_place.in_place}};
  std::vector<std::filesystem::path> temporaries;
  if (!report_place.in_place) {
    temporaries.push_back(temporary_of(report_place));
    all.push_back({RunName::Kind::derived, "the temporary file of the report", temporaries.back()});
    all.push_back({RunName::Kind::derived, kReportLock, lock_of(report_place)});
  }
  all.push_back({RunName::Kind::derived, kResultsLock, results_lock});
  for (const auto& [extension, place] : results) {
    all.push_back({RunName::Kind::derived, "the result file", place.name, place.in_place});
    if (place.in_place) continue;
    temporaries.push_back(temporary_of(place));
    all.push_back({RunName::Kind::derived, "a temporary file", temporaries.back()});
  }
  const bool one_lock = !report_place.in_place && same_file(lock_of(report_place).string(), results_lock.string());
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const RunName& a = all[i];
      const RunName& b = all[j];
      // The report beside the input under the input's base name shares its
      // lock with the results; a report that is the input itself was refused
      // when it was chosen.
      if (a.kind != RunName::Kind::derived && b.kind != RunName::Kind::derived) continue;
      if (one_lock && a.role == kReportLock && b.role == kResultsLock) continue;
      // Two names written in place (both a device of discarded output, say)
      // lose nothing of each other: neither is replaced or removed.
      if (a.in_place && b.in_place) continue;
      if (same_file(a.name.string(), b.name.string())) refuse(meeting(a, b));
    }
  }

  // Locked before a temporary file is looked at: the run holding the locks
  // owns them.
  std::vector<RunFileLock> locks;
  if (!report_place.in_place) {
    auto held = RunFileLock::take(lock_of(report_place));
    if (!held) {
      sink.stop({"", " *** ERROR - The report \"" + report.string() + "\" is being written by another run",
                 " This run stops and leaves it as it is", ""},
                Shown::screen_only);
    }
    locks.push_back(std::move(*held));
  }
  if (!one_lock) {
    auto held = RunFileLock::take(results_lock);
    if (!held) {
      sink.stop({"",
                 " *** ERROR - The result files \"" + job_file_name(names, "").string() +
                     ".*\" are being written by another run",
                 " This run stops and leaves them as they are", ""},
                Shown::screen_only);
    }
    locks.push_back(std::move(*held));
  }
  for (const auto& name : temporaries) {
    if (const std::string why = in_the_way(name); !why.empty()) {
      refuse(" *** ERROR - Unable to open file \"" + name.string() + "\" (" + why + ")");
    }
  }
  // What is left is a regular file of one name that a killed run left: were
  // it kept, a run that does not write that file would put it in place.
  for (const auto& name : temporaries) {
    if (present(name) && ::unlink(name.c_str()) != 0 && errno != ENOENT) {
      refuse(" *** ERROR - Unable to remove file \"" + name.string() + "\" (" + std::strerror(errno) + ")");
    }
  }

  names.written.clear();
  for (const auto& [extension, place] : results) {
    names.written[extension] =
        place.in_place ? WrittenFile{place.name, true} : WrittenFile{temporary_of(place), false};
  }
  locks_ = std::move(locks);
  report_ = report_place;
  results_ = std::move(results);
  claimed_ = true;
  return report_.in_place ? WrittenFile{report, true} : WrittenFile{temporary_of(report_), false};
}

void RunOutputs::settle(bool complete) {
  if (!claimed_) return;
  claimed_ = false;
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
  // is part old, part new, and nothing may vouch for it. A run that stopped
  // takes it away only when its report replaces the earlier one, which
  // described those results. One written in place is no file of a folder
  // and is left alone.
  const OutputPlace& closing = results_.at("NCV");
  const bool report_replaced = !report_.in_place && present(temporary_of(report_));
  if (!closing.in_place && (complete || report_replaced)) std::filesystem::remove(closing.target, ec);
  for (const auto& [extension, place] : results_) {
    if (extension == "NCV" || place.in_place) continue;
    const std::filesystem::path written = temporary_of(place);
    if (!present(written)) continue;
    if (complete) {
      move_in(written, place.target);
    } else {
      std::filesystem::remove(written, ec);
    }
  }
  if (!closing.in_place) {
    const std::filesystem::path written = temporary_of(closing);
    if (complete && !first && present(written)) {
      move_in(written, closing.target);
    } else {
      std::filesystem::remove(written, ec);
    }
  }
  if (report_replaced) move_in(temporary_of(report_), report_.target);
  locks_.clear();
  if (first) throw *first;
}

}  // namespace zandor::driver
