#pragma once
// A generated node's position. X runs along the pile rows, Y across them, Z is
// 0 in the cap plane and negative upward (a column of height H ends at Z = -H).
// Lengths are in the program's internal units (inches, or metres or
// millimetres in the SI options): both programs convert on reading.

namespace zandor::generation {

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  friend bool operator==(const Point3&, const Point3&) = default;
};

// One frame member: node I, node J (1-based node numbers) and its property
// value (1 for the connectors; negative for cantilever members, the set being
// its magnitude).
struct Member {
  int node_i = 0;
  int node_j = 0;
  int property = 0;
  friend bool operator==(const Member&, const Member&) = default;
};

}  // namespace zandor::generation
