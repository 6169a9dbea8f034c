#include "zandor/driver/engine_main.h"

#include <iostream>

namespace zandor::driver {

// Placeholder until start-up lands: prints what the engine will be.
int engine_main(int, char**) {
  std::cout << " ZANDOR analysis engine\n";
  return 0;
}

}  // namespace zandor::driver
