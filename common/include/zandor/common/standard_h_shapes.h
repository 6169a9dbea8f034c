#pragma once
// The standard HP shapes (AISC) by nominal depth and weight: the one table
// the engine's sections and Zandor_gen's Retrieve read a shape from, so
// that the dimensions a standard shape leaves to the next group are the
// same to both programs.
#include <array>

namespace zandor {

struct StandardHShape {
  int depth = 0;   // nominal depth, in
  int weight = 0;  // lb/ft
  double a = 0.0;  // steel area, in^2
  double d = 0.0;  // depth, in
  double tw = 0.0;  // web thickness
  double bf = 0.0;  // flange width
  double tf = 0.0;  // flange thickness
  double is = 0.0;  // strong-axis moment of inertia, in^4
  double iw = 0.0;  // weak-axis
  double j = 0.0;   // torsion constant
};

inline constexpr std::array<StandardHShape, 15> standard_h_shapes{{
    {14, 117, 34.4, 14.21, 0.805, 14.885, 0.805, 1220, 443, 8.02},
    {14, 102, 30.0, 14.01, 0.705, 14.785, 0.705, 1050, 380, 5.40},
    {14, 89, 26.1, 13.83, 0.615, 14.695, 0.615, 904, 326, 3.60},
    {14, 73, 21.4, 13.61, 0.505, 14.585, 0.505, 729, 261, 2.01},
    {13, 100, 29.4, 13.15, 0.765, 13.205, 0.765, 886, 294, 6.25},
    {13, 87, 25.5, 12.95, 0.665, 13.105, 0.665, 755, 250, 4.12},
    {13, 73, 21.6, 12.75, 0.565, 13.005, 0.565, 630, 207, 2.54},
    {13, 60, 17.5, 12.54, 0.460, 12.900, 0.460, 503, 165, 1.39},
    {12, 84, 24.6, 12.28, 0.685, 12.295, 0.685, 650, 213, 4.24},
    {12, 74, 21.8, 12.13, 0.605, 12.215, 0.610, 569, 186, 2.98},
    {12, 63, 18.4, 11.94, 0.515, 12.125, 0.515, 472, 153, 1.83},
    {12, 53, 15.5, 11.78, 0.435, 12.045, 0.435, 393, 127, 1.12},
    {10, 57, 16.8, 9.99, 0.565, 10.225, 0.565, 294, 101, 1.97},
    {10, 42, 12.4, 9.70, 0.415, 10.075, 0.420, 210, 71.7, 0.81},
    {8, 36, 10.6, 8.02, 0.445, 8.155, 0.445, 119, 40.3, 0.77},
}};

// The shape of that nominal depth and weight; none for a pair the table
// does not hold.
inline constexpr const StandardHShape* standard_h_shape(int depth, int weight) {
  for (const StandardHShape& h : standard_h_shapes)
    if (h.depth == depth && h.weight == weight) return &h;
  return nullptr;
}

}  // namespace zandor
