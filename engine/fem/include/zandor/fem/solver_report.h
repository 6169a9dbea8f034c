#pragma once
// Printing what the equation solvers met: the skyline's zero-diagonal and
// zero-pivot lines and the conjugate-gradient cycle count. The solvers return
// these as data; the caller hands them to the run's diagnostics sink here, in
// the order they were met.
#include <span>

#include "zandor/fem/skyline.h"

namespace zandor {
class DiagnosticSink;
}

namespace zandor::fem {

struct PcgResult;

// Each message as a one-line warning (screen, then the report, kept on a
// page and counted):
//   zero diagonal: " EQUATION #",I4," DIAGONAL TERM =",E15.7
//   zero pivot:    " EQUATION #",I4," DIAG DEVEL =",E15.7
// with the equation counted from 1.
void report_skyline_messages(DiagnosticSink& sink, std::span<const SkylineMessage> messages);

// The preconditioner's messages, then, when the iteration converged (or its
// residual vanished), "# cycles= " with the cycle count list-directed, on the
// screen only. A run stopped by the cycle cap or a breakdown prints no count.
void report_pcg_result(DiagnosticSink& sink, const PcgResult& result);

}  // namespace zandor::fem
