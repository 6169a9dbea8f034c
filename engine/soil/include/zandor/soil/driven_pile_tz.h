#pragma once
// Axial springs of a driven pile: the shaft t-z law (axial model 1), the radius
// of influence it depends on, and the tip q-z law (tip model 1).
//
// Shaft law. Concentric cylinders of soil around a pile of radius r0 carry the
// shaft stress tau out to the radius of influence rm, the stress falling as
// tau r0 / r (Randolph and Wroth 1978, Geotechnique 28(1): with a constant
// modulus w = tau r0 / G ln(rm/r0)). Here the modulus degrades with the local
// stress as G (1 - tau(r)/tau_f)^2; integrating tau(r)/G(r) over r0..rm gives,
// for the force T carried over a tributary length Lt of a shaft of perimeter P,
//   w(T) = T / (2 pi G Lt) [ ln(A/B) + X/B - X/A ],
//   tau = T / (P Lt),  X = |tau| r0 / tau_f,  A = rm - X,  B = r0 - X,
// which grows without bound as the shaft stress tau approaches its limit tau_f,
// i.e. as T approaches tau_f P Lt. For a circular pile (P = 2 pi r0) this is
// w = (tau r0 / G) [ ... ]; for another section r0 is the radius of the
// equivalent cylinder and P the real perimeter, so the initial slope is always
// 2 pi G Lt / ln(rm/r0).
//
// Units: any consistent set (forces, lengths, stresses of the model). Forces
// and displacements are positive downward; the laws are odd in w and T.
namespace zandor::soil {

// The shaft at one soil node.
struct DrivenPileShaft {
  double shear_modulus = 0.0;      // G, initial shear modulus of the soil
  double limit_stress = 0.0;       // tau_f, limit shaft shear stress
  double perimeter = 0.0;          // P
  double tributary_length = 0.0;   // Lt
  double radius = 0.0;             // r0
};

// The smallest radius of influence the law accepts: 1.1 r0 (the factor a
// 4-byte real). Below it the soil ring is too thin for the logarithm.
double minimum_influence_radius(double radius);

// Displacement w(T) of the law above for the force T; +/- infinity when |T|
// reaches the limit force tau_f P Lt (the shaft has failed). rm must exceed r0.
double driven_pile_tz_displacement(double force, const DrivenPileShaft& shaft,
                                   double influence_radius);

// How driven_pile_tz found its force.
enum class TzSolution {
  no_spring,         // G or tau_f not positive, or w = 0: the force is 0.0
  newton,            // Newton from T = 0.5 tau_f (the engine's first guess)
  newton_restarted,  // Newton from T = 0.5 tau_f P Lt after the first start failed
  // A Newton step passed the limit stress, or neither start converged:
  // bisection on [0, 0.9999993 tau_f P Lt].
  bisection,
};

struct DrivenPileTzResult {
  double force = 0.0;             // T, with the sign of w
  double influence_radius = 0.0;  // rm as used: raised to minimum_influence_radius
                                  // when smaller; the caller keeps it for the pile
  TzSolution solution = TzSolution::no_spring;
  int iterations = 0;             // Newton steps and bisection steps together
};

// The force T over the tributary length that the shaft carries at the axial
// displacement w: the inverse of driven_pile_tz_displacement.
// Newton's method (at most 10 steps from each start, converged when a step
// changes T by at most 1.0E-12 of T) starts from 0.5 tau_f and, when that does
// not converge, once more from 0.5 tau_f P Lt. When an iterate's stress reaches
// tau_f the root lies near the limit, where Newton's tangent is useless; there,
// and when neither start converges in its 10 steps (the two starts coincide
// where P Lt = 1 and the iterates may creep toward the limit), the root is
// bracketed in [0, 0.9999993 tau_f P Lt] and bisected on the same law (at most
// 100 steps, to a relative change of 1.0E-13), so a force is always found and
// never exceeds that bound.
DrivenPileTzResult driven_pile_tz(const DrivenPileShaft& shaft, double influence_radius,
                                  double w);


// Soil values at one of the three nodes that set a pile's radius of influence.
struct InfluenceRadiusNode {
  double shear_modulus = 0.0;  // G
  double poisson_ratio = 0.0;  // nu
  double shear_stress = 0.0;   // current shaft stress (0.0 at a load case start)
  double limit_stress = 0.0;   // tau_f
};

// Radius of influence of a driven pile of length L from the soil at its middle
// node (N/2, 1-based), the node below it and the tip node N:
//   rm = 2.5 L (1 - nu) Gavg / Gtip   (Randolph and Wroth 1978),
// with nu = ((nu_mid + nu_below)/2 + nu_tip)/2, Gavg the mean of the middle two
// and every G reduced to its secant value G (1 - tau/tau_f)^2. The stress ratio
// is held in [0, 0.99] so that a node at or beyond its limit keeps a positive
// modulus and ln(rm/r0) stays finite. rm is at least 5 times the radius of the
// segment of the middle element. With all stresses 0.0 this is the radius a
// load case starts from.
double driven_pile_influence_radius(const InfluenceRadiusNode& mid,
                                    const InfluenceRadiusNode& below_mid,
                                    const InfluenceRadiusNode& tip, double pile_length,
                                    double segment_radius);

// Tip force of a driven pile (tip model 1) at the settlement w: the hyperbola
// w = Q / (k (1 - Q/Qf)^2) with the initial stiffness of a rigid circular punch
// on an elastic half-space, k = 4 G r0 / (1 - nu) (Boussinesq), solved for
// its root below Qf:
//   Q = 2 k w / (1 + 2 k w/Qf + sqrt(1 + 4 k w/Qf)),
// the cancellation-free form of (1 + 2akw - sqrt(1 + 4akw)) / (2 a^2 k w),
// a = 1/Qf. Zero for w <= 0.0 (the tip does not pull). G, nu, Qf are tip
// values 1 to 3; r0 the radius of the last pile segment.
double driven_pile_tip_qz(double w, double shear_modulus, double poisson_ratio,
                          double failure_load, double radius);

}  // namespace zandor::soil
