#pragma once
// Result and scratch files of a run, with the on-disk layout the post-processor
// reads:
// - sequential files: a leading byte 0x4B, every record cut into blocks of at
//   most 128 data bytes framed by a length byte before and after (129 for a full
//   block that is continued), an empty record as the bytes 0 0, and a trailer
//   byte 0x82 on close or rewind after writing;
// - direct-access files: record n at byte (n - 1) * R, no framing, a short write
//   padded with zeros.
// All numbers little-endian. Scratch files (the element records of a run)
// never reach a disk: their records are held in memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zandor {

// Packs the values of one record. A record of up to 64 bytes (a node's six
// reals, a member diagram row, a single value) is packed without touching
// the heap, so writing many small records costs no allocation each.
class RecordBuilder {
 public:
  RecordBuilder& i32(std::int32_t v);
  RecordBuilder& i16(std::int16_t v);
  RecordBuilder& f32(float v);
  RecordBuilder& f64(double v);
  // The text blank-padded or cut to width characters.
  RecordBuilder& text(std::string_view s, std::size_t width);
  RecordBuilder& bytes(std::span<const std::byte> b);
  RecordBuilder& f64s(std::span<const double> v);
  RecordBuilder& f32s(std::span<const float> v);
  RecordBuilder& i32s(std::span<const std::int32_t> v);

  std::span<const std::byte> data() const { return {on_heap_ ? heap_.data() : small_.data(), size_}; }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  // Room for n more bytes at the end of the record.
  std::byte* grow(std::size_t n);
  std::array<std::byte, 64> small_{};
  std::vector<std::byte> heap_;  // holds the record once it outgrows small_
  bool on_heap_ = false;
  std::size_t size_ = 0;
};

// Unpacks the values of one record in order. Reading past the end is a broken
// contract of the caller; `remaining` tells what is left.
class RecordParser {
 public:
  explicit RecordParser(std::span<const std::byte> data) : data_(data) {}
  std::int32_t i32();
  std::int16_t i16();
  float f32();
  double f64();
  // The next v.size() reals into v: what as many f64() give, the record's
  // length checked once rather than for each.
  void f64s(std::span<double> v);
  std::string text(std::size_t width);
  std::size_t remaining() const { return data_.size() - pos_; }

 private:
  std::span<const std::byte> take(std::size_t n);
  std::span<const std::byte> data_;
  std::size_t pos_ = 0;
};

enum class ReadStatus {
  ok,
  end_of_file,  // no further record (also a file that ends without its trailer)
  damaged,      // a short or inconsistent record
};

// An unformatted sequential file, read and written by records (modes 0 and 2).
class SequentialFile {
 public:
  // Opens or creates the named file, positioned at its start.
  static SequentialFile open(const std::filesystem::path& name);
  // Creates the named file empty, or empties the one there: a run's result
  // file holds only what that run writes.
  static SequentialFile create(const std::filesystem::path& name);
  // Takes over a descriptor open for writing (see open_output), which it
  // closes; `name` is for messages. A file that is not a regular one (a
  // device, a FIFO) is written from where it stands, without seeking.
  static SequentialFile adopt(int fd, const std::filesystem::path& name);
  // Opens an existing file for reading only: nothing when it is missing or
  // cannot be read, and never a file created or changed (a write to it fails
  // with FileError).
  static std::optional<SequentialFile> open_read_only(const std::filesystem::path& name);
  // An anonymous file held in memory, gone when closed. It is read, written
  // and rewound as a file on disk is, so its users need not know.
  static SequentialFile scratch();

  SequentialFile(SequentialFile&&) noexcept;
  SequentialFile& operator=(SequentialFile&&) noexcept;
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;
  ~SequentialFile();

  void write(std::span<const std::byte> record);
  void write(const RecordBuilder& record) { write(record.data()); }
  // The whole next record.
  ReadStatus read(std::vector<std::byte>& record);
  // The first dest.size() bytes of the next record (fewer when the record is
  // shorter: `got` tells how many); the rest of the record is passed over.
  // Without `got`, a record shorter than dest is reported as damaged (the
  // file stays aligned on the next record).
  ReadStatus read_prefix(std::span<std::byte> dest, std::size_t* got = nullptr);
  // Hands the records written so far to the system (a scratch file keeps
  // them); a failure throws FileError naming the file.
  void flush();
  // Writes the trailer when records were written, then positions at the start.
  void rewind();
  void close();
  bool is_open() const { return file_ != nullptr || memory_ != nullptr; }

 private:
  SequentialFile();
  // open and create: `emptied` tells which.
  static SequentialFile open_for_update(const std::filesystem::path& name, bool emptied);
  void put(const void* data, std::size_t n);
  ReadStatus read_blocks(std::vector<std::byte>* whole, std::span<std::byte> dest, std::size_t* got);
  void finish_writing();
  void give_buffer();
  struct MemoryRecords;

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // the stream's, freed after it is closed
  std::unique_ptr<MemoryRecords> memory_;  // a scratch file's records; file_ is then null
  bool writing_ = false;  // records written since the last open or rewind
  bool seekable_ = true;  // a regular file, which a first write empties from its start
  bool reading_started_ = false;
  std::string name_;             // for messages; empty for a scratch file
  std::int64_t record_end_ = 0;  // file offset after the last record read
};

// A direct-access file with fixed records of `record_length` bytes.
//
// Records written are held until `flush` (or a read or the close) and go out
// in one write per run of consecutive records, so that writing a load case's
// records costs a system call or two, not one per record. A write that would
// leave a gap or go back starts a new run; a read sees every record written.
class DirectFile {
 public:
  static DirectFile open(const std::filesystem::path& name, std::size_t record_length);
  // As SequentialFile::create: an older, longer file's records past the
  // last one written would otherwise stay behind.
  static DirectFile create(const std::filesystem::path& name, std::size_t record_length);
  // As SequentialFile::adopt.
  static DirectFile adopt(int fd, const std::filesystem::path& name, std::size_t record_length);
  // As SequentialFile::open_read_only.
  static std::optional<DirectFile> open_read_only(const std::filesystem::path& name, std::size_t record_length);
  DirectFile(DirectFile&&) noexcept;
  DirectFile& operator=(DirectFile&&) noexcept;
  DirectFile(const DirectFile&) = delete;
  DirectFile& operator=(const DirectFile&) = delete;
  ~DirectFile();

  // Record n counts from 1. A short record is padded with zero bytes. A file
  // opened for reading only refuses the write at once.
  void write(std::int64_t n, std::span<const std::byte> record);
  // False when record n lies beyond the end of the file. The records held
  // are written out first (a failure to do so throws FileError).
  bool read(std::int64_t n, std::span<std::byte> record);
  // Writes out the records held; a failure throws FileError naming the file.
  void flush();
  std::size_t record_length() const { return record_length_; }
  void close();
  bool is_open() const { return file_ != nullptr; }

 private:
  DirectFile() = default;
  static DirectFile open_for_update(const std::filesystem::path& name, std::size_t record_length, bool emptied);
  std::FILE* file_ = nullptr;  // read and written by position, never through its stdio buffer
  bool writable_ = false;
  std::size_t record_length_ = 0;
  std::string name_;
  std::vector<std::byte> held_;  // consecutive records not yet written, from byte held_at_
  std::int64_t held_at_ = 0;
};

// A failed open or write of a run file; the message names the file.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zandor
