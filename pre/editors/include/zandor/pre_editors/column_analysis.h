#pragma once
// Column analysis: one column alone, modelled as a single pile without
// soil, with springs and loads at its two ends (node 1 at the top, the
// pile's last node at the bottom). The main menu's Column box; leaving it
// with section, end springs and end loads all set commits the column model.
#include <cstdint>

#include "zandor/pre_model/main_menu.h"

namespace zandor::pre_editors {

// The Column box. A model that is not yet a column model is replaced only
// after the user agrees.
void column_analysis_menu(pre_model::PreSession& s);

// The explanation box, until the user clicks in it.
void show_column_intro(toolkit::Graphics& g);

// The model made a one-pile column without soil (length typed on a first
// visit: 0 or less becomes 100.0; a width of 0 or less 10.0); a first visit
// empties the load and spring list.
void column_properties(toolkit::Graphics& g, pre_model::PreModel& m, int column_model_defined);

// The editing copy back into the model's section, pile and layout values.
void commit_column_model(pre_model::PreModel& m);

// The end loads of the current case and the end springs.
void column_loads_menu(pre_model::PreSession& s);
void column_load_form(pre_model::PreSession& s);
void column_springs_menu(pre_model::PreSession& s);
void column_spring_form(pre_model::PreSession& s);

// The column's bottom node: the single pile's last node.
std::int32_t column_bottom_node(const pre_model::PreModel& m);

}  // namespace zandor::pre_editors
