/*
 * Packs element records into byte records and decodes them again, checking each record's size
 * against its own counts. Equation numbers go to the file one-based, with 0 meaning no equation,
 * and come back through from_file. A stiffness record holds nd, its lm, the upper triangle row by
 * row, then nd loads per load case; the frame, spring and cap result records each have their own
 * fixed layout. Parsers return nullopt on any mismatch, and read_frame_results stops through the
 * sink at the first missing or malformed frame record.
 */
#include "zandor/fem/element_records.h"

#include <algorithm>
#include <cassert>

#include "zandor/common/fortran_format.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {

namespace {

constexpr std::size_t int_bytes = 4;
constexpr std::size_t real_bytes = 8;

// Any negative equation is written as 0, and equation 0 as 1; from_file maps 0 and negatives back
// to no_equation.
std::int32_t to_file(int eq) { return eq >= 0 ? eq + 1 : 0; }
int from_file(std::int32_t v) { return v > 0 ? v - 1 : no_equation; }

void put_lm(RecordBuilder& b, std::span<const int> lm) {
  for (int eq : lm) b.i32(to_file(eq));
}
template <std::size_t N>
void get_lm(RecordParser& p, std::array<int, N>& lm) {
  for (auto& eq : lm) eq = from_file(p.i32());
}

}  // namespace

// The matrix is symmetric, so (i, j) and (j, i) read the same stored term. For example, with n = 4
// and i = 2, row_start is 8 - 1 = 7, and (2, 3) is upper[8].
double ElementStiffnessRecord::s(int i, int j) const {
  if (i > j) std::swap(i, j);
  const int n = nd();
  // Rows before i hold n, n-1, ..., n-i+1 terms.
  const int row_start = i * n - i * (i - 1) / 2;
  return upper[static_cast<std::size_t>(row_start + (j - i))];
}

// The upper triangle of the column-major s, with leading dimension ld, is copied row by row in the
// order s() reads it. Loads are repacked from stride ld to stride nd and stay zero when p is
// empty.
ElementStiffnessRecord make_stiffness_record(std::span<const int> lm, std::span<const double> s,
                                             std::span<const double> p, int ld, int nload) {
  ElementStiffnessRecord r;
  const int nd = static_cast<int>(lm.size());
  assert(nd <= max_element_dofs && nd <= ld);
  r.lm.assign(lm.begin(), lm.end());
  r.upper.reserve(static_cast<std::size_t>(nd * (nd + 1) / 2));
  for (int i = 0; i < nd; ++i) {
    for (int j = i; j < nd; ++j) r.upper.push_back(s[static_cast<std::size_t>(i + ld * j)]);
  }
  // A negative nload gives no load terms.
  r.loads.resize(static_cast<std::size_t>(nd * std::max(nload, 0)), 0.0);
  for (int l = 0; l < nload; ++l) {
    for (int i = 0; i < nd && !p.empty(); ++i) {
      r.loads[static_cast<std::size_t>(i + nd * l)] = p[static_cast<std::size_t>(i + ld * l)];
    }
  }
  return r;
}

RecordBuilder build_stiffness_record(const ElementStiffnessRecord& r) {
  RecordBuilder b;
  b.i32(r.nd());
  put_lm(b, r.lm);
  b.f64s(r.upper);
  b.f64s(r.loads);
  return b;
}

void write_element_record(SequentialFile& file, const ElementStiffnessRecord& r, int nload,
                          std::span<int> low) {
  assert(r.loads.size() == static_cast<std::size_t>(r.nd() * std::max(nload, 0)));
  (void)nload;
  // For each pair of real equations in lm, low at the higher equation can only drop to the lower
  // one. For example, lm {3, -1, 5} lowers low[5] to at most 3 and skips every pair with -1.
  if (!low.empty()) {
    for (int i = 0; i < r.nd(); ++i) {
      for (int j = i; j < r.nd(); ++j) {
        const int a = r.lm[static_cast<std::size_t>(i)];
        const int b = r.lm[static_cast<std::size_t>(j)];
        if (a < 0 || b < 0) continue;
        int& l = low[static_cast<std::size_t>(std::max(a, b))];
        l = std::min(l, std::min(a, b));
      }
    }
  }
  file.write(build_stiffness_record(r));
}

// For example, nd = 2 and nload = 1 give 3 terms and 2 loads, so exactly 2 * 4 + 5 * 8 = 48 bytes
// must follow nd.
std::optional<ElementStiffnessRecord> parse_stiffness_record(std::span<const std::byte> data, int nload) {
  if (data.size() < int_bytes) return std::nullopt;
  RecordParser p(data);
  const int nd = p.i32();
  if (nd < 0 || nd > max_element_dofs) return std::nullopt;
  const std::size_t terms = static_cast<std::size_t>(nd * (nd + 1) / 2);
  const std::size_t loads = static_cast<std::size_t>(nd * std::max(nload, 0));
  if (p.remaining() != nd * int_bytes + (terms + loads) * real_bytes) return std::nullopt;
  ElementStiffnessRecord r;
  r.lm.resize(static_cast<std::size_t>(nd));
  for (auto& eq : r.lm) {
    const std::int32_t v = p.i32();
    // A negative stored value is rejected; 0 becomes no_equation.
    if (v < 0) return std::nullopt;
    eq = from_file(v);
  }
  r.upper.resize(terms);
  p.f64s(r.upper);
  r.loads.resize(loads);
  p.f64s(r.loads);
  return r;
}

RecordBuilder build_group_header(const ElementGroupHeader& h) {
  RecordBuilder b;
  b.i32(element_kind_code(h.kind)).i32(h.count).i32(h.third);
  return b;
}

std::optional<ElementGroupHeader> parse_group_header(std::span<const std::byte> data) {
  // The header is exactly three integers, and its kind must be frame, cap_shell or spring.
  if (data.size() != 3 * int_bytes) return std::nullopt;
  RecordParser p(data);
  ElementGroupHeader h;
  h.kind = static_cast<ElementKind>(p.i32());
  if (h.kind != ElementKind::frame && h.kind != ElementKind::cap_shell && h.kind != ElementKind::spring) {
    return std::nullopt;
  }
  h.count = p.i32();
  h.third = p.i32();
  return h;
}

RecordBuilder build_frame_result(const FrameResultRecord& r) {
  RecordBuilder b;
  b.i32(r.number).i32(r.node_i).i32(r.node_j).i32(r.nload()).i32(r.property);
  put_lm(b, r.lm);
  b.f64(r.length).f64(r.area);
  b.f64s(r.s8);
  b.f64s(r.q);
  b.f64s(r.r);
  b.i32(r.material_option);
  return b;
}

std::optional<FrameResultRecord> parse_frame_result(std::span<const std::byte> data) {
  constexpr std::size_t head = 17 * int_bytes;
  if (data.size() < head) return std::nullopt;
  RecordParser p(data);
  FrameResultRecord r;
  r.number = p.i32();
  r.node_i = p.i32();
  r.node_j = p.i32();
  const int nload = p.i32();
  r.property = p.i32();
  get_lm(p, r.lm);
  // The doubles after lm must number 2 + 96 + 12 nload + 9, plus one trailing integer. For
  // example, nload = 2 needs 131 * 8 + 4 = 1052 bytes.
  if (nload < 0 ||
      p.remaining() != (2 + 96 + 12 * static_cast<std::size_t>(nload) + 9) * real_bytes + int_bytes) {
    return std::nullopt;
  }
  r.length = p.f64();
  r.area = p.f64();
  p.f64s(r.s8);
  // q holds 12 terms per load case.
  r.q.resize(static_cast<std::size_t>(12 * nload));
  p.f64s(r.q);
  p.f64s(r.r);
  r.material_option = p.i32();
  return r;
}

RecordBuilder build_spring_result(const SpringResultRecord& r) {
  RecordBuilder b;
  b.i32(r.node);
  put_lm(b, r.lm);
  b.f64s(r.values);
  return b;
}

std::optional<SpringResultRecord> parse_spring_result(std::span<const std::byte> data) {
  // The size is fixed at 7 * 4 + 6 * 8 = 76 bytes. Unlike in the stiffness record, a negative
  // equation here reads as no_equation rather than failing.
  if (data.size() != 7 * int_bytes + 6 * real_bytes) return std::nullopt;
  RecordParser p(data);
  SpringResultRecord r;
  r.node = p.i32();
  get_lm(p, r.lm);
  p.f64s(r.values);
  return r;
}

RecordBuilder build_cap_result(const CapResultRecord& r) {
  assert(r.sm.size() == static_cast<std::size_t>(12 * r.nd()));
  assert(r.sp.size() == static_cast<std::size_t>(r.plate_rows() * r.nd()));
  RecordBuilder b;
  b.i32(r.number);
  for (int n : r.nodes) b.i32(n);
  b.i32(r.nd()).i32(r.bending_points).i32(r.plate_rows()).i32(r.kind);
  put_lm(b, r.lm);
  b.f64s(r.sm);
  b.f64(r.a).f64(r.b);
  b.f64s(r.sp);
  b.f64s(r.t);
  return b;
}

std::optional<CapResultRecord> parse_cap_result(std::span<const std::byte> data) {
  constexpr std::size_t head = 14 * int_bytes;
  if (data.size() < head) return std::nullopt;
  RecordParser p(data);
  CapResultRecord r;
  r.number = p.i32();
  for (auto& n : r.nodes) n = p.i32();
  const int nd = p.i32();
  r.bending_points = p.i32();
  const int rp = p.i32();
  r.kind = p.i32();
  // plate_rows() is checked after bending_points is set, so the stored row count must agree with
  // it.
  if (nd < 0 || nd > 54 || (r.bending_points != 8 && r.bending_points != 4) || rp != r.plate_rows()) {
    return std::nullopt;
  }
  const auto und = static_cast<std::size_t>(nd);
  // What follows must be nd equations and then 12 nd + 2 + rp nd + 9 doubles.
  if (p.remaining() != und * int_bytes + (12 * und + 2 + static_cast<std::size_t>(rp) * und + 9) * real_bytes) {
    return std::nullopt;
  }
  r.lm.resize(und);
  for (auto& eq : r.lm) eq = from_file(p.i32());
  r.sm.resize(12 * und);
  p.f64s(r.sm);
  r.a = p.f64();
  r.b = p.f64();
  r.sp.resize(static_cast<std::size_t>(rp) * und);
  p.f64s(r.sp);
  p.f64s(r.t);
  return r;
}

std::vector<FrameResultRecord> read_frame_results(SequentialFile& for_file, int count, int load_case,
                                                  DiagnosticSink& sink) {
  std::vector<FrameResultRecord> out;
  out.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  std::vector<std::byte> data;
  // Reads exactly count records; load_case and k appear only in the stop message.
  for (int k = 1; k <= count; ++k) {
    const ReadStatus status = for_file.read(data);
    std::optional<FrameResultRecord> r;
    if (status == ReadStatus::ok) r = parse_frame_result(data);
    if (!r) {
      sink.stop(message_lines("(' *** ERROR - The element result file FOR ',A,' at frame member',I6,' of',I6,/,"
                             "'     while the results of load case',I5,' were read')",
                             {status == ReadStatus::end_of_file ? "ends" : "is damaged", k, count, load_case}));
    }
    out.push_back(std::move(*r));
  }
  return out;
}

}  // namespace zandor::fem
