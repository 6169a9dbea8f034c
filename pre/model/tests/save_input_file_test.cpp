// Save as the user drives it: the questions, the file choice and the unit
// form; a save that cannot finish leaves the file that was there untouched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <iostream>
#include <cstdio>
#include <cstdlib>

#include "zandor/common/output_files.h"
#include "zandor/common/testing/scratch_folder.h"
#include "zandor/common/testing/syscall_faults.h"
#include "zandor/pre_model/testing/generation_fixture.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/retrieve.h"
#include "zandor/pre_model/save_input_file.h"

namespace zandor::pre_model {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

namespace fs = std::filesystem;
using testing::CarvedModel;

class SaveUi final : public PreUi {
 public:
  void console_line(std::string_view) override {}
  void message_box(std::string_view a, std::string_view b) override { boxes.push_back(std::string(a) + "|" + std::string(b)); }
  void menu_title(std::string_view) override {}
  MenuPick menu_of_boxes(std::span<const std::string>) override { return {}; }
  int question_box(std::string_view first, std::string_view, std::string_view,
                   std::span<const std::string>) override {
    questions.emplace_back(first);
    const int a = answers.empty() ? 1 : answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  int choice_box(std::string_view, std::string_view, std::string_view, std::span<const std::string>) override { return 1; }
  platform::MessageAnswer system_box(const platform::MessageBoxRequest& r) override {
    boxes.push_back("system:" + r.caption + "|" + r.text);
    return platform::MessageAnswer::ok;
  }
  void show_zoom_help() override {}
  MenuPick node_info_panel(std::span<const std::string>) override { return {}; }
  void set_model_view_region() override {}
  void end_graphics() override {}
  std::string text_entry_box(std::string_view, std::string_view, int) override { return typed; }
  bool open_file_dialog(std::string&) override { return true; }  // the model's file name
  bool save_file_dialog(std::string& path) override {
    offered = path;
    if (!choose) return false;
    if (!chosen.empty()) path = chosen;
    return true;
  }

  std::deque<int> answers;  // 1 Keep / New, 2 New / Old
  std::string typed;
  bool choose = true;
  std::string chosen;  // empty: the offered name
  std::string offered;
  std::vector<std::string> questions;
  std::vector<std::string> boxes;
};

struct SaveRun {
  SaveRun() : c(std::make_unique<CarvedModel>()), m(c->model) {
    dir = fs::temp_directory_path() / ("zandor_save_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    fs::create_directories(dir);
    testing::set_group(m, testing::Group{2, 2, {120.0f}, {60.0f}});
    m.model_present = true;
    m.texts.title = "Pier 7";
    m.texts.units_line = "kips, inches";
    // Elastic piles under a cap the engine takes: nothing Save names.
    m.control.nlopt = 1;
    m.cap.t = 40.0f;
    m.cap.e = 4400.0f;
    m.cap.u = 0.2f;
  }
  ~SaveRun() {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  bool save() {
    PreSession s{m, menu, ui, plot, hooks};
    return save_input_file(s);
  }
  std::string file(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }
  static inline int serial = 0;
  std::unique_ptr<CarvedModel> c;
  PreModel& m;
  fs::path dir;
  MainMenuState menu;
  SaveUi ui;
  toolkit::PlotView plot;
  EditorHooks hooks;
};

TEST(Save, KeepingEverythingWritesTheOfferedFile) {
  SaveRun r;
  r.m.texts.file_name = (r.dir / "pier.in").string();
  ASSERT_TRUE(r.save());
  EXPECT_EQ(r.ui.offered, r.m.texts.file_name);
  EXPECT_EQ(r.ui.questions, (std::vector<std::string>{"The current Description is", "The current UNITS line is"}));
  const std::string text = r.file(r.dir / "pier.in");
  EXPECT_EQ(text.rfind("PROBLEM\nPier 7", 0), 0u) << text;
  EXPECT_NE(text.find("\nCONTROL\n"), std::string::npos);
  EXPECT_EQ(r.entries(), std::vector<std::string>{"pier.in"});  // no temporary file left
  EXPECT_EQ(file_label(r.m.texts.file_name), "pier.in");
}

TEST(Save, WithoutANameTheWorkingDirectorysDefaultIsOffered) {
  SaveRun r;
  r.ui.chosen = (r.dir / "new.in").string();
  ASSERT_TRUE(r.save());
  EXPECT_EQ(r.ui.offered, fs::current_path().generic_string() + "/default.in");
  EXPECT_EQ(r.m.texts.file_name, r.ui.chosen);
  EXPECT_TRUE(fs::exists(r.ui.chosen));
}

TEST(Save, CancelWritesNothing) {
  SaveRun r;
  r.ui.choose = false;
  EXPECT_FALSE(r.save());
  EXPECT_EQ(r.ui.boxes, std::vector<std::string>{"system:NO File Name|No file name choosen!\nNOTHING DONE!"});
  EXPECT_TRUE(r.entries().empty());
}

TEST(Save, AStoppedOrFailedSaveLeavesThePreviousFile) {
  const struct {
    const char* what;
    bool refuse;       // a pier without linear member properties
    bool missing_dir;  // the target's directory does not exist
    std::string box;
  } cases[] = {
      {"no linear properties", true, false, "Error-No linear properties set|Save stopped, go back to structure->properties"},
      {"no such directory", false, true, "Error in writing to file (No such file or directory)|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRun r;
    const fs::path target = c.missing_dir ? r.dir / "gone" / "pier.in" : r.dir / "pier.in";
    if (!c.missing_dir) std::ofstream(target, std::ios::binary) << "PROBLEM\nthe saved pier\n";
    r.m.texts.file_name = target.string();
    if (c.refuse) {
      testing::set_pier(r.m, 2, 96.0f, 240.0f, 12.0f);
      r.m.members.pier_material_option = 1;
    }
    EXPECT_FALSE(r.save());
    ASSERT_EQ(r.ui.boxes.size(), 1u);
    EXPECT_EQ(r.ui.boxes[0], c.box + (c.missing_dir ? target.string() : ""));
    if (!c.missing_dir) {
      EXPECT_EQ(r.file(target), "PROBLEM\nthe saved pier\n");
      EXPECT_EQ(r.entries(), std::vector<std::string>{"pier.in"});
    }
  }
}

TEST(Save, ReadOnlyDirectoryLeavesThePreviousFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  SaveRun r;
  const fs::path target = r.dir / "pier.in";
  std::ofstream(target, std::ios::binary) << "old\n";
  fs::permissions(r.dir, fs::perms::owner_read | fs::perms::owner_exec);
  r.m.texts.file_name = target.string();
  EXPECT_FALSE(r.save());
  EXPECT_EQ(r.file(target), "old\n");
}

// Where Save meets a name it cannot simply write: a FIFO whose reader goes
// away part-way, a write-protected file, names at the limit of one name.
// Each case ends with a box that says why, or with the file written whole
// and nothing left beside it; the program goes on either way.
TEST(Save, AClosedFifoAWriteProtectedFileAndLongNames) {
  // A FIFO read by a reader that takes a little and goes: the text is longer
  // than the pipe holds (a long section carried from a retrieved file), so
  // the save meets the closed pipe.
  {
    SCOPED_TRACE("a FIFO whose reader goes");
    SaveRun r;
    const fs::path fifo = r.dir / "pier.in";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string carried = "COMBINATION\n";
    while (carried.size() < 20000) carried += " 1 1.25 1 0.9 2 1.5 : a factored case of the retrieved file\n";
    r.m.carried_sections.push_back(carried);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ::fcntl(reader, F_SETPIPE_SZ, 4096);
    std::thread quits([reader] {
      std::string taken;
      char buffer[64];
      for (int i = 0; i < 400 && taken.size() < 100; ++i) {
        pollfd p{reader, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) {
          const ssize_t n = ::read(reader, buffer, sizeof buffer);
          if (n > 0) taken.append(buffer, static_cast<std::size_t>(n));
        }
      }
      ::close(reader);
    });
    r.m.texts.file_name = fifo.string();
    const bool saved = r.save();
    quits.join();
    EXPECT_FALSE(saved);
    EXPECT_EQ(r.ui.boxes, std::vector<std::string>{"Error in writing to file (Broken pipe)|" + fifo.string()});
    EXPECT_EQ(r.entries(), std::vector<std::string>{"pier.in"});
  }
  // A write-protected file of the user's own: refused to an ordinary user,
  // whose open refused it before files were replaced whole; the super-user
  // writes over it, as an open did, and it stays write-protected.
  {
    SCOPED_TRACE("a write-protected file");
    SaveRun r;
    const fs::path target = r.dir / "pier.in";
    std::ofstream(target, std::ios::binary) << "PROBLEM\nthe saved pier\n";
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    r.m.texts.file_name = target.string();
    if (::geteuid() == 0) {
      EXPECT_TRUE(r.save());
      EXPECT_EQ(r.file(target).rfind("PROBLEM\nPier 7", 0), 0u);
      struct stat st {};
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0444u);
      // The same as the user nobody, in a child that owns the folder.
      const passwd* nobody = ::getpwnam("nobody");
      ASSERT_NE(nobody, nullptr);
      std::ofstream(target, std::ios::binary | std::ios::trunc) << "PROBLEM\nthe saved pier\n";
      ASSERT_EQ(::chown(r.dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
      ASSERT_EQ(::chown(target.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      std::fflush(nullptr);
      const pid_t child = ::fork();
      if (child == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
        const bool saved = r.save();
        const std::string boxes = r.ui.boxes.empty() ? "" : r.ui.boxes.front();
        if (::write(fds[1], boxes.data(), boxes.size()) < 0) ::_exit(4);
        ::_exit(saved ? 1 : 0);
      }
      ::close(fds[1]);
      std::string box;
      char buffer[512];
      for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) box.append(buffer, static_cast<std::size_t>(n));
      ::close(fds[0]);
      int raw = 0;
      ASSERT_EQ(::waitpid(child, &raw, 0), child);
      EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
      EXPECT_EQ(box, "Error in writing to file (the file is write-protected)|" + target.string());
    } else {
      EXPECT_FALSE(r.save());
      EXPECT_EQ(r.ui.boxes, std::vector<std::string>{"Error in writing to file (the file is write-protected)|" +
                                                     target.string()});
    }
    EXPECT_EQ(r.file(target), "PROBLEM\nthe saved pier\n");
    EXPECT_EQ(r.entries(), std::vector<std::string>{"pier.in"});
  }
  // Names of 248 to 255 bytes, the longest one name may be: the temporary
  // file beside them must still be a name the system takes.
  for (std::size_t length = 248; length <= 255; ++length) {
    SCOPED_TRACE(length);
    SaveRun r;
    const std::string name = std::string(length - 3, 'p') + ".in";
    r.m.texts.file_name = (r.dir / name).string();
    EXPECT_TRUE(r.save()) << (r.ui.boxes.empty() ? "" : r.ui.boxes.front());
    EXPECT_EQ(r.file(r.dir / name).rfind("PROBLEM\nPier 7", 0), 0u);
    EXPECT_EQ(r.entries(), std::vector<std::string>{name});
  }
}

// Runs `body` in a child (set up by `setup` first, which returns false when it
// cannot be) and hands back what it wrote to the pipe and how it ended: the
// exit status, or 128 + the signal that ended it.
std::pair<int, std::string> in_child(const std::function<bool()>& setup, const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {-1, ""};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (!setup()) ::_exit(3);
    const std::string said = body();
    if (::write(fds[1], said.data(), said.size()) < 0) ::_exit(4);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int raw = 0;
  ::waitpid(child, &raw, 0);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), said};
}

// The shell's file size limit (ulimit -f) leaves SIGXFSZ at its default,
// which ends a process whose write passes the limit: Save must fail with a
// message, leave the earlier file and nothing beside it, and the program go
// on (a later Save, with the limit raised, writes the file).
TEST(Save, TheFileSizeLimitFailsTheSaveAndTheProgramGoesOn) {
  std::size_t whole = 0;
  {
    SaveRun r;
    r.m.texts.file_name = (r.dir / "pier.in").string();
    ASSERT_TRUE(r.save());
    whole = r.file(r.dir / "pier.in").size();
  }
  ASSERT_GT(whole, 200u);
  for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{100}, static_cast<rlim_t>(whole / 2),
                             static_cast<rlim_t>(whole - 1)}) {
    SCOPED_TRACE(limit);
    SaveRun r;
    const fs::path target = r.dir / "pier.in";
    std::ofstream(target, std::ios::binary) << "PROBLEM\nthe saved pier\n";
    r.m.texts.file_name = target.string();
    const auto [status, said] = in_child(
        [limit] {
          const rlimit soft{limit, RLIM_INFINITY};
          // SIGXFSZ as the test program was started, at its default.
          return ::setrlimit(RLIMIT_FSIZE, &soft) == 0;
        },
        [&r, &target] {
          const bool saved = r.save();
          std::string said = (saved ? "saved|" : "refused|") + (r.ui.boxes.empty() ? "" : r.ui.boxes.front());
          said += "|" + r.file(target) + "|" + std::to_string(r.entries().size());
          const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
          ::setrlimit(RLIMIT_FSIZE, &none);
          said += r.save() ? "|saved again" : "|refused again";
          return said;
        });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, "refused|Error in writing to file (File too large)|" + target.string() +
                        "|PROBLEM\nthe saved pier\n|1|saved again");
    EXPECT_EQ(r.file(target).size(), whole);
    EXPECT_EQ(r.entries(), std::vector<std::string>{"pier.in"});
  }
}

// Save under a fault on each step of putting its file in place (the
// exchange of the two names; on a file system without one, a second name
// given to the earlier file and the new one renamed onto the name, or where
// no second name is given either, the earlier file moved aside and the new
// one renamed onto the name; the folder's sync; the removal of the earlier
// file's second name), and killed at each step: what the folder holds, what
// the box says, and what the next Save of the name leaves. The second names
// beside the file are shown as "hidden", their random ending as "??????";
// a copy kept aside as "aside", which no Save removes.
TEST(Save, FaultsOnTheFileStepsAreToldAndTheNextSaveRemovesWhatTheyLeft) {
  using Call = testing_support::SyscallFault::Call;
  const std::string old_text = "PROBLEM\nthe saved pier\n";
  struct Step {
    Call call;
    const char* name;  // "pier.in", "hidden" (every second name) or ""
    int error;
    int signal = 0;
    bool every = true;
    int nth = 1;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int status;         // of the process that saves: 0, or 128 + SIGKILL
    std::string said;   // "saved" or "refused", then each box
    std::map<std::string, std::string> after;  // what each name holds: "old", "new"
  };
  const Step no_exchange{Call::exchange, "", EINVAL};
  const Step no_link{Call::link, "", EPERM};
  const std::string kept = "DIR/.pier.in.zandor-save-??????";
  const std::string aside = "DIR/.pier.in.zandor-kept-??????";
  const std::string until = " until the next Save of this name";
  const Case cases[] = {
      {"no fault", {}, 0, "saved", {{"pier.in", "new"}}},
      {"the earlier file's second name cannot be removed",
       {{Call::remove, "hidden", EPERM}},
       0,
       "saved|Saved; the earlier file could not be removed (Operation not permitted)|It is kept as \"" + kept +
           "\"" + until,
       {{"pier.in", "new"}, {"hidden", "old"}}},
      {"the same without exchange",
       {no_exchange, {Call::remove, "hidden", EPERM}},
       0,
       "saved|Saved; the earlier file could not be removed (Operation not permitted)|It is kept as \"" + kept +
           "\"" + until,
       {{"pier.in", "new"}, {"hidden", "old"}}},
      {"the folder's sync and the exchange back fail",
       {{Call::folder_sync, "", EIO}, {Call::exchange, "", EIO, 0, false, 2}},
       0,
       "refused|Error in writing to file (Unable to write the folder \"DIR\" to the disk (Input/output error); "
       "the earlier file could not be put back: \"DIR/pier.in\" (Input/output error); it is kept as \"" +
           kept + "\"" + until + ")|DIR/pier.in",
       {{"pier.in", "new"}, {"hidden", "old"}}},
      // The second rename from a second name is the earlier file's way back
      // (the first put the new file in place).
      {"without exchange, the folder's sync and the earlier file's way back fail",
       {no_exchange, {Call::folder_sync, "", EIO}, {Call::rename_from, "hidden", EIO, 0, false, 2}},
       0,
       "refused|Error in writing to file (Unable to write the folder \"DIR\" to the disk (Input/output error); "
       "the earlier file could not be put back: \"DIR/pier.in\" (Input/output error); it is kept as \"" +
           kept + "\"" + until + ")|DIR/pier.in",
       {{"pier.in", "new"}, {"hidden", "old"}}},
      // The name never stops holding the earlier file: its second name goes.
      {"without exchange, the new file cannot take the name",
       {no_exchange, {Call::rename_onto, "pier.in", EIO}},
       0,
       "refused|Error in writing to file (Unable to rename \"" + kept +
           "\" to \"DIR/pier.in\" (Input/output error))|DIR/pier.in",
       {{"pier.in", "old"}}},
      {"without exchange, the earlier file's second name cannot be given for a reason of its own",
       {no_exchange, {Call::link, "", EIO}},
       0,
       "refused|Error in writing to file (Unable to keep the earlier file \"DIR/pier.in\" under a second name "
       "(Input/output error))|DIR/pier.in",
       {{"pier.in", "old"}}},
      // Without a second name: moved aside, and the name holds nothing for a
      // while; the copy aside is named and never removed.
      {"without exchange or link, the new file cannot take the name nor the earlier one take it back",
       {no_exchange, no_link, {Call::rename_onto, "pier.in", EIO}},
       0,
       "refused|Error in writing to file (Unable to rename \"" + kept +
           "\" to \"DIR/pier.in\" (Input/output error); the earlier file could not be put back: "
           "\"DIR/pier.in\" (Input/output error); it is kept as \"" +
           aside + "\")|DIR/pier.in",
       {{"aside", "old"}}},
      {"without exchange or link, the earlier file's copy aside cannot be removed",
       {no_exchange, no_link, {Call::remove, "aside", EPERM}},
       0,
       "saved|Saved; the earlier file could not be removed (Operation not permitted)|It is kept as \"" + aside +
           "\"",
       {{"pier.in", "new"}, {"aside", "old"}}},
      {"killed at the exchange", {{Call::exchange, "", 0, SIGKILL}}, 128 + SIGKILL, "",
       {{"pier.in", "old"}, {"hidden", "new"}}},
      {"killed at the folder's sync", {{Call::folder_sync, "", 0, SIGKILL}}, 128 + SIGKILL, "",
       {{"pier.in", "new"}, {"hidden", "old"}}},
      {"killed at the removal of the earlier file's second name", {{Call::remove, "hidden", 0, SIGKILL}},
       128 + SIGKILL, "", {{"pier.in", "new"}, {"hidden", "old"}}},
      {"without exchange, killed as the new file takes the name",
       {no_exchange, {Call::rename_onto, "pier.in", 0, SIGKILL}},
       128 + SIGKILL,
       "",
       {{"pier.in", "old"}, {"hidden", "new"}, {"hidden ", "old"}}},
      {"without exchange or link, killed between the two renames",
       {no_exchange, no_link, {Call::rename_onto, "pier.in", 0, SIGKILL}},
       128 + SIGKILL,
       "",
       {{"hidden", "new"}, {"aside", "old"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRun r;
    const fs::path target = r.dir / "pier.in";
    const std::string hidden_stem = (r.dir / ".pier.in.zandor-save-").string();
    const std::string aside_stem = (r.dir / ".pier.in.zandor-kept-").string();
    testing_support::put_file(target, old_text);
    r.m.texts.file_name = target.string();
    // The folder as names and what they hold (a file of one name, or of
    // as many as it shows); the second names beside the file, which end in
    // six random characters, as "hidden" (a blank added for a second one,
    // in the order of what they hold), a copy kept aside as "aside".
    const auto holds = [&r, &old_text] {
      std::map<std::string, std::string> out;
      std::vector<std::string> hidden;
      for (const auto& [name, entry] : testing_support::folder_entries(r.dir)) {
        const bool file = entry.size() > 7 && entry.starts_with("file ") && entry[6] == ' ';
        const std::string text = file ? entry.substr(7) : "not a file: " + entry;
        const std::string what = text == old_text ? "old" : text.starts_with("PROBLEM\nPier 7") ? "new" : text;
        if (made_beside(r.dir / "pier.in", name))
          hidden.push_back(what);
        else if (kept_aside(r.dir / "pier.in", name))
          out["aside"] = what;
        else
          out[name] = what;
      }
      std::sort(hidden.begin(), hidden.end());
      std::string key = "hidden";
      for (const std::string& what : hidden) {
        out[key] = what;
        key += ' ';
      }
      return out;
    };
    const auto in_words = [&r, &hidden_stem, &aside_stem](std::string text) {
      for (const std::string& stem : {hidden_stem, aside_stem}) {
        for (auto at = text.find(stem); at != std::string::npos; at = text.find(stem, at + 1))
          text.replace(at + stem.size(), 6, "??????");
      }
      for (auto at = text.find(r.dir.string()); at != std::string::npos; at = text.find(r.dir.string()))
        text.replace(at, r.dir.string().size(), "DIR");
      return text;
    };
    std::vector<testing_support::SyscallFault> faults;
    for (const Step& s : c.steps) {
      const std::string name = std::string(s.name) == "hidden" ? hidden_stem
                               : std::string(s.name) == "aside" ? aside_stem
                               : *s.name == '\0'              ? std::string()
                                                              : (r.dir / s.name).string();
      const bool start = std::string(s.name) == "hidden" || std::string(s.name) == "aside";
      faults.push_back({s.call, name, s.error, s.signal, s.nth, s.every, start});
    }
    const auto [status, said] = in_child([&faults] { return faults.empty() || testing_support::install_syscall_faults(faults); },
                                         [&r] {
                                           std::string said = r.save() ? "saved" : "refused";
                                           for (const std::string& box : r.ui.boxes) said += "|" + box;
                                           return said;
                                         });
    if (status == 3) GTEST_SKIP() << "no seccomp notifications here";
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(in_words(said), c.said);
    EXPECT_EQ(holds(), c.after);
    // The next Save of the name, without a fault: the file in place, and
    // nothing beside it but a copy kept aside, which it names.
    EXPECT_TRUE(r.save());
    const auto was_aside = c.after.find("aside");
    if (was_aside == c.after.end()) {
      EXPECT_EQ(r.ui.boxes, std::vector<std::string>{});
      EXPECT_EQ(holds(), (std::map<std::string, std::string>{{"pier.in", "new"}}));
    } else {
      std::string said;
      for (const std::string& box : r.ui.boxes) said += box + "|";
      EXPECT_EQ(in_words(said),
                "Saved; an earlier file of this name is kept aside, perhaps its only copy|It is kept as \"" + aside +
                    "\": no Save removes it|");
      EXPECT_EQ(holds(), (std::map<std::string, std::string>{{"pier.in", "new"}, {"aside", was_aside->second}}));
    }
  }
}

// A shared folder with the sticky bit, where the file saved over is another
// user's: only its owner (or the folder's, or the super-user) may replace
// it, whatever its permissions. An ordinary user is refused before anything
// is written, with a message naming the file; the super-user replaces it.
TEST(Save, AnotherUsersFileInAStickyFolder) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs the super-user and the user nobody";
  const uid_t other = 4242;  // a user who is neither root nor nobody
  for (const mode_t mode : {mode_t{0666}, mode_t{0644}}) {
    for (const bool as_root : {false, true}) {
      SCOPED_TRACE(std::to_string(mode) + (as_root ? " as root" : " as nobody"));
      SaveRun r;
      ASSERT_EQ(::chmod(r.dir.c_str(), 01777), 0);
      const fs::path target = r.dir / "pier.in";
      std::ofstream(target, std::ios::binary) << "PROBLEM\nthe other user's pier\n";
      ASSERT_EQ(::chown(target.c_str(), other, other), 0);
      ASSERT_EQ(::chmod(target.c_str(), mode), 0);
      r.m.texts.file_name = target.string();
      const auto [status, said] = in_child(
          [as_root, nobody] {
            return as_root || (::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0);
          },
          [&r] {
            const bool saved = r.save();
            return (saved ? std::string("saved|") : std::string("refused|")) +
                   (r.ui.boxes.empty() ? "" : r.ui.boxes.front());
          });
      EXPECT_EQ(status, 0);
      struct stat st {};
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      if (as_root) {
        EXPECT_EQ(said, "saved|");
        EXPECT_EQ(r.file(target).rfind("PROBLEM\nPier 7", 0), 0u);
        EXPECT_EQ(st.st_mode & 07777, mode);
      } else {
        const std::string why = mode == 0666 ? "another user's file in a shared folder, where only its owner may "
                                               "replace or remove it"
                                             : "the file is write-protected";
        EXPECT_EQ(said, "refused|Error in writing to file (" + why + ")|" + target.string());
        EXPECT_EQ(r.file(target), "PROBLEM\nthe other user's pier\n");
        EXPECT_EQ(st.st_uid, other);
      }
      EXPECT_EQ(r.entries(), std::vector<std::string>{"pier.in"});
    }
  }
}

TEST(Save, TheUnitFormIsAskedOnlyOfAMixedKipsModel) {
  const struct {
    const char* what;
    int units_code;
    int format_code;
    std::deque<int> answers;
    bool asked;
    const char* control;  // the CONTROL line
  } cases[] = {
      {"metric, read from a mixed file", 1, 100, {1, 1}, false, "0 U= 1 S= 0 V= 0. : NUMLC"},
      {"kips, never mixed", 0, 0, {1, 1}, false, "0 U= 0 S= 0 V= 0. : NUMLC"},
      {"mixed kips model, New", 0, 100, {1, 1, 1}, true, "0 U= 0 S= 0 V= 1. : NUMLC"},
      {"mixed kips model, Old", 0, 100, {1, 1, 2}, true, "0 U= 0 S= 0 V= 0. : NUMLC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRun r;
    r.m.control.units_code = UnitsOption{c.units_code};
    r.m.control.input_format_code = c.format_code;
    r.m.texts.file_name = (r.dir / "pier.in").string();
    r.ui.answers = c.answers;
    ASSERT_TRUE(r.save());
    EXPECT_EQ(r.ui.questions.size(), c.asked ? 3u : 2u);
    const std::string text = r.file(r.dir / "pier.in");
    const auto at = text.find("CONTROL\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at + 8, text.find('\n', at + 8) - at - 8), c.control);
    EXPECT_EQ(r.m.control.input_format_code, c.format_code);
  }
}

TEST(Save, ANewDescriptionLeftEmptyIsABlankLine) {
  SaveRun r;
  r.m.texts.file_name = (r.dir / "pier.in").string();
  r.ui.answers = {2, 1};
  ASSERT_TRUE(r.save());
  EXPECT_EQ(r.m.texts.title, std::string(79, ' '));
}

// A name that is not a regular file is written where it is and stays what it
// was; a link to a file is written through and stays a link. A device or a
// FIFO replaced by a regular file would lose the user's node.
TEST(Save, ALinkADeviceOrAFifoKeepsItsKindAndNothingIsLeftBeside) {
  struct Case {
    const char* what;
    std::function<bool(const fs::path&)> plant;  // makes f.in; false when it cannot here
    bool saved;
    std::string kind;  // of f.in afterwards
    std::string why = "";  // the reason the box gives when not saved
  };
  const auto device = [](unsigned minor) {
    return [minor](const fs::path& d) {
      return ::mknod((d / "f.in").c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0;
    };
  };
  const Case cases[] = {
      {"a link to a file",
       [](const fs::path& d) {
         testing_support::put_file(d / "target.in", "old\n");
         fs::create_symlink("target.in", d / "f.in");
         return true;
       },
       true, "link to target.in"},
      // (1, 3) takes every byte, (1, 7) has no space left: devices of the
      // folder's own, never the machine's.
      {"a device that takes every byte", device(3), true, "device " + std::to_string(::makedev(1, 3))},
      {"a device that is full", device(7), false, "device " + std::to_string(::makedev(1, 7)),
       "No space left on device"},
      {"a FIFO nobody reads", [](const fs::path& d) { return ::mkfifo((d / "f.in").c_str(), 0644) == 0; }, false,
       "FIFO", "a FIFO that nobody reads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRun r;
    ASSERT_TRUE(c.plant(r.dir)) << std::strerror(errno);
    auto expected = testing_support::folder_entries(r.dir);
    r.m.texts.file_name = (r.dir / "f.in").string();
    EXPECT_EQ(r.save(), c.saved);
    if (!c.saved) {
      EXPECT_EQ(r.ui.boxes,
                std::vector<std::string>{"Error in writing to file (" + c.why + ")|" + r.m.texts.file_name});
    }
    const auto after = testing_support::folder_entries(r.dir);
    EXPECT_EQ(after.at("f.in"), c.kind);
    if (after.contains("target.in")) {
      EXPECT_EQ(r.file(r.dir / "target.in").rfind("PROBLEM\nPier 7", 0), 0u);
      expected["target.in"] = after.at("target.in");
    }
    EXPECT_EQ(after, expected);
  }
}

// A model the engine would stop on is never written without a word: each
// member is named with what it lacks, and "Back" writes nothing, "Save"
// writes the file all the same.
TEST(Save, AModelTheEngineStopsOnIsNamedBeforeItIsWritten) {
  for (const int answer : {2, 1}) {
    SCOPED_TRACE(answer);
    SaveRun r;
    r.m.texts.file_name = (r.dir / "pier.in").string();
    r.m.control.nlopt = 2;  // the pile's cross section, never given a shape
    r.m.cap.u = -1.0f;
    r.ui.answers = {1, 1, answer};
    EXPECT_EQ(r.save(), answer == 1);
    ASSERT_GE(r.ui.questions.size(), 3u);
    EXPECT_EQ(r.ui.questions[2], "Pile segment 1: no shape (round, rectangular or H-pile)");
    if (answer == 1) {
      ASSERT_EQ(r.ui.questions.size(), 4u);
      EXPECT_EQ(r.ui.questions[3].rfind("Pile cap: ", 0), 0u) << r.ui.questions[3];
      EXPECT_NE(r.file(r.dir / "pier.in").find("\nCONTROL\n"), std::string::npos);
    } else {
      EXPECT_EQ(r.ui.questions.size(), 3u);
      EXPECT_TRUE(r.entries().empty()) << "nothing written";
    }
  }
}


// The advisory lock Save takes on the file it makes beside the name only
// guards its hidden files against another Save. Where the file system gives
// no locks (ENOLCK: a network file system without its lock service;
// EOPNOTSUPP, EINVAL: none at all) Save saves without it; where the lock
// fails for another reason the box names that reason and the earlier file
// stays. A file an earlier Save left beside the name is removed where a lock
// tells that no Save holds it, and left alone and named where no lock can.
TEST(Save, WhereTheLockCannotBeTakenSaveSavesOrNamesTheTrueReason) {
  using Call = testing_support::SyscallFault::Call;
  const std::string old_text = "PROBLEM\nthe saved pier\n";
  const std::string left_name = ".pier.in.zandor-save-Ab3dE9";
  struct Case {
    const char* what;
    Call call;
    int error;
    bool every;
    int nth;
    bool left_planted;  // a file a Save that was killed left beside the name
    std::string said;   // "saved" or the box of the refusal, then each box
    bool left_stays;
  };
  const std::string refused = "refused|Error in writing to file (";
  const Case cases[] = {
      {"no lock service (ENOLCK)", Call::lock, ENOLCK, true, 1, false, "saved", false},
      {"locks not supported (EOPNOTSUPP)", Call::lock, EOPNOTSUPP, true, 1, false, "saved", false},
      {"locks not supported (EINVAL)", Call::lock, EINVAL, true, 1, false, "saved", false},
      {"EIO", Call::lock, EIO, true, 1, false, refused + "Input/output error)|DIR/pier.in", false},
      {"ENOSPC", Call::lock, ENOSPC, true, 1, false, refused + "No space left on device)|DIR/pier.in", false},
      {"EACCES", Call::lock, EACCES, true, 1, false, refused + "Permission denied)|DIR/pier.in", false},
      {"EROFS", Call::lock, EROFS, true, 1, false, refused + "Read-only file system)|DIR/pier.in", false},
      {"the new file's lock alone fails (EIO)", Call::lock, EIO, false, 1, false,
       refused + "Input/output error)|DIR/pier.in", false},
      // The earlier file is locked only so that another Save leaves its
      // second name alone: replaced all the same.
      {"the earlier file's lock alone fails (EIO)", Call::lock, EIO, false, 2, false, "saved", false},
      {"a folder that gives no locks at all", Call::any_lock, ENOLCK, true, 1, false, "saved", false},
      {"no locks at all, beside a file a Save left", Call::any_lock, ENOLCK, true, 1, true,
       "saved|Saved; a file an earlier Save of it left was not removed (no lock tells whether another Save still "
       "writes it: No locks available)|It is kept as \"DIR/" +
           left_name + "\"",
       true},
      {"locks refused (EOPNOTSUPP), beside a file a Save left", Call::any_lock, EOPNOTSUPP, true, 1, true,
       "saved|Saved; a file an earlier Save of it left was not removed (no lock tells whether another Save still "
       "writes it: Operation not supported)|It is kept as \"DIR/" +
           left_name + "\"",
       true},
      {"locks that work, beside a file a Save left", Call::none, 0, false, 1, true, "saved", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRun r;
    const fs::path target = r.dir / "pier.in";
    testing_support::put_file(target, old_text);
    if (c.left_planted) testing_support::put_file(r.dir / left_name, "PROBLEM\nhalf a file\n");
    r.m.texts.file_name = target.string();
    const std::vector<testing_support::SyscallFault> faults{{c.call, "", c.error, 0, c.nth, c.every}};
    const auto [status, said] = in_child(
        [&faults, &c] { return c.call == Call::none || testing_support::install_syscall_faults(faults); },
        [&r] {
          std::string said = r.save() ? "saved" : "refused";
          for (const std::string& box : r.ui.boxes) said += "|" + box;
          return said;
        });
    if (status == 3) GTEST_SKIP() << "no seccomp notifications here";
    EXPECT_EQ(status, 0);
    std::string words = said;
    for (auto at = words.find(r.dir.string()); at != std::string::npos; at = words.find(r.dir.string()))
      words.replace(at, r.dir.string().size(), "DIR");
    EXPECT_EQ(words, c.said);
    const bool saved = c.said.starts_with("saved");
    std::vector<std::string> expected{"pier.in"};
    if (c.left_stays) expected.push_back(left_name);
    std::vector<std::string> entries = r.entries();
    std::sort(entries.begin(), entries.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
    if (saved) {
      EXPECT_EQ(r.file(target).rfind("PROBLEM\nPier 7", 0), 0u);
    } else {
      EXPECT_EQ(r.file(target), old_text);
    }
  }
}

// Two programs saving one name at once, over and over, where locks work,
// with the two names exchanged and on a file system that cannot exchange
// them but gives a file a second name (FUSE): every Save saves without a
// box, a reader meanwhile always finds one whole file under the name, and
// at the end the name holds one of the two files whole and nothing is left
// beside it. Without exchange each Save gives the earlier file a second
// name, and the other Save may have replaced that file by then: the second
// name is the Save's own all the same, and goes.
TEST(Save, TwoSavesOfOneNameAtOnceEndWhole) {
  using Call = testing_support::SyscallFault::Call;
  struct Case {
    const char* what;
    std::vector<testing_support::SyscallFault> faults;
  };
  const Case cases[] = {
      {"names exchanged", {}},
      {"no exchange, second names and locks", {{Call::exchange, "", EINVAL, 0, 1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRun r;
    const fs::path target = r.dir / "pier.in";
    r.m.texts.file_name = target.string();
    std::string texts[2];
    for (int i = 0; i < 2; ++i) {
      r.m.texts.title = i == 0 ? "Pier A" : "Pier B";
      ASSERT_TRUE(r.save());
      texts[i] = r.file(target);
    }
    ASSERT_NE(texts[0], texts[1]);
    constexpr int saves = 150;
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
      std::fflush(nullptr);
      children[i] = ::fork();
      if (children[i] == 0) {
        if (!c.faults.empty() && !testing_support::install_syscall_faults(c.faults)) ::_exit(3);
        r.m.texts.title = i == 0 ? "Pier A" : "Pier B";
        for (int k = 0; k < saves; ++k) {
          r.ui.boxes.clear();
          if (!r.save() || !r.ui.boxes.empty()) {
            for (const std::string& box : r.ui.boxes) std::fprintf(stderr, "%s\n", box.c_str());
            ::_exit(1);
          }
        }
        ::_exit(0);
      }
    }
    int torn = 0;
    int reads = 0;
    bool no_seccomp = false;
    for (int done = 0; done < 2;) {
      const std::string now = r.file(target);
      ++reads;
      if (now != texts[0] && now != texts[1]) ++torn;
      for (pid_t& child : children) {
        int raw = 0;
        if (child > 0 && ::waitpid(child, &raw, WNOHANG) == child) {
          no_seccomp = no_seccomp || (WIFEXITED(raw) && WEXITSTATUS(raw) == 3);
          if (!no_seccomp) EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
          child = 0;
          ++done;
        }
      }
    }
    if (no_seccomp) GTEST_SKIP() << "no seccomp notifications here";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    const std::string last = r.file(target);
    EXPECT_TRUE(last == texts[0] || last == texts[1]);
    EXPECT_EQ(r.entries(), std::vector<std::string>{"pier.in"});
  }
}

// Another program's Save renames its new file onto the name just after
// this Save looked at the name and before it gives the earlier file a
// second name (a file system that cannot exchange two names): the second
// name then holds the other program's file, which that program still holds
// under its lock. The second name is this Save's own all the same: the
// Save saves and nothing is left beside the name.
std::string other_file;
std::string other_target;
extern "C" void rename_other_onto_name(int) { ::rename(other_file.c_str(), other_target.c_str()); }

TEST(Save, AnotherSaveBetweenTheLookAndTheSecondNameLeavesNothingBeside) {
  using Call = testing_support::SyscallFault::Call;
  SaveRun r;
  const fs::path target = r.dir / "pier.in";
  testing_support::put_file(target, "PROBLEM\nthe saved pier\n");
  other_file = (r.dir / "other.in").string();
  other_target = target.string();
  const std::string other_text = "PROBLEM\nthe other program's pier\n";
  testing_support::put_file(other_file, other_text);
  // The other program holds its new file, as a Save does until it ends.
  const int held = ::open(other_file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  r.m.texts.file_name = target.string();
  // The exchange is refused, and the other file renamed onto the name as it
  // returns: before the second name is given.
  const std::vector<testing_support::SyscallFault> faults{{Call::exchange, "", EINVAL, SIGUSR1, 1, true}};
  const auto [status, said] = in_child(
      [&faults] {
        struct sigaction act {};
        act.sa_handler = rename_other_onto_name;
        ::sigemptyset(&act.sa_mask);
        return ::sigaction(SIGUSR1, &act, nullptr) == 0 && testing_support::install_syscall_faults(faults);
      },
      [&r] {
        std::string said = r.save() ? "saved" : "refused";
        for (const std::string& box : r.ui.boxes) said += "|" + box;
        return said;
      });
  ::close(held);
  if (status == 3) GTEST_SKIP() << "no seccomp notifications here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(said, "saved");
  EXPECT_EQ(r.file(target).rfind("PROBLEM\nPier 7", 0), 0u);
  // The other file was renamed onto the name: the Save met it.
  EXPECT_FALSE(fs::exists(other_file));
  EXPECT_EQ(r.entries(), std::vector<std::string>{"pier.in"});
}

// Where Save cannot give the new file the earlier file's permissions or
// group (a file system that refuses chmod or chown), it saves and says so,
// with the permissions the file has; a new file likewise.
TEST(Save, PermissionsNotGivenAreTold) {
  using Call = testing_support::SyscallFault::Call;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const auto octal = [](mode_t m) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(m));
    return std::string(text);
  };
  struct Case {
    const char* what;
    bool earlier;      // a file at the name before
    mode_t mode;       // its permissions
    bool other_group;  // its group other than the user's (the super-user only)
    Call refused;
    std::string box;   // "" when none
    mode_t after;      // the new file's permissions
  };
  const std::string how = "Saved; the file could not be given ";
  const Case cases[] = {
      {"chmod refused, earlier 0644", true, 0644, false, Call::chmod,
       how + "the permissions of the earlier file (Operation not permitted): it has 0600 where the earlier file had 0644",
       0600},
      {"chmod refused, earlier 0600", true, 0600, false, Call::chmod,
       how + "the permissions of the earlier file (Operation not permitted): it has 0600 where the earlier file had 0600",
       0600},
      {"chmod refused, a new file", false, 0, false, Call::chmod,
       how + "the permissions a new file gets (Operation not permitted): it has 0600 where a new file gets " +
           octal(0666 & ~mask),
       0600},
      {"chown refused, another group", true, 0640, true, Call::chown,
       how + "the group of the earlier file (Operation not permitted): its group is " +
           std::to_string(::getegid()) + " where the earlier file's was 4242",
       0640},
      {"nothing refused, earlier 0640", true, 0640, false, Call::none, "", 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.other_group && ::geteuid() != 0) continue;  // a group of another needs the super-user
    SaveRun r;
    const fs::path target = r.dir / "pier.in";
    if (c.earlier) {
      testing_support::put_file(target, "PROBLEM\nthe saved pier\n");
      ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
      if (c.other_group) {
        ASSERT_EQ(::chown(target.c_str(), static_cast<uid_t>(-1), 4242), 0);
      }
    }
    r.m.texts.file_name = target.string();
    const std::vector<testing_support::SyscallFault> faults{{c.refused, "", EPERM, 0, 1, true}};
    const auto [status, said] = in_child(
        [&faults, &c] { return c.refused == Call::none || testing_support::install_syscall_faults(faults); },
        [&r] {
          std::string said = r.save() ? "saved" : "refused";
          for (const std::string& box : r.ui.boxes) said += "|" + box;
          return said;
        });
    if (status == 3) GTEST_SKIP() << "no seccomp notifications here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, "saved" + (c.box.empty() ? std::string() : "|" + c.box + "|" + target.string()));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after);
    EXPECT_EQ(r.file(target).rfind("PROBLEM\nPier 7", 0), 0u);
    EXPECT_EQ(r.entries(), std::vector<std::string>{"pier.in"});
  }
}

// Save on a file system that cannot exchange two names, cut off at each
// call of its file steps in turn (every open, write, close, lock, change of
// permissions, sync, link, rename and removal), killed there or failing
// with EIO, where the file system gives a file a second name and where it
// does not. Afterwards the name holds the earlier file or the new one (the
// new one whenever Save said it saved); where it holds nothing, the earlier
// text is in a copy kept aside that Retrieve names. The next Save puts the
// new file in place and leaves nothing beside it but such a copy, which it
// names. ZANDOR_SHOW_STEPS=1 prints the table of every position.
TEST(Save, CutOffAtEveryStepWithoutExchangeTheEarlierFileIsNeverLost) {
  // Under AddressSanitizer the count of calls takes in the sanitizer's own
  // (it probes memory with write and expects EFAULT): a fault put there ends
  // the sanitizer, not the Save, and the child never answers.
  if (address_sanitizer) GTEST_SKIP() << "the sanitizer's own calls would be cut off";
  using Call = testing_support::SyscallFault::Call;
  const std::string old_text = "PROBLEM\nthe saved pier\n";
  std::ostringstream table;
  int nothing_at_name = 0;
  for (const bool links : {true, false}) {
    for (const int signal : {SIGKILL, 0}) {
      for (std::size_t n = 1;; ++n) {
        SaveRun r;
        const fs::path target = r.dir / "pier.in";
        testing_support::put_file(target, old_text);
        r.m.texts.file_name = target.string();
        const std::string dir = r.dir.string();
        const auto in_words = [&dir](std::string text) {
          for (auto at = text.find(dir); at != std::string::npos; at = text.find(dir)) text.replace(at, dir.size(), "DIR");
          for (const std::string stem : {"DIR/.pier.in.zandor-save-", "DIR/.pier.in.zandor-kept-"}) {
            for (auto at = text.find(stem); at != std::string::npos; at = text.find(stem, at + 1))
              text.replace(at + stem.size(), 6, "??????");
          }
          return text;
        };
        // A file, not a pipe: a sanitizer's own calls at the child's exit can
        // pass a pipe's 64 KiB, and a full pipe would hold the watcher, and
        // with it the child, until the test timed out.
        std::FILE* const trace = std::tmpfile();
        ASSERT_NE(trace, nullptr);
        std::vector<testing_support::SyscallFault> faults{{Call::exchange, "", EINVAL, 0, 1, true}};
        if (!links) faults.push_back({Call::link, "", EPERM, 0, 1, true});
        testing_support::SyscallFault at{Call::any, "", signal == 0 ? EIO : 0, signal, static_cast<int>(n)};
        at.trace_fd = ::fileno(trace);
        faults.push_back(at);
        const auto [status, said] = in_child([&faults] { return testing_support::install_syscall_faults(faults); },
                                             [&r] {
                                               std::string said = r.save() ? "saved" : "refused";
                                               for (const std::string& box : r.ui.boxes) said += "|" + box;
                                               return said;
                                             });
        std::string traced;
        char buffer[4096];
        ASSERT_EQ(::lseek(::fileno(trace), 0, SEEK_SET), 0);
        for (ssize_t got; (got = ::read(::fileno(trace), buffer, sizeof buffer)) > 0;)
          traced.append(buffer, static_cast<std::size_t>(got));
        std::fclose(trace);
        if (status == 3) GTEST_SKIP() << "no seccomp notifications here";
        std::vector<std::string> calls;
        std::istringstream lines(traced);
        for (std::string line; std::getline(lines, line);) calls.push_back(line.substr(line.find(' ') + 1));
        // Past the Save: the child's word to the test, or nothing more.
        if (calls.size() < n || calls[n - 1].find("pipe:[") != std::string::npos) {
          EXPECT_GT(n, 10u) << "the Save's calls were not seen";
          break;
        }
        const std::string call = in_words(calls[n - 1]);
        SCOPED_TRACE(std::string(links ? "links, " : "no links, ") + (signal ? "killed" : "EIO") + " at " +
                     std::to_string(n) + ": " + call);
        const std::string words = in_words(said);
        const auto holds = [&r, &old_text](const fs::path& p) {
          struct stat st {};
          if (::lstat(p.c_str(), &st) != 0) return std::string("nothing");
          const std::string text = r.file(p);
          return text == old_text                       ? std::string("old")
                 : text.starts_with("PROBLEM\nPier 7") ? std::string("new")
                 : text.empty()                        ? std::string("empty")
                                                       : text;
        };
        const std::string name_holds = holds(target);
        const std::vector<fs::path> aside = kept_aside_files(target);
        std::string aside_holds;
        std::vector<bool> aside_empty;
        for (const fs::path& a : aside) {
          aside_holds += (aside_holds.empty() ? "" : " ") + holds(a);
          aside_empty.push_back(fs::file_size(a) == 0);
        }
        EXPECT_EQ(status, signal == 0 ? 0 : 128 + SIGKILL);
        const bool said_saved = status == 0 && said.starts_with("saved");
        if (said_saved) {
          EXPECT_EQ(name_holds, "new") << words;
        } else if (status == 0) {
          EXPECT_EQ(name_holds, "old") << words;
        }
        std::string retrieve_words;
        if (name_holds == "nothing") {
          ++nothing_at_name;
          // Only between the two renames of a file system without links.
          EXPECT_FALSE(links);
          ASSERT_EQ(aside.size(), 1u);
          EXPECT_EQ(aside_holds, "old");
          r.ui.boxes.clear();
          PreSession session{r.m, r.menu, r.ui, r.plot, r.hooks};
          EXPECT_FALSE(retrieve_input_file(session));
          for (const std::string& box : r.ui.boxes) retrieve_words += box + "|";
          EXPECT_EQ(in_words(retrieve_words),
                    "DIR/pier.in|Does not exist|A Save of this name did not end; the earlier file may be kept "
                    "as|\"DIR/.pier.in.zandor-kept-??????\"|");
        } else {
          EXPECT_TRUE(name_holds == "old" || name_holds == "new") << name_holds;
        }
        // The next Save, without a fault.
        r.ui.boxes.clear();
        EXPECT_TRUE(r.save());
        std::string next;
        for (const std::string& box : r.ui.boxes) next += box + "|";
        EXPECT_EQ(holds(target), "new");
        std::vector<std::string> beside;
        for (const std::string& e : r.entries()) {
          if (e != "pier.in") beside.push_back(e);
        }
        // What stays beside the name is a copy kept aside, named; an empty
        // one is the name a Save killed before it moved the earlier file
        // there had made for it, and goes.
        std::size_t copies = 0;
        for (std::size_t i = 0; i < aside.size(); ++i) {
          if (aside_empty[i] && name_holds != "nothing") continue;
          ++copies;
          EXPECT_NE(next.find("It is kept as \"" + aside[i].string() + "\": no Save removes it"), std::string::npos)
              << next;
        }
        EXPECT_EQ(beside.size(), copies);
        for (const std::string& e : beside) EXPECT_TRUE(kept_aside(target, e)) << e;
        table << (links ? "links   " : "no links") << " | " << (signal ? "SIGKILL" : "EIO    ") << " | " << n << " | "
              << call << " | "
              << (status == 128 + SIGKILL ? std::string("killed") : words.substr(0, words.find('|'))) << " | "
              << name_holds << " | " << (aside_holds.empty() ? "-" : aside_holds) << " | "
              << (retrieve_words.empty() ? "-" : "named") << " | " << (next.empty() ? "-" : in_words(next))
              << "\n";
        if (status != 0 && status != 128 + SIGKILL) break;
      }
    }
  }
  // The window the file system without links cannot close was met.
  EXPECT_GT(nothing_at_name, 0);
  if (std::getenv("ZANDOR_SHOW_STEPS") != nullptr) std::cout << table.str();
}

// Save where a look at a file in the folder (stat, lstat, fstat) fails,
// each look in turn failing with EIO, with the names exchanged and on a file
// system that cannot exchange them: Save saves (the name then holds the new
// file) or refuses (the earlier file), and whatever it says gives the
// failed look's own reason, never another one (a name too long, a rename
// that was never tried, a file taken away). Nothing is left beside the name
// that a box does not name, and the next Save leaves nothing beside it.
// ZANDOR_SHOW_STEPS=1 prints the table of every position.
TEST(Save, ALookThatFailsIsToldWithItsOwnReason) {
  using Call = testing_support::SyscallFault::Call;
  const std::string old_text = "PROBLEM\nthe saved pier\n";
  const char* const wrong_reasons[] = {"File name too long", "Unable to rename", "removed or replaced",
                                       "taken away", "No such file"};
  std::ostringstream table;
  int refused = 0;
  int told = 0;
  for (const bool exchange : {true, false}) {
    for (int n = 1;; ++n) {
      SaveRun r;
      const fs::path target = r.dir / "pier.in";
      testing_support::put_file(target, old_text);
      r.m.texts.file_name = target.string();
      const std::string dir = r.dir.string();
      std::FILE* const trace = std::tmpfile();
      ASSERT_NE(trace, nullptr);
      std::vector<testing_support::SyscallFault> faults;
      if (!exchange) faults.push_back({Call::exchange, "", EINVAL, 0, 1, true});
      // Only the looks at the folder's names: a sanitizer's own looks (at
      // /proc) are neither counted nor failed.
      testing_support::SyscallFault at{Call::look, dir + "/", EIO, 0, n, false, true};
      at.trace_fd = ::fileno(trace);
      faults.push_back(at);
      const auto [status, said] = in_child([&faults] { return testing_support::install_syscall_faults(faults); },
                                           [&r] {
                                             std::string said = r.save() ? "saved" : "refused";
                                             for (const std::string& box : r.ui.boxes) said += "|" + box;
                                             return said;
                                           });
      std::string traced;
      char buffer[4096];
      ASSERT_EQ(::lseek(::fileno(trace), 0, SEEK_SET), 0);
      for (ssize_t got; (got = ::read(::fileno(trace), buffer, sizeof buffer)) > 0;)
        traced.append(buffer, static_cast<std::size_t>(got));
      std::fclose(trace);
      if (status == 3) GTEST_SKIP() << "no seccomp notifications here";
      std::vector<std::string> calls;
      std::istringstream lines(traced);
      for (std::string line; std::getline(lines, line);) calls.push_back(line.substr(line.find(' ') + 1));
      if (calls.size() < static_cast<std::size_t>(n)) {
        EXPECT_GT(n, 5) << "the Save's looks were not seen";
        break;
      }
      const auto in_words = [&dir](std::string text) {
        for (auto at = text.find(dir); at != std::string::npos; at = text.find(dir)) text.replace(at, dir.size(), "DIR");
        const std::string stem = "DIR/.pier.in.zandor-save-";
        for (auto at = text.find(stem); at != std::string::npos; at = text.find(stem, at + 1))
          text.replace(at + stem.size(), 6, "??????");
        return text;
      };
      const std::string call = in_words(calls[static_cast<std::size_t>(n) - 1]);
      SCOPED_TRACE(std::string(exchange ? "exchange, " : "no exchange, ") + "look " + std::to_string(n) + ": " + call);
      EXPECT_EQ(status, 0);
      const std::string text = r.file(target);
      const bool saved = said.starts_with("saved");
      if (saved) {
        EXPECT_EQ(text.rfind("PROBLEM\nPier 7", 0), 0u) << said;
      } else {
        ++refused;
        EXPECT_EQ(text, old_text) << said;
      }
      if (said.find('|') != std::string::npos) {
        ++told;
        EXPECT_NE(said.find("Input/output error"), std::string::npos) << said;
      }
      for (const char* wrong : wrong_reasons) EXPECT_EQ(said.find(wrong), std::string::npos) << said;
      for (const std::string& e : r.entries()) {
        if (e != "pier.in") EXPECT_NE(said.find((r.dir / e).string()), std::string::npos) << e << " left unnamed: " << said;
      }
      r.ui.boxes.clear();
      EXPECT_TRUE(r.save());
      EXPECT_EQ(r.ui.boxes, std::vector<std::string>{});
      EXPECT_EQ(r.entries(), std::vector<std::string>{"pier.in"});
      table << (exchange ? "exchange   " : "no exchange") << " | " << n << " | " << call << " | " << in_words(said)
            << "\n";
    }
  }
  // Some looks matter: the Save refused on them, and said why.
  EXPECT_GT(refused, 0);
  EXPECT_GT(told, 0);
  if (std::getenv("ZANDOR_SHOW_STEPS") != nullptr) std::cout << table.str();
}

}  // namespace
}  // namespace zandor::pre_model
