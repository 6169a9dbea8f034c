#include "zandor/fem/solver_report.h"

#include <string_view>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/fem/pcg.h"

namespace zandor::fem {

namespace {

constexpr std::string_view zero_diagonal_layout = "(' EQUATION #',I4,' DIAGONAL TERM =',E15.7)";
constexpr std::string_view zero_pivot_layout = "(' EQUATION #',I4,' DIAG DEVEL =',E15.7)";

}  // namespace

void report_skyline_messages(EngineIo& io, std::span<const SkylineMessage> messages) {
  for (const SkylineMessage& m : messages) {
    const std::string_view layout =
        m.kind == SkylineMessage::Kind::zero_diagonal ? zero_diagonal_layout : zero_pivot_layout;
    write_fmt(io.screen, layout, {m.equation + 1, m.value});
    io.report.page_rule(1, 1);
    io.report.write(layout, {m.equation + 1, m.value});
  }
}

void report_pcg_result(EngineIo& io, const PcgResult& result) {
  report_skyline_messages(io, result.preconditioner.messages);
  if (result.converged()) write_list(io.screen, {"# cycles= ", result.cycles});
}

}  // namespace zandor::fem
