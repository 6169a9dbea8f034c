/*
 * Maps a frame's property groups onto numbered member sets, with tapered runs of t1 and t2 sets
 * spliced into the numbering. set_layout gives the counts and start sets, and group_set turns a
 * group index k into its set number. fill_sets copies each group's values into its set and then
 * grades the runs that tapered_runs lists. set_groups builds the reverse table from set to group,
 * and used_sets marks the sets that member properties refer to. Sums are formed in long long and
 * clamped to int through held_sum.
 */
#include "zandor/generation/member_sets.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zandor::generation {

// Saturates at the int limits instead of wrapping, so an overflowing sum ends at INT_MIN or
// INT_MAX.
int held_sum(long long n) {
  return static_cast<int>(std::clamp<long long>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

namespace {

// Groups that frame the structure's own sets before any taper or extra set.
int base_groups(FrameKind kind) {
  if (kind == FrameKind::mast) return 3;
  if (kind == FrameKind::wall) return 2;
  return 4;
}

int held(long long n) { return held_sum(n); }

}  // namespace

// Worked: a pier (4 base groups) with t1 = 3, t2 = 2 and one extra set has 1 + 4 + 2 + 2 = 9 sets
// and 4 + 1 - 1 + 1 + 2 = 7 groups; its cap beam is set 5, the cantilever starts at set 7 and the
// extra sets at set 9.
SetLayout set_layout(FrameKind kind, int t1, int t2, int extra_sets) {
  SetLayout l;
  const int b = base_groups(kind);
  l.sets = held(0LL + extra_sets + b + (t2 > 0 ? t2 : 0) + (t1 > 0 ? t1 - 1 : 0));
  long long groups = 0LL + b + extra_sets - 1 + (t1 > 0 ? 1 : 0);
  if (t2 > 0) {
    if (kind == FrameKind::pier) groups += 2;
    if (kind == FrameKind::mast) groups += 1;
  }
  l.groups = held(groups);
  l.cap_beam = t1 > 0 ? held(t1 + 2LL) : 3;
  l.cantilever_start = t2 > 0 ? (t1 > 0 ? held(t1 + 4LL) : 5) : 0;
  l.extra_start = held(5LL + (t1 > 0 ? t1 - 1 : 0) + (t2 > 0 ? t2 : 0));
  return l;
}

// Groups 1 and 2 map to themselves. From k = 3 a t1 taper shifts by t1 - 2, so with t1 = 3 group 3
// lands on set 4. When t2 > 0, pier groups from 7 (6 without t1) and mast groups from 5 (4 without
// t1) shift a further t2 - 2.
int group_set(FrameKind kind, int t1, int t2, int k) {
  long long s = k;
  if (t1 > 0 && k >= 3) s = 0LL + t1 + k - 2;
  if (t2 > 0) {
    const bool shifted = kind == FrameKind::pier ? k >= (t1 > 0 ? 7 : 6) : kind == FrameKind::mast && k >= (t1 > 0 ? 5 : 4);
    if (shifted) s += t2 - 2LL;
  }
  return held(s);
}

// The t1 run starts at set 2 and carries the column positions. The t2 run is left out for walls,
// starts at the cantilever set and has no positions, so its sets grade at evenly spaced midpoints.
std::vector<TaperedRun> tapered_runs(FrameKind kind, int t1, int t2, std::span<const double> column_positions) {
  std::vector<TaperedRun> runs;
  if (t1 > 0) runs.push_back({2, t1, {column_positions.begin(), column_positions.end()}});
  if (t2 > 0 && kind != FrameKind::wall) {
    const int k0 = kind == FrameKind::mast ? (t1 > 0 ? held(t1 + 2LL) : 3) : (t1 > 0 ? held(t1 + 4LL) : 5);
    runs.push_back({k0, t2, {}});
  }
  return runs;
}

// A listed position is used when there is one; otherwise the midpoint of slice j of count, so j =
// 1 of 4 gives 0.125.
double taper_position(std::span<const double> positions, int j, int count) {
  if (j >= 1 && static_cast<std::size_t>(j) <= positions.size()) return positions[static_cast<std::size_t>(j - 1)];
  return (j - 0.5) / count;
}

// The first and last sets are copied before the loop, because the loop overwrites both. A run past
// the table's end, or a count or k0 below 1, changes nothing. e and g are not graded but taken
// from the first set.
void grade_sets(std::span<SetValues> sets, int k0, int count, std::span<const double> positions) {
  if (count < 1 || k0 < 1 || 0LL + k0 + count - 1 > static_cast<long long>(sets.size())) return;
  const SetValues first = sets[static_cast<std::size_t>(k0 - 1)];
  const SetValues last = sets[static_cast<std::size_t>(k0 + count - 2)];
  for (int j = 1; j <= count; ++j) {
    const double t = taper_position(positions, j, count);
    auto grade = [t](double v0, double v1) { return v0 + t * (v1 - v0); };
    SetValues& p = sets[static_cast<std::size_t>(k0 + j - 2)];
    p.a = grade(first.a, last.a);
    p.j = grade(first.j, last.j);
    p.i3 = grade(first.i3, last.i3);
    p.i2 = grade(first.i2, last.i2);
    p.e = first.e;
    p.g = first.g;
  }
}

void fill_sets(std::span<const SetValues> groups, std::span<SetValues> sets, FrameKind kind, int t1, int t2,
               const SetLayout& layout, std::span<const double> column_positions) {
  // Input group k - 2 fills set group_set(k). A set number outside the table is skipped, and a g
  // of zero or less is derived from e.
  for (int k = 2; k - 2 < layout.groups && k - 2 < static_cast<int>(groups.size()); ++k) {
    const int s = group_set(kind, t1, t2, k);
    if (s < 1 || s > static_cast<int>(sets.size())) continue;
    SetValues& p = sets[static_cast<std::size_t>(s - 1)];
    p = groups[static_cast<std::size_t>(k - 2)];
    if (p.g <= 0.0) p.g = p.e / shear_ratio;
  }
  for (const TaperedRun& run : tapered_runs(kind, t1, t2, column_positions)) {
    grade_sets(sets, run.first, run.count, run.positions);
  }
}

std::vector<int> set_groups(FrameKind kind, int t1, int t2, const SetLayout& layout) {
  std::vector<int> groups(static_cast<std::size_t>(std::max(layout.sets, 0)), 0);
  const auto in_table = [&groups](int s) { return s >= 1 && s <= static_cast<int>(groups.size()); };
  // Set group_set(k) is at least k - 2: past the table no group lands in it.
  for (int k = 2; k - 2 < layout.groups && k - 2 <= static_cast<int>(groups.size()); ++k) {
    const int s = group_set(kind, t1, t2, k);
    if (in_table(s)) groups[static_cast<std::size_t>(s - 1)] = k - 1;
  }
  // Inner sets of each run take the group of the run's first set; the run's last set keeps its own
  // group.
  for (const TaperedRun& run : tapered_runs(kind, t1, t2)) {
    if (!in_table(run.first)) continue;
    const int first = groups[static_cast<std::size_t>(run.first - 1)];
    for (long long s = run.first + 1LL; s < 0LL + run.first + run.count - 1 && in_table(static_cast<int>(s)); ++s) {
      if (in_table(s)) groups[static_cast<std::size_t>(s - 1)] = first;
    }
  }
  if (groups.size() >= 2) groups[0] = groups[1];
  return groups;
}

int extra_member_set(FrameKind kind, int m, int t1, int t2) {
  if (kind == FrameKind::wall) t2 = 0;
  return m >= 2 ? group_set(kind, t1, t2, m) : m;
}

// A positive taper becomes column_nodes + 1, at least 2; zero or a negative value passes through
// unchanged.
int wall_stem_taper(int column_taper, int column_nodes) {
  return column_taper > 0 ? held(std::max(column_nodes + 1LL, 2LL)) : column_taper;
}

std::vector<bool> used_sets(std::span<const int> properties, int sets) {
  std::vector<bool> used(static_cast<std::size_t>(std::max(sets, 0)), false);
  for (const int property : properties) {
    const long long set = std::llabs(property);  // -2147483648 has no int opposite
    if (set >= 1 && set <= sets) used[static_cast<std::size_t>(set - 1)] = true;
  }
  return used;
}

}  // namespace zandor::generation
