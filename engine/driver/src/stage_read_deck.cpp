#include <fstream>

#include "zandor/driver/run_stages.h"

namespace zandor::driver {

deck::DeckSettings deck_settings(const model::RunBlocks& b) {
  return {.units = static_cast<int>(b.control.units),
          .mode = static_cast<int>(b.analysis.mode),
          .numlc = b.run.numlc,
          .nlopt = b.run.nlopt,
          .nodes_per_pile = b.run.nodes_per_pile,
          .stiffness_run = b.run.stiffness_run != 0};
}

deck::InputDeck read_deck_stage(const RunContext& run) {
  std::ifstream in(run.input_path, std::ios::binary);
  return deck::read_deck(in, deck_settings(run.blocks));
}

}  // namespace zandor::driver
