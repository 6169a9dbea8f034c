/*
 * Reads the input deck; its run-control block is read first, through a callback, and the settings
 * derived from it steer how the rest of the deck is read. A value too large for the store stops
 * the run with a message.
 */
#include "zandor/driver/run_stages.h"
#include "zandor/deck/stored_value_stop.h"
#include "zandor/model/unit_factors.h"

namespace zandor::driver {

deck::DeckSettings deck_settings(const model::RunBlocks& b) {
  return {.units = static_cast<int>(b.control.units),
          .mode = static_cast<int>(b.analysis.mode),
          .numlc = b.run.numlc,
          .nlopt = b.run.nlopt,
          .nodes_per_pile = b.run.nodes_per_pile,
          .stiffness_run = b.run.stiffness_run != 0,
          .ksi_per_stress_unit = model::unit::stress_unit_in_ksi(b.control.units)};
}

RunInput read_deck_stage(Services& run, std::istream& input) {
  RunInput out;
  try {
    // read_deck calls this with the control block; out.blocks is filled before the settings are
    // returned, so it is set whenever the deck reading finishes.
    out.deck = deck::read_deck(input, [&run, &out](const deck::RunControlDeck& control) {
      out.blocks = read_control_stage(run, control);
      return deck_settings(out.blocks);
    });
  } catch (const ValueBeyondStore& refused) {
    deck::stored_value_stop(refused).stop(run.sink);
  }
  return out;
}

}  // namespace zandor::driver
