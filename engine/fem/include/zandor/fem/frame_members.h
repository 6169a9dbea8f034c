#pragma once
// The frame members of the superstructure (pier, wall, mast): numbering and
// reading of their property sets, the connectors' defaulted set, graded
// (tapered) sets, the fixed-end forces of wall and mast member loads, and the
// member stiffness with an optional moment release at node J.
//
// Element vectors of a member: u1, u2, u3, theta1, theta2, theta3 at node I,
// then the same at node J, in local axes (rows of member_local_axes) for Q
// and in global X, Y, Z for the stiffness and the global loads.
#include <array>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/fem/geometry.h"
#include "zandor/model/member_properties.h"
#include "zandor/model/run_blocks.h"

namespace zandor::fem {

// The set numbering of a structure of kind `kind` with taper counts T1
// (columns, pole) and T2 (cantilevers, arm) and `extra_sets` property sets of
// extra members.
model::PropertyLayout property_layout(model::StructureType kind, int t1, int t2, int extra_sets);

// The engine set (1-based) of input group k (k = 2, 3, ...).
int property_group_set(model::StructureType kind, int t1, int t2, int k);

// Puts the property groups of material option 1 (groups[k - 2] for input
// group k, as given: A, J, I3, I2, E, G) into `sets` (index s - 1 for set s,
// sized to layout.sets), G <= 0 becoming E / 2.4 with 2.4 as a 4-byte real,
// and grades the tapered runs, the column's at `column_positions` when given
// (see TaperedRun). A group whose set lies outside `sets` is passed over;
// nothing is set in a foundation-stiffness run.
void set_member_properties(std::span<const model::PropertySet> groups, std::span<model::PropertySet> sets,
                           model::StructureType kind, bool stiffness_run, int t1, int t2,
                           const model::PropertyLayout& layout, std::span<const double> column_positions = {});

// The tapered runs of graded sets (generation::tapered_runs); a retaining
// wall's stem, whose members follow its soil layers, passes its own
// (column_set_positions) as `column_positions`.
using TaperedRun = generation::TaperedRun;
std::vector<TaperedRun> tapered_runs(model::StructureType kind, int t1, int t2,
                                     std::span<const double> column_positions = {});

// Where set j (1-based) of a graded run of `count` sets stands between the
// first and the last section: positions[j - 1], or (j - 0.5) / count when no
// positions are given.
double taper_position(std::span<const double> positions, int j, int count);

// The positions of the column's graded sets 2 .. count + 1 from the members
// that carry them: the mid-height of the first member of each set (the first
// column's) over the height of that column above its base, so that a stem of
// unequal members is graded by height. A set that no member carries keeps
// the top section (1).
std::vector<double> column_set_positions(std::span<const double> z, std::span<const model::FrameMember> members,
                                         int count);

// The input group that gives each set, as the file counts its groups (1
// for the first after the structure line), for messages that name a group
// where the user can find it: groups[s - 1] for set s. A set graded in a
// tapered run is named by the run's first group, whose E and G every set of
// the run takes; the connectors' set 1 by the group of set 2, from which
// it is derived. 0 where no group gives the set.
std::vector<int> property_set_groups(model::StructureType kind, int t1, int t2, const model::PropertyLayout& layout);

using generation::shear_ratio;

// Grades sets k0 .. k0 + count - 1 (1-based; the first and the last already
// read): set k0 + j - 1 takes t_j = taper_position(positions, j, count) of
// the way from the first to the last for A, J, I3, I2; E and G of every set
// are the first's.
void member_section_values(std::span<model::PropertySet> sets, int k0, int count,
                           std::span<const double> positions = {});

// The connectors' set 1 from the column set 2: stiff (10000 times A, J, I3,
// I2) so they tie a column base rigidly to the cap; with `released` (CONTROL
// P= not 0) no torsion and no I2.
model::PropertySet connector_properties(const model::PropertySet& column, bool released);

// Connectors of a foundation-stiffness run: a square cap block of the default
// thickness t, E and Poisson's ratio nu of the cap.
model::PropertySet stiffness_run_connector_properties(double t, double e, double nu, bool released);

// The set of an extra member given as M=: M counts the property groups as
// the input gives them (the pre-processor labels them so: a tapered pier's
// 2 column base, 3 column top, 4 cap beam, 5 centre beam, 6 and 7 the
// cantilever's ends, then the extra sets), so it is the set that group's
// values went to (property_group_set); 1, the connectors, and below stay.
// Above the basic groups this is the same shift past the graded sets as
// always; within them a column taper no longer sends every group from 3 up
// to the column's top set, which gave an extra member meant for the cap beam
// or the cantilever the column's section. A wall has no cantilever taper.
int renumber_extra_member(model::StructureType kind, int m, int t1, int t2);

// Fixed-end forces Q (12 terms, local) of a member load, added to q.
// Linearly varying line loads across the wall (a at node I, b at node J, along
// local 2) and along it (c, d, local 1), from the wall pressures and the column
// spacing: the consistent (work-equivalent) end forces of a trapezoid, those
// of a fully fixed beam,
//   V_I = L (7a + 3b) / 20,  V_J = L (3a + 7b) / 20,
//   M_I = L^2 (a/20 + b/30), M_J = -L^2 (a/30 + b/20)   (about local 3),
//   N_I = L (2c + d) / 6,    N_J = L (c + 2d) / 6
// (the load integrated against the member's cubic bending and linear axial
// shape functions), so the end forces sum to the resultant L (a + b) / 2 and
// the shears with the end moments have the load's moment about node I.
void fixed_end_forces_linear(std::span<double> q, double a, double b, double c, double d, double length);
// A uniform line load w along local axis 2.
void fixed_end_forces_dir2(std::span<double> q, double w, double length);
// A uniform line load w along local axis 3.
void fixed_end_forces_dir3(std::span<double> q, double w, double length);

// Release code of a member: 0 both ends fixed, 2 the bending rotations at
// node J released. Only connectors (set 1) are released, when P= is 0.
enum class ReleaseCode : int { fixed = 0, released_j = 2 };

// Global stiffness (12 x 12, column by column, both triangles) and the 8 x 12
// force-recovery matrix (column by column) of a member with local axes r.
struct MemberMatrices {
  std::array<double, 144> k{};
  std::array<double, 96> s8{};
};
MemberMatrices frame_member_matrices(const Rotation& r, double length, const model::PropertySet& p,
                                     ReleaseCode release);

// Global form of the local fixed-end forces: R^T per 3-term group.
std::array<double, 12> member_loads_to_global(const Rotation& r, std::span<const double> q);

}  // namespace zandor::fem
