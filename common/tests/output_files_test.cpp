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

}  // namespace
}  // namespace zandor
