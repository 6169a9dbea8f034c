#pragma once
// Property sets of each form a property group takes, for the writer's tests.
#include "zandor/pre_model/property_sets.h"

namespace zandor::pre_model::testing {

inline PropertyValues linear_round(float length) {
  PropertyValues p;
  p.length = length;
  p.modulus = 3600.0f;
  p.inertia = {20000.0f, 20000.0f};
  p.torsion = 40000.0f;
  p.area = 452.4f;
  p.width = 24.0f;
  p.ktype = 1;
  return p;
}

// Standard curves from f'c 5, Ec 4000 and a mild steel of 60 and 29000.
inline PropertyValues nonlinear(int ktype) {
  PropertyValues p;
  p.length = 40.0f;
  p.matopt = 1;
  p.concrete = {5.0f, 4000.0f};
  p.steel = {{{60.0f, 0.0f, 0.0f, 0.0f}, {29000.0f, 0.0f, 0.0f, 0.0f}}};
  p.ktype = ktype;
  return p;
}

// 24 wide, 36 deep, one group of four bars at 2-coordinate 15: inside the
// section only along the depth.
inline PropertyValues rect_with_group() {
  PropertyValues p = nonlinear(2);
  p.width = 24.0f;
  p.depth = 36.0f;
  p.istnopt = 2;
  p.bar_group_count = 1;
  p.bar_groups[0] = {0.79f, 15.0f, 0.0f, 0.0f, 3.0f, 4};
  return p;
}

inline PropertyValues round_with_layers() {
  PropertyValues p = nonlinear(1);
  p.width = 36.0f;
  p.ispti = 1;
  p.icon = 1;
  p.bar_group_count = 2;
  p.bar_groups[0] = {1.0f, 30.0f, 0.0f, 0.0f, 0.0f, 12};
  p.bar_groups[1] = {0.6f, 20.0f, 0.0f, 0.0f, 0.0f, 8};
  p.confinement_yield = 60.0f;
  p.confinement_spacing = 3.0f;
  p.confinement_bar_diameter = 0.5f;
  return p;
}

// Concrete, mild steel and strands given point by point; an 18 square
// section with one group of four strands.
inline PropertyValues custom_curves() {
  PropertyValues p = nonlinear(2);
  p.matopt = 2;
  p.ksteel = {1, 1, 0, 0};
  p.concrete_curve.points = 3;
  p.concrete_curve.strains = {-0.0038f, -0.002f, 0.0f};
  p.concrete_curve.stresses = {-2.89f, -3.4f, 0.0f};
  p.steel_curves[0].points = 2;
  p.steel_curves[0].strains = {-0.02f, 0.02f};
  p.steel_curves[0].stresses = {-60.0f, 60.0f};
  p.steel[0][0] = 0.00207f;  // the yield strain, with custom curves
  p.steel_curves[1].points = 3;
  p.steel_curves[1].strains = {0.0f, 0.007f, 0.05f};
  p.steel_curves[1].stresses = {0.0f, 190.0f, 270.0f};
  p.steel[0][1] = 270.0f;
  p.width = 18.0f;
  p.istnopt = 2;
  p.bar_group_count = 1;
  p.bar_groups[0] = {0.153f, 6.0f, 6.0f, 150.0f, 3.0f, 4};
  return p;
}

inline PropertyValues h_pile() {
  PropertyValues p = nonlinear(3);
  p.steel = {{{0.0f, 0.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 29000.0f, 0.0f}}};
  p.h_orientation = 2;
  p.h_depth = 14.0f;
  p.h_web_thickness = 0.5f;
  p.h_flange_width = 14.5f;
  p.h_flange_thickness = 0.75f;
  return p;
}

// A standard prestressed 18 square section whose f'c is the metric default
// and whose prestress and strand values are unset.
inline PropertyValues standard_square() {
  PropertyValues p = nonlinear(2);
  p.width = 18.0f;
  p.istnopt = 1;
  p.concrete = {41370.0f, 0.0f};
  p.steel[0][1] = 0.0f;
  return p;
}

}  // namespace zandor::pre_model::testing
