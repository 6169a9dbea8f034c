// Writing under a name that already holds something: a file, a link, a
// device, a FIFO, a folder. Each case in a scratch folder of its own, with
// device nodes of that folder's own (never the machine's /dev).
#include "zandor/common/output_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "zandor/common/record_file.h"
#include "zandor/common/testing/scratch_folder.h"
#include "zandor/common/testing/syscall_faults.h"

namespace zandor {
namespace {

namespace fs = std::filesystem;

using testing_support::file_bytes;
using testing_support::folder_entries;
using testing_support::put_file;

class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  void TearDown() override { fs::remove_all(dir_); }
  void fresh() {
    if (!dir_.empty()) fs::remove_all(dir_);
    dir_ = testing_support::make_scratch_folder("zandor_output_files");
  }
  fs::path dir_;
};

// (1, 3) takes every byte written, (1, 7) refuses them (no space left).
bool make_device(const fs::path& p, unsigned minor) {
  return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0;
}

TEST_F(OutputFiles, WritingAFileReplacesRegularFilesAndWritesAnythingElseInPlace) {
  struct Case {
    const char* what;
    std::function<bool(const fs::path&)> plant;  // false: cannot be made here
    const char* error;                           // "" when written
    std::map<std::string, std::string> after;    // the whole folder afterwards
  };
  const std::string text = "PROBLEM\nnew text\n";
  const Case cases[] = {
      {"a new name", [](const fs::path&) { return true; }, "", {{"f.in", "file 1 " + text}}},
      {"a regular file",
       [](const fs::path& d) {
         put_file(d / "f.in", "old text, longer than the new one\n");
         return true;
       },
       "",
       {{"f.in", "file 1 " + text}}},
      {"a link to a regular file in another folder",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         put_file(d / "sub" / "target.in", "old\n");
         fs::create_symlink("sub/target.in", d / "f.in");
         return true;
       },
       "",
       {{"f.in", "link to sub/target.in"}, {"sub", "folder"}}},
      {"a dangling link", [](const fs::path& d) {
         fs::create_symlink("made.in", d / "f.in");
         return true;
       },
       "", {{"f.in", "link to made.in"}, {"made.in", "file 1 " + text}}},
      {"a device that takes every byte", [](const fs::path& d) { return make_device(d / "f.in", 3); }, "",
       {{"f.in", "device " + std::to_string(::makedev(1, 3))}}},
      {"a device that is full", [](const fs::path& d) { return make_device(d / "f.in", 7); },
       "No space left on device", {{"f.in", "device " + std::to_string(::makedev(1, 7))}}},
      {"a FIFO nobody reads", [](const fs::path& d) { return ::mkfifo((d / "f.in").c_str(), 0644) == 0; },
       "a FIFO that nobody reads", {{"f.in", "FIFO"}}},
      {"a folder", [](const fs::path& d) { return fs::create_directory(d / "f.in"); }, "Is a directory",
       {{"f.in", "folder"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    ASSERT_TRUE(c.plant(dir_)) << std::strerror(errno);
    const std::string error = write_file_safely(dir_ / "f.in", text);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(folder_entries(dir_), c.after);
  }
  // The link's target took the text.
  fresh();
  fs::create_symlink("target.in", dir_ / "f.in");
  put_file(dir_ / "target.in", "old\n");
  ::chmod((dir_ / "target.in").c_str(), 0640);
  ASSERT_EQ(write_file_safely(dir_ / "f.in", text), "");
  EXPECT_EQ(file_bytes(dir_ / "target.in"), text);
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "target.in").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(OutputFiles, WherePlacesOfNamesLie) {
  fs::create_directory(dir_ / "sub");
  put_file(dir_ / "sub" / "t.out", "x");
  fs::create_symlink("sub/t.out", dir_ / "a.out");
  fs::create_symlink("a.out", dir_ / "b.out");
  fs::create_symlink("/proc/self/fd/1", dir_ / "stdout");
  fs::create_symlink("sub", dir_ / "folder.out");
  struct Case {
    const char* name;
    std::string target;  // relative to the folder
    bool in_place;
    bool folder;
  };
  const Case cases[] = {
      {"new.out", "new.out", false, false},
      {"b.out", "sub/t.out", false, false},  // a chain of links followed to its end
      {"stdout", "stdout", true, false},     // a descriptor's link is not followed
      {"folder.out", "sub", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutputPlace p = output_place(dir_ / c.name);
    EXPECT_EQ(p.target.lexically_normal(), (dir_ / c.target).lexically_normal());
    EXPECT_EQ(p.in_place, c.in_place);
    EXPECT_EQ(p.folder, c.folder);
  }
}

TEST_F(OutputFiles, FilesOfTheProgramAreMadeAfreshNeverThroughWhatIsThere) {
  struct Case {
    const char* what;
    std::function<bool(const fs::path&)> plant;
    const char* refused;  // a piece of the message; "" when made
  };
  const Case cases[] = {
      {"a free name", [](const fs::path&) { return true; }, ""},
      {"a regular file a killed run left",
       [](const fs::path& d) {
         put_file(d / "r.tmp", "stale");
         return true;
       },
       ""},
      {"a link to a file",
       [](const fs::path& d) {
         put_file(d / "victim", "victim");
         fs::create_symlink("victim", d / "r.tmp");
         return true;
       },
       "(the name is taken by a symbolic link)"},
      {"a dangling link",
       [](const fs::path& d) {
         fs::create_symlink("made", d / "r.tmp");
         return true;
       },
       "(the name is taken by a symbolic link)"},
      {"a second name of a file",
       [](const fs::path& d) {
         put_file(d / "victim", "victim");
         fs::create_hard_link(d / "victim", d / "r.tmp");
         return true;
       },
       "(the name is a second name of another file)"},
      {"a FIFO", [](const fs::path& d) { return ::mkfifo((d / "r.tmp").c_str(), 0644) == 0; },
       "(the name is taken by a FIFO)"},
      {"a device", [](const fs::path& d) { return make_device(d / "r.tmp", 3); }, "(the name is taken by a device)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    ASSERT_TRUE(c.plant(dir_)) << std::strerror(errno);
    const auto before = folder_entries(dir_);
    if (*c.refused == '\0') {
      const int fd = open_output(WrittenFile{dir_ / "r.tmp", false});
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, "new", 3), 3);
      ::close(fd);
      auto expected = before;
      expected["r.tmp"] = "file 1 new";
      EXPECT_EQ(folder_entries(dir_), expected);
    } else {
      try {
        ::close(open_output(WrittenFile{dir_ / "r.tmp", false}));
        ADD_FAILURE() << "made through what was there";
      } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(c.refused), std::string::npos) << e.what();
      }
      EXPECT_EQ(folder_entries(dir_), before);
    }
  }
}

// The names of the files a write makes beside its target are told from any
// other name: only a point, the target's whole name, ".zandor-save-" and six
// letters or digits.
TEST(FilesMadeBeside, OnlyTheTargetsOwnNamesOfTheKind) {
  const fs::path target = "/some/folder/pier.in";
  const struct {
    const char* entry;
    bool made;
  } cases[] = {
      {".pier.in.zandor-save-Ab3dE9", true},
      {".pier.in.zandor-save-000000", true},
      {".pier.in.zandor-save-zzzzzz", true},
      {".pier.in.zandor-save-Ab3dE", false},     // five characters
      {".pier.in.zandor-save-Ab3dE9x", false},   // seven
      {".pier.in.zandor-save-Ab3d_9", false},    // not a letter or digit
      {".pier.in.zandor-save-Ab3d.9", false},
      {".pier.in.zandor-save-Ab3d 9", false},
      {".pier.in.backup", false},                // six letters, no mark
      {".pier.in.Ab3dE9", false},                // no mark
      {".pier.in.zandor-saveAb3dE9", false},
      {"pier.in.zandor-save-Ab3dE9", false},     // no leading point
      {"..pier.in.zandor-save-Ab3dE9", false},
      {".Pier.in.zandor-save-Ab3dE9", false},    // another name
      {".pier.i.zandor-save-Ab3dE9", false},
      {".pier.in.in.zandor-save-Ab3dE9", false},
      {".pier.zandor-save-Ab3dE9", false},
      {".other.in.zandor-save-Ab3dE9", false},
      {"pier.in", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(made_beside(target, c.entry), c.made);
  }
  EXPECT_FALSE(made_beside("/some/folder/pier", ".pier.in.zandor-save-Ab3dE9"));
}

// A write, once the new file is in place, removes the files beside it that a
// write of the same name left, and nothing else: not a file of the kind that
// a live process holds, nor one that is a link, a folder, a FIFO, a second
// name of another file or another user's, nor any other name.
TEST_F(OutputFiles, AWriteRemovesOnlyTheFilesAWriteOfTheSameNameLeft) {
  const std::string text = "PROBLEM\nnew text\n";
  const std::string left = ".f.in.zandor-save-Ab3dE9";
  struct Case {
    const char* what;
    std::function<bool(const fs::path&)> plant;  // false: cannot be made here
    bool removed;
  };
  const auto file_named = [](std::string name) {
    return [name](const fs::path& d) {
      put_file(d / name, "PROBLEM\nleft\n");
      return true;
    };
  };
  int holder = -1;
  const Case cases[] = {
      {"a file a write of the name left", file_named(left), true},
      {"one of a write that was killed, empty", [&left](const fs::path& d) { put_file(d / left, ""); return true; },
       true},
      {"one a live process holds",
       [&left, &holder](const fs::path& d) {
         put_file(d / left, "PROBLEM\nbeing written\n");
         holder = ::open((d / left).c_str(), O_RDONLY | O_CLOEXEC);
         return holder >= 0 && ::flock(holder, LOCK_EX) == 0;
       },
       false},
      {"a link of the name",
       [&left](const fs::path& d) {
         put_file(d / "mine.in", "mine\n");
         fs::create_symlink("mine.in", d / left);
         return true;
       },
       false},
      {"a folder of the name", [&left](const fs::path& d) { return fs::create_directory(d / left); }, false},
      {"a FIFO of the name", [&left](const fs::path& d) { return ::mkfifo((d / left).c_str(), 0644) == 0; }, false},
      {"a second name of another file",
       [&left](const fs::path& d) {
         put_file(d / "mine.in", "mine\n");
         fs::create_hard_link(d / "mine.in", d / left);
         return true;
       },
       false},
      {"another user's file of the name",
       [&left](const fs::path& d) {
         put_file(d / left, "PROBLEM\nleft\n");
         return ::geteuid() == 0 && ::chown((d / left).c_str(), 4242, 4242) == 0;
       },
       false},
      {"the former kind of temporary name", file_named(".f.in.Ab3dE9"), false},
      {"a user's hidden copy", file_named(".f.in.backup"), false},
      {"a file of another name's", file_named(".g.in.zandor-save-Ab3dE9"), false},
      {"one character short", file_named(".f.in.zandor-save-Ab3dE"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    put_file(dir_ / "f.in", "old\n");
    if (!c.plant(dir_)) {
      if (holder >= 0) ::close(holder);
      holder = -1;
      continue;  // another user's file needs the super-user
    }
    auto expected = folder_entries(dir_);
    expected["f.in"] = "file 1 " + text;
    if (c.removed) expected.erase(left);
    std::vector<LeftBeside> not_removed{{"stale", true, "stale"}};
    EXPECT_EQ(write_file_safely(dir_ / "f.in", text, &not_removed), "");
    EXPECT_TRUE(not_removed.empty());
    EXPECT_EQ(folder_entries(dir_), expected);
    if (holder >= 0) ::close(holder);
    holder = -1;
  }
}

// Beside names of 236 to 255 bytes the files made keep within the limit of
// one name, the name cut and a hash of the whole added: those beside two
// long names that begin alike are told apart. A write killed after it wrote
// its temporary file leaves it; a write of the other name leaves it too, and
// the next write of its own name removes it. A write that fails leaves it.
TEST_F(OutputFiles, FilesLeftBesideLongNamesGoWithTheirOwnName) {
  for (const std::size_t length : {std::size_t{235}, std::size_t{236}, std::size_t{240}, std::size_t{255}}) {
    SCOPED_TRACE(length);
    fresh();
    const fs::path mine = dir_ / (std::string(length - 3, 'p') + ".in");
    std::string other_name = mine.filename().string();
    other_name.back() = 'x';
    const fs::path other = dir_ / other_name;
    ASSERT_NE(mine, other);
    put_file(mine, "old\n");
    put_file(other, "old\n");
    const auto killed_at = [this](const fs::path& target, testing_support::SyscallFault fault) {
      std::fflush(nullptr);
      const pid_t child = ::fork();
      if (child == 0) {
        if (!testing_support::install_syscall_faults({fault})) ::_exit(3);
        ::_exit(write_file_safely(target, "PROBLEM\nnew text\n").empty() ? 0 : 1);
      }
      int raw = 0;
      ::waitpid(child, &raw, 0);
      return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    };
    using Call = testing_support::SyscallFault::Call;
    const int status = killed_at(mine, {Call::exchange, "", 0, SIGKILL});
    if (status == 3) GTEST_SKIP() << "no seccomp notifications here";
    ASSERT_EQ(status, 128 + SIGKILL);
    std::vector<std::string> beside;
    for (const auto& [name, entry] : folder_entries(dir_)) {
      if (name != mine.filename() && name != other.filename()) beside.push_back(name);
    }
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_LE(beside[0].size(), std::size_t{NAME_MAX});
    EXPECT_TRUE(made_beside(mine, beside[0]));
    EXPECT_FALSE(made_beside(other, beside[0]));
    EXPECT_EQ(file_bytes(dir_ / beside[0]), "PROBLEM\nnew text\n");
    EXPECT_EQ(write_file_safely(other, "other\n"), "");
    EXPECT_TRUE(fs::exists(dir_ / beside[0]));
    // A write of its own name that fails (the exchange refused) leaves it.
    EXPECT_EQ(killed_at(mine, {Call::exchange, "", EIO}), 1);
    EXPECT_TRUE(fs::exists(dir_ / beside[0]));
    EXPECT_EQ(file_bytes(mine), "old\n");
    EXPECT_EQ(write_file_safely(mine, "mine\n"), "");
    EXPECT_EQ(folder_entries(dir_), (std::map<std::string, std::string>{{mine.filename().string(), "file 1 mine\n"},
                                                                         {other.filename().string(), "file 1 other\n"}}));
  }
}

// Whether a lock or temporary file is another live run's, as a user who
// may not open it sees it: another user's private lock (mode 0600) cannot be
// looked at and is taken as held, never written over; one that can be
// opened is held only while its owner holds its lock.
TEST_F(OutputFiles, ALockTheUserCannotOpenIsTakenAsHeld) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs the super-user and the user nobody";
  ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
  struct Case {
    const char* what;
    mode_t mode;
    bool locked;  // its owner holds its lock
    bool held;    // as nobody sees it
  };
  const Case cases[] = {
      {"private, locked", 0600, true, true},
      {"private, not locked", 0600, false, true},
      {"readable, locked", 0644, true, true},
      {"readable, not locked", 0644, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path lock = dir_ / "case.out.lock";
    fs::remove(lock);
    put_file(lock, "");
    ASSERT_EQ(::chown(lock.c_str(), 4242, 4242), 0);
    ASSERT_EQ(::chmod(lock.c_str(), c.mode), 0);
    const int owner = ::open(lock.c_str(), O_RDONLY);
    ASSERT_GE(owner, 0);
    if (c.locked) {
      ASSERT_EQ(::flock(owner, LOCK_EX), 0);
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
      ::_exit(held_by_another(lock) ? 1 : 0);
    }
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    ::close(owner);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), c.held ? 1 : 0);
  }
}

// The name a write keeps the earlier file aside under (where the file
// system can neither exchange two names nor give a second one) is told from
// the names it makes otherwise and from the user's own.
TEST(FilesKeptAside, OnlyTheTargetsOwnNamesOfTheKind) {
  const fs::path target = "/some/folder/pier.in";
  const struct {
    const char* entry;
    bool aside;
  } cases[] = {
      {".pier.in.zandor-kept-Ab3dE9", true},   {".pier.in.zandor-kept-Ab3dE", false},
      {".pier.in.zandor-kept-Ab3d_9", false},  {".pier.in.zandor-save-Ab3dE9", false},
      {".other.in.zandor-kept-Ab3dE9", false}, {"pier.in.zandor-kept-Ab3dE9", false},
      {".pier.in.kept", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(kept_aside(target, c.entry), c.aside);
    if (c.aside) EXPECT_FALSE(made_beside(target, c.entry));
  }
}

// A copy kept aside that holds text may be the only copy of an earlier file
// of the name: a write never removes it and always names it. An empty one
// is only the name a write killed before it moved the file there made, and
// goes; anything else of the name (a link, a folder) is left unnamed.
TEST_F(OutputFiles, ACopyKeptAsideIsNeverRemovedAndAlwaysNamed) {
  const std::string aside = ".f.in.zandor-kept-Ab3dE9";
  struct Case {
    const char* what;
    std::function<bool(const fs::path&)> plant;
    bool stays;
    bool named;
  };
  const Case cases[] = {
      {"the earlier text",
       [&aside](const fs::path& d) {
         put_file(d / aside, "PROBLEM\nthe earlier pier\n");
         return true;
       },
       true, true},
      {"empty",
       [&aside](const fs::path& d) {
         put_file(d / aside, "");
         return true;
       },
       false, false},
      {"a link",
       [&aside](const fs::path& d) {
         fs::create_symlink("f.in", d / aside);
         return true;
       },
       true, false},
      {"a folder", [&aside](const fs::path& d) { return fs::create_directory(d / aside); }, true, false},
  };
  for (const bool name_there : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (name_there ? "" : ", the name holding nothing"));
      fresh();
      if (name_there) put_file(dir_ / "f.in", "old\n");
      ASSERT_TRUE(c.plant(dir_));
      auto expected = folder_entries(dir_);
      expected["f.in"] = "file 1 new\n";
      if (!c.stays) expected.erase(aside);
      std::vector<LeftBeside> left;
      EXPECT_EQ(write_file_safely(dir_ / "f.in", "new\n", &left), "");
      EXPECT_EQ(folder_entries(dir_), expected);
      ASSERT_EQ(left.size(), c.named ? 1u : 0u);
      if (c.named) {
        EXPECT_EQ(left[0].name, dir_ / aside);
        EXPECT_TRUE(left[0].only_copy);
        EXPECT_FALSE(left[0].earlier);
      }
      const std::vector<fs::path> kept = kept_aside_files(dir_ / "f.in");
      EXPECT_EQ(kept.size(), c.stays && c.named ? 1u : 0u);
    }
  }
}

}  // namespace
}  // namespace zandor
