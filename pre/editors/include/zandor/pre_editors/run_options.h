#pragma once
// The run-wide options of the model: the nonlinear iteration limit and
// tolerance with the summary-output answer, and the eleven print switches.
#include <array>
#include <string>

#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// The Control menu until "Main Menu   ". An iteration count is rounded to
// the nearest whole number (halves away from zero) and kept only when above
// 0; a tolerance is asked again until it is positive. True when the
// iteration limit or the tolerance changed, the two values the input file
// carries.
bool control_menu(toolkit::Graphics& g, pre_model::ModelControl& control);

// The Print Options list until "   Main Menu"; each of entries 1 to 11
// turns over the switch of the PRINT key in the same place of
// L M D O S P T F C B I.
void print_options_menu(toolkit::Graphics& g, pre_model::PrePrintFlags& flags);

// The twelve entries of the list for switches +1 (on) or -1 (off): the
// label padded to 17 characters and "Yes" or "No ".
std::array<std::string, 12> print_option_entries(const std::array<int, 11>& switches);

}  // namespace zandor::pre_editors
