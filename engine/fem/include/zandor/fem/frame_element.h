#pragma once
// The elastic two-node, twelve-degree-of-freedom beam element of the piles,
// the twelve end forces of a beam-column from its section resultants, and the
// zero-strain line of a section.
//
// Element vectors and matrices are in pile-system order: element degrees of
// freedom 0-5 at the lower node, 6-11 at the upper node, each node in
// PileDofOrder (axial Z, X, Y, torsion about Z, rotation about X, rotation
// about Y). Matrices are stored column by column.
#include <array>
#include <span>

#include "zandor/fem/geometry.h"
#include "zandor/model/member_values.h"
#include "zandor/model/pile_mesh.h"

namespace zandor::fem {

// Which element of the pile: the top element spans the free length when the
// pile heads stand above the ground; a free length divided into sub-elements
// is made of equal free_length_subelement pieces.
enum class PileElementPlace { regular, top, free_length_subelement };

// Bending at the upper node: fixed, or released (a pinned pile head).
enum class UpperEnd { fixed, released };

// One element of the pile group.
struct PileElement {
  int pile = 0;  // 0-based
  PileElementPlace place = PileElementPlace::regular;
  UpperEnd upper = UpperEnd::fixed;
};

// The force-recovery matrix has 8 rows: the axial force, the shears along e_b
// and e_a, the torque and the moments about e_b and e_a of the upper node, then
// the moments about e_b and e_a of the lower node.
inline constexpr int recovery_rows = 8;

// Global stiffness k (12 x 12, leading dimension ldk, both triangles) and the
// force-recovery matrix s (8 x 12, leading dimension 8) of a beam of length
// `length` along local axes r (rows e1, e_b, e_a; e1 from the lower to the
// upper node).
//
// The basic stiffness kb relates the six displacements of the upper node
// relative to the lower node carried rigidly through the length (along e1,
// e_b, e_a; twist about e1; rotations about e_b, e_a) to the upper node's end
// forces; with B the 6 x 12 kinematic matrix, K = B^T kb B and
// S(0..5) = kb B, S(6) = L S(2) - S(4), S(7) = -L S(1) - S(5) (equilibrium of
// the element). I2 bends the beam in the e1-e_b plane, I1 in the e1-e_a plane.
// The Euler-Bernoulli beam terms of Przemieniecki, Theory of Matrix Structural
// Analysis (1968), ch. 5; the released end gives the fixed-pinned beam's 3 EI / L^3.
void frame_element_matrices(std::span<double> k, int ldk, std::span<double> s, const Rotation& r,
                            double length, const model::MemberValues& member, UpperEnd upper);

// The elastic element `element` of the pile group with the member values
// `member`. Its length: the regular element length of the batter table; for
// the top element when the heads stand above the ground (free height > 0) the
// free length along the axis, pile length - (N - 2) x regular length, and a
// free-length sub-element that divided by the mesh's sub-element count.
void frame_element_stiffness(std::span<double> k, int ldk, std::span<double> s, const model::PileMesh& mesh,
                             const PileElement& element, const model::MemberValues& member);

// Length of that element (what frame_element_stiffness uses).
double frame_element_length(const model::PileMesh& mesh, int pile, PileElementPlace place);

// Section resultants of a beam-column in local axes.
struct BeamResultants {
  double m1 = 0.0, m2 = 0.0, m3 = 0.0, m4 = 0.0;  // end moments of the section model
  double torque = 0.0;
  double dn = 0.0;     // axial force of the perturbed state
  double n = 0.0;      // axial force of the current state
  double psi_a = 0.0;  // chord measures
  double psi_b = 0.0;
};

// The twelve local end forces f of a beam-column with displacements d (local)
// and half length h:
//   Va = (M4 - M2)/h - N psi_a, Vb = (M1 - M3)/h - N psi_b;
//   f0 = -dN, f6 = dN; f1 = Va, f7 = -Va; f2 = -Vb, f8 = Vb; f3 = -T, f9 = T;
//   f4 = (h/2) N d4 + M1 + (h/2) Vb;  f5 = (h/2) N d5 - M2 + (h/2) Va;
//   f10 = (h/2) N d10 - M3 + (h/2) Vb; f11 = (h/2) N d11 + M4 + (h/2) Va.
void beam_end_forces(std::span<const double> d, const BeamResultants& q, double h,
                     std::span<double> f);

// What the zero-strain line needs of the current section.
struct SectionExtremes {
  double c1 = 0.0;      // extreme fibre coordinate along axis 1 (its magnitude is used)
  double c2 = 0.0;      // along axis 2
  double radius = 0.0;  // of a circular section
  double x0 = 0.0;      // reference point
  double y0 = 0.0;
};

struct NeutralAxis {
  double y = 0.0;   // coordinate of the zero-strain line along the axis
  double o1 = 0.0;  // offsets (kinds 2 and 3)
  double o2 = 0.0;
};

// Zero-strain line of a section of kind 1 (circular), 2 (rectangular) or 3
// (H-pile) along axis 1 or 2, from the strains e1 of the reference fibre and e2
// of the extreme fibre (e2 != e1) and the angle theta (radians):
// kind 1: y = (R + (R + c_axis) e1 / (e2 - e1)) / cos(theta);
// kinds 2, 3: a = x0 + |c1|, b = y0 + |c2|, D = sqrt(a^2 + b^2),
//   t = -D e1 / (e2 - e1), o1 = b t / D, o2 = a t / D; axis 1: y = x0 - o2,
//   axis 2: y = y0 - o1.
NeutralAxis neutral_axis_offset(int kind, double e1, double e2, double theta, int axis,
                                const SectionExtremes& section);

}  // namespace zandor::fem
