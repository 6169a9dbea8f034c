#pragma once
// Faults put on the file steps of a process (for a child process of a test:
// the filter stays with the process): a seccomp filter hands each rename,
// removal, sync and advisory lock to a thread of the process's own, which
// lets the call go on, makes it fail with an error, or sends a signal to the
// process just as the call begins (SIGKILL: the call is not made, the
// waiting call being killable only). The calls are matched by kind and by
// name, the name given whole or as the start of a name (the files a program
// makes with mkstemp have six characters of their own at the end).
#include <fcntl.h>
#include <signal.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zandor::testing_support {

// A fault on one kind of call: the `nth` call of its kind that matches (the
// first by default; every one when `every`) fails with `error`, and/or
// `signal` is sent to the process as the call begins (the call then goes
// on or fails, unless the signal ends the process first; a handled signal
// is handled before the process makes its next call). The kinds: a rename onto `name` (an
// exchange of two names included), a rename from `name`, the removal of
// `name`, a sync of a folder, the first exclusive advisory lock, any
// exchange of two names (a file system that cannot: `every` with EINVAL),
// a second name given to a file (`name`: the new name, or its start; empty:
// any), any advisory lock (shared or exclusive: a file system without
// locks), a change of a file's permissions or group, and any call of the
// file steps (`any`: the renames, removals, links, syncs, locks, changes of
// permissions and group, and the opens, writes and closes, counted in the
// order they come; with it, those three are handed over as well), and a
// look at a file (`look`: stat, lstat or fstat, matched by the name looked
// at or the name of the descriptor; handed over only where such a fault is
// given, and then counted by `any` too).
struct SyscallFault {
  enum class Call { none, rename_onto, remove, folder_sync, lock, exchange, rename_from, link, any_lock, chmod, chown, any, look };
  Call call = Call::none;
  std::string name;  // the full name, for the renames and the removal
  int error = 0;
  int signal = 0;
  int nth = 1;
  bool every = false;
  bool name_is_start = false;  // `name` matches every name that starts with it
  // Where each call this fault counts is told, one line each: its count,
  // the call and the names it is made on (a descriptor's by /proc/self/fd).
  int trace_fd = -1;
};

// Whether a newfstatat or statx looks at the descriptor itself (fstat: an
// empty name with AT_EMPTY_PATH) rather than at a name.
inline bool syscall_look_at_descriptor(int nr, const std::uint64_t (&args)[6]) {
  const std::uint64_t flags = nr == SYS_newfstatat ? args[3] : args[2];
  return (flags & AT_EMPTY_PATH) != 0 && *reinterpret_cast<const char*>(args[1]) == '\0';
}

// The name of a descriptor of the process (by /proc/self/fd), or "fd N".
inline std::string syscall_descriptor_name(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n < 0 ? std::string("fd ") + std::to_string(fd) : std::string(target, static_cast<std::size_t>(n));
}

// One line of a fault's trace (see SyscallFault::trace_fd).
inline std::string syscall_trace_line(int count, int nr, const std::uint64_t (&args)[6]) {
  const auto text = [&args](int i) { return std::string(reinterpret_cast<const char*>(args[i])); };
  const auto of_fd = [&args](int i) { return syscall_descriptor_name(static_cast<int>(args[i])); };
  std::string what;
  switch (nr) {
    case SYS_rename: what = "rename " + text(0) + " " + text(1); break;
    case SYS_renameat: what = "rename " + text(1) + " " + text(3); break;
    case SYS_renameat2:
      what = ((args[4] & RENAME_EXCHANGE) != 0 ? "exchange " : "rename ") + text(1) + " " + text(3);
      break;
    case SYS_unlink: what = "unlink " + text(0); break;
    case SYS_unlinkat: what = "unlink " + text(1); break;
    case SYS_link: what = "link " + text(0) + " " + text(1); break;
    case SYS_linkat: what = "link " + text(1) + " " + text(3); break;
    case SYS_open: what = "open " + text(0); break;
    case SYS_openat: what = "open " + text(1); break;
    case SYS_fsync: what = "fsync " + of_fd(0); break;
    case SYS_flock: what = ((args[1] & LOCK_EX) != 0 ? "flock ex " : (args[1] & LOCK_SH) != 0 ? "flock sh " : "flock un ") + of_fd(0); break;
    case SYS_write: what = "write " + of_fd(0); break;
    case SYS_close: what = "close " + of_fd(0); break;
    case SYS_fchmod: what = "fchmod " + of_fd(0); break;
    case SYS_fchown: what = "fchown " + of_fd(0); break;
    case SYS_stat: what = "stat " + text(0); break;
    case SYS_lstat: what = "lstat " + text(0); break;
    case SYS_fstat: what = "fstat " + of_fd(0); break;
    case SYS_newfstatat:
    case SYS_statx:
      what = syscall_look_at_descriptor(nr, args) ? "fstat " + of_fd(0) : "stat " + text(1);
      break;
    default: what = "call " + std::to_string(nr); break;
  }
  return std::to_string(count) + " " + what + "\n";
}

inline bool syscall_fault_matches(const SyscallFault& f, int nr, const std::uint64_t (&args)[6]) {
  const auto is_named = [&f](std::string_view text) { return f.name_is_start ? text.starts_with(f.name) : text == f.name; };
  const auto named = [&args, &is_named](int i) { return is_named(reinterpret_cast<const char*>(args[i])); };
  using Call = SyscallFault::Call;
  if (f.call == Call::exchange) return nr == SYS_renameat2 && (args[4] & RENAME_EXCHANGE) != 0;
  if (f.call == Call::any) return true;
  switch (nr) {
    case SYS_stat:
    case SYS_lstat:
      return f.call == Call::look && named(0);
    case SYS_fstat:
      return f.call == Call::look && is_named(syscall_descriptor_name(static_cast<int>(args[0])));
    case SYS_newfstatat:
    case SYS_statx:
      if (f.call != Call::look) return false;
      return syscall_look_at_descriptor(nr, args) ? is_named(syscall_descriptor_name(static_cast<int>(args[0])))
                                                  : named(1);
    case SYS_link:
      return f.call == Call::link && (f.name.empty() || named(1));
    case SYS_linkat:
      return f.call == Call::link && (f.name.empty() || named(3));
    case SYS_fchmod:
    case SYS_fchmodat:
    case SYS_chmod:
      return f.call == Call::chmod;
    case SYS_fchown:
    case SYS_fchownat:
    case SYS_chown:
    case SYS_lchown:
      return f.call == Call::chown;
    case SYS_rename:
      return (f.call == Call::rename_onto && named(1)) || (f.call == Call::rename_from && named(0));
    case SYS_renameat:
    case SYS_renameat2:
      return (f.call == Call::rename_onto && named(3)) || (f.call == Call::rename_from && named(1));
    case SYS_unlink:
      return f.call == Call::remove && named(0);
    case SYS_unlinkat:
      return f.call == Call::remove && named(1);
    case SYS_fsync: {
      struct stat st {};
      return f.call == Call::folder_sync && ::fstat(static_cast<int>(args[0]), &st) == 0 && S_ISDIR(st.st_mode);
    }
    case SYS_flock:
      return (f.call == Call::lock && (args[1] & LOCK_EX) != 0) || f.call == Call::any_lock;
    default:
      return false;
  }
}

// Puts the faults on the calling thread (and the threads it starts); a call
// is counted by the first fault whose kind it is, so an exchange refused by
// an `every` fault listed first is not counted as a rename by the next. The
// thread that answers is started first, so that its own calls pass. False
// when the system has no seccomp notifications. Once per process.
inline bool install_syscall_faults(const std::vector<SyscallFault>& faults) {
  static std::atomic<int> listener{-1};
  std::thread([faults] {
    while (listener.load() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int fd = listener.load();
    std::vector<int> seen(faults.size(), 0);
    for (;;) {
      seccomp_notif req{};
      if (::ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, &req) != 0) {
        if (errno == EINTR) continue;
        return;
      }
      seccomp_notif_resp resp{};
      resp.id = req.id;
      resp.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
      std::uint64_t args[6];
      for (int i = 0; i < 6; ++i) args[i] = req.data.args[i];
      for (std::size_t i = 0; i < faults.size(); ++i) {
        const SyscallFault& fault = faults[i];
        if (!syscall_fault_matches(fault, req.data.nr, args)) continue;
        ++seen[i];
        if (fault.trace_fd >= 0) {
          const std::string line = syscall_trace_line(seen[i], req.data.nr, args);
          // Written before the call goes on or the signal is sent: the trace
          // holds the call the process ended at.
          (void)!::write(fault.trace_fd, line.data(), line.size());
        }
        if (fault.every || seen[i] == fault.nth) {
          if (fault.signal != 0) ::kill(::getpid(), fault.signal);
          if (fault.error != 0) {
            resp.flags = 0;
            resp.error = -fault.error;
          }
        }
        break;
      }
      ::ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, &resp);
    }
  }).detach();
  std::vector<unsigned> calls = {SYS_rename,  SYS_renameat, SYS_renameat2, SYS_unlink, SYS_unlinkat, SYS_fsync,
                                 SYS_flock,   SYS_link,     SYS_linkat,    SYS_fchmod, SYS_fchmodat, SYS_chmod,
                                 SYS_fchown,  SYS_fchownat, SYS_chown,     SYS_lchown};
  // Opens, writes, closes and looks are many (a report is written line by
  // line, a name looked at before each step): handed over only where a
  // fault counts them.
  for (const SyscallFault& f : faults) {
    if (f.call != SyscallFault::Call::any) continue;
    calls.insert(calls.end(), {SYS_open, SYS_openat, SYS_write, SYS_close});
    break;
  }
  for (const SyscallFault& f : faults) {
    if (f.call != SyscallFault::Call::look) continue;
    calls.insert(calls.end(), {SYS_stat, SYS_lstat, SYS_fstat, SYS_newfstatat, SYS_statx});
    break;
  }
  const unsigned k = static_cast<unsigned>(calls.size());
  std::vector<sock_filter> program{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  for (unsigned i = 0; i < k; ++i) {
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls[i], static_cast<unsigned char>(k - i), 0));
  }
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
  const sock_fprog fprog{static_cast<unsigned short>(program.size()), program.data()};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  // Killable only, once the call is taken up: a signal the process handles
  // is delivered after the call, as it is after a rename that takes no time.
  const long fd = ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                            SECCOMP_FILTER_FLAG_NEW_LISTENER | SECCOMP_FILTER_FLAG_WAIT_KILLABLE_RECV, &fprog);
  if (fd < 0) return false;
  listener.store(static_cast<int>(fd));
  return true;
}

}  // namespace zandor::testing_support
