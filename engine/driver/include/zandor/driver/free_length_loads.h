#pragma once
// The FREELD section: concentrated loads on the nodes of the piles' free-length
// chains, given once as a pattern per load case and multiplied for every pile
// by its own intensity factor.
//
// `FreeLengthLoads` storage: blocks of N = 6 (NSUB + 1) values, one per pile
// and load case, the piles of a case one after the other and the cases one
// after the other: row r (0-based) of pile p, case c (both 1-based) is at
// r + N ((p - 1) + NPILE (c - 1)). Free-length node n (1 just below the cap,
// NSUB at the ground) owns rows 6 (n - 1) .. 6 n - 1 in the pile order axial,
// X, Y, torsion, about X, about Y; the last six rows (the head) stay zero.
#include <optional>
#include <span>

#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/fem/free_length.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class DiagnosticSink;
class Report;
}  // namespace zandor

namespace zandor::driver {

// Clears the load table (N x NPILE x NLOAD) and the NPILE intensity factors,
// then takes the FREELD section when there is one (its lines' messages told
// to `echo` as their values are taken) and echoes it. Returns true when the
// section was found. Stops the run for a node above NSUB, for a load
// case outside 1..NLOAD and for one past the first `given` cases, a load
// combination, which is formed from the given cases' loads.
bool read_free_length_loads(const std::optional<deck::FreeLengthSection>& section, ReaderEcho& echo,
                            DiagnosticSink& sink, Report& report, model::UnitsOption units,
                            std::span<double> loads, std::span<double> factors, int nsub, int npile,
                            int nload, int given);

// Sizes the free-length chain of the piles of `group` (mesh.nsub
// sub-elements, the group's head fixity; fem::size_free_length_mesh), takes
// the FREELD section into its load table and factors, and sets
// mesh.load_switch: 0 when the section was found, 1 otherwise. Called only
// when a chain exists.
fem::FreeLengthArrays setup_free_length_mesh(const std::optional<deck::FreeLengthSection>& section, ReaderEcho& echo,
                                             DiagnosticSink& sink, Report& report,
                                             model::UnitsOption units, fem::PileFreeLengthMesh& mesh,
                                             const model::PileMesh& group, int nload, int given);

}  // namespace zandor::driver
