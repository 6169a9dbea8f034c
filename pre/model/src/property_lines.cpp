#include <algorithm>
#include <ostream>

#include "zandor/deck/card_layout.h"
#include "zandor/deck/section_group_reader.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"
#include "zandor/pre_model/property_sets.h"
#include "zandor/pre_model/section_deck_of.h"

namespace zandor::pre_model {

using deck::write_comment_line;

namespace {

void write_comments(std::ostream& out, const PreModel& m, std::int32_t owner) {
  for (const CommentLine& c : m.comments.lines)
    if (c.owner == owner) write_comment_line(out, c.text);
}

bool strains_rise(const MaterialCurve& c) {
  for (int k = 1; k < c.points; ++k)
    if (!(c.strains[static_cast<std::size_t>(k)] > c.strains[static_cast<std::size_t>(k - 1)])) return false;
  return true;
}

// The linear member values a structure property number holds.
const std::array<float, 7>* member_own_values(const PreModel& m, int number) {
  const auto& slots = m.members.slots;
  return number >= 1 && number <= static_cast<int>(slots.size()) ? &slots[static_cast<std::size_t>(number - 1)] : nullptr;
}

// The linear member values of a structure property number, or those of the
// first number from 2 on that has them.
const std::array<float, 7>* member_linear_values(const PreModel& m, int number, int basic_count, int extra_sets) {
  const auto& slots = m.members.slots;
  const auto slot = [&m](int n) { return member_own_values(m, n); };
  if (const auto* own = slot(number); own != nullptr && (*own)[0] > 0.0f) return own;
  for (long long n = 2; n <= 0LL + basic_count + extra_sets && n <= static_cast<long long>(slots.size()); ++n)
    if (const auto* other = slot(static_cast<int>(n)); other != nullptr && (*other)[0] > 0.0f) return other;
  return nullptr;
}

}  // namespace

std::array<float, 5> standard_material_defaults(UnitsOption units) {
  switch (units) {
    case UnitsOption::metric_m_kn:
      return {41370.0f, 30441424.0f, 1861650.0f, 199955008.0f, 999775.0f};
    case UnitsOption::metric_mm_kn:
      return {0.04137f, 30.44f, 1.8617f, 199.95f, 0.9998f};
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed:
      break;
  }
  return {6.0f, 4415.0f, 270.0f, 29000.0f, 145.0f};
}

WriteOutcome check_custom_curves(const PropertyValues& p, const std::string& what) {
  if (p.matopt != 2) return {};
  const std::string first = "Stress-strain curve of " + what;
  const MaterialCurve& c = p.concrete_curve;
  if (c.points == 1 || c.points > MaterialCurve::max_points || c.points < 0)
    return WriteOutcome::refused(first, "concrete needs 2 to 15 points, or 0");
  if (!strains_rise(c)) return WriteOutcome::refused(first, "concrete strains must rise from point to point");
  static const char* const steels[] = {"mild steel", "prestressing steel", "H-pile steel", "tubular steel"};
  for (std::size_t j = 0; j < 4; ++j) {
    if (p.ksteel[j] <= 0) continue;
    const MaterialCurve& s = p.steel_curves[j];
    if (s.points < 2 || s.points > MaterialCurve::max_points)
      return WriteOutcome::refused(first, std::string(steels[j]) + " needs 2 to 15 points");
    if (!strains_rise(s)) return WriteOutcome::refused(first, std::string(steels[j]) + " strains must rise from point to point");
  }
  return {};
}

namespace {

// The concrete integration points the group written before this one left:
// the run carries I= from group to group, among the pile's segments and
// among the structure's groups (0 before the first of either).
int gauss_points_before(const PreModel& m, GroupMode mode, int number) {
  int before = 0;
  if (mode == GroupMode::pile_segment) {
    before = number - 1;
  } else {
    const std::vector<int> numbers = structure_group_numbers(m);
    const auto at = std::find(numbers.begin(), numbers.end(), number);
    if (at != numbers.end() && at != numbers.begin()) before = 25 + *(at - 1);
  }
  PropertyValues p;
  if (before < 1 || !get_propset(m.property_sets, p, before)) return 0;
  return p.concrete_gauss_points;
}

}  // namespace

WriteOutcome write_property_lines(std::ostream& out, const PreModel& m, GroupMode mode, int number, int basic_count,
                                  int extra_sets, int material_option, UnitForm form) {
  const PropertyValues& p = m.current;
  const bool pile = mode == GroupMode::pile_segment;

  const std::int32_t owner =
      (pile ? comment_owner::pile_segment_base : comment_owner::structure_property_base) + number;
  if (material_option == 1) {
    // A linear group's comments follow its one line, so none is lost.
    if (pile) {
      deck::write_linear_section_line(linear_section_deck_of(p, form), out);
      write_comments(out, m, owner);
      return {};
    }
    // The piles analysed alone: the run reads none of the groups, and
    // each is written as Retrieve took it, first I of 0 or not.
    const std::array<float, 7>* v = piles_alone(m) ? member_own_values(m, number)
                                                   : member_linear_values(m, number, basic_count, extra_sets);
    if (v == nullptr)
      return WriteOutcome::refused("Error-No linear properties set", "Save stopped, go back to structure->properties");
    deck::write_member_property_line(member_property_deck_of(m, static_cast<int>(v - m.members.slots.data()) + 1), out);
    write_comments(out, m, owner);
    return {};
  }

  const std::string what = (pile ? "pile segment " : "structure property ") + std::to_string(number);
  // The piles analysed alone: the run reads none of a structure's curves,
  // which are written as Retrieve took them.
  if (pile || !piles_alone(m))
    if (const WriteOutcome check = check_custom_curves(p, what); !check.ok) return check;
  const deck::SectionGroup group = section_group_deck_of(m, p, mode, number, form, gauss_points_before(m, mode, number));
  deck::write_section_group(group, out);
  // A group of no known shape has no line for its comments to stand before.
  if (deck::line_after_first(group) == nullptr) write_comments(out, m, owner);
  return {};
}

}  // namespace zandor::pre_model
