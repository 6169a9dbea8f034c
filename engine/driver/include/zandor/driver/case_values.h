#pragma once
// A member-load line of a wall or mast: one value per load case under one key
// (a sound wall's L= pressures, a mast's C= and A= line loads, a retaining
// wall's L= factors).
#include <string_view>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"

namespace zandor {
class DiagnosticSink;
}  // namespace zandor

namespace zandor::driver {

// The `nload` values of the line (0.0 where none is given), its messages told
// to `echo`. The cases after the first `given` are the load combinations,
// formed from the given cases' values: a value typed for one of them stops
// the run (stop_for_combination_case, naming the line as `what`).
std::vector<double> case_values(const deck::CaseValuesLine& line, ReaderEcho& echo, DiagnosticSink& sink,
                                std::string_view what, int nload, int given);

}  // namespace zandor::driver
