#include <algorithm>
#include <cstdint>
#include <string>

#include "zandor/driver/command_line.h"
#include "zandor/driver/run_control_input.h"
#include "zandor/driver/run_stages.h"

namespace zandor::driver {

model::RunBlocks read_control_stage(Services& run, const deck::RunControlDeck& control) {
  model::RunBlocks blocks;
  read_run_control(control, run.sink, blocks);
  // Each load case takes a column of the load table over every pile
  // equation, so even one pile bounds the count a store can carry: a count
  // past the largest store stops here, before the sections that size arrays
  // by it. A smaller store is checked with the whole run, which names the m:
  // the run needs.
  const model::RunControl& r = blocks.run;
  const std::int64_t one_pile = 6 * std::int64_t{r.nodes_per_pile};
  const std::int64_t words = saturating_product({one_pile, std::max<std::int64_t>(r.numlc, 1)});
  if (words > store_words(largest_store_megabytes)) {
    run.store.require(run.sink,
                      "Load table of " + std::to_string(r.numlc) + " load cases (NUMLC) for one pile of " +
                          std::to_string(r.nodes_per_pile) + " nodes",
                      words, StoreType::reals);
  }
  return blocks;
}

}  // namespace zandor::driver
