#pragma once
// The stiffness option: the model becomes a foundation-stiffness run, in
// which the engine derives the equivalent stiffness of the piles and cap,
// with no pier, from six load cases built out of one line of six loads at a
// node in the centre of the cap. Switching it on explains it, warns that the
// pier and its loads go, replaces the pier by the stiffness frame,
// regenerates the model and asks for the six loads; switching it off clears
// the flag only.
#include <cstdint>

#include "zandor/pre_model/main_menu.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// The main menu's "Stiffness" box, on the session's window (which must be
// set); it regenerates through the session's hooks.
void stiffness_option_menu(pre_model::PreSession& s);

// The screen that explains the option, until a click in its box.
void show_stiffness_intro(toolkit::Graphics& g);

// The node the six loads go on: the node after the cap grid, at the cap's
// centre, or node 1 for a single row or column of piles.
std::int32_t stiffness_load_node(const pre_model::PileGridParameters& grid);

}  // namespace zandor::pre_editors
