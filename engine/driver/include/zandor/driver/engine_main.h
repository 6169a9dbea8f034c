#pragma once

namespace zandor::driver {

// The whole engine run; returns the process exit status.
int engine_main(int argc, char** argv);

}  // namespace zandor::driver
