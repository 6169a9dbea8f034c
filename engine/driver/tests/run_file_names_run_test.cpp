// Whole runs whose input, report or own files meet something already in the
// folder: a file of the run's names, a link, a FIFO, a device, a descriptor.
// Each run is a child process of its own (a hang is killed and reported, a
// descriptor can be redirected) in a scratch folder that already holds an
// earlier run's report and results. Afterwards the input's bytes are the
// same, nothing outside the run's names has changed, the earlier results are
// either intact (a refused run) or replaced whole, and nothing of the run is
// left beside its files.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zandor/common/testing/scratch_folder.h"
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

}  // namespace
}  // namespace zandor::driver
