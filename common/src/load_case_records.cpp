/*
 * Writes and reads the records of one load case in several unformatted files: node values, pile
 * values in groups of six doubles, AXL and MOM headers, groups of values announced by a kind and
 * count record, fixed-length direct-access VMD records, and soil records. Each read goes through
 * next_record, which turns a clean end of file into an empty optional and any other failed status
 * into a FileError. expect_size then refuses a record whose length is not the one the layout
 * fixes. Each reader must take the records in the order its writer put them.
 */
#include "zandor/common/load_case_records.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace zandor {

namespace {

// The next record, or nothing at the clean end of the file.
std::optional<std::vector<std::byte>> next_record(SequentialFile& file, const char* kind) {
  std::vector<std::byte> data;
  const ReadStatus status = file.read(data);
  if (status == ReadStatus::end_of_file) return std::nullopt;
  if (status != ReadStatus::ok) throw FileError(std::string(kind) + ": a record is damaged");
  return data;
}

void expect_size(const std::vector<std::byte>& data, std::size_t bytes, const char* kind) {
  if (data.size() != bytes) {
    throw FileError(std::string(kind) + ": a record holds " + std::to_string(data.size()) + " bytes where " +
                    std::to_string(bytes) + " belong");
  }
}

}  // namespace

void write_node_values(SequentialFile& file, std::span<const NodeValues> nodes) {
  RecordBuilder b;
  for (const NodeValues& n : nodes) {
    b.clear();
    b.f64s(n);
    file.write(b);
  }
}

// Returns nothing only when the file ends before the first record of a case. An end after one or
// more of its records is an error. A nodes of 0 or less reads no record and returns an empty
// vector.
std::optional<std::vector<NodeValues>> read_node_values(SequentialFile& file, int nodes, const char* kind) {
  std::vector<NodeValues> out;
  out.reserve(static_cast<std::size_t>(nodes > 0 ? nodes : 0));
  for (int i = 0; i < nodes; ++i) {
    auto data = next_record(file, kind);
    if (!data) {
      if (i == 0) return std::nullopt;
      throw FileError(std::string(kind) + ": the file ends within the records of a load case");
    }
    expect_size(*data, 48, kind);
    RecordParser p(*data);
    NodeValues v{};
    p.f64s(v);
    out.push_back(v);
  }
  return out;
}

// Each record holds the next six values of u, so u's size must be a multiple of six; for example,
// 18 values give three records.
void write_pile_case(SequentialFile& pil, std::span<const double> u) {
  assert(u.size() % 6 == 0);
  RecordBuilder b;
  for (std::size_t i = 0; i < u.size(); i += 6) {
    b.clear();
    b.f64s(u.subspan(i, 6));
    pil.write(b);
  }
}

// The AXL header is two 4-byte integers (8 bytes), where the MOM header holds only the frame value
// count (4 bytes); the readers check those sizes.
void write_axl_header(SequentialFile& axl, const AxlMomHeader& h) {
  RecordBuilder b;
  b.i32(h.first).i32(h.frame_values);
  axl.write(b);
}

void write_mom_header(SequentialFile& mom, int frame_values) {
  RecordBuilder b;
  b.i32(frame_values);
  mom.write(b);
}

std::optional<AxlMomHeader> read_axl_header(SequentialFile& axl) {
  auto data = next_record(axl, "AXL");
  if (!data) return std::nullopt;
  expect_size(*data, 8, "AXL");
  RecordParser p(*data);
  AxlMomHeader h;
  h.first = p.i32();
  h.frame_values = p.i32();
  return h;
}

std::optional<int> read_mom_header(SequentialFile& mom) {
  auto data = next_record(mom, "MOM");
  if (!data) return std::nullopt;
  expect_size(*data, 4, "MOM");
  return RecordParser(*data).i32();
}

void write_axl_mom_group_header(SequentialFile& file, AxlMomKind kind, int count) {
  RecordBuilder b;
  b.i32(static_cast<int>(kind)).i32(count);
  file.write(b);
}

void write_axl_mom_value(SequentialFile& file, double value) {
  RecordBuilder b;
  b.f64(value);
  file.write(b);
}

void write_axl_mom_group(SequentialFile& file, const AxlMomGroup& group) {
  write_axl_mom_group_header(file, group.kind, static_cast<int>(group.values.size()));
  for (double v : group.values) write_axl_mom_value(file, v);
}

// A group is a header record of kind and count, followed by count records of one 8-byte double
// each, as write_axl_mom_group writes them.
std::optional<AxlMomGroup> read_axl_mom_group(SequentialFile& file, const char* kind_name) {
  auto head = next_record(file, kind_name);
  if (!head) return std::nullopt;
  expect_size(*head, 8, kind_name);
  RecordParser p(*head);
  const int kind = p.i32();
  const int count = p.i32();
  if (count < 0) throw FileError(std::string(kind_name) + ": a group announces a negative count");
  AxlMomGroup g;
  g.kind = static_cast<AxlMomKind>(kind);
  // The count comes from the file: a damaged one must end at the file's end,
  // not in an allocation of its size.
  g.values.reserve(static_cast<std::size_t>(std::min(count, 4096)));
  for (int i = 0; i < count; ++i) {
    auto data = next_record(file, kind_name);
    if (!data) throw FileError(std::string(kind_name) + ": the file ends within a group");
    expect_size(*data, 8, kind_name);
    g.values.push_back(RecordParser(*data).f64());
  }
  return g;
}

// Records are numbered from 1, load case by load case: load case 3 with 5 items per case, item 2,
// is record (3-1)*5+2 = 12.
std::int64_t vmd_record_number(int load_case, int items_per_case, int item) {
  assert(load_case >= 1 && item >= 1 && item <= items_per_case);
  return std::int64_t{load_case - 1} * items_per_case + item;
}

void write_vmd_record(DirectFile& vmd, std::int64_t number, const VmdRecord& r) {
  RecordBuilder b;
  b.f32s(r);
  vmd.write(number, b.data());
}

// Returns nothing where the direct file gives no record of that number; the record is
// vmd_record_length bytes, read as floats in order.
std::optional<VmdRecord> read_vmd_record(DirectFile& vmd, std::int64_t number) {
  std::array<std::byte, vmd_record_length> data{};
  if (!vmd.read(number, data)) return std::nullopt;
  RecordParser p(data);
  VmdRecord r{};
  for (float& v : r) v = p.f32();
  return r;
}

void write_soil_record(SequentialFile& soi, std::span<const double> values) {
  RecordBuilder b;
  b.f64s(values);
  soi.write(b);
}

std::optional<std::vector<double>> read_soil_record(SequentialFile& soi, int count) {
  auto data = next_record(soi, "SOI");
  if (!data) return std::nullopt;
  // The record must hold exactly count doubles: for count 4 it must be 32 bytes.
  expect_size(*data, 8 * static_cast<std::size_t>(count), "SOI");
  RecordParser p(*data);
  std::vector<double> v(static_cast<std::size_t>(count));
  p.f64s(v);
  return v;
}

}  // namespace zandor
