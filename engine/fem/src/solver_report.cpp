#include "zandor/fem/solver_report.h"

#include <string_view>

#include "zandor/common/diagnostics.h"
#include "zandor/common/fortran_format.h"
#include "zandor/fem/pcg.h"

namespace zandor::fem {

namespace {

constexpr std::string_view zero_diagonal_layout = "(' EQUATION #',I4,' DIAGONAL TERM =',E15.7)";
constexpr std::string_view zero_pivot_layout = "(' EQUATION #',I4,' DIAG DEVEL =',E15.7)";

}  // namespace

void report_skyline_messages(DiagnosticSink& sink, std::span<const SkylineMessage> messages) {
  for (const SkylineMessage& m : messages) {
    const std::string_view layout =
        m.kind == SkylineMessage::Kind::zero_diagonal ? zero_diagonal_layout : zero_pivot_layout;
    // One entry per line: each line has its own page check, as a long list
    // of pivots runs on over the page end.
    sink.warning(message_lines(layout, {m.equation + 1, m.value}));
  }
}

void report_pcg_result(DiagnosticSink& sink, const PcgResult& result) {
  report_skyline_messages(sink, result.preconditioner.messages);
  if (result.converged()) sink.note({list_line({"# cycles= ", result.cycles})}, Shown::screen_only);
}

}  // namespace zandor::fem
