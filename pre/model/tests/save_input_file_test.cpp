// Save as the user drives it: the questions, the file choice and the unit
// form; a save that cannot finish leaves the file that was there untouched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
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

#include "zandor/common/output_files.h"
#include "zandor/common/testing/scratch_folder.h"
#include "zandor/common/testing/syscall_faults.h"
#include "zandor/pre_model/testing/generation_fixture.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/save_input_file.h"

namespace zandor::pre_model {
namespace {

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
// exchange of the two names, or on a file system without one the earlier
// file moved to a second name and the new one onto the name; the folder's
// sync; the removal of the earlier file's second name), and killed at each
// step: what the folder holds, what the box says, and what the next Save of
// the name leaves. The second names beside the file are shown as
// "hidden", their random ending as "??????".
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
  const std::string kept = "DIR/.pier.in.zandor-save-??????";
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
      {"without exchange, the new file cannot take the name nor the earlier one take it back",
       {no_exchange, {Call::rename_onto, "pier.in", EIO}},
       0,
       "refused|Error in writing to file (Unable to rename \"" + kept +
           "\" to \"DIR/pier.in\" (Input/output error); the earlier file could not be put back: "
           "\"DIR/pier.in\" (Input/output error); it is kept as \"" +
           kept + "\"" + until + ")|DIR/pier.in",
       {{"hidden", "old"}}},
      {"killed at the exchange", {{Call::exchange, "", 0, SIGKILL}}, 128 + SIGKILL, "",
       {{"pier.in", "old"}, {"hidden", "new"}}},
      {"killed at the folder's sync", {{Call::folder_sync, "", 0, SIGKILL}}, 128 + SIGKILL, "",
       {{"pier.in", "new"}, {"hidden", "old"}}},
      {"killed at the removal of the earlier file's second name", {{Call::remove, "hidden", 0, SIGKILL}},
       128 + SIGKILL, "", {{"pier.in", "new"}, {"hidden", "old"}}},
      {"without exchange, killed between the two renames",
       {no_exchange, {Call::rename_onto, "pier.in", 0, SIGKILL}},
       128 + SIGKILL,
       "",
       {{"hidden", "new"}, {"hidden ", "old"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRun r;
    const fs::path target = r.dir / "pier.in";
    const std::string hidden_stem = (r.dir / ".pier.in.zandor-save-").string();
    testing_support::put_file(target, old_text);
    r.m.texts.file_name = target.string();
    // The folder as names and what they hold; the second names beside the
    // file, which end in six random characters, as "hidden" (a blank added
    // for a second one, in the order of what they hold).
    const auto holds = [&r, &old_text] {
      std::map<std::string, std::string> out;
      std::vector<std::string> hidden;
      for (const auto& [name, entry] : testing_support::folder_entries(r.dir)) {
        const std::string text = entry.starts_with("file 1 ") ? entry.substr(7) : "not a file of one name: " + entry;
        const std::string what = text == old_text ? "old" : text.starts_with("PROBLEM\nPier 7") ? "new" : text;
        if (made_beside(r.dir / "pier.in", name))
          hidden.push_back(what);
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
    const auto in_words = [&r, &hidden_stem](std::string text) {
      for (auto at = text.find(hidden_stem); at != std::string::npos; at = text.find(hidden_stem, at + 1))
        text.replace(at + hidden_stem.size(), 6, "??????");
      for (auto at = text.find(r.dir.string()); at != std::string::npos; at = text.find(r.dir.string()))
        text.replace(at, r.dir.string().size(), "DIR");
      return text;
    };
    std::vector<testing_support::SyscallFault> faults;
    for (const Step& s : c.steps) {
      const std::string name = std::string(s.name) == "hidden" ? hidden_stem
                               : *s.name == '\0'              ? std::string()
                                                              : (r.dir / s.name).string();
      faults.push_back({s.call, name, s.error, s.signal, s.nth, s.every, std::string(s.name) == "hidden"});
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
    // nothing beside it.
    EXPECT_TRUE(r.save());
    EXPECT_EQ(r.ui.boxes, std::vector<std::string>{});
    EXPECT_EQ(holds(), (std::map<std::string, std::string>{{"pier.in", "new"}}));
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

}  // namespace
}  // namespace zandor::pre_model
