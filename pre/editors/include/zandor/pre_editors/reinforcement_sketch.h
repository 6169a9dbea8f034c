#pragma once
// The section drawn to scale with every bar, so that the user can check a
// reinforcement layout: bars lie where the analysis places them (the shared
// placement rules of common/bar_placement.h).
#include <span>
#include <string_view>
#include <vector>

#include "zandor/pre_editors/section_editor.h"
#include "zandor/pre_model/property_sets.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// One bar as drawn: local 2- and 3-coordinates, its area and its group (or
// layer) number from 1.
struct SketchBar {
  float c2 = 0.0f;
  float c3 = 0.0f;
  float area = 0.0f;
  int group = 0;
};

// The bars of a rectangular section's groups. With `standard` the
// standard prestressed strands of the width (units code) replace the
// groups.
std::vector<SketchBar> rect_section_bars(std::span<const pre_model::BarGroup> groups, bool standard, float width,
                                         UnitsOption units_code);
// The bars of a round section's layers: each count raised to a multiple of
// 4 with the layer's steel shared among them, as the analysis takes it.
std::vector<SketchBar> round_section_bars(std::span<const pre_model::BarGroup> layers);

// Label modes of the sketches.
enum class BarLabel : int { group = 0, area = 1 };

// The drawings; both return the bars drawn.
std::vector<SketchBar> sketch_rect_section(toolkit::Graphics& g, std::span<const pre_model::BarGroup> groups,
                                           bool standard, float width, float depth, UnitsOption units_code,
                                           int type_code, float void_diameter, BarLabel label);
std::vector<SketchBar> sketch_round_section(toolkit::Graphics& g, std::span<const pre_model::BarGroup> layers,
                                            float diameter, float void_diameter, float shell, BarLabel label);

// One bar: an outlined 20-chord circle, and the label (when not blank)
// offset by the radius both ways. Nothing for the no-colour role.
void label_bar(toolkit::Graphics& g, float x, float y, float radius, int colour, std::string_view label,
               int label_colour);

// The menus under the sketches: "Done", "Edit" (the reinforcement forms
// again), "Group" and "Bar/strand Area" labels.
void rect_section_reinforcement_menu(SectionEdit& e, std::span<const pre_model::BarGroup> groups, bool standard);
void round_section_reinforcement_menu(SectionEdit& e);

// The drawing area of the sketches.
struct SketchArea {
  float x1, x2, top, bottom;  // the section is fitted inside
  float header1_y, header2_y, separator_y;
};
SketchArea sketch_area(const toolkit::Graphics& g);

}  // namespace zandor::pre_editors
