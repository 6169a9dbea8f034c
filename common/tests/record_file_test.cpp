#include "zandor/common/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "test_files.h"

namespace zandor {
namespace {

using testing::file_bytes;
using testing::TempDir;
using testing::write_bytes;
using Bytes = std::vector<unsigned char>;

// Byte i of a test record of n bytes is (n + i) mod 256, as in six_records.seq.
std::vector<std::byte> pattern(std::size_t n) {
  std::vector<std::byte> r(n);
  for (std::size_t i = 0; i < n; ++i) r[i] = static_cast<std::byte>((n + i) % 256);
  return r;
}

TEST(SequentialFile, FramesEachRecordInBlocksOf128) {
  // The blocks each size must give: (length byte, data bytes).
  struct Case {
    std::size_t size;
    std::vector<std::pair<int, int>> blocks;
  };
  const Case cases[] = {
      {0, {{0, 0}}},
      {64, {{64, 64}}},
      {128, {{128, 128}}},
      {129, {{129, 128}, {1, 1}}},
      {150, {{129, 128}, {22, 22}}},
      {300, {{129, 128}, {129, 128}, {44, 44}}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const auto name = dir / ("r" + std::to_string(c.size));
    {
      auto f = SequentialFile::open(name);
      f.write(pattern(c.size));
    }  // destruction closes: the trailer goes on
    Bytes expected{0x4B};
    const auto data = pattern(c.size);
    std::size_t at = 0;
    for (auto [mark, n] : c.blocks) {
      expected.push_back(static_cast<unsigned char>(mark));
      for (int i = 0; i < n; ++i) expected.push_back(static_cast<unsigned char>(data[at++]));
      expected.push_back(static_cast<unsigned char>(mark));
    }
    expected.push_back(0x82);
    EXPECT_EQ(file_bytes(name), expected);
  }
}

TEST(SequentialFile, WritesAndReadsTheReferenceFile) {
  const auto reference = std::filesystem::path(ZANDOR_TEST_DATA) / "six_records.seq";
  const std::size_t sizes[] = {0, 64, 128, 129, 150, 300};
  TempDir dir;
  {
    auto f = SequentialFile::open(dir / "six.PLF");
    for (auto n : sizes) f.write(pattern(n));
    f.close();
  }
  EXPECT_EQ(file_bytes(dir / "six.PLF"), file_bytes(reference));

  auto f = SequentialFile::open(reference);
  std::vector<std::byte> record;
  for (auto n : sizes) {
    SCOPED_TRACE(n);
    ASSERT_EQ(f.read(record), ReadStatus::ok);
    EXPECT_EQ(record, pattern(n));
  }
  EXPECT_EQ(f.read(record), ReadStatus::end_of_file);
  EXPECT_EQ(f.read(record), ReadStatus::end_of_file);
}

TEST(SequentialFile, MixedRecordsRoundTrip) {
  TempDir dir;
  const std::vector<double> many(40, -2.5);  // 320 bytes: three blocks
  const std::vector<std::int32_t> ints{1, -2, 2147483647};
  auto f = SequentialFile::open(dir / "mixed.PIL");
  f.write(RecordBuilder().i32(7).f64(0.1).text("PIER", 8).i16(-3).f32(0.9f));
  f.write(RecordBuilder().f64s(many).i32s(ints));
  f.write(RecordBuilder());
  f.rewind();

  std::vector<std::byte> record;
  ASSERT_EQ(f.read(record), ReadStatus::ok);
  RecordParser p1(record);
  EXPECT_EQ(p1.i32(), 7);
  EXPECT_EQ(p1.f64(), 0.1);
  EXPECT_EQ(p1.text(8), "PIER    ");
  EXPECT_EQ(p1.i16(), -3);
  EXPECT_EQ(p1.f32(), 0.9f);
  EXPECT_EQ(p1.remaining(), 0u);
  EXPECT_THROW(p1.i32(), FileError);

  ASSERT_EQ(f.read(record), ReadStatus::ok);
  ASSERT_EQ(record.size(), 332u);
  RecordParser p2(record);
  for (double x : many) EXPECT_EQ(p2.f64(), x);
  for (auto i : ints) EXPECT_EQ(p2.i32(), i);

  ASSERT_EQ(f.read(record), ReadStatus::ok);
  EXPECT_TRUE(record.empty());
  EXPECT_EQ(f.read(record), ReadStatus::end_of_file);
}

TEST(RecordBuilder, StoresLittleEndian) {
  RecordBuilder record;
  // 1.0 as a double is 00 .. 00 F0 3F; as floats, 1.0 is 00 00 80 3F and
  // -2.0 is 00 00 00 C0.
  const std::array<float, 2> floats{1.0f, -2.0f};
  const auto data = record.i32(0x01020304).i16(-2).f64(1.0).f32s(floats).data();
  const Bytes expected{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                       0,    0,    0x80, 0x3F, 0,    0,    0, 0xC0};
  ASSERT_EQ(data.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(data[i]), expected[i]) << i;
}

TEST(RecordParser, ReadsRealsInOneCallAsOneByOne) {
  // 1.0 is 00 .. 00 F0 3F and -2.5 is 00 .. 00 04 C0 (little-endian IEEE
  // 754), 7 as an i32 is 07 00 00 00.
  Bytes bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0x04, 0xC0, 0x07, 0, 0, 0};
  std::vector<std::byte> record(bytes.size());
  std::transform(bytes.begin(), bytes.end(), record.begin(), [](unsigned char b) { return std::byte{b}; });
  RecordParser p(record);
  std::array<double, 2> reals{};
  p.f64s(std::span<double>());  // none: nothing taken
  p.f64s(reals);
  EXPECT_EQ(reals[0], 1.0);
  EXPECT_EQ(reals[1], -2.5);
  EXPECT_EQ(p.i32(), 7);
  // Past the end: a damaged record, whatever part of it would fit.
  RecordParser short_record(record);
  std::array<double, 3> three{};
  EXPECT_THROW(short_record.f64s(three), FileError);
}

TEST(RecordBuilder, KeepsEveryByteAsTheRecordGrowsAndAfterClearing) {
  // Values whose bytes are known: 1.0 is 00 .. 00 F0 3F, -2 as an i32 is
  // FE FF FF FF. Nine reals (72 bytes) pass the size a record is first
  // packed in.
  Bytes one_real{0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  Bytes expected;
  for (int i = 0; i < 9; ++i) expected.insert(expected.end(), one_real.begin(), one_real.end());
  const Bytes tail{0xFE, 0xFF, 0xFF, 0xFF, 'A', 'B', ' ', 0x07};
  expected.insert(expected.end(), tail.begin(), tail.end());
  const auto bytes_of = [](const RecordBuilder& r) {
    const auto* b = reinterpret_cast<const unsigned char*>(r.data().data());
    return Bytes(b, b + r.size());
  };
  RecordBuilder record;
  for (int i = 0; i < 2; ++i) {
    // Built a piece at a time across the first size, then again in one
    // piece after clearing, when the record lives beyond that size.
    record.clear();
    record.f64s(std::vector<double>(7, 1.0)).f64(1.0).f64(1.0).i32(-2).text("AB", 3);
    record.bytes(std::vector<std::byte>{std::byte{7}});
    EXPECT_EQ(bytes_of(record), expected) << "pass " << i;
  }
  record.clear();
  record.i32(-2);
  EXPECT_EQ(bytes_of(record), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  // A small record packed afresh, and one moved away, keep their bytes too.
  RecordBuilder moved = std::move(RecordBuilder().f64(1.0).i32(-2));
  EXPECT_EQ(bytes_of(moved), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(SequentialFile, PrefixReadsStayAligned) {
  TempDir dir;
  const std::size_t sizes[] = {300, 10, 150, 3, 64};
  {
    auto f = SequentialFile::open(dir / "p");
    for (auto n : sizes) f.write(pattern(n));
  }
  auto f = SequentialFile::open(dir / "p");
  std::array<std::byte, 8> head{};
  std::size_t got = 99;
  ASSERT_EQ(f.read_prefix(head, &got), ReadStatus::ok);  // 300: first 8, rest passed over
  EXPECT_EQ(got, 8u);
  EXPECT_EQ(std::memcmp(head.data(), pattern(300).data(), 8), 0);
  std::array<std::byte, 16> wide{};
  ASSERT_EQ(f.read_prefix(wide, &got), ReadStatus::ok);  // 10 bytes, told how many
  EXPECT_EQ(got, 10u);
  EXPECT_EQ(std::memcmp(wide.data(), pattern(10).data(), 10), 0);
  std::vector<std::byte> record;
  ASSERT_EQ(f.read(record), ReadStatus::ok);
  EXPECT_EQ(record, pattern(150));
  ASSERT_EQ(f.read_prefix(head), ReadStatus::damaged);  // 3 bytes, 8 wanted and no count asked
  ASSERT_EQ(f.read(record), ReadStatus::ok);             // still on the next record
  EXPECT_EQ(record, pattern(64));
  EXPECT_EQ(f.read_prefix(head, &got), ReadStatus::end_of_file);
  EXPECT_EQ(got, 0u);
}

TEST(SequentialFile, DamageIsToldApartFromTheEnd) {
  const Bytes good = file_bytes(std::filesystem::path(ZANDOR_TEST_DATA) / "six_records.seq");
  // Offsets in six_records.seq: records start at 1, 3, 69, 199, 332, 486; trailer at 792.
  struct Case {
    const char* what;
    Bytes bytes;
    int records_ok;
    ReadStatus then;
  };
  const Case cases[] = {
      {"without trailer (stopped run)", Bytes(good.begin(), good.end() - 1), 6, ReadStatus::end_of_file},
      {"cut after the third record", Bytes(good.begin(), good.begin() + 199), 3, ReadStatus::end_of_file},
      {"cut inside a block", Bytes(good.begin(), good.begin() + 100), 2, ReadStatus::damaged},
      {"cut between blocks of a record", Bytes(good.begin(), good.begin() + 332 + 130), 4, ReadStatus::damaged},
      {"empty file", Bytes{}, 0, ReadStatus::end_of_file},
      {"only the leading byte", Bytes{0x4B}, 0, ReadStatus::end_of_file},
      {"wrong leading byte", Bytes{0x4C, 0, 0, 0x82}, 0, ReadStatus::damaged},
      {"length bytes disagree", Bytes{0x4B, 2, 1, 2, 3, 0x82}, 0, ReadStatus::damaged},
      {"length byte out of range", Bytes{0x4B, 0, 0, 200, 0x82}, 1, ReadStatus::damaged},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(dir / "f", c.bytes);
    auto f = SequentialFile::open(dir / "f");
    std::vector<std::byte> record;
    for (int i = 0; i < c.records_ok; ++i) ASSERT_EQ(f.read(record), ReadStatus::ok) << i;
    EXPECT_EQ(f.read(record), c.then);
    f.close();
    EXPECT_EQ(file_bytes(dir / "f"), c.bytes);  // reading never changes the file
  }
}

TEST(SequentialFile, WritingAfterRewindStartsAgain) {
  TempDir dir;
  const auto name = dir / "w";
  auto f = SequentialFile::open(name);
  for (std::size_t n : {100, 200, 50}) f.write(pattern(n));
  f.rewind();
  const Bytes first = file_bytes(name);
  EXPECT_EQ(first.size(), 1 + 102 + 204 + 52 + 1u);
  EXPECT_EQ(first.back(), 0x82);
  f.write(pattern(3));
  f.close();
  EXPECT_EQ(file_bytes(name), (Bytes{0x4B, 3, 3, 4, 5, 3, 0x82}));

  // Reopened, read one record, then written: the file goes on after that record.
  auto g = SequentialFile::open(name);
  std::vector<std::byte> record;
  ASSERT_EQ(g.read(record), ReadStatus::ok);
  g.write(pattern(1));
  g.close();
  EXPECT_EQ(file_bytes(name), (Bytes{0x4B, 3, 3, 4, 5, 3, 1, 1, 1, 0x82}));

  // Opened and written at once: the old content goes.
  auto h = SequentialFile::open(name);
  h.write(pattern(0));
  h.close();
  EXPECT_EQ(file_bytes(name), (Bytes{0x4B, 0, 0, 0x82}));
}

TEST(SequentialFile, ScratchFilesAreApartAndAnonymous) {
  auto a = SequentialFile::scratch();
  auto b = SequentialFile::scratch();
  a.write(pattern(5));
  b.write(pattern(7));
  a.rewind();
  b.rewind();
  std::vector<std::byte> record;
  ASSERT_EQ(a.read(record), ReadStatus::ok);
  EXPECT_EQ(record, pattern(5));
  ASSERT_EQ(b.read(record), ReadStatus::ok);
  EXPECT_EQ(record, pattern(7));
  SequentialFile moved = std::move(a);
  EXPECT_FALSE(a.is_open());
  EXPECT_TRUE(moved.is_open());
  moved.close();
  EXPECT_FALSE(moved.is_open());
}

// What a file answers to a sequence of writes, reads and rewinds: each
// read's status and what it gave, in order.
struct Answer {
  ReadStatus status;
  std::vector<std::byte> record;
  bool operator==(const Answer&) const = default;
};

std::vector<Answer> exercise(SequentialFile& f) {
  std::vector<Answer> answers;
  const auto read_all = [&] {
    std::vector<std::byte> record;
    ReadStatus s;
    do {
      s = f.read(record);
      answers.push_back({s, s == ReadStatus::ok ? record : std::vector<std::byte>{}});
    } while (s == ReadStatus::ok);
  };
  const auto read_prefix = [&](bool tell_got) {
    std::array<std::byte, 10> prefix{};
    std::size_t got = prefix.size();
    const ReadStatus s = tell_got ? f.read_prefix(prefix, &got) : f.read_prefix(prefix);
    answers.push_back({s, s == ReadStatus::ok ? std::vector<std::byte>(prefix.begin(), prefix.begin() + static_cast<long>(got))
                                              : std::vector<std::byte>{}});
  };
  for (std::size_t n : {0, 128, 129, 300}) f.write(pattern(n));
  f.rewind();
  read_all();
  read_all();  // at the end it stays at the end
  f.rewind();
  read_prefix(false);  // an empty record is short of the 10 bytes asked
  read_prefix(true);
  read_prefix(false);
  f.write(pattern(7));  // after three records read: the fourth goes
  f.write(pattern(1));
  f.rewind();
  read_all();
  f.rewind();
  f.write(pattern(3));  // after a rewind: the file starts again
  f.rewind();
  read_all();
  return answers;
}

TEST(SequentialFile, AScratchFileAnswersAsAFileOnDisk) {
  const auto ok = [](std::size_t n) { return Answer{ReadStatus::ok, pattern(n)}; };
  const auto first_ten = [](std::size_t n) {
    const auto r = pattern(n);
    return Answer{ReadStatus::ok, std::vector<std::byte>(r.begin(), r.begin() + 10)};
  };
  const Answer end{ReadStatus::end_of_file, {}};
  const std::vector<Answer> expected = {
      ok(0), ok(128), ok(129), ok(300), end,                // all four
      end,                                                  // still at the end
      {ReadStatus::damaged, {}}, first_ten(128), first_ten(129),  // prefixes
      ok(0), ok(128), ok(129), ok(7), ok(1), end,           // written on after three
      ok(3), end,                                           // written again from the start
  };
  TempDir dir;
  auto on_disk = SequentialFile::open(dir / "s");
  EXPECT_EQ(exercise(on_disk), expected);
  auto scratch = SequentialFile::scratch();
  EXPECT_EQ(exercise(scratch), expected);
}

// Records of hundreds of kilobytes and one of megabytes: a scratch file
// keeps such records in blocks of its own, and must still read, read on,
// write on and start again as a file on disk does.
std::vector<Answer> exercise_large(SequentialFile& f) {
  std::vector<Answer> answers;
  std::vector<std::byte> record;
  const auto read = [&] {
    const ReadStatus s = f.read(record);
    answers.push_back({s, s == ReadStatus::ok ? record : std::vector<std::byte>{}});
    return s;
  };
  for (std::size_t n : {400000, 400001, 400002, 1500000, 5, 300000}) f.write(pattern(n));
  f.rewind();
  while (read() == ReadStatus::ok) {
  }
  f.rewind();
  read();
  read();
  for (std::size_t n : {700000, 700001, 11}) f.write(pattern(n));  // after two read: the third goes
  f.rewind();
  while (read() == ReadStatus::ok) {
  }
  f.rewind();
  for (std::size_t n : {2000000, 10, 900000}) f.write(pattern(n));  // from the start, in the room left
  f.rewind();
  while (read() == ReadStatus::ok) {
  }
  return answers;
}

TEST(SequentialFile, AScratchFileOfLargeRecordsAnswersAsAFileOnDisk) {
  const auto ok = [](std::size_t n) { return Answer{ReadStatus::ok, pattern(n)}; };
  const Answer end{ReadStatus::end_of_file, {}};
  const std::vector<Answer> expected = {
      ok(400000), ok(400001), ok(400002), ok(1500000), ok(5), ok(300000), end,
      ok(400000), ok(400001),
      ok(400000), ok(400001), ok(700000), ok(700001), ok(11), end,
      ok(2000000), ok(10), ok(900000), end,
  };
  TempDir dir;
  auto on_disk = SequentialFile::open(dir / "s");
  EXPECT_TRUE(exercise_large(on_disk) == expected);
  auto scratch = SequentialFile::scratch();
  EXPECT_TRUE(exercise_large(scratch) == expected);
}

TEST(SequentialFile, ScratchFilesTakeNoFileDescriptor) {
  const auto descriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc";
  const auto before = descriptors();
  std::vector<SequentialFile> files;
  for (int i = 0; i < 3; ++i) {
    files.push_back(SequentialFile::scratch());
    files.back().write(pattern(100'000));
    files.back().rewind();
  }
  EXPECT_EQ(descriptors(), before);
}

TEST(SequentialFile, FailedOpenNamesTheFile) {
  TempDir dir;
  const auto name = dir / "no_such_dir" / "job.PLF";
  try {
    SequentialFile::open(name);
    FAIL() << "opened a file in a missing directory";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(name.string()), std::string::npos) << e.what();
  }
  EXPECT_THROW(DirectFile::open(name, 60), FileError);
}

TEST(SequentialFile, ReadOnlyResultsCanBeRead) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  const auto name = dir / "ro.PLF";
  std::filesystem::copy_file(std::filesystem::path(ZANDOR_TEST_DATA) / "six_records.seq", name);
  std::filesystem::permissions(name, std::filesystem::perms::owner_read);
  auto f = SequentialFile::open(name);
  std::vector<std::byte> record;
  ASSERT_EQ(f.read(record), ReadStatus::ok);
  EXPECT_TRUE(record.empty());
  f.rewind();
  EXPECT_THROW(f.write(pattern(4)), FileError);
}

TEST(SequentialFile, ANewFileInAReadOnlyFolderSaysWhy) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::string message;
  try {
    SequentialFile::open(dir / "new.PLF");
  } catch (const FileError& e) {
    message = e.what();
  }
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  // The folder refused the file; that the file did not exist yet is no reason.
  EXPECT_NE(message.find(std::strerror(EACCES)), std::string::npos) << message;
}

TEST(SequentialFile, ReadOnlyOpenNeitherCreatesNorChanges) {
  TempDir dir;
  // Missing files, and a directory in a file's place, are absent: nothing is
  // created in their place.
  EXPECT_FALSE(SequentialFile::open_read_only(dir / "none.PLF"));
  EXPECT_FALSE(DirectFile::open_read_only(dir / "none.VMD", 60));
  std::filesystem::create_directory(dir / "d.PLF");
  EXPECT_FALSE(SequentialFile::open_read_only(dir / "d.PLF"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  const auto name = dir / "ro.PLF";
  std::filesystem::copy_file(std::filesystem::path(ZANDOR_TEST_DATA) / "six_records.seq", name);
  const Bytes before = file_bytes(name);
  {
    auto f = SequentialFile::open_read_only(name);
    ASSERT_TRUE(f);
    std::vector<std::byte> record;
    ASSERT_EQ(f->read(record), ReadStatus::ok);
    EXPECT_TRUE(record.empty());
    // Writing is refused, from the start or after a read, and closing adds
    // no trailer.
    EXPECT_THROW(f->write(pattern(4)), FileError);
    f->rewind();
    EXPECT_THROW(f->write(pattern(4)), FileError);
    f->close();
  }
  {
    auto d = DirectFile::open_read_only(name, 4);
    ASSERT_TRUE(d);
    EXPECT_THROW(d->write(1, pattern(4)), FileError);
    std::array<std::byte, 4> rec{};
    EXPECT_TRUE(d->read(1, rec));
  }
  EXPECT_EQ(file_bytes(name), before);
}

TEST(DirectFile, RecordNStartsAtNMinusOneTimesTheLength) {
  TempDir dir;
  const auto name = dir / "job.VMD";
  auto f = DirectFile::open(name, 60);
  std::array<float, 15> row{};
  for (int n = 1; n <= 3; ++n) {
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<float>(10 * n + static_cast<int>(i));
    f.write(n, std::as_bytes(std::span(row)));  // fifteen 4-byte floats fill a record exactly
  }
  f.write(5, pattern(20));  // short: padded with zeros; record 4 stays a hole of zeros
  f.close();
  const Bytes bytes = file_bytes(name);
  ASSERT_EQ(bytes.size(), 300u);
  float third = 0;
  std::memcpy(&third, &bytes[120], 4);
  EXPECT_EQ(third, 30.0f);
  std::memcpy(&third, &bytes[116], 4);
  EXPECT_EQ(third, 34.0f);  // last value of record 2
  for (std::size_t i = 180; i < 240; ++i) EXPECT_EQ(bytes[i], 0) << i;
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(bytes[240 + i], (20 + i) % 256) << i;
  for (std::size_t i = 260; i < 300; ++i) EXPECT_EQ(bytes[i], 0) << i;

  auto g = DirectFile::open(name, 60);  // an existing file keeps its records
  std::array<std::byte, 60> record{};
  ASSERT_TRUE(g.read(3, record));
  EXPECT_EQ(std::memcmp(record.data(), &bytes[120], 60), 0);
  EXPECT_FALSE(g.read(6, record));
  EXPECT_FALSE(g.read(0, record));
}

// An independent image of a direct-access file: what its bytes must be after
// each write, and what a read must give.
struct DirectImage {
  std::size_t length;
  Bytes bytes;
  void write(std::int64_t n, const std::vector<std::byte>& record) {
    const auto at = static_cast<std::size_t>(n - 1) * length;
    if (bytes.size() < at + length) bytes.resize(at + length, 0);
    for (std::size_t i = 0; i < length; ++i) {
      bytes[at + i] = i < record.size() ? std::to_integer<unsigned char>(record[i]) : 0;
    }
  }
  std::optional<Bytes> read(std::int64_t n) const {
    const auto at = static_cast<std::size_t>(n - 1) * length;
    if (n < 1 || at + length > bytes.size()) return std::nullopt;
    return Bytes(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
  }
};

TEST(DirectFile, RecordsLandWhereTheirNumbersSayInAnyOrder) {
  // One step: write record n with `size` bytes ('w'), or read it ('r').
  struct Step {
    char op;
    std::int64_t n;
    std::size_t size = 60;
  };
  struct Case {
    const char* what;
    std::size_t existing;  // records of an earlier run already in the file
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"in order from the first", 0, {{'w', 1}, {'w', 2}, {'w', 3}, {'w', 4}}},
      {"back over records of this run", 0, {{'w', 1}, {'w', 2}, {'w', 3}, {'w', 2}, {'w', 1, 20}, {'w', 4}}},
      {"a gap stays zeros, then is filled", 0, {{'w', 1}, {'w', 4}, {'w', 2}}},
      {"last record first", 0, {{'w', 5}, {'w', 4}, {'w', 3}, {'w', 2}, {'w', 1}}},
      {"short records padded with zeros", 0, {{'w', 1, 7}, {'w', 2, 0}, {'w', 3, 59}}},
      {"reads between writes see them", 0,
       {{'w', 1}, {'w', 2}, {'r', 2}, {'w', 3}, {'r', 1}, {'r', 3}, {'r', 4}, {'w', 4}, {'r', 4}}},
      {"an earlier run's records outside stay", 6, {{'w', 2}, {'w', 3}, {'w', 8}, {'r', 5}, {'r', 7}, {'r', 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto name = dir / "job.VMD";
    DirectImage image{60, {}};
    for (std::size_t i = 0; i < 60 * c.existing; ++i) image.bytes.push_back(static_cast<unsigned char>(i % 251));
    write_bytes(name, image.bytes);
    auto f = DirectFile::open(name, 60);
    int k = 0;
    for (const Step& s : c.steps) {
      ++k;
      if (s.op == 'r') {
        std::array<std::byte, 60> got{};
        const auto want = image.read(s.n);
        ASSERT_EQ(f.read(s.n, got), want.has_value()) << "read of record " << s.n;
        const auto* b = reinterpret_cast<const unsigned char*>(got.data());
        if (want) {
          EXPECT_EQ(Bytes(b, b + got.size()), *want) << "read of record " << s.n;
        }
        continue;
      }
      // Each write's bytes differ from every other's, so an overwrite shows.
      std::vector<std::byte> record(s.size);
      for (std::size_t i = 0; i < s.size; ++i) record[i] = static_cast<std::byte>((31 * k + 7 * i + 1) % 256);
      f.write(s.n, record);
      image.write(s.n, record);
    }
    f.close();
    EXPECT_EQ(file_bytes(name), image.bytes);
  }
}

TEST(DirectFile, HoldsARunOfRecordsForOneWrite) {
  TempDir dir;
  const auto name = dir / "job.VMD";
  auto f = DirectFile::open(name, 60);
  DirectImage image{60, {}};
  for (int n = 1; n <= 200; ++n) {
    const std::vector<std::byte> record = pattern(static_cast<std::size_t>(n % 61));
    f.write(n, record);
    image.write(n, record);
  }
  // Nothing has reached the file record by record ...
  EXPECT_EQ(std::filesystem::file_size(name), 0u);
  // ... until the records are written out together.
  f.flush();
  EXPECT_EQ(file_bytes(name), image.bytes);

  // A very long run is written out in parts as it grows, not held whole.
  for (int n = 201; n <= 100'000; ++n) f.write(n, pattern(60));
  EXPECT_GT(std::filesystem::file_size(name), 12'000u);
  f.close();
  EXPECT_EQ(std::filesystem::file_size(name), 6'000'000u);
}

TEST(DirectFile, AFailedWriteOutIsReportedWithTheFileName) {
  // Every write to this device fails for want of space.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto f = DirectFile::open("/dev/full", 60);
  f.write(1, pattern(60));
  try {
    f.close();
    FAIL() << "records that could not be written were reported as written";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(f.is_open());
}

// The write system calls this process has made so far; nothing where the
// system does not count them.
std::optional<long long> write_calls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "syscw:") return value;
  }
  return std::nullopt;
}

TEST(RecordFiles, ManyRecordsGoOutInFewSystemCalls) {
  if (!write_calls()) GTEST_SKIP() << "the system does not count write calls";
  TempDir dir;
  constexpr int records = 1000;
  {
    // 1000 framed records of 100 bytes: about 100 kB, two buffers' worth.
    auto f = SequentialFile::open(dir / "job.SOI");
    const long long before = *write_calls();
    for (int i = 0; i < records; ++i) f.write(pattern(100));
    f.flush();
    EXPECT_LE(*write_calls() - before, 3) << "sequential records";
  }
  {
    auto f = DirectFile::open(dir / "job.VMD", 60);
    const long long before = *write_calls();
    for (int n = 1; n <= records; ++n) f.write(n, pattern(60));
    f.flush();
    EXPECT_LE(*write_calls() - before, 1) << "direct-access records";
  }
}

}  // namespace
}  // namespace zandor
