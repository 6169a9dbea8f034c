// Whole runs whose input, report or own files meet something already in the
// folder: a file of the run's names, a link, a FIFO, a device, a descriptor.
// Each run is a child process of its own (a hang is killed and reported, a
// descriptor can be redirected) in a scratch folder that already holds an
// earlier run's report and results. Afterwards the input's bytes are the
// same, nothing outside the run's names has changed, the earlier results are
// either intact (a refused run) or replaced whole, and nothing of the run is
// left beside its files.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zandor/common/output_files.h"
#include "zandor/common/testing/scratch_folder.h"
#include "zandor/common/testing/syscall_faults.h"
#include "zandor/driver/engine_main.h"
#include "zandor/platform/headless.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;

using testing_support::file_bytes;
using testing_support::folder_entries;
using testing_support::make_scratch_folder;
using testing_support::put_file;

// A character device of the scratch folder's own: (1, 3) takes every byte
// written, (1, 7) refuses them (no space left). Needs the right to make
// device nodes.
bool make_device(const fs::path& p, unsigned minor) {
  return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0;
}

struct Outcome {
  int status = -1;
  bool hung = false;
  std::string console;
};

// Runs the engine with `arguments` in a child whose standard output goes to
// `console` and, when `descriptor` is not -1, whose descriptor of that number
// goes to `descriptor_file`; killed after a minute.
Outcome run_child(const std::vector<std::string>& arguments, const fs::path& console, int descriptor,
                  const fs::path& descriptor_file) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::dup2(out, 1) < 0) ::_exit(120);
    if (descriptor != -1) {
      const int fd = ::open(descriptor_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::dup2(fd, descriptor) < 0) ::_exit(121);
    }
    platform::HeadlessOptions o;
    o.arguments = arguments;
    o.unattended = true;
    o.echo_to_stdout = true;
    o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
    int status = 125;
    {
      platform::HeadlessPlatform p(o);
      status = run_engine(p);
    }
    std::fflush(nullptr);
    ::_exit(status);
  }
  Outcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int raw = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &raw, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &raw, 0);
      outcome.hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!outcome.hung && WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
  outcome.console = file_bytes(console);
  return outcome;
}

class RunFileNames : public ::testing::Test {
 protected:
  void SetUp() override {
    logs_ = make_scratch_folder("zandor_names_logs");
    model_ = file_bytes(fs::path(ZANDOR_SOURCE_DIR) / "examples" / "pier.in");
  }
  void TearDown() override {
    fs::remove_all(logs_);
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // A new scratch folder holding case.in and an earlier run's case.out and results.
  void fresh_folder() {
    if (!dir_.empty()) fs::remove_all(dir_);
    dir_ = make_scratch_folder("zandor_names");
    put_file(dir_ / "case.in", model_);
    const Outcome first = run({"i:" + (dir_ / "case.in").string(), "o:" + (dir_ / "case.out").string()});
    ASSERT_EQ(first.status, 0) << first.console;
  }

  Outcome run(std::vector<std::string> options, int descriptor = -1) {
    options.insert(options.begin(), "zandor");
    return run_child(options, logs_ / "console.txt", descriptor, logs_ / "descriptor.txt");
  }

  fs::path logs_;
  fs::path dir_;
  std::string model_;
};

// The earlier run's result files, which every run below must keep or replace whole.
// (case.STR is written too, and is checked with them in the second table.)
const char* const result_names[] = {"case.PLF", "case.NCV", "case.VMD", "case.SOI", "case.SLI",
                                    "case.PIL", "case.AXL", "case.MOM"};

TEST_F(RunFileNames, NamesThatMeetAreRefusedOrWrittenThroughUntouched) {
  enum class Expect { refused, written };
  struct Case {
    const char* what;
    // Makes what the folder holds before the run; false when it cannot here.
    std::function<bool(const fs::path&)> plant;
    std::string input;   // in the folder
    std::string report;  // in the folder, or an absolute name
    Expect expect;
    const char* message;  // a piece of the console
    // Written: where the report is to be found (in the folder, or
    // "descriptor" for the redirected descriptor's file), and the names
    // besides the report and the results that may change.
    const char* report_lands = "";
    int descriptor = -1;
  };
  const auto nothing = [](const fs::path&) { return true; };
  const auto copy_input_to = [this](const char* name) {
    return [this, name](const fs::path& d) {
      put_file(d / name, model_);
      return true;
    };
  };
  const auto link = [](const char* name, std::string to) {
    return [name, to](const fs::path& d) {
      fs::create_symlink(to, d / name);
      return true;
    };
  };
  const auto victim_link = [](const char* name) {
    return [name](const fs::path& d) {
      put_file(d / "victim.txt", "the victim's own text\n");
      fs::create_symlink(d / "victim.txt", d / name);
      return true;
    };
  };
  const char* refused_link = "(the name is taken by a symbolic link)";
  static const std::string long_base(248, 'b');
  static const std::string long_input = long_base + ".in";
  const Case cases[] = {
      {"an input named as the results' lock", copy_input_to("case.lock"), "case.lock", "case.out", Expect::refused,
       "The input file \"DIR/case.lock\" is the lock file of the result files \"DIR/case.lock\""},
      {"an input named as the report's lock", copy_input_to("case.out.lock"), "case.out.lock", "case.out",
       Expect::refused, "is the lock file of the report \"DIR/case.out.lock\""},
      {"an input named as the report's temporary file", copy_input_to("case.out.tmp"), "case.out.tmp", "case.out",
       Expect::refused, "is the temporary file of the report \"DIR/case.out.tmp\""},
      {"a second name of the input at the report's temporary file",
       [](const fs::path& d) {
         fs::create_hard_link(d / "case.in", d / "case.out.tmp");
         return true;
       },
       "case.in", "case.out", Expect::refused, "is the temporary file of the report \"DIR/case.out.tmp\""},
      {"a report named as the results' lock", nothing, "case.in", "case.lock", Expect::refused,
       "The report \"DIR/case.lock\" is the lock file of the result files"},
      {"an input named as the soil result file", copy_input_to("case.SOI"), "case.SOI", "case.out",
       Expect::refused, "is the result file \"DIR/case.SOI\""},
      {"an input named as the plot file", copy_input_to("case.PLF"), "case.PLF", "case.out", Expect::refused,
       "is the result file \"DIR/case.PLF\""},
      {"an input named as the closing file", copy_input_to("case.NCV"), "case.NCV", "case.out", Expect::refused,
       "is the result file \"DIR/case.NCV\""},
      {"a link at the report's temporary file", victim_link("case.out.tmp"), "case.in", "case.out",
       Expect::refused, refused_link},
      {"a link at the plot file's temporary file", victim_link("case.PLF.tmp"), "case.in", "case.out",
       Expect::refused, refused_link},
      {"a link at the closing file's temporary file", victim_link("case.NCV.tmp"), "case.in", "case.out",
       Expect::refused, refused_link},
      {"a dangling link at the results' lock", link("case.lock", "made_by_the_lock"), "case.in", "case.out",
       Expect::refused, refused_link},
      {"a dangling link at the report's lock", link("case.out.lock", "made_by_the_lock"), "case.in", "case.out",
       Expect::refused, refused_link},
      {"a FIFO at the report's temporary file",
       [](const fs::path& d) { return ::mkfifo((d / "case.out.tmp").c_str(), 0644) == 0; }, "case.in", "case.out",
       Expect::refused, "(the name is taken by a FIFO)"},
      {"a folder at the results' lock",
       [](const fs::path& d) { return fs::create_directory(d / "case.lock"); }, "case.in", "case.out",
       Expect::refused, "(the name is taken by a folder)"},
      {"a report that is a FIFO nobody reads",
       [](const fs::path& d) { return ::mkfifo((d / "pipe").c_str(), 0644) == 0; }, "case.in", "pipe",
       Expect::refused, "Unable to open file \"DIR/pipe\" (a FIFO that nobody reads)"},
      {"a report that is a link to a regular file",
       [](const fs::path& d) {
         put_file(d / "target.txt", "earlier text\n");
         fs::create_symlink("target.txt", d / "link.out");
         return true;
       },
       "case.in", "link.out", Expect::written, "", "target.txt"},
      {"a report that is a device", [](const fs::path& d) { return make_device(d / "null", 3); }, "case.in", "null",
       Expect::written, ""},
      {"a result file that is a device", [](const fs::path& d) {
         fs::remove(d / "case.SOI");
         return make_device(d / "case.SOI", 3);
       },
       "case.in", "case.out", Expect::written, "", "case.out"},
      {"two result files sent to one device",
       [](const fs::path& d) {
         fs::remove(d / "case.AXL");
         fs::remove(d / "case.MOM");
         fs::create_symlink("null", d / "case.AXL");
         fs::create_symlink("null", d / "case.MOM");
         return make_device(d / "null", 3);
       },
       "case.in", "case.out", Expect::written, "", "case.out"},
      {"a result file that is a link to itself",
       [](const fs::path& d) {
         fs::remove(d / "case.VMD");
         fs::create_symlink("case.VMD", d / "case.VMD");
         return true;
       },
       "case.in", "case.out", Expect::refused,
       "Unable to open file \"DIR/case.VMD\" (the name is a loop of symbolic links)"},
      {"a base name of 248 characters, whose temporary file's name is too long", copy_input_to(long_input.c_str()),
       long_input, long_base + ".out", Expect::refused,
       ".out.tmp\" (the name is longer than the 255 characters a folder takes)"},
      {"a report through a link to standard output sent to a file", link("stdout", "/proc/self/fd/1"), "case.in",
       "stdout", Expect::written, "", "descriptor", 1},
      {"a report on a descriptor of the process sent to a file", nothing, "case.in", "/proc/self/fd/7",
       Expect::written, "", "descriptor", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_folder();
    if (HasFatalFailure()) return;
    if (!c.plant(dir_)) {
      ADD_FAILURE() << "cannot prepare the folder: " << std::strerror(errno);
      continue;
    }
    const auto before = folder_entries(dir_);
    const std::string input_bytes = file_bytes(dir_ / c.input);
    const std::string report = c.report.front() == '/' ? c.report : (dir_ / c.report).string();
    const Outcome o = run({"i:" + (dir_ / c.input).string(), "o:" + report}, c.descriptor);
    EXPECT_FALSE(o.hung);
    if (o.hung) continue;
    const auto after = folder_entries(dir_);
    EXPECT_EQ(file_bytes(dir_ / c.input), input_bytes);
    std::string message = c.message;
    for (auto at = message.find("DIR"); at != std::string::npos; at = message.find("DIR"))
      message.replace(at, 3, dir_.string());
    EXPECT_NE(o.console.find(message), std::string::npos) << o.console;

    if (c.expect == Expect::refused) {
      EXPECT_EQ(o.status, 1);
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_EQ(o.status, 0) << o.console;
    // Every name the folder held is still there and of its kind; only the
    // report and the result files (not one written in place) changed.
    std::set<std::string> may_change(std::begin(result_names), std::end(result_names));
    may_change.insert(c.report_lands);
    std::set<std::string> names_before;
    std::set<std::string> names_after;
    for (const auto& [name, entry] : before) names_before.insert(name);
    for (const auto& [name, entry] : after) names_after.insert(name);
    EXPECT_EQ(names_after, names_before);
    for (const auto& [name, entry] : before) {
      SCOPED_TRACE(name);
      if (!may_change.contains(name) || entry.starts_with("device") || entry.starts_with("link")) {
        EXPECT_EQ(after.at(name), entry);
      } else {
        EXPECT_TRUE(after.at(name).starts_with("file 1 ")) << after.at(name).substr(0, 40);
      }
    }
    // The report where it was sent, whole: from its page heading to the
    // final maxima.
    if (*c.report_lands != '\0') {
      const std::string text = std::string(c.report_lands) == "descriptor" ? file_bytes(logs_ / "descriptor.txt")
                                                                              : file_bytes(dir_ / c.report_lands);
      EXPECT_NE(text.find("Input File = \"case.in\""), std::string::npos);
      EXPECT_NE(text.find("Final Maximums for all load cases"), std::string::npos);
    }
  }
}

// A fault put on one step of a child run's file handling (the shared
// seccomp layer of the tests): a rename onto or from a name, the removal of
// a name, a folder's sync, the first exclusive lock, an exchange of names.
using Fault = testing_support::SyscallFault;

bool install_faults(const std::vector<Fault>& faults) { return testing_support::install_syscall_faults(faults); }

// A child run of the second table: what it is given, and how it ended.
struct Start {
  std::vector<std::string> arguments;
  int folder = -1;           // a descriptor of the folder it runs in (-1: this one)
  rlim_t file_size = 0;      // its largest file in bytes (0: no limit); SIGXFSZ ignored
  bool as_nobody = false;    // run as the user nobody
  fs::path stderr_file;
  Fault fault = {};
  bool size_signal_default = false;  // SIGXFSZ left at its default with the file size limit
  std::vector<Fault> more_faults = {};  // after `fault`
  bool errors_on_console = false;  // standard error is the console too, as on a terminal
};
struct Ended {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  bool hung = false;
  std::string console;
  std::string errors;  // standard error
};

// Ends at once with 122 when the child cannot be set up as asked.
pid_t start_child(const Start& start, int console_write) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child != 0) return child;
  const int err = ::open(start.stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err < 0 || ::dup2(start.errors_on_console ? console_write : err, 2) < 0 || ::dup2(console_write, 1) < 0)
    ::_exit(122);
  if (start.folder != -1 && ::fchdir(start.folder) != 0) ::_exit(122);
  // Nothing of the parent's stays open here: a read end of the child's own
  // pipe or FIFO would keep it from ever seeing its reader go.
  ::close_range(3, ~0U, 0);
  // No core file of a run that SIGQUIT ends.
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  if (start.file_size != 0) {
    ::signal(SIGXFSZ, start.size_signal_default ? SIG_DFL : SIG_IGN);
    const rlimit limit{start.file_size, start.file_size};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(122);
  }
  if (start.as_nobody) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
        ::setuid(nobody->pw_uid) != 0)
      ::_exit(122);
  }
  std::vector<Fault> faults;
  if (start.fault.call != Fault::Call::none) faults.push_back(start.fault);
  faults.insert(faults.end(), start.more_faults.begin(), start.more_faults.end());
  if (!faults.empty() && !install_faults(faults)) ::_exit(123);
  platform::HeadlessOptions o;
  o.arguments = start.arguments;
  o.unattended = true;
  o.echo_to_stdout = true;
  o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
  int status = 125;
  {
    platform::HeadlessPlatform p(o);
    status = run_engine(p);
  }
  std::fflush(nullptr);
  ::_exit(status);
}

using Clock = std::chrono::steady_clock;

// The child is in a write to its console (descriptor 1) that cannot end
// until the pipe is read: more than half of its page is queued, and the
// queued bytes and those of the write do not fit in it. Told by the
// kernel's record of the call the child is in, not by time.
bool waits_on_console(pid_t child, int console) {
  int queued = 0;
  if (::ioctl(console, FIONREAD, &queued) != 0 || queued <= 2048) return false;
  std::ifstream in("/proc/" + std::to_string(child) + "/syscall");
  std::string number;
  std::string fd;
  std::string buffer;
  std::string count;
  if (!(in >> number >> fd >> buffer >> count) || number != std::to_string(SYS_write) || fd != "0x1") return false;
  return queued + std::stoll(count, nullptr, 16) > 4096;
}

// Reads what is there on `fd` into `text`, waiting at most `wait`; false at its end.
bool read_some(int fd, std::string& text, std::chrono::milliseconds wait) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return true;
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  text.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// Waits for the child, reading its console to the end; killed after a minute.
void finish(pid_t child, int console_read, Clock::time_point deadline, Ended& e) {
  while (console_read != -1 && Clock::now() < deadline && read_some(console_read, e.console, std::chrono::milliseconds(50))) {
  }
  int raw = 0;
  for (;;) {
    if (::waitpid(child, &raw, WNOHANG) == child) break;
    if (Clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &raw, 0);
      e.hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (console_read != -1) ::close(console_read);
  if (!e.hung) e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// A pipe whose buffer holds one page: a child that writes more to it waits
// there until it is read.
bool small_pipe(int fds[2]) {
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  return ::fcntl(fds[1], F_SETPIPE_SZ, 4096) >= 0;
}

// Removes everything below the folder open on `fd`, by descriptors only.
void empty_folder(int fd) {
  DIR* d = ::fdopendir(::dup(fd));
  if (d == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  for (const std::string& n : names) {
    if (::unlinkat(fd, n.c_str(), 0) == 0) continue;
    const int sub = ::openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (sub < 0) continue;
    empty_folder(sub);
    ::close(sub);
    ::unlinkat(fd, n.c_str(), AT_REMOVEDIR);
  }
}

bool is_run_file(const std::string& name) { return name.ends_with(".tmp") || name.ends_with(".lock"); }

// The entries in short: a file by its names, size and a hash of its bytes,
// so that a difference shows in a line.
std::map<std::string, std::string> in_short(const std::map<std::string, std::string>& entries) {
  std::map<std::string, std::string> out;
  for (const auto& [name, entry] : entries) {
    out[name] = entry.starts_with("file ") ? entry.substr(0, 7) + std::to_string(entry.size() - 7) + " bytes #" +
                                                 std::to_string(std::hash<std::string>{}(entry))
                                           : entry;
  }
  return out;
}

TEST_F(RunFileNames, RunsMeetingOtherRunsFailuresSignalsModesAndUsersFiles) {
  // The earlier set comes from another wind load, so that an earlier file
  // left in a new set, or a new one in the earlier set, shows.
  std::string earlier_model = model_;
  const auto wind = earlier_model.find("L=2 F=20 ");
  ASSERT_NE(wind, std::string::npos);
  earlier_model.replace(wind, 9, "L=2 F=35 ");
  const bool root = ::geteuid() == 0;
  const passwd* nobody = ::getpwnam("nobody");

  enum class Expect { earlier, complete };
  enum class Drive {
    plain,         // run to its end
    paused,        // stopped with its files open, `during` done, continued
    reader_quits,  // its standard output a pipe whose reader reads a little and goes
    fifo_quits,    // its report a FIFO whose reader reads a little and goes
  };
  struct Row {
    const char* what;
    std::function<bool(const fs::path&)> plant;  // false: cannot be made here
    std::string report;                            // "DIR/..." or a name as given
    Drive drive;
    int status;
    Expect expect;
    const char* message;  // a piece of the console or of standard error; "" none
    std::function<void(const fs::path&, pid_t)> during = nullptr;
    std::map<std::string, std::string> left = {};  // names besides the earlier set that stay so
    rlim_t file_size = 0;
    bool as_nobody = false;
    std::map<std::string, mode_t> modes = {};  // of the set afterwards
    bool deep = false;
  };
  const auto nothing = [](const fs::path&) { return true; };
  const auto user_file = [](const char* name) {
    return [name](const fs::path& d) {
      put_file(d / name, "my notes\n");
      return true;
    };
  };
  // A second run, of a model of its own, while the first is stopped.
  const auto second_run = [this](const char* report, const char* refusal) {
    return [this, report, refusal](const fs::path& d, pid_t) {
      put_file(d / "small.in", model_);
      const std::string small = file_bytes(d / "small.in");
      const Outcome o = run({"i:" + (d / "small.in").string(), "o:" + (d / report).string()});
      EXPECT_EQ(o.status, 1) << o.console;
      EXPECT_NE(o.console.find(refusal), std::string::npos) << o.console;
      EXPECT_EQ(file_bytes(d / "small.in"), small);
      fs::remove(d / "small.in");
    };
  };
  const auto modes = [](const fs::path& d) {
    return ::chmod((d / "case.out").c_str(), 0600) == 0 && ::chmod((d / "case.SOI").c_str(), 0640) == 0 &&
           ::chown((d / "case.SOI").c_str(), static_cast<uid_t>(-1), 65534) == 0;
  };
  const auto to_nobody = [nobody](const fs::path& d) {
    if (nobody == nullptr) return false;
    for (const auto& e : fs::directory_iterator(d)) {
      if (::lchown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return false;
    }
    return ::chown(d.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
  };
  const char* lost = "that this run wrote was removed or replaced before the run ended";
  const char* held = "(the name is held by another run)";
  const Row rows[] = {
      {"two temporary files removed before the end", nothing, "DIR/case.out", Drive::paused, 1, Expect::earlier,
       lost,
       [](const fs::path& d, pid_t) {
         EXPECT_TRUE(fs::remove(d / "case.PLF.tmp"));
         EXPECT_TRUE(fs::remove(d / "case.PIL.tmp"));
       }},
      {"a temporary file replaced before the end", nothing, "DIR/case.out", Drive::paused, 1, Expect::earlier, lost,
       [](const fs::path& d, pid_t) {
         put_file(d / "other", "someone else's\n");
         fs::rename(d / "other", d / "case.SOI.tmp");
       },
       {{"case.SOI.tmp", "file 1 someone else's\n"}}},
      {"a second run's report at the first's result file", nothing, "DIR/case.out", Drive::paused, 0,
       Expect::complete, "", second_run("case.SOI", "(the name is a result file of another run)")},
      {"a second run's report at the first's temporary file", nothing, "DIR/case.out", Drive::paused, 0,
       Expect::complete, "", second_run("case.SOI.tmp", held)},
      {"a second run's report at the first's report lock", nothing, "DIR/case.out", Drive::paused, 0,
       Expect::complete, "", second_run("case.out.lock", held)},
      {"a second run's report at the first's results lock", nothing, "DIR/case.out", Drive::paused, 0,
       Expect::complete, "", second_run("case.lock", held)},
      {"SIGTERM while the run writes", nothing, "DIR/case.out", Drive::paused, 128 + SIGTERM, Expect::earlier, "",
       [](const fs::path&, pid_t child) { ::kill(child, SIGTERM); }},
      {"the report's writing fails part-way", nothing, "DIR/case.out", Drive::plain, 1, Expect::earlier,
       "Unable to write file \"DIR/case.out.tmp\" (File too large)", nullptr, {}, 16384},
      {"a result file's writing fails",
       [](const fs::path& d) {
         fs::remove(d / "case.PLF");
         return make_device(d / "case.PLF", 7);
       },
       "DIR/case.out", Drive::plain, 1, Expect::earlier, "\"DIR/case.PLF\" (No space left on device)"},
      {"a result file that is a FIFO nobody reads",
       [](const fs::path& d) {
         fs::remove(d / "case.STR");
         return ::mkfifo((d / "case.STR").c_str(), 0644) == 0;
       },
       "DIR/case.out", Drive::plain, 1, Expect::earlier,
       "Unable to open file \"DIR/case.STR\" (a FIFO that nobody reads)"},
      {"a report to standard output, a pipe whose reader goes", nothing, "/proc/self/fd/1", Drive::reader_quits, 1,
       Expect::earlier, "Unable to write file \"/proc/self/fd/1\" (Broken pipe)"},
      {"a report to a FIFO whose reader goes",
       [](const fs::path& d) { return ::mkfifo((d / "pipe").c_str(), 0644) == 0; }, "DIR/pipe", Drive::fifo_quits, 1,
       Expect::earlier, "Unable to write file \"DIR/pipe\" (Broken pipe)"},
      {"modes 0600, 0444 and 0640 with a group, as root",
       [modes, root](const fs::path& d) {
         return root && modes(d) && ::chmod((d / "case.PLF").c_str(), 0444) == 0;
       },
       "DIR/case.out", Drive::plain, 0, Expect::complete, "", nullptr, {}, 0, false,
       {{"case.out", 0600}, {"case.PLF", 0444}, {"case.SOI", 0640}}},
      {"modes 0600 and 0640, as an ordinary user",
       [modes, to_nobody, root](const fs::path& d) { return root && modes(d) && to_nobody(d); }, "DIR/case.out",
       Drive::plain, 0, Expect::complete, "", nullptr, {}, 0, true, {{"case.out", 0600}, {"case.SOI", 0640}}},
      {"a write-protected result file of the user's own, as an ordinary user",
       [to_nobody, root](const fs::path& d) {
         return root && ::chmod((d / "case.PLF").c_str(), 0444) == 0 && to_nobody(d);
       },
       "DIR/case.out", Drive::plain, 1, Expect::earlier,
       "Unable to open file \"DIR/case.PLF\" (the file is write-protected)", nullptr, {}, 0, true},
      {"a result file of the user's own at mode 000, as an ordinary user",
       [to_nobody, root](const fs::path& d) {
         return root && ::chmod((d / "case.SOI").c_str(), 0) == 0 && to_nobody(d);
       },
       "DIR/case.out", Drive::plain, 1, Expect::earlier,
       "Unable to open file \"DIR/case.SOI\" (the file is write-protected)", nullptr, {}, 0, true},
      {"a user's file at the results' lock", user_file("case.lock"), "DIR/case.out", Drive::plain, 1,
       Expect::earlier, "\"DIR/case.lock\" (the name holds a file that is not a lock file of this program)"},
      {"a user's file at the report's lock", user_file("case.out.lock"), "DIR/case.out", Drive::plain, 1,
       Expect::earlier, "\"DIR/case.out.lock\" (the name holds a file that is not a lock file of this program)"},
      {"a user's file at the report's temporary file", user_file("case.out.tmp"), "DIR/case.out", Drive::plain, 1,
       Expect::earlier, "\"DIR/case.out.tmp\" (the name holds a file this run did not make)"},
      {"a user's file at the plot file's temporary file", user_file("case.PLF.tmp"), "DIR/case.out", Drive::plain,
       1, Expect::earlier, "\"DIR/case.PLF.tmp\" (the name holds a file this run did not make)"},
      {"a plot file linked to the input, in a folder deeper than the path limit",
       [](const fs::path& d) {
         fs::remove(d / "case.PLF");
         fs::create_symlink("case.in", d / "case.PLF");
         return true;
       },
       "DIR/case.out", Drive::plain, 1, Expect::earlier, "is the result file \"DIR/case.PLF\"", nullptr, {}, 0,
       false, {}, true},
  };
  std::vector<std::string> skipped;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (!dir_.empty()) {
      const int top = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
      if (top >= 0) empty_folder(top), ::close(top);
      fs::remove_all(dir_);
    }
    dir_ = make_scratch_folder("zandor_runs");
    // The folder the run works in, and how it names it: the scratch folder,
    // or one 21 names of 200 characters below it, entered by descriptors.
    int folder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    fs::path here = dir_;
    if (row.deep) {
      const std::string step(200, 'd');
      for (int i = 0; i < 21; ++i) {
        ASSERT_EQ(::mkdirat(folder, step.c_str(), 0755), 0);
        const int next = ::openat(folder, step.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(next, 0);
        ::close(folder);
        folder = next;
      }
      here = ".";
    }
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::fchdir(folder), 0);
    const fs::path local = row.deep ? fs::path(".") : dir_;
    // The earlier set, of the other load, then the model of this run.
    put_file(local / "case.in", earlier_model);
    Start earlier{{"zandor", "i:" + (local / "case.in").string(), "o:" + (local / "case.out").string()}, -1, 0,
                  false, logs_ / "stderr.txt"};
    int fds[2];
    ASSERT_TRUE(small_pipe(fds));
    Ended first;
    const pid_t first_child = start_child(earlier, fds[1]);
    ::close(fds[1]);
    finish(first_child, fds[0], Clock::now() + std::chrono::seconds(60), first);
    ASSERT_EQ(first.status, 0) << first.console;
    put_file(local / "case.in", model_);
    const bool planted = row.plant(local);
    const auto before = folder_entries(local);
    ASSERT_EQ(::fchdir(back), 0);
    ::close(back);
    if (!planted) {
      skipped.push_back(row.what);
      ::close(folder);
      continue;
    }

    std::string report = row.report;
    if (report.starts_with("DIR")) report.replace(0, 3, here.string());
    Start start{{"zandor", "i:" + (here / "case.in").string(), "o:" + report},
                row.deep ? folder : -1,
                row.file_size,
                row.as_nobody,
                logs_ / "stderr.txt"};
    Ended e;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    int fifo = -1;
    if (row.drive == Drive::fifo_quits) {
      fifo = ::open((dir_ / "pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(fifo, 0);
      ::fcntl(fifo, F_SETPIPE_SZ, 4096);
    }
    ASSERT_TRUE(small_pipe(fds));
    const pid_t child = start_child(start, fds[1]);
    ::close(fds[1]);
    int console = fds[0];
    if (row.drive == Drive::paused) {
      // The console is not read: the run writes more than a page of it
      // before its end, so it waits on the full pipe with its files open.
      bool waiting = false;
      while (!waiting && Clock::now() < deadline && ::waitpid(child, nullptr, WNOHANG) == 0) {
        waiting = waits_on_console(child, console);
        if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ASSERT_TRUE(waiting) << "the run did not wait on its console";
      ::kill(child, SIGSTOP);
      int raw = 0;
      ASSERT_EQ(::waitpid(child, &raw, WUNTRACED), child);
      EXPECT_TRUE(WIFSTOPPED(raw));
      EXPECT_TRUE(fs::exists(dir_ / "case.PLF.tmp") || row.deep);
      row.during(dir_, child);
      ::kill(child, SIGCONT);
    } else if (row.drive == Drive::reader_quits) {
      while (e.console.size() < 100 && Clock::now() < deadline &&
             read_some(console, e.console, std::chrono::milliseconds(50))) {
      }
      ::close(console);
      console = -1;
    } else if (row.drive == Drive::fifo_quits) {
      std::string taken;
      while (taken.size() < 100 && Clock::now() < deadline) read_some(fifo, taken, std::chrono::milliseconds(50));
      EXPECT_GE(taken.size(), 100u);
      ::close(fifo);
    }
    finish(child, console, deadline, e);
    e.errors = file_bytes(logs_ / "stderr.txt");
    EXPECT_FALSE(e.hung);
    EXPECT_EQ(e.status, row.status) << e.console << e.errors;

    ASSERT_EQ(::fchdir(folder), 0);
    const auto after = folder_entries(".");
    const std::string input_after = file_bytes("case.in");
    ASSERT_EQ(::chdir(logs_.c_str()), 0);
    ::close(folder);
    EXPECT_EQ(input_after, model_);
    if (*row.message != '\0') {
      std::string message = row.message;
      if (const auto at = message.find("DIR"); at != std::string::npos) message.replace(at, 3, here.string());
      EXPECT_NE((e.console + e.errors).find(message), std::string::npos) << e.console << e.errors;
      // A failure to write is told on standard error too: the screen may be
      // the pipe that failed.
      if (message.find("Unable to write") != std::string::npos) {
        EXPECT_NE(e.errors.find(message), std::string::npos) << e.errors;
      }
    }
    if (row.expect == Expect::earlier) {
      auto expected = before;
      for (const auto& [name, entry] : row.left) expected[name] = entry;
      EXPECT_EQ(in_short(after), in_short(expected));
      continue;
    }
    // The new set, whole: every file of one name, none of the run's own
    // files left, the report from its heading to the final maxima, each
    // record file framed from its first byte to its end mark, the closing
    // file there, and the plot file of the new load.
    std::set<std::string> names_before;
    std::set<std::string> names_after;
    for (const auto& [name, entry] : before) names_before.insert(name);
    for (const auto& [name, entry] : after) names_after.insert(name);
    EXPECT_EQ(names_after, names_before);
    for (const auto& [name, entry] : after) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(is_run_file(name));
      EXPECT_TRUE(entry.starts_with("file 1 "));
    }
    const std::string text = after.at("case.out");
    EXPECT_NE(text.find("Input File = \"case.in\""), std::string::npos);
    EXPECT_NE(text.find("Final Maximums for all load cases"), std::string::npos);
    for (const char* name : {"case.PLF", "case.NCV", "case.SOI", "case.SLI", "case.PIL", "case.AXL", "case.MOM",
                             "case.STR"}) {
      SCOPED_TRACE(name);
      const std::string bytes = after.at(name).substr(7);
      ASSERT_GE(bytes.size(), 2u);
      EXPECT_EQ(static_cast<unsigned char>(bytes.front()), 0x4Bu);
      EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 0x82u);
    }
    EXPECT_NE(after.at("case.PLF"), before.at("case.PLF"));
    for (const auto& [name, mode] : row.modes) {
      SCOPED_TRACE(name);
      struct stat st {};
      ASSERT_EQ(::stat((dir_ / name).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode);
      if (name == "case.SOI") {
        EXPECT_EQ(st.st_gid, 65534u);
      }
      if (row.as_nobody && nobody != nullptr) {
        EXPECT_EQ(st.st_uid, nobody->pw_uid);
      }
    }
  }
  if (!skipped.empty()) {
    std::string list;
    for (const auto& s : skipped) list += "\n  " + s;
    GTEST_SKIP() << "rows that cannot be set up here (the super-user is needed):" << list;
  }
}

}  // namespace
}  // namespace zandor::driver

namespace zandor::driver {
namespace {

// The model of the earlier set: another wind load, so that an earlier file
// left in a new set, or a new one in the earlier set, shows.
std::string earlier_model_of(std::string model) {
  const auto wind = model.find("L=2 F=20 ");
  if (wind != std::string::npos) model.replace(wind, 9, "L=2 F=35 ");
  return model;
}

// The files of a set whose bytes differ between the two wind loads.
const char* const changed_by_the_load[] = {"case.out", "case.PLF", "case.PIL", "case.AXL",
                                           "case.MOM", "case.VMD", "case.SOI", "case.STR"};
const char* const set_names[] = {"case.out", "case.PLF", "case.NCV", "case.PIL", "case.AXL",
                                 "case.MOM", "case.VMD", "case.SOI", "case.SLI", "case.STR"};

// A file of the new set: a record file framed from its first byte to its
// end mark, or the report from its heading to the final maxima; not the
// earlier file where the load changes it.
bool new_file(const std::string& name, const std::string& entry, const std::string& earlier) {
  if (!entry.starts_with("file 1 ")) return false;
  const std::string bytes = entry.substr(7);
  if (name == "case.out") {
    return bytes.find("Input File = \"case.in\"") != std::string::npos &&
           bytes.find("Final Maximums for all load cases") != std::string::npos && entry != earlier;
  }
  // The member forces are of fixed records, with no framing.
  if (name != "case.VMD" && (bytes.size() < 2 || static_cast<unsigned char>(bytes.front()) != 0x4Bu ||
                             static_cast<unsigned char>(bytes.back()) != 0x82u)) {
    return false;
  }
  const bool changes = std::find_if(std::begin(changed_by_the_load), std::end(changed_by_the_load),
                                    [&name](const char* n) { return name == n; }) != std::end(changed_by_the_load);
  return !changes || entry != earlier;
}

// The folder holds the complete new set and nothing beside it.
void expect_new_set(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
  std::set<std::string> names_before;
  std::set<std::string> names_after;
  for (const auto& [name, entry] : before) {
    if (!is_run_file(name)) names_before.insert(name);
  }
  for (const auto& [name, entry] : after) names_after.insert(name);
  EXPECT_EQ(names_after, names_before);
  for (const char* name : set_names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(after.contains(name));
    EXPECT_TRUE(new_file(name, after.at(name), before.at(name))) << after.at(name).substr(0, 40);
  }
  EXPECT_EQ(after.at("case.in"), before.at("case.in"));
}

class RunSets : public ::testing::Test {
 protected:
  void SetUp() override {
    logs_ = make_scratch_folder("zandor_sets_logs");
    model_ = file_bytes(fs::path(ZANDOR_SOURCE_DIR) / "examples" / "pier.in");
  }
  void TearDown() override {
    fs::remove_all(logs_);
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // A new folder with the earlier set of case.in and the input of this run.
  std::map<std::string, std::string> earlier_set() {
    if (!dir_.empty()) fs::remove_all(dir_);
    dir_ = make_scratch_folder("zandor_sets");
    put_file(dir_ / "case.in", earlier_model_of(model_));
    const Ended first = run({});
    EXPECT_EQ(first.status, 0) << first.console << first.errors;
    put_file(dir_ / "case.in", model_);
    return folder_entries(dir_);
  }
  Start start() const {
    Start s;
    s.arguments = {"zandor", "i:" + (dir_ / "case.in").string(), "o:" + (dir_ / "case.out").string()};
    s.stderr_file = logs_ / "stderr.txt";
    return s;
  }
  Ended run(const std::optional<Start>& given, const std::function<void(pid_t, int)>& during = nullptr) {
    const Start s = given ? *given : start();
    int fds[2];
    Ended e;
    if (!small_pipe(fds)) return e;
    const pid_t child = start_child(s, fds[1]);
    ::close(fds[1]);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    if (during) during(child, fds[0]);
    finish(child, fds[0], deadline, e);
    e.errors = file_bytes(s.stderr_file);
    return e;
  }
  std::string name(const char* n) const { return (dir_ / n).string(); }

  fs::path logs_;
  fs::path dir_;
  std::string model_;
};

// Every step of putting the new set in place (the earlier closing file's
// removal, each rename, the folder's sync), failed or interrupted: a failed
// step leaves the earlier set byte for byte, a signal that ends the run
// waits for the step and finds the new set whole; nothing is left beside
// either.
TEST_F(RunSets, EachStepOfPuttingTheSetInPlaceFailedOrInterrupted) {
  struct Step {
    const char* what;
    Fault::Call call;
    const char* name;  // in the folder
  };
  const Step steps[] = {
      {"the earlier closing file removed", Fault::Call::remove, "case.NCV"},
      {"rename onto case.AXL", Fault::Call::rename_onto, "case.AXL"},
      {"rename onto case.MOM", Fault::Call::rename_onto, "case.MOM"},
      {"rename onto case.PIL", Fault::Call::rename_onto, "case.PIL"},
      {"rename onto case.PLF", Fault::Call::rename_onto, "case.PLF"},
      {"rename onto case.SLI", Fault::Call::rename_onto, "case.SLI"},
      {"rename onto case.SOI", Fault::Call::rename_onto, "case.SOI"},
      {"rename onto case.STR", Fault::Call::rename_onto, "case.STR"},
      {"rename onto case.VMD", Fault::Call::rename_onto, "case.VMD"},
      {"rename onto case.out", Fault::Call::rename_onto, "case.out"},
      {"rename onto case.NCV", Fault::Call::rename_onto, "case.NCV"},
      {"the folder's sync", Fault::Call::folder_sync, ""},
  };
  struct Kind {
    const char* what;
    int error;
    int signal;
  };
  const Kind kinds[] = {{"EIO", EIO, 0},           {"EPERM", EPERM, 0},         {"SIGTERM", 0, SIGTERM},
                        {"SIGINT", 0, SIGINT},     {"SIGHUP", 0, SIGHUP}};
  for (const Step& step : steps) {
    for (const Kind& kind : kinds) {
      if (step.call == Fault::Call::folder_sync && kind.error == EPERM) continue;  // no such failure of a sync
      SCOPED_TRACE(std::string(step.what) + ", " + kind.what);
      const auto before = earlier_set();
      if (HasFatalFailure()) return;
      Start s = start();
      s.fault = {step.call, *step.name == '\0' ? "" : name(step.name), kind.error, kind.signal};
      const Ended e = run(s);
      ASSERT_NE(e.status, 123) << "seccomp notifications are not available here";
      const auto after = folder_entries(dir_);
      if (kind.error != 0) {
        EXPECT_EQ(e.status, 1) << e.console << e.errors;
        EXPECT_NE(e.console.find("; the earlier files are back in place"), std::string::npos) << e.console;
        EXPECT_NE(e.console.find(std::strerror(kind.error)), std::string::npos) << e.console;
        EXPECT_EQ(in_short(after), in_short(before));
      } else {
        EXPECT_EQ(e.status, 128 + kind.signal) << e.console << e.errors;
        expect_new_set(before, after);
      }
    }
  }
}

// SIGKILL in each step cannot wait: the folder may hold some new files and
// some earlier ones, never the closing file that would vouch for them, with
// the run's own files beside; the next run takes them over and puts a
// whole set in place.
TEST_F(RunSets, SigkillInEachStepLeavesNoClosingFileAndTheNextRunMendsIt) {
  const std::pair<Fault::Call, const char*> steps[] = {
      {Fault::Call::remove, "case.NCV"},        {Fault::Call::rename_onto, "case.AXL"},
      {Fault::Call::rename_onto, "case.PLF"},   {Fault::Call::rename_onto, "case.STR"},
      {Fault::Call::rename_onto, "case.out"},   {Fault::Call::rename_onto, "case.NCV"},
      {Fault::Call::folder_sync, ""}};
  for (const auto& [call, file] : steps) {
    SCOPED_TRACE(file);
    const auto before = earlier_set();
    if (HasFatalFailure()) return;
    Start s = start();
    s.fault = {call, *file == '\0' ? "" : name(file), 0, SIGKILL};
    const Ended e = run(s);
    EXPECT_EQ(e.status, 128 + SIGKILL);
    const auto after = folder_entries(dir_);
    const bool sync = call == Fault::Call::folder_sync;
    const bool first = call == Fault::Call::remove;
    // Killed at the sync, the set is complete, its closing file there;
    // killed as the first step begins, the earlier set is whole.
    EXPECT_EQ(after.contains("case.NCV"), sync || first);
    if (first) {
      EXPECT_EQ(after.at("case.NCV"), before.at("case.NCV"));
    }
    for (const char* n : set_names) {
      SCOPED_TRACE(n);
      if (std::string_view(n) == "case.NCV") continue;
      ASSERT_TRUE(after.contains(n));
      EXPECT_TRUE(after.at(n) == before.at(n) || new_file(n, after.at(n), before.at(n)));
    }
    const Ended next = run({});
    EXPECT_EQ(next.status, 0) << next.console;
    expect_new_set(before, folder_entries(dir_));
  }
}

// The steps of putting the set in place, in their order, as the fault
// layer names them: the earlier closing file's removal, the rename onto
// each file, the folder's sync.
struct SetStepName {
  const char* what;
  Fault::Call call;
  const char* name;  // in the folder
};
const SetStepName set_steps[] = {
    {"removing case.NCV", Fault::Call::remove, "case.NCV"},   {"onto case.AXL", Fault::Call::rename_onto, "case.AXL"},
    {"onto case.MOM", Fault::Call::rename_onto, "case.MOM"},   {"onto case.PIL", Fault::Call::rename_onto, "case.PIL"},
    {"onto case.PLF", Fault::Call::rename_onto, "case.PLF"},   {"onto case.SLI", Fault::Call::rename_onto, "case.SLI"},
    {"onto case.SOI", Fault::Call::rename_onto, "case.SOI"},   {"onto case.STR", Fault::Call::rename_onto, "case.STR"},
    {"onto case.VMD", Fault::Call::rename_onto, "case.VMD"},   {"onto case.out", Fault::Call::rename_onto, "case.out"},
    {"onto case.NCV", Fault::Call::rename_onto, "case.NCV"},   {"the folder's sync", Fault::Call::folder_sync, ""},
};

// Whether the file system of `dir` exchanges two names (a FUSE passthrough
// or a network file system refuses it with EINVAL).
bool exchanges_names(const fs::path& dir) {
  put_file(dir / "probe.a", "a");
  put_file(dir / "probe.b", "b");
  const bool done = ::renameat2(AT_FDCWD, (dir / "probe.a").c_str(), AT_FDCWD, (dir / "probe.b").c_str(),
                                RENAME_EXCHANGE) == 0;
  fs::remove(dir / "probe.a");
  fs::remove(dir / "probe.b");
  return done;
}

// A step fails (EIO) and then one undo step fails too, on a file system
// that exchanges two names and on one that cannot (every exchange refused
// with EINVAL, as a FUSE passthrough or a network file system refuses it).
// With no undo fault the earlier set is back byte for byte. When a file's
// earlier version cannot be put back the folder holds a mix: it has no
// closing file (the post-processor refuses a set without one), the message
// names the file and says which files are new, and the next run takes over
// what is left and puts its whole set in place. When the earlier closing
// file cannot be written back, the earlier files are there without it.
TEST_F(RunSets, ADoubleFaultLeavesNoClosingFileBesideAMixAndTheNextRunTakesItOver) {
  const std::size_t ncv_step = 10;  // set_steps' rename onto case.NCV
  int rows = 0;  // each case's outcome, recorded for the test's report
  // On a file system that cannot exchange names (the scratch folder on a
  // FUSE passthrough) both passes run without, the exchanges counted apart.
  const bool exchanges = exchanges_names(logs_);
  const bool full = std::getenv("ZANDOR_FULL_TABLES") != nullptr;
  for (const bool exchange : {true, false}) {
    for (std::size_t k = 1; k < std::size(set_steps); ++k) {
      // The undo faults after step k: none (with name exchange, the test of
      // each step above has it), the undo of a step placed before it (its
      // file's second rename: the last placed, or every one with
      // ZANDOR_FULL_TABLES set), the earlier closing file written back
      // (before, at and after the new one's step).
      std::vector<std::size_t> undos;
      if (full || !exchange || !exchanges) undos.push_back(0);
      for (std::size_t j = 1; j < k && j <= ncv_step; ++j) {
        if (full || j + 1 == k) undos.push_back(j);
      }
      if (full || k == 1 || k == ncv_step || k == ncv_step + 1) undos.push_back(ncv_step + 100);
      for (const std::size_t j : undos) {
        const bool closing_back = j == ncv_step + 100;
        // The earlier closing file is written back through a rename onto its
        // name: the second one when the new one took it already.
        const bool new_closing_placed = k > ncv_step;
        std::string what = std::string(exchange && exchanges ? "exchanging: " : "without exchange: ") +
                           set_steps[k].what + " fails";
        if (j != 0) what += std::string(", then undoing ") + (closing_back ? "the closing file" : set_steps[j].what);
        SCOPED_TRACE(what);
        const auto before = earlier_set();
        if (HasFatalFailure()) return;
        // A call is counted by the first fault of its kind in the list: the
        // exchanges refused first, then the step's own rename.
        std::vector<Fault> faults;
        if (!exchange || !exchanges) faults.push_back({Fault::Call::exchange, "", EINVAL, 0, 1, true});
        const SetStepName& step = set_steps[k];
        faults.push_back({step.call, *step.name == '\0' ? "" : name(step.name), EIO, 0});
        if (closing_back && k == ncv_step) {
          // The step and the closing file written back are both renames onto
          // case.NCV: every one fails.
          faults.back().every = true;
        } else if (closing_back) {
          faults.push_back({Fault::Call::rename_onto, name("case.NCV"), EIO, 0, new_closing_placed ? 2 : 1});
        } else if (j == ncv_step) {
          // The new closing file, put where there was none, goes back to its
          // temporary name.
          faults.push_back({Fault::Call::rename_onto, name("case.NCV.tmp"), EIO, 0});
        } else if (j != 0) {
          faults.push_back({Fault::Call::rename_onto, name(set_steps[j].name), EIO, 0, 2});
        }
        Start s = start();
        s.fault = faults.front();
        s.more_faults.assign(faults.begin() + 1, faults.end());
        const Ended e = run(s);
        ASSERT_NE(e.status, 123) << "seccomp notifications are not available here";
        EXPECT_EQ(e.status, 1) << e.console << e.errors;
        const auto after = folder_entries(dir_);
        std::string row = what + ": status " + std::to_string(e.status);
        if (j == 0) {
          EXPECT_NE(e.console.find("; the earlier files are back in place"), std::string::npos) << e.console;
          EXPECT_EQ(in_short(after), in_short(before));
          row += ", the earlier set byte for byte";
        } else if (closing_back) {
          EXPECT_NE(e.console.find("; the earlier files are back in place but for their closing file \"" +
                                   name("case.NCV") + "\""),
                    std::string::npos)
              << e.console;
          auto expected = before;
          expected.erase("case.NCV");
          EXPECT_EQ(in_short(after), in_short(expected));
          row += ", the earlier set without case.NCV";
        } else {
          const std::string mixed_file = set_steps[j].name;
          EXPECT_NE(e.console.find("; the earlier files could not all be put back: \"" + name(mixed_file.c_str()) +
                                   "\" (Input/output error)"),
                    std::string::npos)
              << e.console;
          if (j != ncv_step) {
            EXPECT_NE(e.console.find(" The folder holds a mix: new " + mixed_file), std::string::npos) << e.console;
          }
          EXPECT_NE(e.console.find("Zandor_plot refuses it; the next run of the input takes over what is left"),
                    std::string::npos)
              << e.console;
          // No closing file; the file whose undo failed is the new one, its
          // earlier one under a name of the run's; every other file of the
          // set is the earlier one.
          EXPECT_FALSE(after.contains("case.NCV"));
          const bool exchanged = exchange && exchanges;
          for (const char* n : set_names) {
            SCOPED_TRACE(n);
            if (std::string_view(n) == "case.NCV") continue;
            ASSERT_TRUE(after.contains(n));
            if (n == mixed_file && j != ncv_step) {
              EXPECT_TRUE(new_file(n, after.at(n), before.at(n)));
              const std::string kept = mixed_file + (exchanged ? ".tmp" : ".old.tmp");
              ASSERT_TRUE(after.contains(kept));
              EXPECT_EQ(in_short({{n, after.at(kept)}}), in_short({{n, before.at(n)}}));
            } else {
              EXPECT_EQ(in_short({{n, after.at(n)}}), in_short({{n, before.at(n)}}));
            }
          }
          EXPECT_TRUE(after.contains("case.lock") && after.contains("case.out.lock"));
          row += j == ncv_step ? ", the new case.NCV removed, the rest earlier, locks left"
                               : ", new " + mixed_file + ", the rest earlier, no case.NCV, locks left";
        }
        const Ended next = run({});
        EXPECT_EQ(next.status, 0) << next.console;
        expect_new_set(before, folder_entries(dir_));
        row += "; next run status " + std::to_string(next.status);
        if (const auto at = e.console.find(" *** ERROR - "); at != std::string::npos) {
          row += " | " + e.console.substr(at, e.console.find("\n\n", at) - at);
        }
        RecordProperty("row" + std::to_string(++rows), row);
      }
    }
  }
}

// The model of a run that stops on its input: a pile of negative E.
std::string stopping_model_of(std::string model) {
  const auto e = model.find("E=4000 I=16286");
  if (e != std::string::npos) model.replace(e, 6, "E=-29000");
  return model;
}

// The lines of the console from the one that holds `first` on, or "".
std::string from_line(const std::string& console, const std::string& first) {
  const auto at = console.find(first);
  if (at == std::string::npos) return {};
  return console.substr(console.rfind('\n', at) + 1);
}

// Each removal of a run's last step fails in turn (EIO), on a file system
// that exchanges names and on one that cannot: an earlier file kept under a
// second name once the new set is in place (the cap stresses a new model
// lacks among them), this run's temporary file once a first fault (the
// folder's sync) has put the earlier set back, a stopped run's files, the
// name made to keep an earlier file that could not be moved there, and the
// lock files. The run keeps its status and names the file it left and
// what that file holds; the folder holds the set its words give and that
// file, with the lock that covers it; the next run takes the file over and
// puts its whole set in place. A user's files of like names stay as they
// are.
TEST_F(RunSets, AFailedRemovalInTheLastStepLeavesItsFileToTheNextRun) {
  enum class Run { complete, first_fault, stopped, not_moved_aside, no_cap };
  struct Row {
    Run run;
    bool exchange;
    std::string left;   // the name whose removal fails
    std::string holds;  // what the run says it holds
    std::string of;     // the file of the set whose bytes it holds; "" none (empty)
    bool earlier;       // those bytes are the earlier file's, not this run's
  };
  const std::vector<std::string> results = {"case.AXL", "case.MOM", "case.PIL", "case.PLF",
                                            "case.SLI", "case.SOI", "case.STR", "case.VMD"};
  // A run that stops once it has opened result files: a model whose
  // structure has no LOAD section stops in the structure's analysis, its
  // pile, soil and plot files open.
  const std::string no_loads = model_.substr(0, model_.find("LOAD\n"));
  const std::vector<std::string> opened_when_stopped = {"case.PIL", "case.PLF", "case.SOI"};
  const char* const lock_holds = "nothing (a lock file of this run)";
  const bool exchanges = exchanges_names(logs_);
  std::vector<Row> rows;
  for (const bool exchange : {true, false}) {
    const std::string kept = exchange && exchanges ? ".tmp" : ".old.tmp";
    std::vector<std::string> set = results;
    set.push_back("case.out");
    for (const std::string& n : set) rows.push_back({Run::complete, exchange, n + kept, "the earlier " + n, n, true});
    for (const std::string& n : set) {
      rows.push_back({Run::first_fault, exchange, n + ".tmp", "this run's " + n + ", not put in place", n, false});
    }
    for (const std::string& n : opened_when_stopped) {
      rows.push_back({Run::stopped, exchange, n + ".tmp", "this run's " + n + ", not put in place", n, false});
    }
    rows.push_back({Run::stopped, exchange, "case.out" + kept, "the earlier case.out", "case.out", true});
    for (const Run run : {Run::complete, Run::first_fault, Run::stopped}) {
      for (const char* lock : {"case.lock", "case.out.lock"}) rows.push_back({run, exchange, lock, lock_holds, "", false});
    }
    rows.push_back({Run::no_cap, exchange, "case.STR.old.tmp", "the earlier case.STR", "case.STR", true});
    if (!exchange || !exchanges) {
      for (const char* n : {"case.AXL", "case.out"}) {
        rows.push_back({Run::not_moved_aside, exchange, std::string(n) + ".old.tmp",
                        std::string("nothing (it was made to keep the earlier ") + n + ")", "", false});
      }
    }
  }
  const std::map<std::string, std::string> users = {
      {"other.AXL.tmp", "file 1 another base's\n"},
      {"case.AXL.tmp.mine", "file 1 a longer name\n"},
      {"case.axl.tmp", "file 1 another case\n"}};
  const std::string no_cap = file_bytes(fs::path(ZANDOR_SOURCE_DIR) / "examples" / "single_pile.in");
  int count = 0;  // each case's outcome, recorded for the test's report
  for (const Row& row : rows) {
    const char* const runs[] = {"completes", "completes but for a first fault (the folder's sync)",
                                "stops in its structure", "cannot move the earlier file aside",
                                "completes without a cap"};
    const std::string what = std::string(row.exchange && exchanges ? "exchanging: " : "without exchange: ") +
                             "the run " + runs[static_cast<int>(row.run)] + ", removing " + row.left + " fails";
    SCOPED_TRACE(what);
    const auto before = earlier_set();
    if (HasFatalFailure()) return;
    for (const auto& [n, entry] : users) put_file(dir_ / n, entry.substr(7));
    const std::string model = row.run == Run::stopped ? no_loads : row.run == Run::no_cap ? no_cap : model_;
    put_file(dir_ / "case.in", model);
    std::vector<Fault> faults;
    if (!row.exchange || !exchanges) faults.push_back({Fault::Call::exchange, "", EINVAL, 0, 1, true});
    if (row.run == Run::first_fault) faults.push_back({Fault::Call::folder_sync, "", EIO, 0});
    if (row.run == Run::not_moved_aside) {
      faults.push_back({Fault::Call::rename_from, name(row.left.substr(0, 8).c_str()), EIO, 0});
    }
    faults.push_back({Fault::Call::remove, name(row.left.c_str()), EIO, 0});
    Start s = start();
    s.fault = faults.front();
    s.more_faults.assign(faults.begin() + 1, faults.end());
    const Ended e = run(s);
    ASSERT_NE(e.status, 123) << "seccomp notifications are not available here";
    const bool placed = row.run == Run::complete || row.run == Run::no_cap;
    EXPECT_EQ(e.status, placed ? 0 : 1) << e.console << e.errors;
    // The words: the file, why, what it holds, and who removes it.
    const std::string removal =
        "Unable to remove file \"" + name(row.left.c_str()) + "\" (Input/output error), which holds " + row.holds + "\n";
    const std::string words = from_line(e.console, removal);
    EXPECT_NE(words, "") << e.console;
    const bool warning = placed || row.run == Run::stopped;
    EXPECT_TRUE(words.starts_with(warning ? " *** Warning - " + removal : " " + removal)) << words;
    EXPECT_NE(words.find(placed ? "\n The new files are in place; the next run of the input removes it\n"
                                : "\n The next run of the input removes it\n"),
              std::string::npos)
        << words;
    if (row.run == Run::first_fault || row.run == Run::not_moved_aside) {
      EXPECT_NE(e.console.find("; the earlier files are back in place\n"), std::string::npos) << e.console;
    }
    // The folder: the set the words give, the file left with the lock over
    // it, the user's files.
    const auto after = folder_entries(dir_);
    const bool lock_row = row.left.ends_with(".lock");
    std::set<std::string> run_files;
    for (const auto& [n, entry] : after) {
      if (is_run_file(n) && !users.contains(n)) run_files.insert(n);
    }
    std::set<std::string> expected_run_files{row.left};
    if (!lock_row) expected_run_files.insert(row.left.starts_with("case.out") ? "case.out.lock" : "case.lock");
    EXPECT_EQ(run_files, expected_run_files);
    ASSERT_TRUE(after.contains(row.left));
    if (lock_row || row.of.empty()) {
      EXPECT_EQ(after.at(row.left), "file 1 ");
    } else if (row.earlier) {
      EXPECT_EQ(in_short({{row.of, after.at(row.left)}}), in_short({{row.of, before.at(row.of)}}));
    } else if (row.run == Run::stopped) {
      EXPECT_TRUE(after.at(row.left).starts_with("file 1 ") && after.at(row.left) != before.at(row.of));
    } else {
      EXPECT_TRUE(new_file(row.of, after.at(row.left), before.at(row.of)));
    }
    for (const auto& [n, entry] : users) EXPECT_EQ(after.at(n), entry) << n;
    for (const char* n : set_names) {
      SCOPED_TRACE(n);
      const std::string set_name = n;
      if (placed) {
        if (row.run == Run::no_cap && set_name == "case.STR") {
          EXPECT_FALSE(after.contains(set_name));
          continue;
        }
        ASSERT_TRUE(after.contains(set_name));
        EXPECT_TRUE(new_file(set_name, after.at(set_name), before.at(set_name)));
      } else if (row.run == Run::stopped && set_name == "case.NCV") {
        EXPECT_FALSE(after.contains(set_name));
      } else if (row.run == Run::stopped && set_name == "case.out") {
        EXPECT_NE(after.at(set_name), before.at(set_name));
        EXPECT_NE(after.at(set_name).find(" *** ERROR"), std::string::npos);
      } else {
        ASSERT_TRUE(after.contains(set_name));
        EXPECT_EQ(in_short({{n, after.at(set_name)}}), in_short({{n, before.at(set_name)}}));
      }
    }
    // The next run of a sound model takes what is left over.
    put_file(dir_ / "case.in", row.run == Run::no_cap ? no_cap : model_);
    const Ended next = run({});
    EXPECT_EQ(next.status, 0) << next.console << next.errors;
    const auto last = folder_entries(dir_);
    for (const auto& [n, entry] : last) {
      if (!users.contains(n)) {
        EXPECT_FALSE(is_run_file(n)) << n;
      }
    }
    for (const auto& [n, entry] : users) EXPECT_EQ(last.at(n), entry) << n;
    for (const char* n : set_names) {
      SCOPED_TRACE(std::string("next run: ") + n);
      if (row.run == Run::no_cap) {
        EXPECT_EQ(last.contains(n), std::string_view(n) != "case.STR");
      } else {
        ASSERT_TRUE(last.contains(n));
        EXPECT_TRUE(new_file(n, last.at(n), before.at(n)));
      }
    }
    std::string words_line = words.substr(0, words.find("\n\n"));
    std::replace(words_line.begin(), words_line.end(), '\n', '|');
    RecordProperty("row" + std::to_string(++count), what + ": status " + std::to_string(e.status) + "; left " +
                                                        row.left + "; next run status " + std::to_string(next.status) +
                                                        " | " + words_line);
  }
}

// The faults of the stopped run's last step, in the fault layer's terms.
struct StepFault {
  const char* what;
  Fault::Call call;
  const char* name;  // in the folder; "" none
  int nth;
};

// Checks the words of a run whose set could not all be put back against the
// folder: every file the words call new is the new report, every earlier
// one has the earlier bytes, a missing one is not there, an earlier file
// kept under another name has its earlier bytes there, and each file of
// the set that is in the folder is named once.
void expect_mix_as_told(const std::string& console, const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
  const std::string mix = " The folder holds a mix: new ";
  const auto at = console.find(mix);
  ASSERT_NE(at, std::string::npos) << console;
  const std::string line = console.substr(at + mix.size(), console.find('\n', at) - at - mix.size());
  const auto names_in = [](std::string list) {
    std::vector<std::string> out;
    if (list == "none") return out;
    for (std::size_t from = 0;;) {
      const auto comma = list.find(", ", from);
      out.push_back(list.substr(from, comma - from));
      if (comma == std::string::npos) return out;
      from = comma + 2;
    }
  };
  const auto semicolon = line.find("; ");
  std::vector<std::string> now_new = names_in(line.substr(0, semicolon));
  std::vector<std::string> missing;
  std::string rest = line.substr(semicolon + 2);
  if (rest.starts_with("missing ")) {
    const auto end = rest.find("; ");
    missing = names_in(rest.substr(8, end - 8));
    rest = rest.substr(end + 2);
  }
  ASSERT_TRUE(rest.starts_with("of the earlier run ")) << line;
  const std::vector<std::string> earlier = names_in(rest.substr(19));
  std::set<std::string> told;
  for (const std::string& n : now_new) {
    told.insert(n);
    ASSERT_TRUE(after.contains(n)) << n;
    EXPECT_NE(after.at(n), before.at(n)) << n;
  }
  for (const std::string& n : missing) {
    told.insert(n);
    EXPECT_FALSE(after.contains(n)) << n;
  }
  for (const std::string& n : earlier) {
    told.insert(n);
    ASSERT_TRUE(after.contains(n)) << n;
    EXPECT_EQ(in_short({{n, after.at(n)}}), in_short({{n, before.at(n)}})) << n;
  }
  for (const char* n : set_names) {
    if (after.contains(n)) {
      EXPECT_TRUE(told.contains(n)) << n << " is in the folder but not in the words: " << line;
    }
  }
  EXPECT_EQ(told.size(), now_new.size() + missing.size() + earlier.size()) << "a file named twice: " << line;
  const std::string kept = " The earlier files kept under other names: ";
  if (const auto k = console.find(kept); k != std::string::npos) {
    const std::string list = console.substr(k + kept.size(), console.find('\n', k) - k - kept.size());
    for (const std::string& pair : names_in(list)) {
      const auto as = pair.find(" as ");
      ASSERT_NE(as, std::string::npos) << pair;
      const std::string own = pair.substr(0, as);
      const std::string other = pair.substr(as + 4);
      ASSERT_TRUE(after.contains(other)) << other;
      EXPECT_EQ(in_short({{own, after.at(other)}}), in_short({{own, before.at(own)}})) << pair;
    }
  }
}

// A run that stops on its input (a pile of negative E) over an earlier set
// puts only its report in place, the earlier closing file removed first.
// Each step fails (the closing file's removal, the report's exchange or,
// where names cannot be exchanged, each of its two renames, the folder's
// sync), alone and with each undo step after it (the report's, the earlier
// closing file written back): the words say what the folder holds, file by
// file, no closing file stands beside a folder that is not the earlier set
// whole, and the error is shown once on a console that is standard error
// too. The next run, of a sound model, puts its whole set in place.
TEST_F(RunSets, AStoppedRunsDoubleFaultsSayWhatIsWhere) {
  enum class Told { back, back_but_closing, mix };
  struct Row {
    bool exchange;
    StepFault step;
    StepFault undo;  // call none: no second fault
    Told told;
  };
  const StepFault none{"nothing", Fault::Call::none, "", 1};
  const StepFault removing_closing{"removing case.NCV", Fault::Call::remove, "case.NCV", 1};
  const StepFault closing_back{"writing case.NCV back", Fault::Call::rename_onto, "case.NCV", 1};
  const StepFault sync{"the folder's sync", Fault::Call::folder_sync, "", 1};
  const StepFault exchange{"exchanging case.out", Fault::Call::rename_onto, "case.out", 1};
  const StepFault exchange_back{"exchanging case.out back", Fault::Call::rename_onto, "case.out", 2};
  const StepFault aside{"moving case.out aside", Fault::Call::rename_from, "case.out", 1};
  const StepFault onto{"renaming onto case.out", Fault::Call::rename_onto, "case.out", 1};
  const StepFault new_back{"renaming the new case.out back", Fault::Call::rename_onto, "case.out.tmp", 1};
  const StepFault earlier_back{"renaming the earlier case.out back", Fault::Call::rename_onto, "case.out", 2};
  const Row rows[] = {
      {true, removing_closing, none, Told::back},
      {true, removing_closing, exchange_back, Told::back},
      {true, removing_closing, closing_back, Told::back},
      {true, exchange, none, Told::back},
      {true, exchange, closing_back, Told::back_but_closing},
      {true, sync, none, Told::back},
      {true, sync, exchange_back, Told::mix},
      {true, sync, closing_back, Told::back_but_closing},
      {false, removing_closing, none, Told::back},
      {false, removing_closing, earlier_back, Told::back},
      {false, removing_closing, closing_back, Told::back},
      {false, aside, none, Told::back},
      {false, aside, closing_back, Told::back_but_closing},
      {false, onto, none, Told::back},
      {false, onto, earlier_back, Told::mix},
      {false, onto, closing_back, Told::back_but_closing},
      {false, sync, none, Told::back},
      {false, sync, new_back, Told::mix},
      {false, sync, earlier_back, Told::mix},
      {false, sync, closing_back, Told::back_but_closing},
  };
  const bool exchanges = exchanges_names(logs_);
  int count = 0;  // each case's outcome, recorded for the test's report
  for (const Row& row : rows) {
    // Where names cannot be exchanged at all the exchanging rows are the same
    // runs as the others.
    if (row.exchange && !exchanges) continue;
    const std::string what = std::string(row.exchange ? "exchanging: " : "without exchange: ") + row.step.what +
                             " fails" + (row.undo.call == Fault::Call::none ? "" : std::string(", then ") + row.undo.what);
    SCOPED_TRACE(what);
    const auto earlier = earlier_set();
    if (HasFatalFailure()) return;
    // The earlier set with the input of the stopped run.
    auto before = earlier;
    before["case.in"] = "file 1 " + stopping_model_of(model_);
    put_file(dir_ / "case.in", stopping_model_of(model_));
    std::vector<Fault> faults;
    if (!row.exchange) faults.push_back({Fault::Call::exchange, "", EINVAL, 0, 1, true});
    const auto fault = [this](const StepFault& f) {
      return Fault{f.call, *f.name == '\0' ? "" : name(f.name), EIO, 0, f.nth};
    };
    faults.push_back(fault(row.step));
    // A call is counted by the first fault of its kind: a second fault on
    // the same call fails every one.
    if (row.undo.call == row.step.call && std::string_view(row.undo.name) == row.step.name) {
      faults.back().every = true;
    } else if (row.undo.call != Fault::Call::none) {
      faults.push_back(fault(row.undo));
    }
    Start s = start();
    s.fault = faults.front();
    s.more_faults.assign(faults.begin() + 1, faults.end());
    s.errors_on_console = true;
    const Ended e = run(s);
    ASSERT_NE(e.status, 123) << "seccomp notifications are not available here";
    EXPECT_EQ(e.status, 1) << e.console;
    const auto after = folder_entries(dir_);
    // The file error, shown once.
    const auto error_at = e.console.find(" *** ERROR - Unable to");
    ASSERT_NE(error_at, std::string::npos) << e.console;
    const std::string error = e.console.substr(error_at, e.console.find('\n', error_at) - error_at);
    EXPECT_EQ(e.console.find(error, error_at + 1), std::string::npos) << "shown twice: " << e.console;
    EXPECT_NE(error.find("(Input/output error)"), std::string::npos) << error;
    std::string folder;
    switch (row.told) {
      case Told::back:
        EXPECT_TRUE(error.ends_with("; the earlier files are back in place")) << error;
        EXPECT_EQ(in_short(after), in_short(before));
        folder = "the earlier set byte for byte";
        break;
      case Told::back_but_closing: {
        EXPECT_NE(error.find("; the earlier files are back in place but for their closing file \"" + name("case.NCV") +
                             "\""),
                  std::string::npos)
            << error;
        EXPECT_NE(e.console.find(" Without it Zandor_plot refuses them; the next run of the input writes them anew"),
                  std::string::npos);
        auto expected = before;
        expected.erase("case.NCV");
        std::map<std::string, std::string> seen;
        for (const auto& [n, entry] : after) {
          if (!is_run_file(n)) seen[n] = entry;
        }
        EXPECT_EQ(in_short(seen), in_short(expected));
        folder = "the earlier set without case.NCV";
        break;
      }
      case Told::mix:
        EXPECT_NE(error.find("; the earlier files could not all be put back: \"" + name("case.out") + "\""),
                  std::string::npos)
            << error;
        expect_mix_as_told(e.console, before, after);
        EXPECT_NE(e.console.find(" Without its closing file \"case.NCV\" Zandor_plot refuses it; the next run of the "
                                 "input takes over what is left"),
                  std::string::npos)
            << e.console;
        folder = "a mix, as told, without case.NCV";
        break;
    }
    // A closing file only beside the earlier set whole.
    if (after.contains("case.NCV")) {
      EXPECT_EQ(in_short(after), in_short(before));
    }
    put_file(dir_ / "case.in", model_);
    const Ended next = run({});
    EXPECT_EQ(next.status, 0) << next.console;
    expect_new_set(earlier, folder_entries(dir_));
    std::string told = e.console.substr(error_at, e.console.find("\n\n", error_at) - error_at);
    std::replace(told.begin(), told.end(), '\n', '|');
    RecordProperty("row" + std::to_string(++count), what + ": status " + std::to_string(e.status) + "; " + folder +
                                                        "; next run status " + std::to_string(next.status) + " | " +
                                                        told);
  }
}

// A failure to put the set in place is told once where standard error is
// the console (a terminal), and on each where they are apart: the screen
// may be the pipe that failed.
TEST_F(RunSets, AFileErrorIsShownOnceOnTheScreen) {
  for (const bool together : {true, false}) {
    SCOPED_TRACE(together ? "standard error on the console" : "standard error apart");
    const auto before = earlier_set();
    if (HasFatalFailure()) return;
    Start s = start();
    s.fault = {Fault::Call::rename_onto, name("case.PLF"), EIO, 0};
    s.errors_on_console = together;
    const Ended e = run(s);
    ASSERT_NE(e.status, 123) << "seccomp notifications are not available here";
    EXPECT_EQ(e.status, 1);
    const std::string error = " *** ERROR - Unable to rename \"" + name("case.PLF.tmp") + "\" to \"" +
                              name("case.PLF") + "\" (Input/output error); the earlier files are back in place\n";
    const auto count = [](const std::string& text, const std::string& piece) {
      int n = 0;
      for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count(e.console, error), 1) << e.console;
    EXPECT_EQ(count(e.errors, error), together ? 0 : 1) << e.errors;
    EXPECT_EQ(in_short(folder_entries(dir_)), in_short(before));
  }
}

// A completed run whose model has no cap any more writes no cap stresses:
// the earlier run's case.STR goes with the earlier set, in the same step
// (a failure after it puts it back), and nothing else of the folder does.
TEST_F(RunSets, AnEarlierResultFileTheNewRunDoesNotWriteGoesWithTheEarlierSet) {
  const std::string no_cap = file_bytes(fs::path(ZANDOR_SOURCE_DIR) / "examples" / "single_pile.in");
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "a later step fails" : "complete");
    auto before = earlier_set();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(before.contains("case.STR"));
    put_file(dir_ / "case.in", no_cap);
    put_file(dir_ / "case.STRESSES", "my notes\n");
    put_file(dir_ / "other.STR", "another run's\n");
    before = folder_entries(dir_);
    Start s = start();
    if (fails) s.fault = {Fault::Call::rename_onto, name("case.out"), EIO, 0};
    const Ended e = run(s);
    const auto after = folder_entries(dir_);
    if (fails) {
      EXPECT_EQ(e.status, 1) << e.console;
      EXPECT_EQ(in_short(after), in_short(before));
      continue;
    }
    EXPECT_EQ(e.status, 0) << e.console;
    EXPECT_FALSE(after.contains("case.STR"));
    for (const auto& [n, entry] : after) EXPECT_FALSE(is_run_file(n)) << n;
    EXPECT_EQ(after.at("case.STRESSES"), before.at("case.STRESSES"));
    EXPECT_EQ(after.at("other.STR"), before.at("other.STR"));
    EXPECT_TRUE(after.contains("case.NCV") && after.contains("case.PLF"));
  }
}

// A run killed (SIGKILL) in each step of putting its set in place leaves its
// locks and temporary files. The next run takes them over and is refused,
// or ended by a signal while it takes them over: it must leave them for the
// run after it (or remove what the killed run left first), never leave
// files that nobody's lock covers. The run after it completes.
TEST_F(RunSets, ARunRefusedAfterTakingOverAKilledRunsLocksLeavesThemForTheNext) {
  const passwd* nobody = ::getpwnam("nobody");
  const bool users = ::geteuid() == 0 && nobody != nullptr;
  enum class Cause { write_protected, sticky, signal_at_lock, signal_at_removal };
  const std::pair<Cause, const char*> causes[] = {
      {Cause::write_protected, "a result made write-protected"},
      {Cause::sticky, "another user's result in a sticky folder"},
      {Cause::signal_at_lock, "SIGTERM as the lock is taken over"},
      {Cause::signal_at_removal, "SIGHUP as the killed run's temporary file is removed"},
  };
  const std::size_t killed_at[] = {1, 3, 4, 7, 9, 10, 11};
  int rows = 0;  // each case's outcome, recorded for the test's report
  std::vector<std::string> skipped;
  for (const auto& [cause, cause_text] : causes) {
    const bool as_nobody = cause == Cause::write_protected || cause == Cause::sticky;
    if (as_nobody && !users) {
      skipped.push_back(cause_text);
      continue;
    }
    for (const std::size_t k : killed_at) {
      const SetStepName& step = set_steps[k];
      SCOPED_TRACE(std::string("killed ") + step.what + ", then " + cause_text);
      const auto earlier = earlier_set();
      if (HasFatalFailure()) return;
      if (as_nobody) {
        ASSERT_EQ(::chmod(dir_.c_str(), cause == Cause::sticky ? 01777 : 0755), 0);
        if (cause != Cause::sticky) ASSERT_EQ(::chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        for (const auto& e : fs::directory_iterator(dir_)) {
          ASSERT_EQ(::chown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
      }
      Start killed = start();
      killed.as_nobody = as_nobody;
      killed.fault = {step.call, *step.name == '\0' ? "" : name(step.name), 0, SIGKILL};
      ASSERT_EQ(run(killed).status, 128 + SIGKILL);
      std::string left_behind;
      for (const auto& [n, entry] : folder_entries(dir_)) {
        if (is_run_file(n)) left_behind += " " + n;
      }
      ASSERT_NE(left_behind, "") << "the killed run left nothing to take over";
      // The cause, then the refused (or ended) run.
      Start refused = start();
      refused.as_nobody = as_nobody;
      int expected_status = 1;
      const char* message = "";
      if (cause == Cause::write_protected) {
        ASSERT_EQ(::chmod((dir_ / "case.PIL").c_str(), 0444), 0);
        message = "(the file is write-protected)";
      } else if (cause == Cause::sticky) {
        ASSERT_EQ(::chown((dir_ / "case.SOI").c_str(), 4242, 4242), 0);
        ASSERT_EQ(::chmod((dir_ / "case.SOI").c_str(), 0666), 0);
        message = "(another user's file in a shared folder";
      } else if (cause == Cause::signal_at_lock) {
        refused.fault = {Fault::Call::lock, "", 0, SIGTERM};
        expected_status = 128 + SIGTERM;
      } else {
        refused.fault = {Fault::Call::remove, name("case.PLF.tmp"), 0, SIGHUP};
        expected_status = 128 + SIGHUP;
        if (!fs::exists(dir_ / "case.PLF.tmp")) refused.fault = {Fault::Call::lock, "", 0, SIGHUP};
      }
      const auto before = folder_entries(dir_);
      const Ended r = run(refused);
      EXPECT_EQ(r.status, expected_status) << r.console << r.errors;
      const auto after = folder_entries(dir_);
      if (expected_status == 1) {
        EXPECT_NE(r.console.find(message), std::string::npos) << r.console;
        // Nothing changed: the locks taken over and what they cover stay.
        EXPECT_EQ(in_short(after), in_short(before));
      } else {
        // The signal waited until what the killed run left was removed.
        for (const auto& [n, entry] : after) EXPECT_FALSE(is_run_file(n)) << n;
      }
      // The cause lifted, the next run completes.
      if (cause == Cause::write_protected) ASSERT_EQ(::chmod((dir_ / "case.PIL").c_str(), 0644), 0);
      if (cause == Cause::sticky) {
        ASSERT_EQ(::chown((dir_ / "case.SOI").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
      }
      Start next = start();
      next.as_nobody = as_nobody;
      const Ended n = run(next);
      EXPECT_EQ(n.status, 0) << n.console << n.errors;
      expect_new_set(earlier, folder_entries(dir_));
      RecordProperty("row" + std::to_string(++rows), std::string("killed ") + step.what + " (left" + left_behind + "); " + cause_text +
                                ": status " + std::to_string(r.status) + "; next run status " +
                                std::to_string(n.status));
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << "needs the super-user and the user nobody: " << skipped.front();
}

// Save's writing (write_file_safely) puts its one file in place by the same
// steps as a run's set: under the same faults, on a file system that
// exchanges names and on one that cannot, a failed step leaves the earlier
// file byte for byte and nothing beside it; a failed undo after it leaves
// the new file and names where the earlier one is kept, never losing it.
TEST_F(RunSets, SavesWritingUnderTheSameFaults) {
  struct Row {
    const char* what;
    std::vector<Fault> faults;  // the exchanges refused first, when so
    const char* error;          // a piece of the answer; "" none
    bool earlier;               // the earlier file at its name, nothing beside
  };
  if (!dir_.empty()) fs::remove_all(dir_);
  dir_ = make_scratch_folder("zandor_save");
  const auto f = [this](Fault::Call call, const char* n, int nth = 1) {
    return Fault{call, *n == '\0' ? "" : name(n), EIO, 0, nth};
  };
  const Fault no_exchange{Fault::Call::exchange, "", EINVAL, 0, 1, true};
  const Fault no_link{Fault::Call::link, "", EPERM, 0, 1, true};
  const bool exchanges = exchanges_names(dir_);
  const char* kept = "; the earlier file could not be put back: ";
  const Row rows[] = {
      {"exchanging: nothing fails", {}, "", false},
      {"exchanging: the exchange fails", {f(Fault::Call::rename_onto, "f.in")}, "Input/output error", true},
      {"exchanging: the folder's sync fails", {f(Fault::Call::folder_sync, "")}, "Input/output error", true},
      {"exchanging: the sync, then the undo fail",
       {f(Fault::Call::folder_sync, ""), f(Fault::Call::rename_onto, "f.in", 2)}, kept, false},
      {"without exchange: nothing fails", {no_exchange}, "", false},
      {"without exchange: the earlier file's second name fails", {no_exchange, f(Fault::Call::link, "")},
       "Input/output error", true},
      {"without exchange or link: moving the earlier file aside fails",
       {no_exchange, no_link, f(Fault::Call::rename_from, "f.in")}, "Input/output error", true},
      {"without exchange or link: the rename fails", {no_exchange, no_link, f(Fault::Call::rename_onto, "f.in")},
       "Input/output error", true},
      {"without exchange or link: the folder's sync fails", {no_exchange, no_link, f(Fault::Call::folder_sync, "")},
       "Input/output error", true},
      {"without exchange: the rename fails", {no_exchange, f(Fault::Call::rename_onto, "f.in")},
       "Input/output error", true},
      {"without exchange: the folder's sync fails", {no_exchange, f(Fault::Call::folder_sync, "")},
       "Input/output error", true},
      {"without exchange: the sync, then the undo fail",
       {no_exchange, f(Fault::Call::folder_sync, ""), f(Fault::Call::rename_onto, "f.in", 2)}, kept, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    put_file(dir_ / "f.in", "the earlier file\n");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      // On a file system that cannot exchange names the exchanges are
      // counted apart in every row.
      std::vector<Fault> faults = row.faults;
      if (!exchanges) faults.insert(faults.begin(), no_exchange);
      if (!faults.empty() && !install_faults(faults)) ::_exit(123);
      const std::string answer = write_file_safely(dir_ / "f.in", "the new file\n");
      (void)::write(fds[1], answer.data(), answer.size());
      ::_exit(0);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "seccomp notifications are not available here";
    const auto after = folder_entries(dir_);
    if (*row.error == '\0') {
      EXPECT_EQ(answer, "");
      EXPECT_EQ(after, (std::map<std::string, std::string>{{"f.in", "file 1 the new file\n"}}));
    } else {
      EXPECT_NE(answer.find(row.error), std::string::npos) << answer;
    }
    if (row.earlier) {
      EXPECT_EQ(after, (std::map<std::string, std::string>{{"f.in", "file 1 the earlier file\n"}}));
    } else if (*row.error != '\0') {
      // The new file at the name; the earlier one under the name the answer gives.
      EXPECT_EQ(after.at("f.in"), "file 1 the new file\n");
      ASSERT_EQ(after.size(), 2u);
      const auto other = std::find_if(after.begin(), after.end(), [](const auto& e) { return e.first != "f.in"; });
      EXPECT_EQ(other->second, "file 1 the earlier file\n");
      EXPECT_NE(answer.find("it is kept as \"" + (dir_ / other->first).string() + "\""), std::string::npos) << answer;
    }
  }
}

// A lock file that cannot be locked (flock fails with ENOLCK, as on NFS
// without its lock service) stops the run with nothing created; a lock a
// killed run left stays for the next run.
TEST_F(RunSets, ALockThatCannotBeLockedIsNotLeftBehind) {
  for (const bool stale : {false, true}) {
    SCOPED_TRACE(stale ? "a lock left by a killed run" : "no lock there");
    earlier_set();
    if (HasFatalFailure()) return;
    if (stale) put_file(dir_ / "case.out.lock", "");
    const auto before = folder_entries(dir_);
    Start s = start();
    s.fault = {Fault::Call::lock, "", ENOLCK, 0};
    const Ended e = run(s);
    EXPECT_EQ(e.status, 1) << e.console;
    EXPECT_NE(e.console.find("case.out.lock\" (No locks available)"), std::string::npos) << e.console;
    EXPECT_EQ(in_short(folder_entries(dir_)), in_short(before));
  }
}

// The file size limit with SIGXFSZ at its default (a plain `ulimit -f`): the
// write fails and the run says so (status 1), the earlier set stays whole
// and nothing is left. The sizes reach the report, a result file and the
// largest result file.
TEST_F(RunSets, TheFileSizeLimitWithItsSignalAtTheDefault) {
  std::uintmax_t largest = 0;
  {
    earlier_set();
    for (const auto& e : fs::directory_iterator(dir_)) largest = std::max(largest, e.file_size());
  }
  ASSERT_GT(largest, 16384u);
  for (const rlim_t size : {rlim_t{1024}, rlim_t{1}, rlim_t{4096}, rlim_t{16384}, static_cast<rlim_t>(largest - 1)}) {
    SCOPED_TRACE(size);
    const auto before = earlier_set();
    if (HasFatalFailure()) return;
    Start s = start();
    s.file_size = size;
    s.size_signal_default = true;
    const Ended e = run(s);
    EXPECT_EQ(e.status, 1) << e.console << e.errors;
    // Told on the console too: at the smallest sizes standard error, a file
    // here, is under the limit as well.
    EXPECT_NE(e.console.find("(File too large)"), std::string::npos) << e.console;
    EXPECT_EQ(in_short(folder_entries(dir_)), in_short(before));
  }
}

// Each signal that ends a process by default and that a run is sent to stop
// it, at the lock, mid-run and while its set is put in place: the run's own
// files go, it ends by that signal, and the folder holds the earlier set
// (at the lock, mid-run) or the new one (the last step waits).
TEST_F(RunSets, EachEndingSignalAtTheLockMidRunAndInTheLastStep) {
  enum class When { lock, mid_run, last_step };
  for (const int signal : {SIGQUIT, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGTERM, SIGINT, SIGHUP,
                           SIGPWR, SIGIO, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 7, SIGRTMAX}) {
    for (const When when : {When::lock, When::mid_run, When::last_step}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (when == When::lock      ? " at the lock"
                                                     : when == When::mid_run ? " mid-run"
                                                                             : " in the last step"));
      const auto before = earlier_set();
      if (HasFatalFailure()) return;
      Start s = start();
      std::function<void(pid_t, int)> during = nullptr;
      if (when == When::lock) s.fault = {Fault::Call::lock, "", 0, signal};
      if (when == When::last_step) s.fault = {Fault::Call::rename_onto, name("case.PIL"), 0, signal};
      if (when == When::mid_run) {
        during = [signal](pid_t child, int console) {
          const auto deadline = Clock::now() + std::chrono::seconds(60);
          while (Clock::now() < deadline && !waits_on_console(child, console)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          ::kill(child, signal);
        };
      }
      const Ended e = run(s, during);
      EXPECT_EQ(e.status, 128 + signal) << e.console << e.errors;
      const auto after = folder_entries(dir_);
      if (when == When::last_step) {
        expect_new_set(before, after);
      } else {
        EXPECT_EQ(in_short(after), in_short(before));
      }
    }
  }
}

// A shared folder with the sticky bit (mode 1777, the super-user's) where
// one of the run's names is another user's file: only its owner, the
// folder's owner or the super-user may replace or remove it there, whatever
// its permissions. An ordinary user's run is refused before anything is
// changed, with a message naming the file; the super-user's replaces it.
TEST_F(RunSets, AnotherUsersFilesInAStickyFolder) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs the super-user and the user nobody";
  const uid_t other = 4242;  // neither root nor nobody
  struct Plant {
    const char* what;
    const char* file;
    const char* bytes;          // nullptr: the earlier set's file
    const char* stale_lock;     // a lock left by a killed run of the user's own, or nullptr
  };
  const Plant plants[] = {
      {"the report", "case.out", nullptr, nullptr},
      {"a result file", "case.SOI", nullptr, nullptr},
      {"the results' lock", "case.lock", "", nullptr},
      {"a temporary file", "case.PLF.tmp", "left by a killed run\n", "case.lock"},
  };
  for (const Plant& plant : plants) {
    for (const mode_t mode : {mode_t{0666}, mode_t{0644}}) {
      for (const bool as_root : {true, false}) {
        SCOPED_TRACE(std::string(plant.what) + " " + std::to_string(mode) + (as_root ? " as root" : " as nobody"));
        const auto earlier = earlier_set();
        if (HasFatalFailure()) return;
        ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
        if (!as_root) {
          for (const auto& e : fs::directory_iterator(dir_)) {
            ASSERT_EQ(::chown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
          }
        }
        if (plant.stale_lock != nullptr) {
          put_file(dir_ / plant.stale_lock, "");
          if (!as_root) {
            ASSERT_EQ(::chown((dir_ / plant.stale_lock).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
          }
        }
        if (plant.bytes != nullptr) put_file(dir_ / plant.file, plant.bytes);
        ASSERT_EQ(::chown((dir_ / plant.file).c_str(), other, other), 0);
        ASSERT_EQ(::chmod((dir_ / plant.file).c_str(), mode), 0);
        const auto before = folder_entries(dir_);
        Start s = start();
        s.as_nobody = !as_root;
        const Ended e = run(s);
        const auto after = folder_entries(dir_);
        if (as_root) {
          EXPECT_EQ(e.status, 0) << e.console << e.errors;
          expect_new_set(before, after);
          continue;
        }
        EXPECT_EQ(e.status, 1) << e.console << e.errors;
        // A lock left by a killed run is taken over and, the run refused
        // before it removed what that run left, kept for the next run.
        EXPECT_EQ(in_short(after), in_short(before));
        const bool protected_file = mode == 0644 && plant.bytes == nullptr;
        const std::string message =
            protected_file ? "Unable to open file \"" + name(plant.file) + "\" (the file is write-protected)"
                           : "Unable to replace file \"" + name(plant.file) +
                                 "\" (another user's file in a shared folder, where only its owner may replace or "
                                 "remove it)";
        EXPECT_NE(e.console.find(message), std::string::npos) << e.console;
        struct stat st {};
        ASSERT_EQ(::stat((dir_ / plant.file).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, other);
      }
    }
  }
}

}  // namespace
}  // namespace zandor::driver
