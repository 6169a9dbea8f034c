#include "zandor/driver/run_control_input.h"
#include "zandor/driver/run_stages.h"

namespace zandor::driver {

void read_control_stage(RunContext& run) {
  read_run_control(*run.reader, run.sink, run.blocks);
}

}  // namespace zandor::driver
