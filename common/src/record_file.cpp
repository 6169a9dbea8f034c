#include "zandor/common/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace zandor {

namespace {

constexpr unsigned char lead_byte = 0x4B;
constexpr unsigned char trailer_byte = 0x82;
constexpr unsigned char continued_block = 129;
constexpr std::size_t block_size = 128;
constexpr std::size_t io_buffer = 1 << 16;
// A direct-access file writes out what it holds beyond this many bytes, so a
// long run of records costs bounded memory.
constexpr std::size_t direct_hold_limit = std::size_t{1} << 22;

// Values are stored little-endian whatever the host; on a little-endian host
// that is their own representation.
template <typename U>
void put_le(std::byte* out, U v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &v, sizeof(U));
  } else {
    for (std::size_t i = 0; i < sizeof(U); ++i) {
      out[i] = static_cast<std::byte>(v & 0xFF);
      v = static_cast<U>(v >> 8);
    }
  }
}

template <typename U>
U get_le(std::span<const std::byte> b) {
  U v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, b.data(), sizeof(U));
  } else {
    for (std::size_t i = sizeof(U); i-- > 0;) v = static_cast<U>((v << 8) | std::to_integer<U>(b[i]));
  }
  return v;
}

std::string describe(const std::string& name) {
  return name.empty() ? std::string("a scratch file") : "file \"" + name + "\"";
}

[[noreturn]] void fail(const char* what, const std::string& name, int err) {
  throw FileError(std::string(" *** ERROR - Unable to ") + what + " " + describe(name) + " (" +
                  std::strerror(err) + ")");
}

std::FILE* open_update(const std::filesystem::path& name, bool emptied) {
  // An existing file is opened as it is (or emptied), a missing one created.
  std::FILE* f = std::fopen(name.c_str(), emptied ? "w+b" : "r+b");
  if (f == nullptr && !emptied && errno == ENOENT) f = std::fopen(name.c_str(), "w+b");
  // Results on a medium that cannot be written can still be read; a write
  // to them then fails with its message.
  // When that fails too, the reason told is why the file could not be
  // written (a read-only folder), not that the file does not exist yet.
  const int write_error = errno;
  if (f == nullptr && (write_error == EACCES || write_error == EROFS)) f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) fail("open", name.string(), write_error);
  return f;
}

// A stream on a descriptor of open_output: for reading and writing when the
// descriptor allows both. The descriptor is closed on failure.
std::FILE* stream_of(int fd, const std::filesystem::path& name) {
  const int flags = ::fcntl(fd, F_GETFL);
  std::FILE* f = ::fdopen(fd, flags != -1 && (flags & O_ACCMODE) == O_RDWR ? "w+b" : "wb");
  if (f == nullptr) {
    const int err = errno;
    ::close(fd);
    fail("open", name.string(), err);
  }
  return f;
}

bool is_regular(std::FILE* f) {
  struct stat st {};
  return ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode);
}

// Nothing when the file is missing or unreadable; a directory is not a file.
std::FILE* open_existing(const std::filesystem::path& name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return nullptr;
  return std::fopen(name.c_str(), "rb");
}

}  // namespace

// ---------------------------------------------------------------------------

std::byte* RecordBuilder::grow(std::size_t n) {
  const std::size_t at = size_;
  size_ += n;
  if (!on_heap_ && size_ <= small_.size()) return small_.data() + at;
  if (!on_heap_) {
    heap_.assign(small_.begin(), small_.begin() + static_cast<std::ptrdiff_t>(at));
    on_heap_ = true;
  }
  heap_.resize(size_);
  return heap_.data() + at;
}

RecordBuilder& RecordBuilder::i32(std::int32_t v) {
  put_le(grow(4), static_cast<std::uint32_t>(v));
  return *this;
}

RecordBuilder& RecordBuilder::i16(std::int16_t v) {
  put_le(grow(2), static_cast<std::uint16_t>(v));
  return *this;
}

RecordBuilder& RecordBuilder::f32(float v) {
  put_le(grow(4), std::bit_cast<std::uint32_t>(v));
  return *this;
}

RecordBuilder& RecordBuilder::f64(double v) {
  put_le(grow(8), std::bit_cast<std::uint64_t>(v));
  return *this;
}

RecordBuilder& RecordBuilder::text(std::string_view s, std::size_t width) {
  std::byte* out = grow(width);
  for (std::size_t i = 0; i < width; ++i) out[i] = static_cast<std::byte>(i < s.size() ? s[i] : ' ');
  return *this;
}

RecordBuilder& RecordBuilder::bytes(std::span<const std::byte> b) {
  if (!b.empty()) std::memcpy(grow(b.size()), b.data(), b.size());
  return *this;
}

RecordBuilder& RecordBuilder::f64s(std::span<const double> v) {
  std::byte* out = grow(8 * v.size());
  for (std::size_t i = 0; i < v.size(); ++i) put_le(out + 8 * i, std::bit_cast<std::uint64_t>(v[i]));
  return *this;
}

RecordBuilder& RecordBuilder::f32s(std::span<const float> v) {
  std::byte* out = grow(4 * v.size());
  for (std::size_t i = 0; i < v.size(); ++i) put_le(out + 4 * i, std::bit_cast<std::uint32_t>(v[i]));
  return *this;
}

RecordBuilder& RecordBuilder::i32s(std::span<const std::int32_t> v) {
  std::byte* out = grow(4 * v.size());
  for (std::size_t i = 0; i < v.size(); ++i) put_le(out + 4 * i, static_cast<std::uint32_t>(v[i]));
  return *this;
}

std::span<const std::byte> RecordParser::take(std::size_t n) {
  // The record comes from a file: one shorter than its reader expects is a
  // damaged file, not a reason to read past the buffer.
  if (n > remaining()) throw FileError(" *** ERROR - Record shorter than expected");
  const auto part = data_.subspan(pos_, n);
  pos_ += n;
  return part;
}

std::int32_t RecordParser::i32() { return static_cast<std::int32_t>(get_le<std::uint32_t>(take(4))); }
std::int16_t RecordParser::i16() { return static_cast<std::int16_t>(get_le<std::uint16_t>(take(2))); }
float RecordParser::f32() { return std::bit_cast<float>(get_le<std::uint32_t>(take(4))); }
double RecordParser::f64() { return std::bit_cast<double>(get_le<std::uint64_t>(take(8))); }

void RecordParser::f64s(std::span<double> v) {
  const std::span<const std::byte> b = take(8 * v.size());
  if constexpr (std::endian::native == std::endian::little) {
    if (!v.empty()) std::memcpy(v.data(), b.data(), b.size());
  } else {
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::bit_cast<double>(get_le<std::uint64_t>(b.subspan(8 * i, 8)));
  }
}

std::string RecordParser::text(std::size_t width) {
  const auto b = take(width);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// ---------------------------------------------------------------------------

// The records of a scratch file, each whole in one of the blocks, and the
// next to read. A block's room is taken once and never grows: a file of many
// megabytes written record by record is neither copied again at each
// doubling nor given twice its size of fresh memory. Blocks emptied by a
// rewind keep their room for what is written next.
struct SequentialFile::MemoryRecords {
  static constexpr std::size_t block_bytes = std::size_t{1} << 20;
  struct Place {
    std::size_t block, begin, end;
  };
  std::vector<std::vector<std::byte>> blocks;
  std::size_t used = 0;  // blocks holding records, the first ones
  std::vector<Place> records;
  std::size_t next = 0;

  // Keeps the first `keep` records only.
  void truncate(std::size_t keep) {
    records.resize(keep);
    const std::size_t kept_blocks = keep == 0 ? 0 : records.back().block + 1;
    for (std::size_t b = kept_blocks; b < used; ++b) blocks[b].clear();
    used = kept_blocks;
    if (keep > 0) blocks[kept_blocks - 1].resize(records.back().end);
  }
  void append(std::span<const std::byte> record) {
    if (used == 0 || blocks[used - 1].capacity() - blocks[used - 1].size() < record.size()) {
      if (used == blocks.size()) blocks.emplace_back();
      std::vector<std::byte>& b = blocks[used++];
      if (b.capacity() < record.size()) b = std::vector<std::byte>();
      b.reserve(std::max(block_bytes, record.size()));
    }
    std::vector<std::byte>& b = blocks[used - 1];
    const std::size_t begin = b.size();
    b.insert(b.end(), record.begin(), record.end());
    records.push_back({used - 1, begin, b.size()});
  }
  std::span<const std::byte> record(std::size_t i) const {
    const Place& p = records[i];
    return std::span<const std::byte>(blocks[p.block]).subspan(p.begin, p.end - p.begin);
  }
};

SequentialFile::SequentialFile() = default;

void SequentialFile::give_buffer() {
  // The stream's own buffer would be one disk block: records would go out a
  // few at a time.
  buffer_ = std::make_unique<char[]>(io_buffer);
  std::setvbuf(file_, buffer_.get(), _IOFBF, io_buffer);
}

SequentialFile SequentialFile::open_for_update(const std::filesystem::path& name, bool emptied) {
  SequentialFile f;
  f.name_ = name.string();
  f.file_ = open_update(name, emptied);
  f.give_buffer();
  return f;
}

SequentialFile SequentialFile::open(const std::filesystem::path& name) { return open_for_update(name, false); }

SequentialFile SequentialFile::create(const std::filesystem::path& name) { return open_for_update(name, true); }

SequentialFile SequentialFile::adopt(int fd, const std::filesystem::path& name) {
  SequentialFile f;
  f.name_ = name.string();
  f.file_ = stream_of(fd, name);
  f.seekable_ = is_regular(f.file_);
  f.give_buffer();
  return f;
}

std::optional<SequentialFile> SequentialFile::open_read_only(const std::filesystem::path& name) {
  std::FILE* f = open_existing(name);
  if (f == nullptr) return std::nullopt;
  SequentialFile file;
  file.name_ = name.string();
  file.file_ = f;
  file.give_buffer();
  return file;
}

SequentialFile SequentialFile::scratch() {
  SequentialFile f;
  f.memory_ = std::make_unique<MemoryRecords>();
  return f;
}

SequentialFile::SequentialFile(SequentialFile&& other) noexcept { *this = std::move(other); }

SequentialFile& SequentialFile::operator=(SequentialFile&& other) noexcept {
  if (this != &other) {
    try {
      close();
    } catch (const FileError&) {
      // The file being replaced could not take its trailer; nothing to tell here.
    }
    file_ = std::exchange(other.file_, nullptr);
    buffer_ = std::move(other.buffer_);
    memory_ = std::move(other.memory_);
    writing_ = std::exchange(other.writing_, false);
    reading_started_ = std::exchange(other.reading_started_, false);
    seekable_ = std::exchange(other.seekable_, true);
    name_ = std::move(other.name_);
    record_end_ = std::exchange(other.record_end_, 0);
  }
  return *this;
}

SequentialFile::~SequentialFile() {
  try {
    close();
  } catch (const FileError&) {
    // A destructor cannot report; close() explicitly to see the failure.
  }
}

void SequentialFile::put(const void* data, std::size_t n) {
  if (std::fwrite(data, 1, n, file_) != n) fail("write", name_, errno);
}

void SequentialFile::write(std::span<const std::byte> record) {
  if (memory_) {
    MemoryRecords& m = *memory_;
    if (!writing_) {
      // As on disk: after opening or rewinding the file starts again, after
      // reading it goes on after the last record read.
      m.truncate(reading_started_ ? m.next : 0);
      writing_ = true;
    }
    m.append(record);
    return;
  }
  assert(file_ != nullptr);
  if (!writing_) {
    // The first record after opening or rewinding starts the file again;
    // after reading, the file goes on after the last record read.
    const auto at = static_cast<off_t>(reading_started_ ? record_end_ : 0);
    if (seekable_ && (std::fflush(file_) != 0 || fseeko(file_, at, SEEK_SET) != 0 ||
                      ::ftruncate(::fileno(file_), at) != 0)) {
      fail("write", name_, errno);
    }
    if (!reading_started_) put(&lead_byte, 1);
    writing_ = true;
  }
  unsigned char block[block_size + 2];
  std::size_t done = 0;
  do {
    const std::size_t n = std::min(block_size, record.size() - done);
    const bool more = done + n < record.size();
    const auto mark = static_cast<unsigned char>(more ? continued_block : n);
    block[0] = mark;
    if (n > 0) std::memcpy(block + 1, record.data() + done, n);
    block[n + 1] = mark;
    put(block, n + 2);
    done += n;
  } while (done < record.size());
}

ReadStatus SequentialFile::read_blocks(std::vector<std::byte>* whole, std::span<std::byte> dest,
                                       std::size_t* got) {
  assert(!writing_ && "rewind before reading what was written");
  if (memory_) {
    MemoryRecords& m = *memory_;
    reading_started_ = true;
    if (m.next >= m.records.size()) return ReadStatus::end_of_file;
    const std::span<const std::byte> record = m.record(m.next++);
    if (whole != nullptr) whole->assign(record.begin(), record.end());
    const std::size_t copied = std::min(record.size(), dest.size());
    std::copy_n(record.begin(), copied, dest.begin());
    if (got != nullptr) *got = copied;
    if (whole == nullptr && got == nullptr && copied < dest.size()) return ReadStatus::damaged;
    return ReadStatus::ok;
  }
  assert(file_ != nullptr);
  if (!reading_started_) {
    if (std::fseek(file_, 0, SEEK_SET) != 0) return ReadStatus::damaged;
    const int lead = std::getc(file_);
    if (lead == EOF) return ReadStatus::end_of_file;
    if (lead != lead_byte) return ReadStatus::damaged;
    reading_started_ = true;
    record_end_ = 1;
  }
  std::size_t count = 0;
  std::int64_t consumed = 0;
  bool first = true;
  unsigned char data[block_size];
  while (true) {
    const int mark = std::getc(file_);
    // A file that ends between records (no trailer: the run was stopped)
    // ends there; so does the trailer.
    if (first && (mark == EOF || mark == trailer_byte)) return ReadStatus::end_of_file;
    if (mark == EOF || mark > continued_block) return ReadStatus::damaged;
    const std::size_t n = mark == continued_block ? block_size : static_cast<std::size_t>(mark);
    if (std::fread(data, 1, n, file_) != n || std::getc(file_) != mark) return ReadStatus::damaged;
    if (whole != nullptr) {
      whole->insert(whole->end(), reinterpret_cast<const std::byte*>(data),
                    reinterpret_cast<const std::byte*>(data) + n);
    }
    if (count < dest.size()) {
      const std::size_t take = std::min(n, dest.size() - count);
      std::memcpy(dest.data() + count, data, take);
    }
    count += n;
    consumed += static_cast<std::int64_t>(n) + 2;
    first = false;
    if (mark != continued_block) break;
  }
  record_end_ += consumed;
  const std::size_t copied = std::min(count, dest.size());
  if (got != nullptr) *got = copied;
  // Asked for more than the record holds and not told how much came: a short record.
  if (whole == nullptr && got == nullptr && copied < dest.size()) return ReadStatus::damaged;
  return ReadStatus::ok;
}

ReadStatus SequentialFile::read(std::vector<std::byte>& record) {
  record.clear();
  return read_blocks(&record, {}, nullptr);
}

ReadStatus SequentialFile::read_prefix(std::span<std::byte> dest, std::size_t* got) {
  if (got != nullptr) *got = 0;
  return read_blocks(nullptr, dest, got);
}

void SequentialFile::finish_writing() {
  if (writing_) {
    writing_ = false;
    put(&trailer_byte, 1);
    if (std::fflush(file_) != 0) fail("write", name_, errno);
  }
}

void SequentialFile::flush() {
  if (file_ != nullptr && writing_ && std::fflush(file_) != 0) fail("write", name_, errno);
}

void SequentialFile::rewind() {
  if (memory_) {
    writing_ = false;
    reading_started_ = false;
    memory_->next = 0;
    return;
  }
  if (file_ == nullptr) return;
  finish_writing();
  reading_started_ = false;
  record_end_ = 0;
  std::fseek(file_, 0, SEEK_SET);
}

void SequentialFile::close() {
  if (memory_) {
    memory_.reset();
    writing_ = false;
    return;
  }
  if (file_ == nullptr) return;
  std::FILE* f = std::exchange(file_, nullptr);
  const bool was_writing = std::exchange(writing_, false);
  int err = 0;
  if (was_writing && std::fputc(trailer_byte, f) == EOF) err = errno;
  if (std::fclose(f) != 0 && err == 0) err = errno;
  buffer_.reset();
  // What fails at the close is the writing out of the last buffered records.
  if (err != 0) fail("write", name_, err);
}

// ---------------------------------------------------------------------------

namespace {

bool opened_for_writing(std::FILE* f) {
  const int flags = ::fcntl(::fileno(f), F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

DirectFile DirectFile::open_for_update(const std::filesystem::path& name, std::size_t record_length,
                                       bool emptied) {
  assert(record_length > 0);
  DirectFile f;
  f.name_ = name.string();
  f.record_length_ = record_length;
  f.file_ = open_update(name, emptied);
  f.writable_ = opened_for_writing(f.file_);
  return f;
}

DirectFile DirectFile::open(const std::filesystem::path& name, std::size_t record_length) {
  return open_for_update(name, record_length, false);
}

DirectFile DirectFile::create(const std::filesystem::path& name, std::size_t record_length) {
  return open_for_update(name, record_length, true);
}

DirectFile DirectFile::adopt(int fd, const std::filesystem::path& name, std::size_t record_length) {
  assert(record_length > 0);
  DirectFile f;
  f.name_ = name.string();
  f.record_length_ = record_length;
  f.file_ = stream_of(fd, name);
  f.writable_ = true;
  return f;
}

std::optional<DirectFile> DirectFile::open_read_only(const std::filesystem::path& name,
                                                     std::size_t record_length) {
  assert(record_length > 0);
  std::FILE* f = open_existing(name);
  if (f == nullptr) return std::nullopt;
  DirectFile file;
  file.name_ = name.string();
  file.record_length_ = record_length;
  file.file_ = f;
  return file;
}

DirectFile::DirectFile(DirectFile&& other) noexcept { *this = std::move(other); }

DirectFile& DirectFile::operator=(DirectFile&& other) noexcept {
  if (this != &other) {
    try {
      close();
    } catch (const FileError&) {
    }
    file_ = std::exchange(other.file_, nullptr);
    writable_ = std::exchange(other.writable_, false);
    record_length_ = std::exchange(other.record_length_, 0);
    name_ = std::move(other.name_);
    held_ = std::move(other.held_);
    other.held_.clear();
    held_at_ = std::exchange(other.held_at_, 0);
  }
  return *this;
}

DirectFile::~DirectFile() {
  try {
    close();
  } catch (const FileError&) {
  }
}

void DirectFile::write(std::int64_t n, std::span<const std::byte> record) {
  assert(file_ != nullptr);
  assert(n >= 1 && record.size() <= record_length_);
  if (!writable_) fail("write", name_, EBADF);
  const std::size_t used = std::min(record.size(), record_length_);
  const auto at = (n - 1) * static_cast<std::int64_t>(record_length_);
  const auto held_end = held_at_ + static_cast<std::int64_t>(held_.size());
  // Only a record that continues or overwrites the held run joins it; one
  // elsewhere starts a run of its own.
  if (!held_.empty() && (at < held_at_ || at > held_end)) flush();
  if (held_.empty()) held_at_ = at;
  const auto offset = static_cast<std::size_t>(at - held_at_);
  if (held_.size() < offset + record_length_) held_.resize(offset + record_length_);
  std::copy_n(record.begin(), used, held_.begin() + static_cast<std::ptrdiff_t>(offset));
  std::fill_n(held_.begin() + static_cast<std::ptrdiff_t>(offset + used), record_length_ - used, std::byte{0});
  if (held_.size() >= direct_hold_limit) flush();
}

void DirectFile::flush() {
  if (held_.empty()) return;
  const int fd = ::fileno(file_);
  std::size_t done = 0;
  while (done < held_.size()) {
    const ssize_t k = ::pwrite(fd, held_.data() + done, held_.size() - done,
                               static_cast<off_t>(held_at_ + static_cast<std::int64_t>(done)));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      const int err = k < 0 ? errno : EIO;
      // The records are lost either way; a second flush must not report them again.
      held_.clear();
      fail("write", name_, err);
    }
    done += static_cast<std::size_t>(k);
  }
  held_.clear();
}

bool DirectFile::read(std::int64_t n, std::span<std::byte> record) {
  assert(file_ != nullptr);
  assert(record.size() <= record_length_);
  if (n < 1) return false;
  flush();
  const auto at = (n - 1) * static_cast<std::int64_t>(record_length_);
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t k = ::pread(::fileno(file_), record.data() + done, record.size() - done,
                              static_cast<off_t>(at + static_cast<std::int64_t>(done)));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    done += static_cast<std::size_t>(k);
  }
  return true;
}

void DirectFile::close() {
  if (file_ == nullptr) return;
  std::optional<FileError> unwritten;
  try {
    flush();
  } catch (const FileError& e) {
    unwritten = e;
  }
  const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
  const int err = errno;
  if (unwritten) throw *unwritten;
  if (!closed) fail("write", name_, err);
}

}  // namespace zandor
