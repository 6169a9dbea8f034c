#pragma once
// A member-load line of a wall or mast: one value per load case under one key
// (a sound wall's L= pressures, a mast's C= and A= line loads, a retaining
// wall's L= factors).
#include <string_view>
#include <vector>

namespace zandor {
class DiagnosticSink;
class FreeFormatReader;
}  // namespace zandor

namespace zandor::driver {

// Reads the next card and the `nload` values of `key` on it (0.0 where none is
// given). The cases after the first `given` are the load combinations, formed
// from the given cases' values: a value typed for one of them stops the run
// (stop_for_combination_case, naming the line as `what`).
std::vector<double> read_case_values(FreeFormatReader& reader, DiagnosticSink& sink, char key,
                                     std::string_view what, int nload, int given);

}  // namespace zandor::driver
