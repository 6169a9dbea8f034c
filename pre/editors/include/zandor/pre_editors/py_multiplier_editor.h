#pragma once
// The p-y multiplier editor: one factor per occupied pile-row position along
// X and along Y, by which the lateral soil resistance of the piles in that
// position is scaled. Position 1 is the trailing row, the last one the lead.
// Defaults are filled again only for a direction whose occupied count
// changed since they were last filled (PyMultiplierRowCounts).
#include <array>
#include <string>
#include <vector>

#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// The form labels of n positions, 13 characters each: "Trail Pile", then
// "Pile Row #" with the row number counting down from n - 1, then "Lead
// Pile"; a single position is the "Lead Pile".
std::vector<std::string> py_multiplier_labels(int n);

// Until "Done": the direction choice, then the form of that direction's
// multipliers, shown again while any is not positive. Only under the soil
// option 0; otherwise it says it is not needed and changes nothing.
void edit_py_multipliers(toolkit::Graphics& g, pre_model::PreModel& m, std::array<int, 2>& row_counts);

}  // namespace zandor::pre_editors
