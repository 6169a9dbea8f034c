/*
 * Writes and reads the closing file (NCV) as three unformatted records: the load case count as a
 * 4-byte integer, the unconverged case as an 8-byte float and the format as a 4-byte integer.
 * Reading gives nothing when the file cannot be opened or the first or third record is missing or
 * not 4 bytes.
 */
#include "zandor/common/closing_records.h"

#include <cmath>
#include <vector>

#include "zandor/common/record_file.h"

namespace zandor {

void write_closing_file(const std::filesystem::path& name, const ClosingRecord& record) {
  write_closing_file(WrittenFile{name, false}, record);
}

void write_closing_file(const WrittenFile& written, const ClosingRecord& record) {
  SequentialFile file = SequentialFile::adopt(open_output(written), written.name);
  file.write(RecordBuilder().i32(record.load_cases));
  file.write(RecordBuilder().f64(static_cast<double>(record.unconverged_case)));
  file.write(RecordBuilder().i32(record.format));
  file.close();
}

std::optional<ClosingRecord> read_closing_file(const std::filesystem::path& name) {
  auto file = SequentialFile::open_read_only(name);
  if (!file) return std::nullopt;
  std::vector<std::byte> bytes;
  ClosingRecord out;
  if (file->read(bytes) != ReadStatus::ok || bytes.size() != 4) return std::nullopt;
  out.load_cases = RecordParser(bytes).i32();
  if (file->read(bytes) != ReadStatus::ok) return std::nullopt;
  // A second record of any other length is accepted and leaves unconverged_case at its default.
  if (bytes.size() == 8) {
    const double v = RecordParser(bytes).f64();
    // Not finite or of magnitude 1e9 or more reads as 0, so the cast cannot overflow; 2.6 rounds
    // to 3.
    out.unconverged_case = std::isfinite(v) && std::abs(v) < 1e9 ? static_cast<int>(std::lround(v)) : 0;
  }
  if (file->read(bytes) != ReadStatus::ok || bytes.size() != 4) return std::nullopt;
  out.format = RecordParser(bytes).i32();
  return out;
}

}  // namespace zandor
