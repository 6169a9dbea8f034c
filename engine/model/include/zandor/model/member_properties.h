#pragma once
// The property sets of the superstructure's frame members and the numbering
// of those sets for each kind of structure.
#include <vector>

#include "zandor/model/run_blocks.h"

namespace zandor::model {

// One property set: area, torsion constant, moments of inertia about local
// axes 3 and 2, elastic and shear moduli (internal units).
struct PropertySet {
  double a = 0.0;
  double j = 0.0;
  double i3 = 0.0;
  double i2 = 0.0;
  double e = 0.0;
  double g = 0.0;
  bool operator==(const PropertySet&) const = default;
};

// Set numbers count from 1 as the member table carries them: set 1 is the
// connectors', never read; the sets of the columns (pole, wall columns) start
// at 2. `cap_beam` (c) is the first set after the columns, `cantilever_start`
// 0 when the cantilevers are not tapered, `extra_start` the first set of the
// extra members; the three are used alike for every kind of structure.
struct PropertyLayout {
  int sets = 0;              // nsets
  int groups = 0;            // property groups read from the input
  int cap_beam = 3;          // c
  int cantilever_start = 0;  // 0: none
  int extra_start = 5;
};

// The frame members of the structure (the member table): node I, node J
// (1-based) and the property-set value as the geometry gave it (negative for
// a cantilever member; its magnitude is the set).
struct FrameMember {
  int node_i = 0;
  int node_j = 0;
  int property = 0;
  bool operator==(const FrameMember&) const = default;
};

}  // namespace zandor::model
