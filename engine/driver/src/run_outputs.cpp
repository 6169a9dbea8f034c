#include "zandor/driver/run_outputs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>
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

// One file of the set put in place: its temporary file and the name it takes.
struct SetStep {
  std::filesystem::path written;
  std::filesystem::path own;
};

// What a step did, to be undone.
struct DoneStep {
  const SetStep* step;
  bool exchanged;  // the earlier file now bears the temporary file's name
  bool undoable;   // the file system can exchange two names
  dev_t dev = 0;   // the earlier file
  ino_t ino = 0;
};

// The earlier closing file, kept to be written back: a small file whose
// removal is the first step and whose place no name can hold meanwhile.
struct EarlierClosing {
  bool removed = false;
  std::string bytes;
  struct stat st {};
};

std::string read_whole(const std::filesystem::path& name, struct stat& st, bool& ok) {
  ok = false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    ok = n == 0;
  }
  ::close(fd);
  return bytes;
}

// Renames `from` onto `to`; when `to` holds a file, the two names exchange
// their files (the earlier one is kept, under `from`, until the whole set is
// in place). A file system that cannot exchange renames as ever, and that
// step cannot be undone.
bool place_one(const SetStep& s, DoneStep& done) {
  done = {&s, false, true};
  struct stat earlier {};
  if (::lstat(s.own.c_str(), &earlier) == 0) {
    done.dev = earlier.st_dev;
    done.ino = earlier.st_ino;
    if (::renameat2(AT_FDCWD, s.written.c_str(), AT_FDCWD, s.own.c_str(), RENAME_EXCHANGE) == 0) {
      done.exchanged = true;
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    done.undoable = false;
  }
  return std::rename(s.written.c_str(), s.own.c_str()) == 0;
}

// Puts each done step back, the last first: the earlier file under its name,
// the new one under its temporary name. The system's reason for the first
// that cannot be, or empty.
std::string undo_steps(const std::vector<DoneStep>& done) {
  std::string why;
  for (auto d = done.rbegin(); d != done.rend(); ++d) {
    const SetStep& s = *d->step;
    bool back = false;
    if (!d->undoable) {
      back = false;
      errno = EINVAL;
    } else if (d->exchanged) {
      back = ::renameat2(AT_FDCWD, s.written.c_str(), AT_FDCWD, s.own.c_str(), RENAME_EXCHANGE) == 0;
    } else {
      back = std::rename(s.own.c_str(), s.written.c_str()) == 0;
    }
    if (!back && why.empty()) why = "\"" + s.own.string() + "\" (" + std::strerror(errno) + ")";
  }
  return why;
}

// Writes the earlier closing file back through the closing file's temporary
// file, a name this run holds under its lock: the same bytes and permissions.
std::string restore_closing(const EarlierClosing& earlier, const std::filesystem::path& closing,
                            const std::filesystem::path& temporary) {
  int fd = -1;
  try {
    if (own_file_state(temporary) != OwnState::intact) {
      drop_own_file(temporary, false);
      ::close(make_own_file(temporary));
    }
    fd = own_file_descriptor(temporary);
  } catch (const FileError& e) {
    return e.what();
  }
  if (fd < 0) return std::strerror(EBADF);
  int err = 0;
  if (::ftruncate(fd, 0) != 0) err = errno;
  std::size_t done = 0;
  while (err == 0 && done < earlier.bytes.size()) {
    const ssize_t n = ::pwrite(fd, earlier.bytes.data() + done, earlier.bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (err == 0) {
    if (earlier.st.st_uid != ::geteuid()) (void)::fchown(fd, earlier.st.st_uid, static_cast<gid_t>(-1));
    (void)::fchown(fd, static_cast<uid_t>(-1), earlier.st.st_gid);
    (void)::fchmod(fd, earlier.st.st_mode & 07777);
    if (::fsync(fd) != 0) err = errno;
  }
  if (err == 0 && std::rename(temporary.c_str(), closing.c_str()) != 0) err = errno;
  return err == 0 ? std::string() : std::strerror(err);
}

// Puts the new set in place of the earlier one, each file taking its name
// in order, then writes each folder to the disk. The earlier closing file
// (`closing`, empty when it stays) is removed first when `closing_first`
// (the set is part old, part new from the first step on, and nothing may
// vouch for it), otherwise after the others. Signals are held by the caller.
// When a step fails, every step done is undone and the earlier closing file
// written back through `closing_temporary`, so that the folder holds the
// earlier set whole; the error says so, or which file could not be put
// back. On success the earlier files, kept under the temporary names, go.
std::optional<FileError> put_set_in_place(const std::vector<SetStep>& steps, const std::filesystem::path& closing,
                                          const std::filesystem::path& closing_temporary, bool closing_first) {
  EarlierClosing earlier;
  std::vector<DoneStep> done;
  std::string failed;
  const auto remove_closing = [&] {
    if (closing.empty() || !failed.empty()) return;
    bool read = false;
    struct stat st {};
    earlier.bytes = read_whole(closing, st, read);
    earlier.st = st;
    if (!read) {
      if (present(closing)) failed = "Unable to read file \"" + closing.string() + "\" (" + std::strerror(errno) + ")";
      return;
    }
    if (::unlink(closing.c_str()) == 0) {
      earlier.removed = true;
    } else {
      failed = "Unable to remove file \"" + closing.string() + "\" (" + std::strerror(errno) + ")";
    }
  };
  if (closing_first) remove_closing();
  for (const SetStep& s : steps) {
    if (!failed.empty()) break;
    DoneStep d;
    if (place_one(s, d)) {
      done.push_back(d);
    } else {
      failed = "Unable to rename \"" + s.written.string() + "\" to \"" + s.own.string() + "\" (" +
               std::strerror(errno) + ")";
    }
  }
  if (!closing_first) remove_closing();
  std::set<std::string> folders;
  for (const SetStep& s : steps) folders.insert(s.own.has_parent_path() ? s.own.parent_path().string() : ".");
  if (!closing.empty()) folders.insert(closing.has_parent_path() ? closing.parent_path().string() : ".");
  for (const std::string& folder : folders) {
    if (!failed.empty()) break;
    if (const std::string why = sync_folder_of(std::filesystem::path(folder) / "-"); !why.empty()) {
      failed = "Unable to write the folder \"" + folder + "\" to the disk (" + why + ")";
    }
  }
  if (failed.empty()) {
    for (const DoneStep& d : done) {
      struct stat now {};
      if (d.exchanged && ::lstat(d.step->written.c_str(), &now) == 0 && now.st_dev == d.dev && now.st_ino == d.ino) {
        ::unlink(d.step->written.c_str());
      }
    }
    return std::nullopt;
  }
  std::string not_back = undo_steps(done);
  if (earlier.removed) {
    const std::string why = restore_closing(earlier, closing, closing_temporary);
    if (!why.empty() && not_back.empty()) not_back = "\"" + closing.string() + "\" (" + why + ")";
  }
  for (const std::string& folder : folders) sync_folder_of(std::filesystem::path(folder) / "-");
  if (not_back.empty()) return FileError(" *** ERROR - " + failed + "; the earlier files are back in place");
  return FileError(" *** ERROR - " + failed + "; the earlier files could not all be put back: " + not_back);
}

}  // namespace

std::optional<RunFileLock> RunFileLock::take(const std::filesystem::path& lock_file) {
  // Made and recorded as the run's own in one step (see make_own_file).
  const HeldSignals held;
  for (;;) {
    // Looked at before it is opened: opening a device can act on it.
    if (const std::string why = in_the_way(lock_file); !why.empty()) lock_failed(lock_file, why);
    bool stale = false;
    int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
      stale = true;
      fd = ::open(lock_file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;
    }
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
    // The run's lock files are empty: one that holds anything is a user's.
    if (::fstat(fd, &held) != 0 || held.st_size != 0) {
      ::close(fd);
      lock_failed(lock_file, "the name holds a file that is not a lock file of this program");
    }
    // The holder removes the file before it lets go: a lock taken on a file
    // that no longer bears the name locks nothing, and is taken again.
    struct stat named {};
    if (::lstat(lock_file.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      adopt_own_file(lock_file, fd);
      return RunFileLock(lock_file, stale);
    }
    ::close(fd);
  }
}

RunFileLock::RunFileLock(RunFileLock&& other) noexcept
    : file_(std::exchange(other.file_, {})), stale_(other.stale_) {}

RunFileLock& RunFileLock::operator=(RunFileLock&& other) noexcept {
  if (this != &other) {
    release();
    file_ = std::exchange(other.file_, {});
    stale_ = other.stale_;
  }
  return *this;
}

RunFileLock::~RunFileLock() { release(); }

void RunFileLock::release() noexcept {
  if (file_.empty()) return;
  drop_own_file(file_, true);
  file_.clear();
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
  // A name longer than a folder takes cannot be looked at, and would be
  // taken for any other (see same_file): told for what it is.
  for (const RunName& n : all) {
    if (n.name.filename().native().size() > NAME_MAX) {
      refuse(" *** ERROR - Unable to open file \"" + n.name.string() + "\" (the name is longer than the " +
             std::to_string(NAME_MAX) + " characters a folder takes)");
    }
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

  guard_run_files();
  // Locked before a temporary file is looked at: the run holding the locks
  // owns them.
  std::vector<RunFileLock> locks;
  std::optional<bool> report_lock_stale;
  if (!report_place.in_place) {
    auto held = RunFileLock::take(lock_of(report_place));
    if (!held) {
      sink.stop({"", " *** ERROR - The report \"" + report.string() + "\" is being written by another run",
                 " This run stops and leaves it as it is", ""},
                Shown::screen_only);
    }
    report_lock_stale = held->stale();
    locks.push_back(std::move(*held));
  }
  bool results_lock_stale = report_lock_stale.value_or(false);
  if (!one_lock) {
    auto held = RunFileLock::take(results_lock);
    if (!held) {
      sink.stop({"",
                 " *** ERROR - The result files \"" + job_file_name(names, "").string() +
                     ".*\" are being written by another run",
                 " This run stops and leaves them as they are", ""},
                Shown::screen_only);
    }
    results_lock_stale = held->stale();
    locks.push_back(std::move(*held));
  }
  if (one_lock) report_lock_stale = results_lock_stale;

  // A name another run that is still running owns: its lock or temporary
  // file, its report (it holds the report's lock) or one of its result files
  // (it holds the lock of their base name). Replaced now, that run's file
  // would be lost, or its end would remove or replace this run's.
  std::vector<std::filesystem::path> replaced;
  if (!report_place.in_place) replaced.push_back(report_place.target);
  for (const auto& [extension, place] : results) {
    if (!place.in_place) replaced.push_back(place.target);
  }
  const auto owned_by_another = [](const std::filesystem::path& name) -> std::string {
    if (held_by_another(name)) return "the name is held by another run";
    if (held_by_another(name.string() + ".lock")) return "the name is the report of another run";
    const InputNameParts parts = split_input_name(name.string());
    if (parts.name != parts.base_name) {
      const std::string_view extension = std::string_view(parts.name).substr(parts.base_name.size() + 1);
      for (std::string_view e : result_extensions) {
        if (e == extension && held_by_another(parts.directory + parts.base_name + ".lock"))
          return "the name is a result file of another run";
      }
    }
    return {};
  };
  for (const auto& name : replaced) {
    if (const std::string why = owned_by_another(name); !why.empty()) {
      refuse(" *** ERROR - Unable to open file \"" + name.string() + "\" (" + why + ")");
    }
    if (const std::string why = write_protected(name); !why.empty()) {
      refuse(" *** ERROR - Unable to open file \"" + name.string() + "\" (" + why + ")");
    }
  }
  for (const auto& name : temporaries) {
    if (const std::string why = in_the_way(name); !why.empty()) {
      refuse(" *** ERROR - Unable to open file \"" + name.string() + "\" (" + why + ")");
    }
    if (held_by_another(name)) {
      refuse(" *** ERROR - Unable to open file \"" + name.string() + "\" (the name is held by another run)");
    }
  }
  // In a shared folder with the sticky bit a rename onto another user's
  // file, or its removal, fails whatever the file's permissions: found now,
  // while nothing is changed, not when the set is put in place. The lock
  // files are removed at the end too.
  std::vector<std::filesystem::path> removed = replaced;
  removed.insert(removed.end(), temporaries.begin(), temporaries.end());
  if (!report_place.in_place) removed.push_back(lock_of(report_place));
  removed.push_back(results_lock);
  for (const auto& name : removed) {
    if (const std::string why = not_replaceable(name); !why.empty()) {
      refuse(" *** ERROR - Unable to replace file \"" + name.string() + "\" (" + why + ")");
    }
  }
  // What is left is a regular file of one name. A killed run leaves its
  // temporary files beside the lock file it held, which this run has taken
  // over: were such a file kept, a run that does not write it would put it
  // in place. Without that lock file the name holds somebody's own file.
  const bool report_temporary = !report_place.in_place;
  for (std::size_t i = 0; i < temporaries.size(); ++i) {
    const std::filesystem::path& name = temporaries[i];
    if (!present(name)) continue;
    const bool stale = report_temporary && i == 0 ? report_lock_stale.value_or(false) : results_lock_stale;
    if (!stale) refuse(" *** ERROR - Unable to open file \"" + name.string() + "\" (the name holds a file this run did not make)");
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) {
      refuse(" *** ERROR - Unable to remove file \"" + name.string() + "\" (" + std::strerror(errno) + ")");
    }
  }
  // Every name written in place is opened now, while the earlier files are
  // whole: one that cannot be (a FIFO nobody reads) stops the run here.
  struct Holds {
    bool kept = false;
    ~Holds() {
      if (!kept) release_in_place_holds();
    }
  } holds;
  std::vector<std::filesystem::path> in_place;
  if (report_place.in_place) in_place.push_back(report);
  for (const auto& [extension, place] : results) {
    if (place.in_place) in_place.push_back(place.name);
  }
  for (const auto& name : in_place) {
    if (const std::string why = hold_in_place(name); !why.empty()) {
      refuse(" *** ERROR - Unable to open file \"" + name.string() + "\" (" + why + ")");
    }
  }
  holds.kept = true;

  names.written.clear();
  for (const auto& [extension, place] : results) {
    names.written[extension] =
        place.in_place ? WrittenFile{place.name, true} : WrittenFile{temporary_of(place), false, true};
  }
  locks_ = std::move(locks);
  report_ = report_place;
  results_ = std::move(results);
  claimed_ = true;
  return report_.in_place ? WrittenFile{report, true} : WrittenFile{temporary_of(report_), false, true};
}

RunOutputs::~RunOutputs() {
  if (!claimed_) return;
  release_in_place_holds();
  for (const auto& [extension, place] : results_) {
    if (!place.in_place) drop_own_file(temporary_of(place), false);
  }
  if (!report_.in_place) drop_own_file(temporary_of(report_), false);
}

void RunOutputs::settle(RunEnd end) {
  if (!claimed_) return;
  claimed_ = false;
  // A signal that ends the run waits until the set in place is whole, the
  // earlier one or the new one, and acts then.
  const HeldSignals held;
  release_in_place_holds();
  // The temporary files this run made, with the names they replace; the
  // closing file's last, the report's before it.
  struct Move {
    std::filesystem::path written;
    std::filesystem::path own;
  };
  std::vector<Move> moves;
  for (const auto& [extension, place] : results_) {
    if (extension == "NCV" || place.in_place) continue;
    moves.push_back({temporary_of(place), place.target});
  }
  const std::size_t report_at = report_.in_place ? static_cast<std::size_t>(-1) : moves.size();
  if (!report_.in_place) moves.push_back({temporary_of(report_), report_.target});
  const OutputPlace& closing = results_.at("NCV");
  if (!closing.in_place) moves.push_back({temporary_of(closing), closing.target});

  const auto drop_all = [&moves] {
    for (const Move& m : moves) drop_own_file(m.written, true);
  };
  // Only what this run wrote, whole, still under its name, goes in place.
  std::optional<FileError> lost;
  for (const Move& m : moves) {
    if (own_file_state(m.written) == OwnState::changed && !lost) {
      lost = FileError(" *** ERROR - The file \"" + m.written.string() +
                       "\" that this run wrote was removed or replaced before the run ended;"
                       " this run puts none of its files in place");
    }
  }
  if (end == RunEnd::failed || lost) {
    drop_all();
    locks_.clear();
    if (lost) throw *lost;
    return;
  }
  // A run that stopped puts only its report in place.
  if (end == RunEnd::stopped) {
    for (std::size_t i = 0; i < moves.size(); ++i) {
      if (i != report_at) drop_own_file(moves[i].written, true);
    }
    moves = report_at < moves.size() ? std::vector<Move>{moves[report_at]} : std::vector<Move>{};
  }
  std::erase_if(moves, [](const Move& m) { return own_file_state(m.written) != OwnState::intact; });
  // Written to the disk, with the permissions of the file each replaces,
  // before any earlier file is given up.
  for (const Move& m : moves) {
    const int fd = own_file_descriptor(m.written);
    keep_permissions(fd, m.own);
    if (::fsync(fd) != 0 && !lost) {
      lost = FileError(" *** ERROR - Unable to write file \"" + m.written.string() + "\" (" + std::strerror(errno) +
                       "); this run puts none of its files in place");
    }
  }
  if (lost) {
    drop_all();
    locks_.clear();
    throw *lost;
  }
  // The earlier closing file goes first in a completed run: while the others
  // are put in place the set is part old, part new, and nothing may vouch
  // for it. A run that stopped takes it away only when its report has
  // replaced the earlier one, which described those results. One written in
  // place is no file of a folder and is left alone.
  const bool report_replaced =
      std::any_of(moves.begin(), moves.end(), [this](const Move& m) { return m.own == report_.target; });
  const bool drop_closing = !closing.in_place && (end == RunEnd::complete || report_replaced);
  std::vector<SetStep> steps;
  for (const Move& m : moves) steps.push_back({m.written, m.own});
  std::optional<FileError> failure =
      put_set_in_place(steps, drop_closing ? closing.target : std::filesystem::path(), temporary_of(closing),
                       end == RunEnd::complete);
  drop_all();
  if (!closing.in_place) drop_own_file(temporary_of(closing), true);
  locks_.clear();
  if (failure) throw *failure;
}

}  // namespace zandor::driver
