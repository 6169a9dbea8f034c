#pragma once
// The structure header and line of the deck as the structure counts: the
// kind, N=, J=, C=, B=, W=, S=, T=, P= and V=.
#include <cstdint>
#include <limits>

#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/model/run_blocks.h"

namespace zandor::driver {

model::StructureType structure_type(deck::StructureKind kind);

// Takes N=, J=, C=, B=, W=, T=, P=, V= into `s` (W, the pad offset and
// spacings times 12 in units option 3) and applies the taper counts and the
// bearing-pad subdivisions (a span takes at least 4 elements and 3 per pad
// spacing; so does a cantilever when there are two pads or more); returns
// the material option J (1 linear, 2 nonlinear sections, 3 linear with
// sections). A material option other than 1, 2 or 3, a negative count, or
// more bearing pads than `free_words` (the store left) can hold stops the
// run. The line's messages are told to `echo` as each key is taken, the
// card's own first.
int structure_line_input(const deck::StructureLine& line, model::UnitsOption units, model::StructureControl& s,
                         DiagnosticSink& sink, ReaderEcho& echo,
                         std::int64_t free_words = std::numeric_limits<std::int64_t>::max());

}  // namespace zandor::driver
