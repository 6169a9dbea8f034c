#pragma once
// The elastic values of a member's cross section that the frame element takes.

namespace zandor::model {

// I1 is the moment of inertia about local axis 2 (bending in the plane of
// local 1-3), I2 the one about local axis 3; J the torsion constant, A the
// area, E and G the elastic and shear moduli. Internal units.
struct MemberValues {
  double i1 = 0.0;
  double i2 = 0.0;
  double j = 0.0;
  double a = 0.0;
  double e = 0.0;
  double g = 0.0;

  bool operator==(const MemberValues&) const = default;
};

}  // namespace zandor::model
