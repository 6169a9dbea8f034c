/*
 * Writes and reads the PLF file's two maxima records: thirteen pairs of load case and pile as
 * 4-byte integers, then a record of twelve zeros. The reader returns nothing at a clean end before
 * the first record. A damaged first record, or a missing or wrongly sized second one, is an error.
 */
#include "zandor/common/maxima_records.h"

#include <string>
#include <vector>

namespace zandor {

void write_maxima_places(SequentialFile& plf, const MaximaPlaces& m) {
  RecordBuilder places;
  for (std::size_t e = 0; e < 13; ++e) places.i32(m.load_case[e]).i32(m.pile[e]);
  plf.write(places);
  RecordBuilder zeros;
  for (int k = 0; k < 12; ++k) zeros.i32(0);
  plf.write(zeros);
}

std::optional<MaximaPlaces> read_maxima_places(SequentialFile& plf) {
  std::vector<std::byte> data;
  ReadStatus status = plf.read(data);
  if (status == ReadStatus::end_of_file) return std::nullopt;
  if (status != ReadStatus::ok || data.size() != 26 * 4) throw FileError("PLF: the record of the maxima is damaged");
  MaximaPlaces m;
  RecordParser p(data);
  for (std::size_t e = 0; e < 13; ++e) {
    m.load_case[e] = p.i32();
    m.pile[e] = p.i32();
  }
  status = plf.read(data);
  if (status != ReadStatus::ok || data.size() != 12 * 4) throw FileError("PLF: the last record is missing or damaged");
  return m;
}

}  // namespace zandor
