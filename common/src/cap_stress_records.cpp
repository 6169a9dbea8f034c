/*
 * Writes and reads one load case of the cap shell stresses (STR) as cap_stress_components
 * unformatted records, one per component, each holding that component's values as 4-byte floats.
 * Reading takes them back in the same order and requires every record after the first to match its
 * length.
 */
#include "zandor/common/cap_stress_records.h"

#include <cassert>

namespace zandor {

int write_cap_stress_case(SequentialFile& file, const CapStressCase& c) {
  for (const auto& component : c.values) {
    assert(component.size() == c.values[0].size());
    RecordBuilder b;
    b.f32s(component);
    file.write(b);
  }
  return cap_stress_components;
}

std::optional<CapStressCase> read_cap_stress_case(SequentialFile& file) {
  CapStressCase c;
  std::vector<std::byte> data;
  for (int k = 0; k < cap_stress_components; ++k) {
    const ReadStatus status = file.read(data);
    // End of file before the first record means no more load cases; after it, the case is
    // incomplete and throws.
    if (status == ReadStatus::end_of_file && k == 0) return std::nullopt;
    if (status != ReadStatus::ok) throw FileError("STR: a load case of the cap stresses is incomplete or damaged");
    // Each record must hold whole elements of cap_stress_positions_per_element 4-byte values.
    if (data.size() % (4 * cap_stress_positions_per_element) != 0 ||
        (k > 0 && data.size() != 4 * c.values[0].size())) {
      throw FileError("STR: a cap stress record does not hold whole elements of the load case");
    }
    RecordParser p(data);
    auto& v = c.values[static_cast<std::size_t>(k)];
    v.resize(data.size() / 4);
    for (auto& x : v) x = p.f32();
  }
  return c;
}

}  // namespace zandor
