#include "zandor/common/output_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "zandor/common/record_file.h"

namespace zandor {

namespace {

// statfs's type of the /proc file system (linux/magic.h). Its links
// (/proc/self/fd/N, and /dev/stdout through it) stand for open descriptors,
// not for names in a folder: what they lead to cannot be replaced by a rename.
constexpr long proc_super_magic = 0x9fa0;

// Links followed before a chain counts as a loop (the kernel's own limit).
constexpr int max_links = 40;

bool on_proc(const std::filesystem::path& link) {
  const std::filesystem::path folder = link.has_parent_path() ? link.parent_path() : std::filesystem::path(".");
  struct statfs fs {};
  return ::statfs(folder.c_str(), &fs) == 0 && static_cast<long>(fs.f_type) == proc_super_magic;
}

[[noreturn]] void open_failed(const std::filesystem::path& name, const std::string& why) {
  throw FileError(" *** ERROR - Unable to open file \"" + name.string() + "\" (" + why + ")");
}

// A name written in place, for writing only: O_NONBLOCK so that a FIFO
// without a reader fails (ENXIO) instead of waiting for one, then cleared so
// that the writes wait as they should. A regular file reached through a
// descriptor's link (standard output sent to a file) is appended to: it is
// shared with the descriptor, which writes there too. -1 with errno on failure.
int open_in_place(const std::filesystem::path& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || flags == -1) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  flags &= ~O_NONBLOCK;
  if (S_ISREG(st.st_mode)) flags |= O_APPEND;
  if (::fcntl(fd, F_SETFL, flags) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

std::string open_error(int err) {
  if (err == ENXIO) return "a FIFO that nobody reads";
  if (err == ELOOP) return "the name is a loop of symbolic links";
  return std::strerror(err);
}

bool write_all(int fd, std::string_view text, int& err) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}


// The files the process owns (see make_own_file), in fixed slots that a
// signal handler can read without allocating or locking: a slot is filled
// before it is marked owned, and marked free before it is emptied.
constexpr int own_slot_count = 64;
struct OwnSlot {
  std::atomic<int> state{0};  // 0 free, 1 being filled or emptied, 2 owned
  int fd = -1;                // holds the advisory lock
  dev_t dev = 0;
  ino_t ino = 0;
  char name[PATH_MAX] = {};
};
OwnSlot own_slots[own_slot_count];
std::mutex own_mutex;  // between threads that fill and empty slots

// Whether the slot's name still holds the file the slot made. Only lstat:
// the signal handler calls it too.
bool still_named(const OwnSlot& s) {
  struct stat st {};
  return ::lstat(s.name, &st) == 0 && st.st_dev == s.dev && st.st_ino == s.ino;
}

OwnSlot* own_slot(const std::filesystem::path& name) {
  for (OwnSlot& s : own_slots) {
    if (s.state.load() == 2 && name.native() == s.name) return &s;
  }
  return nullptr;
}

bool is_own_inode(dev_t dev, ino_t ino) {
  for (const OwnSlot& s : own_slots) {
    if (s.state.load() == 2 && s.dev == dev && s.ino == ino) return true;
  }
  return false;
}

// The signals that end a process by default and that another process (a
// user, the system, a batch scheduler) may send: each removes the run's own
// files before the process ends as the signal ends it. SIGPIPE and SIGXFSZ
// are not among them: they are ignored, so that the write fails and the run
// says why. The signals of a fault in the process itself (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP) are left as they are: the
// process cannot be trusted to go on after them.
constexpr int named_ending_signals[] = {SIGTERM, SIGINT,    SIGHUP,  SIGQUIT, SIGXCPU, SIGALRM,  SIGUSR1,
                                        SIGUSR2, SIGVTALRM, SIGPROF, SIGPWR,  SIGIO,   SIGSTKFLT};

// The named ones and every real-time signal (whose range the C library
// settles at run time: it keeps the first few for itself).
std::vector<int> ending_signals() {
  std::vector<int> all(std::begin(named_ending_signals), std::end(named_ending_signals));
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) all.push_back(s);
  return all;
}

// Whether an ending signal acts at once: 0 or more, the number of HeldSignals
// alive (a signal then waits in `pending_signal`); -1 once the process is
// ending. Read and changed by the handler, on whichever thread it runs.
std::atomic<int> signal_holds{0};
std::atomic<int> pending_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Only async-signal-safe calls: lstat, unlink, sigaction, sigprocmask, raise.
void remove_own_files_and_raise(int signal_number) {
  for (OwnSlot& s : own_slots) {
    if (s.state.load() != 2) continue;
    if (still_named(s)) ::unlink(s.name);
  }
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigemptyset(&plain.sa_mask);
  ::sigaction(signal_number, &plain, nullptr);
  sigset_t one;
  ::sigemptyset(&one);
  ::sigaddset(&one, signal_number);
  // In the handler the signal is blocked until it returns and is delivered
  // then; after a hold it is delivered here. Either way the process ends as
  // the signal ends it, and its parent sees so.
  ::raise(signal_number);
  ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
}

extern "C" void remove_own_files_and_end(int signal_number) {
  const int saved = errno;
  // Noted first, then the holds looked at: a hold that ends meanwhile sees it.
  int none = 0;
  pending_signal.compare_exchange_strong(none, signal_number);
  int free_now = 0;
  if (signal_holds.compare_exchange_strong(free_now, -1)) remove_own_files_and_raise(pending_signal.load());
  // Held (acted on when the hold ends), or the process is already ending.
  errno = saved;
}

std::mutex hold_mutex;
std::map<std::string, int> in_place_holds;

}  // namespace

OutputPlace output_place(const std::filesystem::path& name) {
  OutputPlace place{name, name, false, false};
  std::filesystem::path p = name;
  for (int hop = 0; hop <= max_links; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      // Nothing there yet (or nothing that can be looked at: the open says
      // why): a new regular file, at the end of any link that led here.
      place.target = p;
      return place;
    }
    if (S_ISLNK(st.st_mode)) {
      if (on_proc(p)) break;
      std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
      const ssize_t n = ::readlink(p.c_str(), text.data(), text.size());
      if (n < 0 || static_cast<std::size_t>(n) >= text.size()) break;
      const std::filesystem::path next(std::string(text.data(), static_cast<std::size_t>(n)));
      p = next.is_absolute() ? next : p.parent_path() / next;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      place.folder = true;
      place.target = p;
      return place;
    }
    if (S_ISREG(st.st_mode)) {
      place.target = p;
      return place;
    }
    break;
  }
  // A device, a FIFO, a socket, a descriptor, or a loop of links (whose open
  // then tells so).
  place.in_place = true;
  place.target = name;
  return place;
}

std::string in_the_way(const std::filesystem::path& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT ? std::string() : std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "the name is taken by a symbolic link";
  if (S_ISDIR(st.st_mode)) return "the name is taken by a folder";
  if (S_ISFIFO(st.st_mode)) return "the name is taken by a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "the name is taken by a device";
  if (S_ISSOCK(st.st_mode)) return "the name is taken by a socket";
  if (!S_ISREG(st.st_mode)) return "the name is taken by something that is not a file";
  if (st.st_nlink != 1) return "the name is a second name of another file";
  return {};
}

int open_output(const WrittenFile& file) {
  if (file.in_place) {
    {
      const std::lock_guard<std::mutex> hold(hold_mutex);
      const auto it = in_place_holds.find(file.name.native());
      if (it != in_place_holds.end()) {
        const int held = it->second;
        in_place_holds.erase(it);
        return held;
      }
    }
    const int fd = open_in_place(file.name);
    if (fd < 0) open_failed(file.name, open_error(errno));
    return fd;
  }
  if (file.own) {
    // Opened again by the run that made it: made afresh, as any file opened
    // for writing starts empty.
    if (own_file_state(file.name) == OwnState::intact) drop_own_file(file.name, true);
    return make_own_file(file.name);
  }
  // A second attempt after a file of the run's own kind was taken away; one
  // that comes back between the two is somebody else's and is not fought.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(file.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) open_failed(file.name, std::strerror(errno));
    if (const std::string why = in_the_way(file.name); !why.empty()) open_failed(file.name, why);
    if (::unlink(file.name.c_str()) != 0 && errno != ENOENT) open_failed(file.name, std::strerror(errno));
  }
  open_failed(file.name, std::strerror(EEXIST));
}

void adopt_own_file(const std::filesystem::path& name, int fd) {
  struct stat st {};
  const int err = name.native().size() >= PATH_MAX ? ENAMETOOLONG : ::fstat(fd, &st) != 0 ? errno : 0;
  if (err != 0) {
    ::close(fd);
    open_failed(name, std::strerror(err));
  }
  const std::lock_guard<std::mutex> hold(own_mutex);
  for (OwnSlot& s : own_slots) {
    int free_slot = 0;
    if (!s.state.compare_exchange_strong(free_slot, 1)) continue;
    s.fd = fd;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    std::memcpy(s.name, name.c_str(), name.native().size() + 1);
    s.state.store(2);
    return;
  }
  ::close(fd);
  open_failed(name, "too many files of the program at once");
}

int make_own_file(const std::filesystem::path& name) {
  // A signal between the creation and the record would leave the file: it is
  // acted on once the file is owned, and removes it then.
  const HeldSignals hold;
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    if (err == EEXIST) {
      const std::string why = in_the_way(name);
      open_failed(name, why.empty() ? "the name holds a file this run did not make" : why);
    }
    open_failed(name, std::strerror(err));
  }
  // The lock goes with the open file; a second descriptor on it keeps it
  // after the caller closes its own.
  const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (held < 0 || ::flock(held, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (held >= 0) ::close(held);
    ::unlink(name.c_str());
    ::close(fd);
    open_failed(name, std::strerror(err));
  }
  try {
    adopt_own_file(name, held);
  } catch (...) {
    ::unlink(name.c_str());
    ::close(fd);
    throw;
  }
  return fd;
}

OwnState own_file_state(const std::filesystem::path& name) {
  const std::lock_guard<std::mutex> hold(own_mutex);
  const OwnSlot* s = own_slot(name);
  if (s == nullptr) return OwnState::not_made;
  return still_named(*s) ? OwnState::intact : OwnState::changed;
}

int own_file_descriptor(const std::filesystem::path& name) {
  const std::lock_guard<std::mutex> hold(own_mutex);
  const OwnSlot* s = own_slot(name);
  return s == nullptr ? -1 : s->fd;
}

std::string drop_own_file(const std::filesystem::path& name, bool remove) {
  const std::lock_guard<std::mutex> hold(own_mutex);
  OwnSlot* s = own_slot(name);
  if (s == nullptr) return {};
  std::string why;
  if (remove) {
    // Removed while the lock is still held: a process waiting for it finds
    // the name free or made anew, never a second holder of this file. A
    // name that cannot be looked at may still hold it: the reason is told.
    struct stat st {};
    if (::lstat(s->name, &st) != 0) {
      if (errno != ENOENT) why = std::strerror(errno);
    } else if (st.st_dev == s->dev && st.st_ino == s->ino && ::unlink(s->name) != 0 && errno != ENOENT) {
      why = std::strerror(errno);
    }
  }
  s->state.store(1);
  // The lock belongs to the open file, which a descriptor of the caller's
  // may still hold: it is let go here, not when the last one closes.
  ::flock(s->fd, LOCK_UN);
  ::close(s->fd);
  s->fd = -1;
  s->name[0] = '\0';
  s->state.store(0);
  return why;
}

bool held_by_another(const std::filesystem::path& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  {
    const std::lock_guard<std::mutex> hold(own_mutex);
    if (is_own_inode(st.st_dev, st.st_ino)) return false;
  }
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // Another user's private lock (mode 0600) cannot be looked at: its run may
  // be alive, and is not written over. A file of the user's own that the
  // user may not read (mode 000) is no lock of a run: the checks after this
  // one say what it is.
  if (fd < 0) return (errno == EACCES || errno == EPERM) && st.st_uid != ::geteuid();
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

std::string hold_in_place(const std::filesystem::path& name) {
  const int fd = open_in_place(name);
  if (fd < 0) return open_error(errno);
  const std::lock_guard<std::mutex> hold(hold_mutex);
  auto [it, added] = in_place_holds.emplace(name.native(), fd);
  if (!added) ::close(fd);
  return {};
}

void release_in_place_holds() {
  const std::lock_guard<std::mutex> hold(hold_mutex);
  for (const auto& [name, fd] : in_place_holds) ::close(fd);
  in_place_holds.clear();
}

void guard_run_files() {
  // Looked at on every call, not once: a signal set back to its default
  // since (a child process set up for a run) is guarded again.
  static std::mutex guard_mutex;
  const std::lock_guard<std::mutex> hold(guard_mutex);
  const auto at_default = [](int s) {
    struct sigaction was {};
    return ::sigaction(s, nullptr, &was) == 0 && (was.sa_flags & SA_SIGINFO) == 0 && was.sa_handler == SIG_DFL;
  };
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  // A write past the file size limit (ulimit -f) fails with EFBIG, as one to
  // a pipe whose reader has gone fails with EPIPE, instead of ending the
  // process with its files half written.
  for (int s : {SIGPIPE, SIGXFSZ}) {
    if (at_default(s)) ::sigaction(s, &ignore, nullptr);
  }
  struct sigaction end {};
  end.sa_handler = remove_own_files_and_end;
  // A held signal returns from the handler: what it interrupted goes on.
  end.sa_flags = SA_RESTART;
  ::sigemptyset(&end.sa_mask);
  const std::vector<int> ending = ending_signals();
  for (int s : ending) ::sigaddset(&end.sa_mask, s);
  // A signal the process was started to ignore, or that has a handler of
  // its own, is left as it is.
  for (int s : ending) {
    if (at_default(s)) ::sigaction(s, &end, nullptr);
  }
}

HeldSignals::HeldSignals() {
  for (;;) {
    int holds = signal_holds.load();
    if (holds >= 0) {
      if (signal_holds.compare_exchange_weak(holds, holds + 1)) return;
      continue;
    }
    // The process is ending on another thread: nothing more may change.
    ::pause();
  }
}

HeldSignals::~HeldSignals() {
  if (signal_holds.fetch_sub(1) != 1 || pending_signal.load() == 0) return;
  int free_now = 0;
  if (signal_holds.compare_exchange_strong(free_now, -1)) remove_own_files_and_raise(pending_signal.load());
}

std::string sync_folder_of(const std::filesystem::path& name) {
  const std::filesystem::path dir = name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  // Some file systems cannot sync a folder (EINVAL); their renames are as
  // safe as they get.
  const int err = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return err == 0 ? std::string() : std::strerror(err);
}

std::string write_protected(const std::filesystem::path& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES) return {};
  return "the file is write-protected";
}

std::string not_replaceable(const std::filesystem::path& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return {};
  const std::filesystem::path folder = name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return {};
  const uid_t user = ::geteuid();
  // The kernel's rule for a folder with the sticky bit (/tmp, a shared
  // project folder): a name in it is removed or renamed onto only by the
  // file's owner, the folder's owner or the super-user, whatever the file's
  // own permissions.
  if ((dir.st_mode & S_ISVTX) == 0 || user == 0 || st.st_uid == user || dir.st_uid == user) return {};
  return "another user's file in a shared folder, where only its owner may replace or remove it";
}

// The permissions and group of the file replaced go to the one that replaces
// it: a private report stays private. A new file has the permissions a
// created file gets. A file that cannot be given them (a group the user is
// no member of, a file system that refuses chmod or chown) keeps what it was
// made with, 0600 for a temporary file: what it has is said, as an input
// file another user can no longer read is a change the user must know of.
std::string keep_permissions(int fd, const std::filesystem::path& target) {
  const auto octal = [](mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return std::string(text);
  };
  struct stat now {};
  const bool known = ::fstat(fd, &now) == 0;
  struct stat old {};
  const bool earlier = ::stat(target.c_str(), &old) == 0;
  if (!earlier && errno != ENOENT) {
    // The earlier file is there but its permissions cannot be read: the new
    // file keeps the private ones it was made with rather than those of a
    // new file, which could show a private report to everyone.
    return std::string("the permissions of the earlier file (") + std::strerror(errno) + "): it has " +
           (known ? octal(now.st_mode) : std::string("other permissions"));
  }
  if (earlier) {
    std::string why;
    if (known && now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      why = std::string("the group of the earlier file (") + std::strerror(errno) + "): its group is " +
            std::to_string(now.st_gid) + " where the earlier file's was " + std::to_string(old.st_gid);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
      if (!why.empty()) why += "; nor ";
      why += std::string("the permissions of the earlier file (") + std::strerror(errno) + "): it has " +
             (known ? octal(now.st_mode) : std::string("other permissions")) + " where the earlier file had " +
             octal(old.st_mode);
    }
    return why;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) == 0) return {};
  return std::string("the permissions a new file gets (") + std::strerror(errno) + "): it has " +
         (known ? octal(now.st_mode) : std::string("other permissions")) + " where a new file gets " +
         octal(0666 & ~mask);
}

namespace {

// The six characters mkstemp puts in place of XXXXXX.
constexpr std::size_t unique_length = 6;
bool unique_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The name of a file Save makes beside `target` (its temporary file, a second
// name of the earlier file) up to the six characters of mkstemp's: a point,
// the target's name and a mark that no name a user gives is taken for. A
// name too long for the limit of one name is cut, and the cut name followed
// by a hash (FNV-1a) of the whole: the files beside two long names that
// begin alike are still told apart.
constexpr std::string_view save_mark = ".zandor-save-";
constexpr std::string_view kept_mark = ".zandor-kept-";
static_assert(save_mark.size() == kept_mark.size());

std::string beside_stem(const std::filesystem::path& target, std::string_view mark = save_mark) {
  std::string base = target.filename().string();
  if (base.size() + 1 + mark.size() + unique_length > NAME_MAX) {
    std::uint32_t hash = 2166136261u;
    for (const char c : base) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char hex[10];
    std::snprintf(hex, sizeof hex, ".%08x", static_cast<unsigned>(hash));
    base.resize(NAME_MAX - 1 - std::strlen(hex) - mark.size() - unique_length);
    base += hex;
  }
  return "." + base + std::string(mark);
}

bool same_inode(const std::filesystem::path& name, dev_t dev, ino_t ino) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino;
}

// Errors of flock that say the file system gives no advisory locks at all
// (a network file system without its lock service, some FUSE file systems),
// as opposed to a lock that failed.
bool no_lock_support(int err) { return err == ENOLCK || err == EOPNOTSUPP || err == EINVAL || err == ENOSYS; }

// Makes a file of the process's own beside `target`, under a name of the
// kind of beside_stem, exclusively and held under an exclusive advisory lock
// (another program's Save takes it for a live one's, not for one left); its
// descriptor and name, or -1 with `why`. Where the file system gives no
// locks the file is made all the same: another Save then cannot tell whose
// it is, and leaves it alone.
int make_own_file_beside(const std::filesystem::path& target, std::filesystem::path& made, std::string& why,
                         std::string_view mark = save_mark) {
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string pattern = (dir / (beside_stem(target, mark) + std::string(unique_length, 'X'))).string();
  // Another Save that finds the new file before it is locked takes it for
  // one a killed Save left: it removes it under a shared lock, which the
  // exclusive one here then meets, or before it, which the look at the name
  // after the lock then sees. Either way a name of its own is made again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkstemp creates exclusively: never through a link, never an existing
    // file. Created and recorded as the process's own under a hold (see
    // make_own_file).
    const HeldSignals hold;
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
      why = std::strerror(errno);
      return -1;
    }
    made = std::filesystem::path(buffer.data());
    const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    int err = held < 0 ? errno : 0;
    bool taken = false;
    if (held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        taken = true;
      } else if (!no_lock_support(errno)) {
        err = errno;
      }
    }
    // A look that fails is a failure of its own, not a file taken away.
    struct stat mine {};
    struct stat named {};
    if (err == 0 && !taken) {
      if (::fstat(fd, &mine) != 0) {
        err = errno;
      } else if (::lstat(made.c_str(), &named) != 0) {
        if (errno == ENOENT) {
          taken = true;
        } else {
          err = errno;
        }
      } else if (named.st_dev != mine.st_dev || named.st_ino != mine.st_ino) {
        taken = true;
      }
    }
    if (taken) {
      ::close(held);
      ::close(fd);
      continue;
    }
    if (err == 0) {
      try {
        adopt_own_file(made, held);
        return fd;
      } catch (const FileError& e) {
        // adopt_own_file has closed `held`.
        why = e.what();
        if (const auto open = why.find(" ("); open != std::string::npos && why.ends_with(")")) {
          why = why.substr(open + 2, why.size() - open - 3);
        }
      }
    } else {
      why = std::strerror(err);
      if (held >= 0) ::close(held);
    }
    ::unlink(made.c_str());
    ::close(fd);
    return -1;
  }
  why = "the files made beside it were taken away as soon as they were made";
  return -1;
}

std::string in_quotes(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// Errors of link(2) that say the file system gives no file a second name
// (FUSE and network file systems, FAT) or not this one (its owner's
// protected_hardlinks, its link count at the limit): the earlier file is
// then moved aside instead. Any other error is a failure of its own.
bool no_second_name(int err) {
  return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK || err == EXDEV;
}

// Gives the file at `own` a second name beside it of the kind made_beside
// names, chosen at random and taken exclusively (link never replaces a
// name); 0, or the errno.
int link_beside(const std::filesystem::path& own, std::filesystem::path& made) {
  static constexpr char characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::filesystem::path dir = own.has_parent_path() ? own.parent_path() : std::filesystem::path(".");
  const std::string stem = (dir / beside_stem(own)).string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char bytes[unique_length];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return errno == 0 ? EIO : errno;
    std::string name = stem;
    for (const unsigned char b : bytes) name += characters[b % (sizeof characters - 1)];
    if (::linkat(AT_FDCWD, own.c_str(), AT_FDCWD, name.c_str(), 0) == 0) {
      made = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}


}  // namespace

SetInPlace::~SetInPlace() {
  for (const Done& d : done_) {
    if (d.reserved) drop_own_file(d.kept, false);
  }
}

bool SetInPlace::place(const SetFile& file) {
  const auto fail = [this, &file](const std::filesystem::path& from, const std::filesystem::path& to, int err) {
    failure_ = file.written.empty() && to != file.own
                   ? "Unable to move file " + in_quotes(from) + " aside to " + in_quotes(to) + " (" + std::strerror(err) + ")"
                   : "Unable to rename " + in_quotes(from) + " to " + in_quotes(to) + " (" + std::strerror(err) + ")";
    return false;
  };
  // A look that fails stops the step before anything is done, with the
  // look's own reason.
  const auto not_seen = [this](const std::filesystem::path& name, int err) {
    failure_ = "Unable to look at file " + in_quotes(name) + " (" + std::strerror(err) + ")";
    return false;
  };
  Done d;
  d.file = file;
  struct stat st {};
  if (!file.written.empty()) {
    if (::lstat(file.written.c_str(), &st) != 0) return not_seen(file.written, errno);
    d.new_dev = st.st_dev;
    d.new_ino = st.st_ino;
  }
  // A name that lost the file looked at before its second name was given
  // (another program's Save of it renamed its own file there; a FUSE file
  // system whose own renames leave the name empty a moment) is looked at
  // again, a few times.
  constexpr int looks = 8;
  for (int look = 1;; ++look) {
    if (::lstat(file.own.c_str(), &st) != 0) {
      const int err = errno;
      if (err != ENOENT) return not_seen(file.own, err);
      if (file.written.empty()) return true;  // nothing to take out
      if (std::rename(file.written.c_str(), file.own.c_str()) != 0) return fail(file.written, file.own, errno);
      d.how = How::renamed;
      done_.push_back(d);
      return true;
    }
    d.dev = st.st_dev;
    d.ino = st.st_ino;
    if (file.written.empty()) break;
    if (::renameat2(AT_FDCWD, file.written.c_str(), AT_FDCWD, file.own.c_str(), RENAME_EXCHANGE) == 0) {
      d.how = How::exchanged;
      d.kept = file.written;
      note_kept(d);
      done_.push_back(d);
      return true;
    }
    // Only a file system that cannot exchange two names goes on: it keeps
    // the earlier file under a name of its own instead.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return fail(file.written, file.own, errno);
    if (!file.kept.empty()) break;
    // A second name of the earlier file, then the new one renamed over
    // the name: a process killed at any point leaves the name holding
    // the earlier file or the new one, never nothing.
    const int err = link_beside(file.own, d.kept);
    if (err == 0) {
      d.how = How::linked_half;
      note_kept(d);
      done_.push_back(d);
      if (std::rename(file.written.c_str(), file.own.c_str()) != 0) return fail(file.written, file.own, errno);
      done_.back().how = How::linked;
      return true;
    }
    if (err == ENOENT && look < looks) continue;
    if (!no_second_name(err)) {
      failure_ = "Unable to keep the earlier file " + in_quotes(file.own) + " under a second name (" +
                 std::strerror(err) + ")";
      return false;
    }
    break;
  }
  // The second name is made before the earlier file takes it, so that a
  // rename never replaces a file that is not the process's own. Made by a
  // Save, it is of the kind no write removes: between the two renames below
  // it holds the only copy of the earlier file.
  if (file.kept.empty()) {
    std::string why;
    const int fd = make_own_file_beside(file.own, d.kept, why, kept_mark);
    if (fd < 0) {
      failure_ = "Unable to make a file beside " + in_quotes(file.own) + " (" + why + ")";
      return false;
    }
    ::close(fd);
  } else {
    try {
      ::close(make_own_file(file.kept));
    } catch (const FileError& e) {
      failure_ = e.what();
      if (failure_.starts_with(" *** ERROR - ")) failure_.erase(0, 13);
      return false;
    }
    d.kept = file.kept;
  }
  d.reserved = true;
  if (std::rename(file.own.c_str(), d.kept.c_str()) != 0) {
    const int err = errno;
    if (std::string why = drop_own_file(d.kept, true); !why.empty()) {
      not_removed_.push_back({d.kept, file.own, true, std::move(why)});
    }
    return fail(file.own, d.kept, err);
  }
  d.how = How::aside_half;
  note_kept(d);
  done_.push_back(d);
  if (file.written.empty()) {
    done_.back().how = How::aside;
    return true;
  }
  // Between the two renames the name holds nothing: a process killed there
  // leaves the earlier file under its second name.
  if (std::rename(file.written.c_str(), file.own.c_str()) != 0) return fail(file.written, file.own, errno);
  done_.back().how = How::aside;
  return true;
}

bool SetInPlace::sync_folders() {
  std::vector<std::string> folders;
  for (const Done& d : done_) {
    const std::string folder = d.file.own.has_parent_path() ? d.file.own.parent_path().string() : ".";
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  for (const std::string& folder : folders) {
    if (const std::string why = sync_folder_of(std::filesystem::path(folder) / "-"); !why.empty()) {
      failure_ = "Unable to write the folder " + in_quotes(folder) + " to the disk (" + why + ")";
      return false;
    }
  }
  return true;
}

void SetInPlace::note_kept(Done& d) {
  // The earlier file is the one the name held when the second name took
  // it: another program may have replaced the file looked at before (two
  // Saves of one name at once). The second name is this set's own either
  // way, and goes with what it holds.
  struct stat st {};
  if (::lstat(d.kept.c_str(), &st) == 0) {
    d.dev = st.st_dev;
    d.ino = st.st_ino;
  } else if (errno != ENOENT) {
    d.kept_unseen = true;
  }
}

void SetInPlace::remove_kept(const Done& d) {
  struct stat st {};
  if (::lstat(d.kept.c_str(), &st) != 0) {
    // Gone (another Save of the name removed the earlier file it replaced
    // too), or there and not to be looked at: named.
    if (errno != ENOENT) not_removed_.push_back({d.kept, d.file.own, false, std::strerror(errno)});
    return;
  }
  if (!d.kept_unseen && (st.st_dev != d.dev || st.st_ino != d.ino)) return;  // another's since
  if (::unlink(d.kept.c_str()) != 0 && errno != ENOENT) {
    not_removed_.push_back({d.kept, d.file.own, false, std::strerror(errno)});
  }
}

void SetInPlace::finish() {
  for (const Done& d : done_) {
    if (d.how == How::exchanged || d.how == How::aside || d.how == How::linked) remove_kept(d);
  }
}

bool SetInPlace::undo() {
  for (auto d = done_.rbegin(); d != done_.rend(); ++d) {
    const SetFile& f = d->file;
    int err = 0;
    switch (d->how) {
      case How::renamed:
        if (std::rename(f.own.c_str(), f.written.c_str()) != 0) err = errno;
        break;
      case How::exchanged:
        if (::renameat2(AT_FDCWD, f.written.c_str(), AT_FDCWD, f.own.c_str(), RENAME_EXCHANGE) != 0) err = errno;
        break;
      case How::aside:
        if (!f.written.empty() && std::rename(f.own.c_str(), f.written.c_str()) != 0) {
          err = errno;
          break;
        }
        if (std::rename(d->kept.c_str(), f.own.c_str()) != 0) {
          err = errno;
          // The name holds the new file rather than nothing.
          if (!f.written.empty()) std::rename(f.written.c_str(), f.own.c_str());
        }
        break;
      case How::aside_half:
        if (std::rename(d->kept.c_str(), f.own.c_str()) != 0) err = errno;
        break;
      case How::linked:
        // The new file back under its own name, then the earlier one renamed
        // over the name: the name holds one of the two throughout.
        if (same_inode(f.own, d->new_dev, d->new_ino)) (void)::link(f.own.c_str(), f.written.c_str());
        if (std::rename(d->kept.c_str(), f.own.c_str()) != 0) err = errno;
        break;
      case How::linked_half:
        // The name never stopped holding the earlier file: its second name
        // goes, or is named.
        remove_kept(*d);
        break;
    }
    d->back = err == 0;
    if (err != 0 && not_back_.empty()) not_back_ = in_quotes(f.own) + " (" + std::strerror(err) + ")";
  }
  return not_back_.empty();
}

std::vector<SetInPlace::Left> SetInPlace::left() const {
  std::vector<Left> out;
  for (const Done& d : done_) {
    if (d.back) continue;
    Left l;
    l.own = d.file.own;
    struct stat st {};
    if (::lstat(d.file.own.c_str(), &st) != 0) {
      l.holds = Left::Holds::nothing;
    } else if (st.st_dev == d.new_dev && st.st_ino == d.new_ino) {
      l.holds = Left::Holds::new_file;
    }
    if (d.how != How::renamed && l.holds != Left::Holds::earlier && same_inode(d.kept, d.dev, d.ino)) {
      l.earlier_kept = d.kept;
    }
    out.push_back(l);
  }
  return out;
}

namespace {

bool named_beside(const std::filesystem::path& target, std::string_view entry, std::string_view mark) {
  const std::string stem = beside_stem(target, mark);
  return entry.size() == stem.size() + unique_length && entry.starts_with(stem) &&
         std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(stem.size()), entry.end(), unique_character);
}

// The names in the folder of `target` that `pick` takes, sorted.
std::vector<std::string> names_beside(const std::filesystem::path& target,
                                      const std::function<bool(std::string_view)>& pick) {
  std::vector<std::string> names;
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return names;
  while (const dirent* e = ::readdir(folder)) {
    if (pick(e->d_name)) names.emplace_back(e->d_name);
  }
  ::closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool made_beside(const std::filesystem::path& target, std::string_view entry) {
  return named_beside(target, entry, save_mark);
}

bool kept_aside(const std::filesystem::path& target, std::string_view entry) {
  return named_beside(target, entry, kept_mark);
}

std::vector<std::filesystem::path> kept_aside_files(const std::filesystem::path& target) {
  std::vector<std::filesystem::path> out;
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  for (const std::string& entry :
       names_beside(target, [&target](std::string_view e) { return kept_aside(target, e); })) {
    struct stat st {};
    if (::lstat((dir / entry).c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(dir / entry);
  }
  return out;
}

namespace {

// Whether a file beside the target is a live Save's: held under its lock,
// free, or not to be told (no locks on the file system, or the look failed).
enum class LockState { free, held, unknown, gone };
// A free file is handed back open under its shared lock (`held`), which
// is kept while it is removed: a Save that made it a moment ago then fails
// to lock it and makes another, never writing into a removed name.
LockState lock_state(const std::filesystem::path& name, const struct stat& st, std::string& why, int& held) {
  held = -1;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return LockState::gone;  // removed meanwhile, by its own Save
  if (fd < 0) {
    // A file of the user's own that the user may not read (mode 000) is no
    // live Save's: a Save's file is readable by its owner while it writes.
    if ((errno == EACCES || errno == EPERM) && st.st_uid == ::geteuid()) return LockState::free;
    why = std::strerror(errno);
    return LockState::unknown;
  }
  if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
    held = fd;
    return LockState::free;
  }
  const LockState state = errno == EWOULDBLOCK ? LockState::held : LockState::unknown;
  if (state == LockState::unknown) why = std::strerror(errno);
  ::close(fd);
  return state;
}

// Removes the files beside `target` that a Save of it made (made_beside) and
// left: regular files of one name and of this user that no live process
// holds (a Save of the name in another program is under way). The earlier
// file this process replaced (`earlier`, its device and inode), which it
// holds itself, goes too, under either kind of name. Those that cannot be
// removed are returned, and those left alone and named: one whose owner no
// lock tells (another Save may be writing it), and one kept aside by a
// Save that was cut off (it may be the only copy of an earlier file).
std::vector<LeftBeside> remove_left_beside(const std::filesystem::path& target, const struct stat& earlier) {
  std::vector<LeftBeside> left;
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::vector<std::string> names = names_beside(
      target, [&target](std::string_view e) { return made_beside(target, e) || kept_aside(target, e); });
  for (const std::string& entry : names) {
    const std::filesystem::path name = dir / entry;
    const bool aside = kept_aside(target, entry);
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) {
      // Removed meanwhile by its own Save, or not to be looked at: named.
      if (errno != ENOENT) left.push_back({name, false, std::strerror(errno)});
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    const bool replaced = earlier.st_nlink != 0 && st.st_dev == earlier.st_dev && st.st_ino == earlier.st_ino;
    if (!aside && (st.st_nlink != 1 || st.st_uid != ::geteuid())) continue;
    int held = -1;
    if (!replaced) {
      {
        const std::lock_guard<std::mutex> hold(own_mutex);
        if (is_own_inode(st.st_dev, st.st_ino)) continue;
      }
      std::string why;
      const LockState state = lock_state(name, st, why, held);
      if (state == LockState::held || state == LockState::gone) continue;
      // An empty one is the name a Save killed before it moved the earlier
      // file there had made for it; the name holds a file again.
      if (aside && (st.st_size != 0 || state == LockState::unknown)) {
        if (held >= 0) ::close(held);
        left.push_back({name, false, "", false, true});
        continue;
      }
      if (state == LockState::unknown) {
        left.push_back({name, false, "no lock tells whether another Save still writes it: " + why, true, false});
        continue;
      }
    }
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) left.push_back({name, replaced, std::strerror(errno)});
    if (held >= 0) ::close(held);
  }
  return left;
}

// Empty while the name of the process's own file `name` still holds the
// file it made; otherwise why not, a look that failed with its own reason.
std::string own_file_changed(const std::filesystem::path& name) {
  const std::string lost = "the temporary file was removed or replaced";
  const std::lock_guard<std::mutex> hold(own_mutex);
  const OwnSlot* s = own_slot(name);
  if (s == nullptr) return lost;
  struct stat st {};
  if (::lstat(s->name, &st) != 0) return errno == ENOENT ? lost : std::strerror(errno);
  return st.st_dev == s->dev && st.st_ino == s->ino ? std::string() : lost;
}

// Lets the new file of a write that failed go, removing it; where it cannot
// be, the words that name it.
std::string new_file_left(const std::filesystem::path& temp) {
  const std::string why = drop_own_file(temp, true);
  return why.empty() ? std::string() : "; the new file could not be removed (" + why + "): it is left as " + in_quotes(temp);
}

}  // namespace

std::string write_file_safely(const std::filesystem::path& name, std::string_view text, std::vector<LeftBeside>* left,
                              std::string* permissions) {
  if (left != nullptr) left->clear();
  if (permissions != nullptr) permissions->clear();
  guard_run_files();
  const OutputPlace place = output_place(name);
  if (place.folder) return std::strerror(EISDIR);
  int err = 0;
  if (place.in_place) {
    const int fd = open_in_place(name);
    if (fd < 0) return open_error(errno);
    const bool written = write_all(fd, text, err);
    if (::close(fd) != 0 && written) err = errno;
    return err == 0 ? std::string() : std::strerror(err);
  }
  const std::filesystem::path& target = place.target;
  if (const std::string why = write_protected(target); !why.empty()) return why;
  if (const std::string why = not_replaceable(target); !why.empty()) return why;
  std::filesystem::path temp;
  std::string why;
  const int fd = make_own_file_beside(target, temp, why);
  if (fd < 0) return why;
  std::string not_kept;
  if (write_all(fd, text, err)) {
    not_kept = keep_permissions(fd, target);
    if (::fsync(fd) != 0) err = errno;
  }
  if (::close(fd) != 0 && err == 0) err = errno;
  why = err == 0 ? std::string() : std::strerror(err);
  if (why.empty()) why = own_file_changed(temp);
  if (!why.empty()) return why + new_file_left(temp);
  // The earlier file, held under a lock while it is replaced: under a second
  // name beside the target it is a live Save's, which another program's Save
  // leaves alone. One that cannot be opened or locked is replaced all the same.
  struct stat earlier {};
  int earlier_fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (earlier_fd >= 0 && (::fstat(earlier_fd, &earlier) != 0 || ::flock(earlier_fd, LOCK_EX | LOCK_NB) != 0)) {
    earlier = {};
    ::close(earlier_fd);
    earlier_fd = -1;
  }
  // The earlier file is kept until the folder is on the disk; a failure
  // puts it back, as the engine's set is put back.
  const HeldSignals hold;
  SetInPlace set;
  if (set.place({temp, target, {}}) && set.sync_folders()) {
    set.finish();
    drop_own_file(temp, false);
    // The name holds the new file: a second name of the earlier one that
    // could not be removed just now, and what a Save of the name that was
    // killed or met a fault left, are of no more use.
    std::vector<LeftBeside> not_removed = remove_left_beside(target, earlier);
    for (const SetInPlace::NotRemoved& n : set.not_removed()) {
      if (std::any_of(not_removed.begin(), not_removed.end(), [&n](const LeftBeside& l) { return l.name == n.name; }))
        continue;
      struct stat st {};
      if (::lstat(n.name.c_str(), &st) != 0 && errno == ENOENT) continue;
      not_removed.push_back({n.name, true, n.why});
    }
    if (earlier_fd >= 0) ::close(earlier_fd);
    if (left != nullptr) *left = std::move(not_removed);
    if (permissions != nullptr) *permissions = std::move(not_kept);
    return {};
  }
  why = set.failure();
  if (!set.undo()) {
    // The new file holds the name; the earlier one is named, not removed.
    for (const SetInPlace::Left& l : set.left()) {
      why += "; the earlier file could not be put back: " + set.not_back();
      if (!l.earlier_kept.empty()) {
        why += "; it is kept as " + in_quotes(l.earlier_kept);
        // A copy kept aside is never removed by a Save: the name may hold
        // nothing, and it the only copy.
        if (!kept_aside(target, l.earlier_kept.filename().string())) why += " until the next Save of this name";
      }
    }
  }
  for (const SetInPlace::NotRemoved& n : set.not_removed()) {
    struct stat st {};
    if (::lstat(n.name.c_str(), &st) != 0 && errno == ENOENT) continue;
    if (why.find(in_quotes(n.name)) != std::string::npos) continue;
    why += "; " + in_quotes(n.name) + " could not be removed (" + n.why + ")";
  }
  why += new_file_left(temp);
  if (earlier_fd >= 0) ::close(earlier_fd);
  return why;
}

}  // namespace zandor
