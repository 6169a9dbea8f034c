/*
 * Checks a section group read from the deck for the input its run would need, and places and
 * checks the reinforcement bars of a rectangle. section_run_gaps works out which of four steel
 * kinds the group's shape uses and whether it needs concrete, then lists in words each strength or
 * user curve its material option leaves missing. rectangle_group_bars lays out every bar group's
 * bars in one array, and bar_position_stop tests those points against the section's width and
 * depth.
 */
#include "zandor/deck/section_codes.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace zandor::deck {

namespace {

// Indexed like the used flags of section_run_gaps: mild bars, strands, H-pile steel, shell.
constexpr std::array<const char*, 4> steel_names{"mild steel (bars)", "prestressing steel (strands)", "H-pile steel",
                                                 "tubular steel (shell)"};

// The k-th value of a list key, or 0.0 when the key is absent or holds k values or fewer; for
// example, k = 3 on a list of three values gives 0.0.
double first_or_zero(const Key<std::vector<double>>& key, std::size_t k) {
  return key.value && k < key.value->size() ? (*key.value)[k] : 0.0;
}

}  // namespace

std::vector<std::string> section_run_gaps(const SectionGroup& g, double ksi) {
  std::vector<std::string> gaps;
  const int ktype = g.first.k.value_or(0);
  // Any kind but 1 (circle), 2 (rectangle) or 3 (H-pile) leaves nothing else to check, so this gap
  // is the only one.
  if (ktype < 1 || ktype > 3) {
    gaps.emplace_back("no shape (round, rectangular or H-pile)");
    return gaps;
  }
  std::array<bool, 4> used{};  // mild, strands, H-pile, shell
  bool needs_concrete = false;
  if (ktype == 2 && g.rectangle) {
    const RectangleLines& r = *g.rectangle;
    needs_concrete = true;
    const int n = r.n.value_or(0);
    if (reinforcement_option_stop(n)) {
      gaps.emplace_back("no reinforcement option (a standard prestressed pile or bar groups)");
    } else if (n == 1) {
      used[1] = true;
    } else if (r.bar_groups) {
      // A bar group's fourth value is its prestress: one that strand_prestress accepts marks
      // strands, any other marks mild steel.
      for (const BarGroupLine& b : r.bar_groups->groups) used[strand_prestress(first_or_zero(b.values, 3), ksi) ? 1 : 0] = true;
      if (r.bar_groups->i.value_or(0) == 1) used[2] = true;
    }
  } else if (ktype == 1 && g.circle) {
    const CircleLines& c = *g.circle;
    for (const LayerLine& l : c.layers)
      used[!l.n.given() && strand_prestress(first_or_zero(l.values, 0), ksi) ? 1 : 0] = true;
    if (c.h.value_or(0.0) > 0.0) used[3] = true;
    // A circle with a shell (H above 0) needs no concrete strength or curve.
    needs_concrete = !used[3];
    if (c.i.value_or(0) == 1) used[2] = true;
  } else if (ktype == 3) {
    used[2] = true;
  }
  const int m = g.first.m.value_or(0);
  if (m == 1) {
    // The strength f'c is the first C= value; steel kind k takes its yield from S= value k and its
    // modulus from value k+4, so mild steel needs the first and fifth.
    if (needs_concrete && !(first_or_zero(g.first.c, 0) > 0.0)) gaps.emplace_back("no concrete strength f'c");
    if (ktype != 3 && first_or_zero(g.first.c, 0) > 0.0 && concrete_strength_stop(first_or_zero(g.first.c, 0), ksi))
      gaps.emplace_back("a concrete strength f'c above the strongest concrete");
    for (std::size_t k = 0; k < 4; ++k)
      if (used[k] && (first_or_zero(g.first.s, k) == 0.0 || first_or_zero(g.first.s, k + 4) == 0.0))
        gaps.push_back(std::string("no ") + steel_names[k] + " yield and modulus");
  } else if (m == 2) {
    // A user curve counts only with at least two points.
    const bool concrete = g.concrete && g.concrete->count.value_or(0) >= 2;
    if (needs_concrete && !concrete) gaps.emplace_back("no concrete curve");
    for (std::size_t k = 0; k < 4; ++k)
      if (used[k] && !(g.steel[k] && g.steel[k]->count.value_or(0) >= 2))
        gaps.push_back(std::string("no ") + steel_names[k] + " curve");
  } else {
    gaps.emplace_back("no material option (strengths or user curves)");
  }
  return gaps;
}

std::vector<BarPoint> rectangle_group_bars(std::span<const BarGroupValues> groups) {
  std::vector<BarPoint> bars;
  for (const BarGroupValues& g : groups) {
    // A negative count gives no bars; each group's points follow the previous group's and are
    // filled in place through a subspan.
    const int n = std::max(bar_count_as_read(g.bars), 0);
    const std::size_t first = bars.size();
    bars.resize(first + static_cast<std::size_t>(n));
    // values: bar area, the coordinate along local 3, the one along local 2.
    group_bar_points(g.values[2], g.values[1], n, g.code, std::span<BarPoint>(bars).subspan(first));
  }
  return bars;
}

std::optional<Message> bar_position_stop(double width, double depth, std::span<const BarPoint> bars) {
  for (const BarPoint& b : bars) {
    // A bar on the edge, with |c2| equal to half the width, counts as outside; the first bar
    // outside gives the message and ends the search.
    if (std::abs(b.c2) < 0.5 * width && std::abs(b.c3) < 0.5 * depth) continue;
    Message m;
    m.blank().text(" *** Error - REINFORCEMENT POSITION EXCEEDS SECTION DIMENSIONS").text(" CHECK INPUT").blank();
    return m;
  }
  return std::nullopt;
}

}  // namespace zandor::deck
