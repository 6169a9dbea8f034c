/*
 * Loads per-load-case results from sequential files into flat CaseCache arrays and copies single
 * components out of them for contour plotting. Axial and moment files are read as groups of values
 * placed into one fixed-length record per case, with pile values after the frame values; any
 * unreadable or misfitting group drops the whole cache. Cap stresses are read case by case until a
 * case fails, keeping the ones before it. The component getters copy one slice into the caller's
 * buffer and return the contour levels computed over that copy.
 */
#include "zandor/post/result_caches.h"

#include <algorithm>
#include <cassert>

#include "zandor/common/cap_stress_records.h"
#include "zandor/common/load_case_records.h"
#include "zandor/post/contour_levels.h"

namespace zandor::post {

namespace {

// One load case's groups into `record` (length `frame_end` + piles): the
// pile group (kind 2) at frame_end onwards, every other group after the
// previous one from 0. False when a group does not read or the groups do
// not fill the record exactly.
bool read_case_groups(SequentialFile& file, const char* kind_name, int groups, int frame_end,
                      int pile_elements, std::span<float> record) {
  int next_frame = 0;
  bool piles_seen = false;
  for (int g = 0; g < groups; ++g) {
    const auto group = read_axl_mom_group(file, kind_name);
    if (!group) return false;
    const auto count = static_cast<std::int64_t>(group->values.size());
    std::size_t at = 0;
    if (group->kind == AxlMomKind::pile_elements) {
      // A second pile group, or one whose length differs from pile_elements, rejects the case.
      if (piles_seen || count != pile_elements) return false;
      piles_seen = true;
      at = static_cast<std::size_t>(frame_end);
    } else {
      // The count is 64-bit so a huge group cannot overflow the sum before this bound check.
      if (next_frame + count > frame_end) return false;
      at = static_cast<std::size_t>(next_frame);
      next_frame += static_cast<int>(count);
    }
    // Values are read as double and narrowed to float.
    for (double v : group->values) record[at++] = static_cast<float>(v);
  }
  return piles_seen && next_frame == frame_end;
}

std::optional<CaseCache> build_cache(SequentialFile& file, const char* kind_name, int groups, int frame_end,
                                     int pile_elements, int load_cases, float pile_scale) {
  if (frame_end < 0 || pile_elements < 0) return std::nullopt;
  CaseCache cache;
  // With frame_end 30, 4 pile elements and 3 cases, the cache holds 3 records of 34 floats, 102 in
  // all.
  cache.record_length = frame_end + pile_elements;
  std::vector<float> record(static_cast<std::size_t>(cache.record_length));
  try {
    for (int c = 0; c < load_cases; ++c) {
      std::fill(record.begin(), record.end(), 0.0F);
      if (!read_case_groups(file, kind_name, groups, frame_end, pile_elements, record)) return std::nullopt;
      // Only the pile part of each record is scaled; the axial cache passes 1.
      for (std::size_t k = static_cast<std::size_t>(frame_end); k < record.size(); ++k) record[k] *= pile_scale;
      cache.values.insert(cache.values.end(), record.begin(), record.end());
    }
  } catch (const FileError&) {
    return std::nullopt;
  }
  return cache;
}

}  // namespace

std::optional<CaseCache> build_axial_cache(SequentialFile& axl, int e, int frame_values, int pile_elements,
                                           int load_cases) {
  if (e < 0 || frame_values < 0) return std::nullopt;
  // The pile group is always read, plus one group each when e or frame_values is at least 1; e = 5
  // with no frame values gives 2 groups and frame_end 5.
  const int groups = 1 + (e >= 1 ? 1 : 0) + (frame_values >= 1 ? 1 : 0);
  return build_cache(axl, "AXL", groups, e + frame_values, pile_elements, load_cases, 1.0F);
}

std::optional<CaseCache> build_moment_cache(SequentialFile& mom, int frame_values, int pile_elements,
                                            int load_cases, float pile_scale) {
  if (frame_values < 0) return std::nullopt;
  // One group (piles only) without frame values, otherwise two.
  const int groups = frame_values == 0 ? 1 : 2;
  return build_cache(mom, "MOM", groups, frame_values, pile_elements, load_cases, pile_scale);
}

std::optional<CaseCache> build_stress_cache(SequentialFile& str, int cap_elements, int load_cases) {
  CaseCache cache;
  cache.record_length = cap_stress_components * cap_elements;
  for (int c = 0; c < load_cases; ++c) {
    std::optional<CapStressCase> one;
    try {
      one = read_cap_stress_case(str);
    } catch (const FileError&) {
      break;
    }
    // Only the first component's length is checked against record_length.
    if (!one || one->elements() != cap_elements ||
        one->values[0].size() != static_cast<std::size_t>(cache.record_length)) {
      break;
    }
    // Every component vector of the case is appended in order.
    for (const auto& component : one->values) cache.values.insert(cache.values.end(), component.begin(), component.end());
  }
  // No usable case at all gives nullopt; a partial run still yields a cache.
  if (cache.values.empty()) return std::nullopt;
  return cache;
}

std::vector<float> get_displacement_component(std::span<float> buffer, std::span<const float> disp, int nn,
                                              int load_case, int component, int contour_colours) {
  const auto n = static_cast<std::size_t>(nn);
  assert(component >= 0 && component < 6 && load_case >= 0);
  assert(disp.size() >= n * 6 * (static_cast<std::size_t>(load_case) + 1) && buffer.size() >= n);
  // Each case holds six blocks of nn values, one per component; with 10 nodes, case 1 (from 0),
  // component 2 starts at 10 * (2 + 6) = 80.
  const auto column = disp.subspan(n * (static_cast<std::size_t>(component) + 6 * static_cast<std::size_t>(load_case)), n);
  std::copy(column.begin(), column.end(), buffer.begin());
  return compute_contour_levels(buffer.first(n), contour_colours);
}

std::optional<std::vector<float>> get_stress_component(std::span<float> buffer, const CaseCache& stresses,
                                                       int load_case, int component, int contour_colours) {
  const int k = stress_record(component, load_case);
  // Components outside 0..7, a negative case or a record index past the cache give nullopt instead
  // of reading.
  if (component < 0 || component >= 8 || load_case < 0 || k >= stresses.records()) return std::nullopt;
  const auto r = stresses.record(k);
  assert(buffer.size() >= r.size());
  std::copy(r.begin(), r.end(), buffer.begin());
  return compute_contour_levels(buffer.first(r.size()), contour_colours);
}

}  // namespace zandor::post
