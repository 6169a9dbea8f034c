/*
 * Keeps a table of numbered units, each holding a formatted text file, a sequential file, a
 * direct-access file or a stream the caller attaches. open_unit picks the kind by mode number, and
 * close turns a buffered write failure into a FileError. Formatted files are written through a
 * stdio buffer on the descriptor from open_output, which holds the first write error until the
 * close. A job file's name is built from the run's input folder, its base name and a
 * three-character extension, unless the run has recorded a written file for that extension.
 */
#include "zandor/common/unit_table.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <utility>
#include <string>

#include "zandor/common/output_files.h"
#include "zandor/common/run_files.h"

namespace zandor {

namespace {

// The buffer of a formatted file on a descriptor of open_output, which a
// std::ofstream cannot take. stdio buffers the text; the first failure's
// errno is kept for the message at the close.
class StdioTextBuf final : public std::streambuf {
 public:
  // The descriptor is closed here on failure because no FILE owns it yet; errno is read first,
  // before close can change it.
  StdioTextBuf(int fd, const std::filesystem::path& name) {
    file_ = ::fdopen(fd, "w");
    if (file_ == nullptr) {
      const int err = errno;
      ::close(fd);
      throw FileError(" *** ERROR - Unable to open file \"" + name.string() + "\" (" + std::strerror(err) + ")");
    }
  }
  StdioTextBuf(const StdioTextBuf&) = delete;
  StdioTextBuf& operator=(const StdioTextBuf&) = delete;
  // A buffer destroyed without close() still closes its FILE, but any error is lost.
  ~StdioTextBuf() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  // 0, or the errno of the first write that failed.
  int close() {
    // Both steps are tried, and note keeps only the first errno; the exchange leaves file_ null so
    // the destructor does not close again.
    if (std::fflush(file_) != 0) note(errno);
    if (std::fclose(std::exchange(file_, nullptr)) != 0) note(errno);
    return error_;
  }

 private:
  void note(int err) {
    // A failure that left errno at 0 is recorded as EIO, so error_ stays 0 only when nothing
    // failed.
    if (error_ == 0) error_ = err != 0 ? err : EIO;
  }
  int_type overflow(int_type c) override {
    // An eof argument carries no character; not_eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (std::fputc(traits_type::to_char_type(c), file_) == EOF) {
      note(errno);
      return traits_type::eof();
    }
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // A short write returns the count actually written, which the ostream takes as a failure.
    const std::size_t done = std::fwrite(s, 1, static_cast<std::size_t>(n), file_);
    if (done != static_cast<std::size_t>(n)) note(errno);
    return static_cast<std::streamsize>(done);
  }
  int sync() override {
    if (std::fflush(file_) == 0) return 0;
    note(errno);
    return -1;
  }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    const int whence = dir == std::ios_base::beg ? SEEK_SET : dir == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    // stdio's buffer is flushed before the seek; the result is the new offset from ftello, or -1.
    if (std::fflush(file_) != 0 || fseeko(file_, static_cast<off_t>(off), whence) != 0) return pos_type(off_type(-1));
    return pos_type(static_cast<off_type>(ftello(file_)));
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }

  std::FILE* file_ = nullptr;
  int error_ = 0;
};

struct TextFile {
  TextFile(int fd, const std::filesystem::path& name) : buffer(fd, name) {}
  // 0, or the errno of the first write that failed (EIO when none was given).
  int close() {
    const int err = buffer.close();
    // A failed stream with no errno noted by the buffer is reported as EIO.
    return err == 0 && stream.fail() ? EIO : err;
  }
  StdioTextBuf buffer;
  // Declared after buffer, so the stream is built on a constructed buffer and destroyed before it.
  std::ostream stream{&buffer};
};

}  // namespace

// An opened unit fills exactly one of text, sequential or direct; owned is set only together with
// text.
struct UnitTable::Entry {
  std::unique_ptr<TextFile> owned;  // a formatted file of this table
  std::ostream* text = nullptr;          // owned or attached text stream
  std::optional<SequentialFile> sequential;
  std::optional<DirectFile> direct;
  std::string name;

  void close() {
    if (owned) {
      // A full disk shows only here, when the buffered text is written out.
      const int err = owned->close();
      // The file is dropped before the throw, so a failed close still leaves the entry closed.
      owned.reset();
      text = nullptr;
      if (err != 0) throw FileError(" *** ERROR - Unable to write file \"" + name + "\" (" + std::strerror(err) + ")");
    } else if (text != nullptr) {
      // An attached stream belongs to the caller and is only flushed.
      text->flush();
      text = nullptr;
    }
    if (sequential) {
      // The file is moved out and the optional emptied before close, so if close throws, the entry
      // holds no file.
      SequentialFile f = std::move(*sequential);
      sequential.reset();
      f.close();
    }
    if (direct) {
      DirectFile f = std::move(*direct);
      direct.reset();
      f.close();
    }
  }
};

UnitTable::UnitTable() = default;

UnitTable::~UnitTable() {
  try {
    close_all();
  } catch (const FileError&) {
    // Nothing can be reported from here; the program's end closes units explicitly.
  }
}

void UnitTable::open_unit(int unit, const std::filesystem::path& name, int mode) {
  open_unit(unit, WrittenFile{name, false}, mode);
}

void UnitTable::open_unit(int unit, const WrittenFile& file, int mode) {
  const std::filesystem::path& name = file.name;
  if (mode > 2) {
    // Opens nothing; the rewind that follows an open still applies.
    rewind(unit);
    return;
  }
  // A file already on the unit is closed first; its write failure throws before the new file is
  // opened.
  close(unit);
  auto entry = std::make_unique<Entry>();
  entry->name = name.string();
  if (mode == static_cast<int>(OpenMode::scratch)) {
    entry->name.clear();
    entry->sequential.emplace(SequentialFile::scratch());
  } else if (mode == static_cast<int>(OpenMode::formatted)) {
    // Lines end in LF alone; readers of the project strip a CR.
    auto out = std::make_unique<TextFile>(open_output(file), name);
    entry->text = &out->stream;
    entry->owned = std::move(out);
  } else if (mode == static_cast<int>(OpenMode::sequential)) {
    entry->sequential.emplace(SequentialFile::adopt(open_output(file), name));
  } else {
    // Every other mode up to 2 lands here; its negation is the size given to DirectFile::adopt, so
    // -80 gives 80.
    entry->direct.emplace(
        DirectFile::adopt(open_output(file), name, static_cast<std::size_t>(-static_cast<long>(mode))));
  }
  // The entry enters the table only after the open succeeded, so a failed open leaves the unit
  // closed.
  units_[unit] = std::move(entry);
}

void UnitTable::attach_text(int unit, std::ostream& out) {
  // The table does not own out; closing the unit only flushes it.
  close(unit);
  auto entry = std::make_unique<Entry>();
  entry->text = &out;
  units_[unit] = std::move(entry);
}

namespace {
[[noreturn]] void not_open(int unit, const char* as) {
  throw std::logic_error("unit " + std::to_string(unit) + " is not open as a " + as + " file");
}
}  // namespace

std::ostream& UnitTable::text(int unit) {
  auto it = units_.find(unit);
  // Asking for a kind the unit was not opened as is a logic error, not a file error.
  if (it == units_.end() || it->second->text == nullptr) not_open(unit, "text");
  return *it->second->text;
}

SequentialFile& UnitTable::sequential(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end() || !it->second->sequential) not_open(unit, "sequential");
  return *it->second->sequential;
}

DirectFile& UnitTable::direct(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end() || !it->second->direct) not_open(unit, "direct-access");
  return *it->second->direct;
}

// True for any opened or attached unit, whatever its kind.
bool UnitTable::is_open(int unit) const { return units_.contains(unit); }

void UnitTable::rewind(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  Entry& e = *it->second;
  if (e.sequential) e.sequential->rewind();
  // Only sequential files and owned formatted files rewind; direct files and attached streams are
  // left as they are.
  if (e.owned) e.owned->stream.seekp(0);
}

void UnitTable::flush(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  Entry& e = *it->second;
  if (e.sequential) e.sequential->flush();
  // Text streams are not flushed here; their text is written out at close.
  if (e.direct) e.direct->flush();
}

void UnitTable::close(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  // The entry leaves the table before it is closed, so the unit counts as closed even when close
  // throws.
  std::unique_ptr<Entry> entry = std::move(it->second);
  units_.erase(it);
  entry->close();
}

void UnitTable::close_all() {
  // Every unit is closed even when one fails; the first failure is reported.
  std::optional<FileError> first;
  while (!units_.empty()) {
    try {
      // Each close removes its unit, so the loop ends even when closes fail.
      close(units_.begin()->first);
    } catch (const FileError& e) {
      if (!first) first = e;
    }
  }
  if (first) throw *first;
}

std::filesystem::path job_file_name(const RunFileNames& names, std::string_view extension) {
  std::string name = names.input_directory.string();
  // A '/' is added unless the folder already ends in one; an empty folder leaves the name
  // relative.
  if (!name.empty() && name.back() != '/') name += '/';
  name += names.base_name;
  // An empty extension, or one starting with a blank, adds no suffix; longer ones are cut to three
  // characters, so base "job" with "outx" gives "job.out".
  if (!extension.empty() && extension.front() != ' ') {
    name += '.';
    name += extension.substr(0, 3);
  }
  return name;
}

WrittenFile written_job_file(const RunFileNames& names, std::string_view extension) {
  // The run's record of written files is keyed by the same three characters.
  const auto it = names.written.find(extension.substr(0, 3));
  if (it != names.written.end()) return it->second;
  return WrittenFile{job_file_name(names, extension), false};
}

void open_job_file(UnitTable& units, const RunFileNames& names, int unit, std::string_view extension,
                   int mode) {
  units.open_unit(unit, written_job_file(names, extension), mode);
}

}  // namespace zandor
