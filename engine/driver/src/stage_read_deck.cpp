#include <fstream>

#include "zandor/driver/run_stages.h"

namespace zandor::driver {

deck::InputDeck read_deck_stage(const RunContext& run) {
  const model::RunBlocks& b = run.blocks;
  const deck::DeckSettings settings{.units = static_cast<int>(b.control.units),
                                    .mode = static_cast<int>(b.analysis.mode),
                                    .numlc = b.run.numlc,
                                    .nlopt = b.run.nlopt,
                                    .nodes_per_pile = b.run.nodes_per_pile,
                                    .stiffness_run = b.run.stiffness_run != 0};
  std::ifstream in(run.input_path, std::ios::binary);
  return deck::read_deck(in, settings);
}

}  // namespace zandor::driver
