/*
 * Writes and reads the contour file (SLI): a header of three records (pile and pier section counts
 * with the partial-fixity flag, one kind per section, then rows and columns), followed by one
 * group per section of a row count, a record of five values and that many rows of floats.
 * write_sli_header must come first, then one write_contour_curves per kind in the header's order.
 * read_contour_curves rewinds, reads the header, then reads the groups in turn and keeps those
 * read before a damaged one.
 */
#include "zandor/common/contour_records.h"

#include <cassert>
#include <cstdint>

namespace zandor {
namespace {

// Reads the next record into `buffer`; false at the end of the file or a damaged
// record.
bool next(SequentialFile& file, std::vector<std::byte>& buffer) {
  return file.read(buffer) == ReadStatus::ok;
}

// One section's group; false when a record is missing, short or its row
// count is out of range.
bool read_section(SequentialFile& file, std::vector<std::byte>& buffer, const SliHeader& h,
                  SliSection& sec) {
  try {
    if (!next(file, buffer)) return false;
    const int c = RecordParser(buffer).i32();
    // A row count above the header's rows rejects the group, so a damaged count cannot make the
    // loop read or allocate without bound.
    if (c < 0 || c > h.rows) return false;
    if (!next(file, buffer)) return false;
    RecordParser values(buffer);
    sec.max_tension = values.f32();
    sec.x3_compression = values.f32();
    sec.x2_compression = values.f32();
    sec.x3_tension = values.f32();
    sec.x2_tension = values.f32();
    for (int k = 0; k < c; ++k) {
      if (!next(file, buffer)) return false;
      RecordParser row(buffer);
      // Each row takes exactly h.columns values: a shorter record throws and is caught below, and
      // any values beyond them are ignored.
      std::vector<float> v(static_cast<std::size_t>(h.columns));
      for (float& x : v) x = row.f32();
      sec.rows.push_back(std::move(v));
    }
  } catch (const FileError&) {
    return false;  // a record shorter than its values
  }
  return true;
}

}  // namespace

int sli_section_count(int pile_sections, int pier_sections, int partial_fixity) {
  // The extra section appears only with at least one pile section and a flag of exactly 1; 3 pile
  // and 2 pier sections with flag 1 give 6.
  return pile_sections + pier_sections + (pile_sections >= 1 && partial_fixity == 1 ? 1 : 0);
}

void write_sli_header(SequentialFile& file, const SliHeader& h) {
  assert(static_cast<int>(h.kinds.size()) ==
         sli_section_count(h.pile_sections, h.pier_sections, h.partial_fixity));
  assert(h.kinds.size() <= static_cast<std::size_t>(kSliMaxSections));
  RecordBuilder counts;
  counts.i32(h.pile_sections).i32(h.pier_sections).i32(h.partial_fixity);
  file.write(counts);
  RecordBuilder kinds;
  for (int k : h.kinds) kinds.i32(k);
  file.write(kinds);
  RecordBuilder sizes;
  sizes.i32(h.rows).i32(h.columns);
  file.write(sizes);
}

void write_contour_curves(SequentialFile& file, const SliSection& s) {
  RecordBuilder count;
  count.i32(static_cast<std::int32_t>(s.rows.size()));
  file.write(count);
  RecordBuilder values;
  values.f32(s.max_tension).f32(s.x3_compression).f32(s.x2_compression).f32(s.x3_tension)
      .f32(s.x2_tension);
  file.write(values);
  for (const auto& row : s.rows) {
    RecordBuilder r;
    r.f32s(row);
    file.write(r);
  }
}

std::optional<SliFile> read_contour_curves(SequentialFile& file) {
  // Rewound so that the header is read from the start wherever the file stands.
  file.rewind();
  SliFile out;
  SliHeader& h = out.header;
  std::vector<std::byte> buffer;
  try {
    if (!next(file, buffer)) return std::nullopt;
    RecordParser counts(buffer);
    h.pile_sections = counts.i32();
    h.pier_sections = counts.i32();
    h.partial_fixity = counts.i32();
    if (h.pile_sections < 0 || h.pier_sections < 0) return std::nullopt;
    // Summed in 64 bits: two huge counts must not wrap into a small one.
    const std::int64_t total = std::int64_t{h.pile_sections} + h.pier_sections +
                               (h.pile_sections >= 1 && h.partial_fixity == 1 ? 1 : 0);
    if (total > kSliMaxSections) return std::nullopt;
    // The flag is kept only where it added a section, so the header read back satisfies
    // sli_section_count for its kinds.
    if (h.pile_sections == 0 || h.partial_fixity != 1) h.partial_fixity = 0;
    const int n = static_cast<int>(total);
    if (!next(file, buffer)) return std::nullopt;
    RecordParser kinds(buffer);
    // The kinds record must hold at least n integers; a shorter one throws and gives nothing.
    for (int i = 0; i < n; ++i) h.kinds.push_back(kinds.i32());
    if (!next(file, buffer)) return std::nullopt;
    RecordParser sizes(buffer);
    h.rows = sizes.i32();
    h.columns = sizes.i32();
    // Bounded so that rows and columns limit what each section's rows allocate.
    if (h.rows < 0 || h.rows > kSliMaxRows || h.columns < 0 || h.columns > kSliMaxColumns)
      return std::nullopt;
  } catch (const FileError&) {
    return std::nullopt;  // a short header record
  }

  for (std::size_t i = 0; i < h.kinds.size(); ++i) {
    SliSection sec;
    if (!read_section(file, buffer, h, sec)) {
      // The sections read so far stay; complete false tells the caller the rest are missing or
      // damaged.
      out.complete = false;
      break;
    }
    out.sections.push_back(std::move(sec));
  }
  return out;
}

}  // namespace zandor
