#pragma once
// Printing what the equation solvers met: the skyline's zero-diagonal and
// zero-pivot lines and the conjugate-gradient cycle count. The solvers return
// these as data; the caller prints them here, in the order they were met.
#include <span>

#include "zandor/fem/skyline.h"

namespace zandor {
struct EngineIo;
}

namespace zandor::fem {

struct PcgResult;

// Each message as one line, to the screen and then, after the report's page
// check for one line, to the report:
//   zero diagonal: " EQUATION #",I4," DIAGONAL TERM =",E15.7
//   zero pivot:    " EQUATION #",I4," DIAG DEVEL =",E15.7
// with the equation counted from 1.
void report_skyline_messages(EngineIo& io, std::span<const SkylineMessage> messages);

// The preconditioner's messages, then, when the iteration converged (or its
// residual vanished), "# cycles= " with the cycle count list-directed to the
// screen. A run stopped by the cycle cap or a breakdown prints no count.
void report_pcg_result(EngineIo& io, const PcgResult& result);

}  // namespace zandor::fem
