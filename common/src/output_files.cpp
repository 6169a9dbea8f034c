#include "zandor/common/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    const int fd = open_in_place(file.name);
    if (fd < 0) open_failed(file.name, open_error(errno));
    return fd;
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

std::string write_file_safely(const std::filesystem::path& name, std::string_view text) {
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
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> buffer(temp.begin(), temp.end());
  buffer.push_back('\0');
  // mkstemp creates exclusively: never through a link, never an existing file.
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) return std::strerror(errno);
  temp.assign(buffer.data());
  if (write_all(fd, text, err) && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0) {
    // The file keeps the permissions it had, or gets those of a new file.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
      ::chmod(temp.c_str(), old.st_mode & 07777);
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::chmod(temp.c_str(), 0666 & ~mask);
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  }
  if (err != 0) ::unlink(temp.c_str());
  return err == 0 ? std::string() : std::strerror(err);
}

}  // namespace zandor
