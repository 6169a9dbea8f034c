/*
 * Writes and reads the small closing file of a run as three sequential records in a fixed order:
 * the load-case count as a 4-byte integer, the unconverged case as an 8-byte double, and the
 * format code as a 4-byte integer.
 */
#include "zandor/report/closing_file.h"

#include <cmath>
#include <system_error>
#include <vector>

#include "zandor/common/record_file.h"

namespace zandor::report {

void write_closing_file(const std::filesystem::path& name, const ClosingRecord& record) {
  SequentialFile file = SequentialFile::open(name);
  file.write(RecordBuilder().i32(record.load_cases));
  // The case number goes out as a double, so the reader has to round it back with lround instead
  // of truncating it.
  file.write(RecordBuilder().f64(static_cast<double>(record.unconverged_case)));
  file.write(RecordBuilder().i32(record.format));
  file.close();
}

std::optional<ClosingRecord> read_closing_file(const std::filesystem::path& name) {
  std::error_code ec;
  // A missing file, or an error while checking for it, gives no record rather than an exception,
  // because ec keeps exists from throwing.
  if (!std::filesystem::exists(name, ec)) return std::nullopt;
  SequentialFile file = SequentialFile::open(name);
  std::vector<std::byte> bytes;
  ClosingRecord out;
  // Each record's size is checked against its type (4, 8, then 4 bytes). A short, long or
  // unreadable record abandons the whole read, so a partly filled ClosingRecord is never returned.
  if (file.read(bytes) != ReadStatus::ok || bytes.size() != 4) return std::nullopt;
  out.load_cases = RecordParser(bytes).i32();
  if (file.read(bytes) != ReadStatus::ok || bytes.size() != 8) return std::nullopt;
  out.unconverged_case = static_cast<int>(std::lround(RecordParser(bytes).f64()));
  if (file.read(bytes) != ReadStatus::ok || bytes.size() != 4) return std::nullopt;
  out.format = RecordParser(bytes).i32();
  return out;
}

}  // namespace zandor::report
