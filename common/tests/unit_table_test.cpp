/*
 * Tests UnitTable, which maps unit numbers to open files of one kind each (sequential record
 * files, direct-access files of fixed record length, text streams). It also tests job_file_name
 * and open_job_file, which build a unit's path from RunFileNames' directory, base name and
 * extension. The tests open units in each mode, write through the matching accessor, close them
 * and check the bytes on disk in a TempDir. Others cover reopening a unit, misuse of accessors,
 * failed opens and writing over an older file.
 */
#include "zandor/common/unit_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_files.h"
#include "zandor/common/record_file.h"
#include "zandor/common/run_files.h"

namespace zandor {
namespace {

using testing::file_bytes;
using testing::TempDir;
using Bytes = std::vector<unsigned char>;

TEST(JobFileName, DirectoryBaseAndThreeLetterExtension) {
  const std::string base50(50, 'b');
  // The directory is 300 characters, so the expected path of 300 + 1 + 50 + 4 = 355 characters
  // passes 309 without being cut.
  const std::string deep_dir = "/" + std::string(299, 'd');
  struct Case {
    const char* what;
    std::string directory, base, extension, expected;
  };
  const Case cases[] = {
      {"no directory", "", "pier", "PLF", "pier.PLF"},
      {"directory gets a separator", "/jobs/a", "pier", "NCV", "/jobs/a/pier.NCV"},
      {"root keeps its one separator", "/", "pier", "SOI", "/pier.SOI"},
      {"directory already ending in one", "jobs/", "pier", "PIL", "jobs/pier.PIL"},
      {"only three letters of the extension", "", "pier", "VMDX", "pier.VMD"},
      {"blank extension: no point", "jobs", "pier", "   ", "jobs/pier"},
      {"base of 50 characters whole", "", base50, "AXL", base50 + ".AXL"},
      {"longer than 309 characters whole", deep_dir, base50, "MOM", deep_dir + "/" + base50 + ".MOM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the directory and base name are set; the extension comes with each call and is cut to
    // three letters, or dropped with its point when blank.
    RunFileNames names;
    names.input_directory = c.directory;
    names.base_name = c.base;
    EXPECT_EQ(job_file_name(names, c.extension).string(), c.expected);
  }
}

TEST(UnitTable, OpensEveryModeAndClosesAllWithTrailers) {
  TempDir dir;
  RunFileNames names;
  names.input_directory = dir.path();
  names.base_name = "bent";
  UnitTable units;
  // Modes as used here: 2 is sequential records, -60 is direct access with 60-byte records, 0 is a
  // scratch unit, and 1 is a text file.
  open_job_file(units, names, 16, "PLF", 2);
  open_job_file(units, names, 19, "VMD", -60);
  open_job_file(units, names, 13, "STF", 0);
  open_job_file(units, names, 20, "TXT", 1);
  std::ostringstream screen;
  // Unit 6 is bound to an existing stream instead of a file, so its text lands in `screen`.
  units.attach_text(6, screen);

  units.sequential(16).write(RecordBuilder().i32(5));
  units.direct(19).write(2, RecordBuilder().f32(1.0f).data());
  units.sequential(13).write(RecordBuilder().f64(1.0));
  units.text(20) << " LINE\n";
  units.text(6) << " hello\n";
  EXPECT_TRUE(units.is_open(13));
  units.close_all();
  EXPECT_FALSE(units.is_open(16));

  // The 4-byte integer 5, little-endian, sits between two copies of its length 4, after a leading
  // byte and before the 0x82 trailer that close_all adds.
  EXPECT_EQ(file_bytes(dir / "bent.PLF"), (Bytes{0x4B, 4, 5, 0, 0, 0, 4, 0x82}));
  // Writing record 2 of 60 bytes extends the file to 2 × 60 = 120 bytes, with record 1's space
  // included.
  EXPECT_EQ(file_bytes(dir / "bent.VMD").size(), 120u);
  EXPECT_EQ(file_bytes(dir / "bent.TXT"), (Bytes{' ', 'L', 'I', 'N', 'E', '\n'}));
  EXPECT_EQ(screen.str(), " hello\n");
  // The scratch unit left nothing behind under the job's name.
  EXPECT_FALSE(std::filesystem::exists(dir / "bent.STF"));
  // Only the PLF, VMD and TXT files remain in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

TEST(UnitTable, ReopeningAUnitClosesItFirstAndModeAbove2OnlyRewinds) {
  TempDir dir;
  UnitTable units;
  units.open_unit(16, dir / "a.PLF", 2);
  units.sequential(16).write(RecordBuilder().i32(1));
  units.open_unit(16, dir / "b.PLF", 2);  // a.PLF gets its trailer
  EXPECT_EQ(file_bytes(dir / "a.PLF").back(), 0x82);

  units.sequential(16).write(RecordBuilder().i32(2));
  units.open_unit(16, dir / "c.PLF", 3);  // opens nothing, rewinds b.PLF
  EXPECT_FALSE(std::filesystem::exists(dir / "c.PLF"));
  std::vector<std::byte> record;
  // The read returns the 2 written to b.PLF, so the rewind went back to the start of b.PLF.
  ASSERT_EQ(units.sequential(16).read(record), ReadStatus::ok);
  EXPECT_EQ(RecordParser(record).i32(), 2);
  units.open_unit(17, dir / "d.PLF", 5);  // nothing open: nothing happens
  EXPECT_FALSE(units.is_open(17));
}

TEST(UnitTable, MisuseAndFailedOpensAreReported) {
  TempDir dir;
  UnitTable units;
  // Unit 8 is not open yet, so asking for its text stream throws.
  EXPECT_THROW(units.text(8), std::logic_error);
  units.open_unit(8, dir / "r.out", 1);
  // Opened in mode 1, unit 8 is a text unit, so both record accessors throw.
  EXPECT_THROW(units.sequential(8), std::logic_error);
  EXPECT_THROW(units.direct(8), std::logic_error);

  RunFileNames names;
  names.input_directory = dir / "missing";
  names.base_name = "pier";
  // Text, sequential and direct modes each fail in a missing directory with a FileError that names
  // the full path, and each leaves unit 16 closed.
  for (int mode : {1, 2, -60}) {
    SCOPED_TRACE(mode);
    try {
      open_job_file(units, names, 16, "PLF", mode);
      FAIL() << "opened a file in a missing directory";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find((dir / "missing" / "pier.PLF").string()), std::string::npos)
          << e.what();
    }
    EXPECT_FALSE(units.is_open(16));
  }
}

TEST(UnitTable, AFileOpenedOverAnOlderLongerOneHoldsOnlyWhatIsWritten) {
  // A file left by an earlier, longer run (13440 bytes: 224 VMD records)
  // under the name a unit opens. After the unit is opened, written and
  // closed, the file must be byte for byte what the same writes make of a
  // file that was not there; an old tail would be read as this run's records.
  struct Case {
    const char* what;
    int mode;
    int records;  // written after opening; 0: opened and closed only
  };
  const Case cases[] = {{"direct access, 10 records of 60 bytes", -60, 10},
                        {"direct access, nothing written", -60, 0},
                        {"sequential, 3 records", 2, 3},
                        {"sequential, nothing written", 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Each record is 15 four-byte floats, 60 bytes, matching the -60 record length; the values
    // 100n + k make every record distinct.
    const auto write = [&](const std::filesystem::path& name) {
      UnitTable units;
      units.open_unit(12, name, c.mode);
      for (int n = 1; n <= c.records; ++n) {
        RecordBuilder r;
        for (int k = 0; k < 15; ++k) r.f32(static_cast<float>(100 * n + k));
        if (c.mode < 0) {
          // Direct-access records are numbered from 1.
          units.direct(12).write(n, r.data());
        } else {
          units.sequential(12).write(r);
        }
      }
      units.close_all();
    };
    const auto old = dir / "job.VMD";
    // The 13440 filler bytes would span 224 records of 60 bytes.
    std::ofstream(old, std::ios::binary) << std::string(13440, '\xAB');
    write(old);
    // The same writes go to a name that did not exist, which sets the expected bytes.
    write(dir / "fresh.VMD");
    const Bytes expected = file_bytes(dir / "fresh.VMD");
    if (c.mode < 0) {
      // Ten direct records give 600 bytes, and none gives an empty file.
      EXPECT_EQ(expected.size(), static_cast<std::size_t>(60 * c.records));
    }
    EXPECT_EQ(file_bytes(old), expected);
  }
}

}  // namespace
}  // namespace zandor
