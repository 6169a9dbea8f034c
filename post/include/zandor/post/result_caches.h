#pragma once
// The axial forces, moments and cap stresses of every load case, gathered at
// start-up so that a plot takes one case's values at once. The caches live
// in memory: nothing is written beside the results.
//
// AXD: per load case B = e + F + PE values: the frame values (the groups of
// any kind but 2, in file order) at 0 .. e + F - 1, the pile elements (kind
// 2, pile after pile, each from the top) at e + F .. B - 1.
// MOD: per load case F + PE values: frames at 0 .. F - 1, piles after them.
// STD: per load case eight records of 8 ncap values, one per component:
// plate Mx, My, Mxy, Sxz, Syz, membrane Sy, Sx, Sxy.
#include <optional>
#include <span>
#include <vector>

#include "zandor/common/record_file.h"

namespace zandor::post {

// Records of one length, numbered from 0.
struct CaseCache {
  int record_length = 0;
  std::vector<float> values;
  int records() const { return record_length > 0 ? static_cast<int>(values.size() / record_length) : 0; }
  std::span<const float> record(int k) const {
    return std::span<const float>(values).subspan(static_cast<std::size_t>(k) * record_length,
                                                  static_cast<std::size_t>(record_length));
  }
};

// AXL past its header. Nothing (axial forces left out) when any group or
// value does not read, or a case's groups do not fill e + F frame values
// and PE pile values exactly.
std::optional<CaseCache> build_axial_cache(SequentialFile& axl, int e, int frame_values, int pile_elements,
                                           int load_cases);

// MOM past its header, as the axial cache. `pile_scale` multiplies the pile
// values (1/12 where the engine wrote the pile moments in kip-inches and the
// frames in kip-feet).
std::optional<CaseCache> build_moment_cache(SequentialFile& mom, int frame_values, int pile_elements,
                                            int load_cases, float pile_scale);

// STR from its start. Nothing when its first case does not read; a file
// that ends early, or a case whose records are not 8 ncap values, keeps the
// complete cases before it.
std::optional<CaseCache> build_stress_cache(SequentialFile& str, int cap_elements, int load_cases);

// STD record of a component (0 .. 7) and load case (0 ..).
inline int stress_record(int component, int load_case) { return component + 8 * load_case; }

// displacements(., component, load_case) of all nn nodes into `buffer`, and the
// contour levels over them.
std::vector<float> get_displacement_component(std::span<float> buffer, std::span<const float> disp, int nn,
                                              int load_case, int component, int contour_colours);

// One STD record into `buffer` and its contour levels; nothing when the
// stress file held no such record.
std::optional<std::vector<float>> get_stress_component(std::span<float> buffer, const CaseCache& stresses,
                                                       int load_case, int component, int contour_colours);

}  // namespace zandor::post
