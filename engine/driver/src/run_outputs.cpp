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

// Where the earlier file waits while the set is put in place, on a file
// system that cannot exchange two names, or when it leaves the set.
std::filesystem::path kept_of(const OutputPlace& place) { return place.target.string() + ".old.tmp"; }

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

// The names of `names` without their folder, joined.
std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// A file of the run's own that could not be removed at its end.
struct Stranded {
  std::filesystem::path name;
  std::string holds;
  std::string why;
};

// What the run leaves beside its files, and that the next run removes it:
// a warning of its own (`warning`), or lines that follow an error.
std::vector<std::string> stranded_lines(const std::vector<Stranded>& stranded, bool warning, bool set_placed) {
  std::vector<std::string> lines;
  for (const Stranded& s : stranded) {
    lines.push_back(std::string(lines.empty() && warning ? " *** Warning - " : " ") + "Unable to remove file \"" +
                    s.name.string() + "\" (" + s.why + "), which holds " + s.holds);
  }
  if (lines.empty()) return lines;
  const std::string them = stranded.size() == 1 ? "it" : "them";
  lines.push_back(set_placed ? " The new files are in place; the next run of the input removes " + them
                             : " The next run of the input removes " + them);
  return lines;
}

// What putting a set in place came to.
struct Placed {
  std::optional<SetError> failure;
  bool mixed = false;             // a step could not be undone
  bool closing_not_back = false;  // the earlier closing file's copy was not written back
  std::vector<SetInPlace::NotRemoved> not_removed;
};

// Puts the new set in place of the earlier one (SetInPlace), each file
// taking its name in order, then writes each folder to the disk. The
// closing file's name is `closing_name` (empty when written in place); the
// earlier closing file (`closing`, empty when it stays) is removed first:
// from then on the folder is not the earlier set whole, and nothing may
// vouch for it. `others` are the earlier set's files that take no step (a
// stopped run's results). Signals are held by the caller. When a step
// fails, every step done is undone and the earlier closing file written
// back through `closing_temporary`, so that the folder holds the earlier
// set whole, and the error says so. When a step cannot be undone the folder
// holds a mix: the closing file is not written back beside it (the
// post-processor refuses a set without one, as after a run that was
// killed), and the error says which file is new, which is the earlier one
// and where each earlier file that lost its name is kept.
Placed put_set_in_place(const std::vector<SetFile>& steps, const std::vector<std::filesystem::path>& others,
                        const std::filesystem::path& closing_name, const std::filesystem::path& closing,
                        const std::filesystem::path& closing_temporary) {
  Placed out;
  EarlierClosing earlier;
  SetInPlace set;
  std::string failed;
  if (!closing.empty()) {
    bool read = false;
    struct stat st {};
    earlier.bytes = read_whole(closing, st, read);
    earlier.st = st;
    if (!read) {
      if (present(closing)) failed = "Unable to read file \"" + closing.string() + "\" (" + std::strerror(errno) + ")";
    } else if (::unlink(closing.c_str()) == 0) {
      earlier.removed = true;
    } else {
      failed = "Unable to remove file \"" + closing.string() + "\" (" + std::strerror(errno) + ")";
    }
  }
  for (const SetFile& s : steps) {
    if (!failed.empty()) break;
    if (!set.place(s)) failed = set.failure();
  }
  if (failed.empty() && !set.sync_folders()) failed = set.failure();
  if (failed.empty() && !closing.empty()) {
    if (const std::string why = sync_folder_of(closing); !why.empty()) {
      failed = "Unable to write the folder of \"" + closing.string() + "\" to the disk (" + why + ")";
    }
  }
  const auto sync_all = [&] {
    for (const SetFile& s : steps) sync_folder_of(s.own);
    if (!closing.empty()) sync_folder_of(closing);
  };
  if (failed.empty()) {
    set.finish();
    out.not_removed = set.not_removed();
    return out;
  }
  if (!set.undo()) {
    out.mixed = true;
    // A new closing file that could not be taken back would vouch for the
    // mix: it goes.
    std::vector<SetInPlace::Left> left = set.left();
    for (SetInPlace::Left& l : left) {
      if (l.own == closing_name && l.holds == SetInPlace::Left::Holds::new_file && ::unlink(l.own.c_str()) == 0) {
        l.holds = SetInPlace::Left::Holds::nothing;
      }
    }
    std::vector<std::string> now_new;
    std::vector<std::string> missing;
    std::vector<std::string> kept;
    std::vector<std::string> earlier_names;
    const auto short_name = [](const std::filesystem::path& p) { return p.filename().string(); };
    for (const SetFile& s : steps) {
      const auto l = std::find_if(left.begin(), left.end(), [&s](const SetInPlace::Left& x) { return x.own == s.own; });
      if (l == left.end()) {
        if (present(s.own)) earlier_names.push_back(short_name(s.own));
        continue;
      }
      if (l->holds == SetInPlace::Left::Holds::new_file) now_new.push_back(short_name(s.own));
      if (l->holds == SetInPlace::Left::Holds::nothing) missing.push_back(short_name(s.own));
      if (l->holds == SetInPlace::Left::Holds::earlier) earlier_names.push_back(short_name(s.own));
      if (!l->earlier_kept.empty()) kept.push_back(short_name(s.own) + " as " + short_name(l->earlier_kept));
    }
    for (const std::filesystem::path& o : others) {
      if (present(o)) earlier_names.push_back(short_name(o));
    }
    std::vector<std::string> after;
    std::string holds = " The folder holds a mix: new " + (now_new.empty() ? std::string("none") : listed(now_new));
    if (!missing.empty()) holds += "; missing " + listed(missing);
    holds += "; of the earlier run " + (earlier_names.empty() ? std::string("none") : listed(earlier_names));
    after.push_back(holds);
    if (!kept.empty()) after.push_back(" The earlier files kept under other names: " + listed(kept));
    if (!closing_name.empty() && !present(closing_name)) {
      after.push_back(" Without its closing file \"" + short_name(closing_name) +
                      "\" Zandor_plot refuses it; the next run of the input takes over what is left");
    } else {
      after.push_back(" The next run of the input takes over what is left");
    }
    sync_all();
    out.not_removed = set.not_removed();
    out.failure = SetError(" *** ERROR - " + failed + "; the earlier files could not all be put back: " + set.not_back(),
                           after);
    return out;
  }
  out.not_removed = set.not_removed();
  if (earlier.removed) {
    if (const std::string why = restore_closing(earlier, closing, closing_temporary); !why.empty()) {
      sync_all();
      out.closing_not_back = true;
      out.failure = SetError(" *** ERROR - " + failed + "; the earlier files are back in place but for their closing file \"" +
                                 closing.string() + "\" (" + why + ")",
                             {" Without it Zandor_plot refuses them; the next run of the input writes them anew"});
      return out;
    }
  }
  sync_all();
  out.failure = SetError(" *** ERROR - " + failed + "; the earlier files are back in place", {});
  return out;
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
      // A lock file this run made and cannot lock (ENOLCK: a file system
      // without locks, such as NFS without its lock service) goes: a
      // refused run leaves nothing.
      if (err != EWOULDBLOCK && !stale) ::unlink(lock_file.c_str());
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
    : file_(std::exchange(other.file_, {})), stale_(other.stale_), cleared_(other.cleared_), left_(other.left_) {}

RunFileLock& RunFileLock::operator=(RunFileLock&& other) noexcept {
  if (this != &other) {
    release();
    file_ = std::exchange(other.file_, {});
    stale_ = other.stale_;
    cleared_ = other.cleared_;
    left_ = other.left_;
  }
  return *this;
}

RunFileLock::~RunFileLock() { release(); }

void RunFileLock::release() noexcept { (void)let_go(); }

std::string RunFileLock::let_go() {
  if (file_.empty()) return {};
  std::string why = drop_own_file(file_, !left_ && (!stale_ || cleared_));
  file_.clear();
  return why;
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
  // The run's own names beside each file: its temporary file, then the
  // name that keeps the earlier file; the report's pair first.
  std::vector<std::filesystem::path> temporaries;
  if (!report_place.in_place) {
    temporaries.push_back(temporary_of(report_place));
    all.push_back({RunName::Kind::derived, "the temporary file of the report", temporaries.back()});
    all.push_back({RunName::Kind::derived, kReportLock, lock_of(report_place)});
    temporaries.push_back(kept_of(report_place));
    all.push_back({RunName::Kind::derived, "the file that keeps the earlier report", temporaries.back()});
  }
  const std::size_t report_names = temporaries.size();
  all.push_back({RunName::Kind::derived, kResultsLock, results_lock});
  for (const auto& [extension, place] : results) {
    all.push_back({RunName::Kind::derived, "the result file", place.name, place.in_place});
    if (place.in_place) continue;
    temporaries.push_back(temporary_of(place));
    all.push_back({RunName::Kind::derived, "a temporary file", temporaries.back()});
    temporaries.push_back(kept_of(place));
    all.push_back({RunName::Kind::derived, "a file that keeps an earlier result", temporaries.back()});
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
  // From the first lock taken over until the files the killed run left are
  // removed, a signal waits: a run ended between the two would let go of
  // the lock and leave those files nobody's. Declared before the locks, so
  // that a refused run lets them go (keeping a lock taken over) first.
  std::optional<HeldSignals> takeover(std::in_place);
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
  for (std::size_t i = 0; i < temporaries.size(); ++i) {
    const std::filesystem::path& name = temporaries[i];
    if (!present(name)) continue;
    const bool stale = i < report_names ? report_lock_stale.value_or(false) : results_lock_stale;
    if (!stale) refuse(" *** ERROR - Unable to open file \"" + name.string() + "\" (the name holds a file this run did not make)");
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) {
      refuse(" *** ERROR - Unable to remove file \"" + name.string() + "\" (" + std::strerror(errno) + ")");
    }
  }
  for (RunFileLock& lock : locks) lock.cleared();
  takeover.reset();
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
  results_lock_ = results_lock;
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

void RunOutputs::leave_lock_over(const std::filesystem::path& name) {
  const bool of_report = !report_.in_place && (name == temporary_of(report_) || name == kept_of(report_));
  const std::filesystem::path lock = of_report ? lock_of(report_) : results_lock_;
  // One lock only: the report is written in place, or shares the results' lock.
  for (RunFileLock& l : locks_) {
    if (locks_.size() == 1 || l.file() == lock) l.leave();
  }
}

std::vector<std::string> RunOutputs::settle(RunEnd end) {
  if (!claimed_) return {};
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
    std::filesystem::path kept;
    bool leaves = false;  // a name of the run's base this run wrote no file for
  };
  std::vector<Move> moves;
  for (const auto& [extension, place] : results_) {
    if (extension == "NCV" || place.in_place) continue;
    moves.push_back({temporary_of(place), place.target, kept_of(place)});
  }
  const std::size_t report_at = report_.in_place ? static_cast<std::size_t>(-1) : moves.size();
  if (!report_.in_place) moves.push_back({temporary_of(report_), report_.target, kept_of(report_)});
  const OutputPlace& closing = results_.at("NCV");
  if (!closing.in_place) moves.push_back({temporary_of(closing), closing.target, kept_of(closing)});

  // A file of the run's own that cannot be removed stays under the lock
  // that covers it, for the next run to take over and remove as it does
  // what a killed run left: let go, it would be nobody's, and every later
  // run would refuse its name.
  std::vector<Stranded> stranded;
  const auto drop = [&stranded](const std::filesystem::path& name, std::string holds) {
    if (std::string why = drop_own_file(name, true); !why.empty()) {
      stranded.push_back({name, std::move(holds), std::move(why)});
    }
  };
  const auto not_placed = [](const Move& m) { return "this run's " + m.own.filename().string() + ", not put in place"; };
  const auto drop_all = [&moves, &drop, &not_placed] {
    for (const Move& m : moves) drop(m.written, not_placed(m));
  };
  // The locks let go, or left over what stays; the lines that say what
  // stays. A lock file that cannot be removed is taken over by the next run
  // as one a killed run left.
  const auto let_go = [this, &stranded](bool warning, bool set_placed) {
    for (const Stranded& s : stranded) leave_lock_over(s.name);
    for (RunFileLock& l : locks_) {
      const std::filesystem::path file = l.file();
      if (std::string why = l.let_go(); !why.empty()) {
        stranded.push_back({file, "nothing (a lock file of this run)", std::move(why)});
      }
    }
    locks_.clear();
    return stranded_lines(stranded, warning, set_placed);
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
  const auto give_up = [&] {
    drop_all();
    std::vector<std::string> lines = let_go(!lost, false);
    if (lost && lines.empty()) throw *lost;
    if (lost) {
      lines.insert(lines.begin(), " This run leaves the earlier files as they were");
      throw SetError(lost->what(), lines);
    }
    return lines;
  };
  if (end == RunEnd::failed || lost) return give_up();
  // A run that stopped puts only its report in place.
  if (end == RunEnd::stopped) {
    for (std::size_t i = 0; i < moves.size(); ++i) {
      if (i != report_at) drop(moves[i].written, not_placed(moves[i]));
    }
    moves = report_at < moves.size() ? std::vector<Move>{moves[report_at]} : std::vector<Move>{};
  }
  // A completed run's set is the files it wrote: an earlier result file of
  // the same name that it did not write (a cap's stresses, when the model
  // has no cap any more) goes with the earlier set, in the same step. One
  // reached through a link is the user's arrangement and is left; the
  // closing file is taken care of below.
  for (std::size_t i = 0; end == RunEnd::complete && i < moves.size(); ++i) {
    Move& m = moves[i];
    if (i == report_at || m.own == closing.target || own_file_state(m.written) != OwnState::not_made) continue;
    struct stat st {};
    const auto place = std::find_if(results_.begin(), results_.end(),
                                    [&m](const auto& r) { return r.second.target == m.own; });
    m.leaves = place != results_.end() && place->second.name == place->second.target &&
               ::lstat(m.own.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  std::erase_if(moves, [](const Move& m) { return !m.leaves && own_file_state(m.written) != OwnState::intact; });
  // Written to the disk, with the permissions of the file each replaces,
  // before any earlier file is given up.
  for (const Move& m : moves) {
    if (m.leaves) continue;
    const int fd = own_file_descriptor(m.written);
    keep_permissions(fd, m.own);
    if (::fsync(fd) != 0 && !lost) {
      lost = FileError(" *** ERROR - Unable to write file \"" + m.written.string() + "\" (" + std::strerror(errno) +
                       "); this run puts none of its files in place");
    }
  }
  if (lost) return give_up();
  // The earlier closing file goes first: while the others are put in place
  // the set is part old, part new, and nothing may vouch for it. A run that
  // stopped takes it away only when its report is to replace the earlier
  // one, which described those results. One written in place is no file of
  // a folder and is left alone.
  const bool report_replaced =
      std::any_of(moves.begin(), moves.end(), [this](const Move& m) { return m.own == report_.target; });
  const bool drop_closing = !closing.in_place && (end == RunEnd::complete || report_replaced);
  std::vector<SetFile> steps;
  for (const Move& m : moves) steps.push_back({m.leaves ? std::filesystem::path() : m.written, m.own, m.kept});
  // The earlier results a stopped run leaves as they are, for the words on a mix.
  std::vector<std::filesystem::path> others;
  for (const auto& [extension, place] : results_) {
    const std::filesystem::path& target = place.target;
    const bool stepped = std::any_of(moves.begin(), moves.end(), [&target](const Move& m) { return m.own == target; });
    if (extension != "NCV" && !place.in_place && !stepped) others.push_back(place.target);
  }
  const Placed placed = put_set_in_place(steps, others, closing.in_place ? std::filesystem::path() : closing.target,
                                         drop_closing ? closing.target : std::filesystem::path(),
                                         temporary_of(closing));
  for (const SetInPlace::NotRemoved& n : placed.not_removed) {
    stranded.push_back({n.name,
                        n.empty ? "nothing (it was made to keep the earlier " + n.of.filename().string() + ")"
                                : "the earlier " + n.of.filename().string(),
                        n.why});
  }
  for (const Move& m : moves) {
    if (m.leaves) continue;
    drop(m.written, placed.closing_not_back && m.own == closing.target
                        ? "the copy of the earlier " + m.own.filename().string() + " that could not be put back"
                        : not_placed(m));
  }
  if (!closing.in_place) {
    drop(temporary_of(closing), "the copy of the earlier " + closing.target.filename().string() +
                                    " that could not be put back");
  }
  // What a mix leaves (its earlier files under the run's own names) is the
  // next run's to take over, as after a run that was killed.
  if (placed.mixed) {
    for (RunFileLock& lock : locks_) lock.leave();
  }
  std::vector<std::string> lines = let_go(!placed.failure, !placed.failure && end == RunEnd::complete);
  if (placed.failure) {
    std::vector<std::string> after = placed.failure->after();
    after.insert(after.end(), lines.begin(), lines.end());
    throw SetError(placed.failure->what(), after);
  }
  return lines;
}

}  // namespace zandor::driver
