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
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zandor::testing_support {

// A fault on one kind of call: the `nth` call of its kind that matches (the
// first by default; every one when `every`) fails with `error`, or `signal`
// is sent to the process as the call begins (the call then goes on, unless
// the signal ends the process first). The kinds: a rename onto `name` (an
// exchange of two names included), a rename from `name`, the removal of
// `name`, a sync of a folder, the first exclusive advisory lock, any
// exchange of two names (a file system that cannot: `every` with EINVAL).
struct SyscallFault {
  enum class Call { none, rename_onto, remove, folder_sync, lock, exchange, rename_from };
  Call call = Call::none;
  std::string name;  // the full name, for the renames and the removal
  int error = 0;
  int signal = 0;
  int nth = 1;
  bool every = false;
  bool name_is_start = false;  // `name` matches every name that starts with it
};

inline bool syscall_fault_matches(const SyscallFault& f, int nr, const std::uint64_t (&args)[6]) {
  const auto named = [&f, &args](int i) {
    const std::string_view text(reinterpret_cast<const char*>(args[i]));
    return f.name_is_start ? text.starts_with(f.name) : text == f.name;
  };
  using Call = SyscallFault::Call;
  if (f.call == Call::exchange) return nr == SYS_renameat2 && (args[4] & RENAME_EXCHANGE) != 0;
  switch (nr) {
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
      return f.call == Call::lock && (args[1] & LOCK_EX) != 0;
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
        if (fault.every || seen[i] == fault.nth) {
          if (fault.error != 0) {
            resp.flags = 0;
            resp.error = -fault.error;
          } else {
            ::kill(::getpid(), fault.signal);
          }
        }
        break;
      }
      ::ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, &resp);
    }
  }).detach();
  const unsigned calls[] = {SYS_rename, SYS_renameat, SYS_renameat2, SYS_unlink, SYS_unlinkat, SYS_fsync, SYS_flock};
  constexpr unsigned k = std::size(calls);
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
