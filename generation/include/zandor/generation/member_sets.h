#pragma once
// The property sets of the frame members the bent generation lists: how the
// file's property groups number them for each kind of structure, the graded
// (tapered) runs between two groups, and which sets the members use. Both
// programs call these, so a set the run stops on is the set Retrieve refuses.
#include <span>
#include <vector>

namespace zandor::generation {

// The kinds number their sets alike within each: a pier (a bent with a cap
// beam and cantilevers on both sides), a wall (retaining or sound: one stem,
// no cantilever taper), a mast (one pole and its arm).
enum class FrameKind { pier, wall, mast };

// One property set: area, torsion constant, moments of inertia about local
// axes 3 and 2, elastic and shear moduli (internal units).
struct SetValues {
  double a = 0.0;
  double j = 0.0;
  double i3 = 0.0;
  double i2 = 0.0;
  double e = 0.0;
  double g = 0.0;
  bool operator==(const SetValues&) const = default;
};

// Set numbers count from 1 as the member table carries them: set 1 is the
// connectors', never read; the sets of the columns (pole, wall columns) start
// at 2. `cap_beam` (c) is the first set after the columns, `cantilever_start`
// 0 when the cantilevers are not tapered, `extra_start` the first set of the
// extra members; the three are used alike for every kind of structure.
struct SetLayout {
  int sets = 0;              // nsets
  int groups = 0;            // property groups read from the input
  int cap_beam = 3;          // c
  int cantilever_start = 0;  // 0: none
  int extra_start = 5;
};

// A sum of counts from the file (tapers, extra sets), taken in 64 bits and
// held within int: a count typed far past any structure (2147483647) asks
// for more sets than the file holds, whose reading stops the run, where a
// wrapped sum would ask for none (and is undefined besides).
int held_sum(long long n);

// The set numbering of a structure with taper counts T1 (columns, pole) and
// T2 (cantilevers, arm) and `extra_sets` property sets of extra members.
SetLayout set_layout(FrameKind kind, int t1, int t2, int extra_sets);

// The set (1-based) of input group k (k = 2, 3, ...).
int group_set(FrameKind kind, int t1, int t2, int k);

// The tapered runs of graded sets: the columns (pole) from set 2 over T1
// sets, the cantilevers of a pier from T1 + 4 (5 without column taper) and
// the arm of a mast from T1 + 2 (3) over T2 sets. `positions` (one per set,
// 0 at the run's first end, 1 at its last) is empty where the run's members
// are equal, each set then standing at the middle of its step.
struct TaperedRun {
  int first = 0;
  int count = 0;
  std::vector<double> positions;
};
std::vector<TaperedRun> tapered_runs(FrameKind kind, int t1, int t2, std::span<const double> column_positions = {});

// Where set j (1-based) of a graded run of `count` sets stands between the
// first and the last section: positions[j - 1], or (j - 0.5) / count when no
// positions are given.
double taper_position(std::span<const double> positions, int j, int count);

// Grades sets k0 .. k0 + count - 1 (1-based; the first and the last already
// read): set k0 + j - 1 takes t_j = taper_position(positions, j, count) of
// the way from the first to the last for A, J, I3, I2; E and G of every set
// are the first's.
void grade_sets(std::span<SetValues> sets, int k0, int count, std::span<const double> positions = {});

// The shear modulus taken for a G <= 0: E / 2.4, with 2.4 as a 4-byte real.
inline constexpr double shear_ratio = static_cast<double>(2.4f);

// Puts the property groups (groups[k - 2] for input group k, as given) into
// `sets` (index s - 1 for set s, sized to layout.sets), G <= 0 becoming
// E / 2.4, and grades the tapered runs. A group whose set lies outside
// `sets` is passed over.
void fill_sets(std::span<const SetValues> groups, std::span<SetValues> sets, FrameKind kind, int t1, int t2,
               const SetLayout& layout, std::span<const double> column_positions = {});

// The input group that gives each set, as the file counts its groups (1
// for the first after the structure line), for messages that name a group
// where the user can find it: groups[s - 1] for set s. A set graded in a
// tapered run is named by the run's first group, whose E and G every set of
// the run takes; the connectors' set 1 by the group of set 2, from which
// it is derived. 0 where no group gives the set.
std::vector<int> set_groups(FrameKind kind, int t1, int t2, const SetLayout& layout);

// The set of an extra member given as M=: M counts the property groups as
// the input gives them (the pre-processor labels them so: a tapered pier's
// 2 column base, 3 column top, 4 cap beam, 5 centre beam, 6 and 7 the
// cantilever's ends, then the extra sets), so it is the set that group's
// values went to (group_set); 1, the connectors, and below stay. A wall has
// no cantilever taper.
int extra_member_set(FrameKind kind, int m, int t1, int t2);

// A retaining wall's tapered stem has one graded set per member, as many as
// its layers make (`column_nodes` + 1 members), whatever T= says, so that
// every member keeps a section and an earth-pressure row of its own; a stem
// of one member keeps a second set for the top section. Untapered (T1 0)
// it has none.
int wall_stem_taper(int column_taper, int column_nodes);

// The sets a member list uses, from each member's property value (a
// cantilever member's negative value names its set too): used[s - 1] for
// set s of `sets`.
std::vector<bool> used_sets(std::span<const int> properties, int sets);

}  // namespace zandor::generation
