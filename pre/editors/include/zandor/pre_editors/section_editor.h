#pragma once
// The cross-section editor of a nonlinear section: shape and dimensions,
// reinforcement (standard prestressed squares, bar groups, round layers,
// an embedded H-section, shell, shear steel and confinement) and the
// material curves. Every form writes into the editing copy it is given as
// soon as it is accepted; the pile section menu stores the copy into the
// segment's property set.
#include <array>
#include <string>

#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// The built-in square prestressed sections of one unit system: strands on
// a square ring at the cover, n on each side, 4n - 4 in all.
struct StandardPrestressedSection {
  std::array<float, 6> widths{};
  std::array<std::string, 6> options;  // the choice box's texts
  std::array<int, 6> strands_per_side{};
  std::array<float, 6> strand_area{};
  float cover = 0.0f;
  // Default materials: f'c, Ec, FSU, strand modulus, prestress.
  float fc = 0.0f, ec = 0.0f, fsu = 0.0f, strand_modulus = 0.0f, prestress = 0.0f;
};
// For units code 0 (inch), 1 (metre), 2 (millimetre); any other code as 0.
const StandardPrestressedSection& standard_prestressed_section(UnitsOption units_code);

// What the forms of one section work on.
struct SectionEdit {
  toolkit::Graphics& g;
  pre_model::PropertyValues& p;  // the editing copy
  UnitsOption units_code = UnitsOption::kips_inches;
  int segment = 0;            // pile segment from 1; 0 for a structure member
  float free_length = 0.0f;   // segment 1 may not be shorter
  int type_code = 1;          // for the axes sketch
  bool tapered = false;       // forces user bar groups
};

// The nonlinear section menu of pile segment `segment` (from 1): loads the
// segment's set into the pile editing copy, stores it back every round and
// when left.
void pile_section_menu(toolkit::Graphics& g, pre_model::PreModel& m, int segment);

// A section menu is left only once the section has curves and a shape;
// otherwise the missing one is named in a message box.
bool section_complete(toolkit::Graphics& g, const pre_model::PropertyValues& p);

void choose_pile_shape(SectionEdit& e);
void pile_rect_dimensions(SectionEdit& e);
void pile_round_dimensions(SectionEdit& e);
// `short_form` drops the segment-length field (structure members).
void hsection_dimensions(SectionEdit& e, bool short_form);
void reinforcement_choice(SectionEdit& e);
void choose_standard_width(SectionEdit& e);
void bar_groups_form(SectionEdit& e, int groups);
void bar_layer_options(SectionEdit& e);
void round_layers_form(SectionEdit& e, int layers);
void curve_data_menu(SectionEdit& e);
void standard_materials_form(SectionEdit& e);

// "# sub elements" and "Part Fix Factor" of the pile section menu.
void pile_sub_elements(toolkit::Graphics& g, pre_model::PreModel& m);
void pile_partial_fixity(toolkit::Graphics& g, pre_model::PreModel& m);

}  // namespace zandor::pre_editors
