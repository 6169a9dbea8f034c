#include "zandor/driver/run_stages.h"
#include "zandor/section/section_input.h"

namespace zandor::driver {

deck::DeckSettings deck_settings(const model::RunBlocks& b) {
  return {.units = static_cast<int>(b.control.units),
          .mode = static_cast<int>(b.analysis.mode),
          .numlc = b.run.numlc,
          .nlopt = b.run.nlopt,
          .nodes_per_pile = b.run.nodes_per_pile,
          .stiffness_run = b.run.stiffness_run != 0};
}

deck::PassSegmentGroups pile_group_passer(const model::RunBlocks& b) {
  return [nlopt = b.run.nlopt, units = b.control.units](FreeFormatReader& reader, int groups) {
    return section::pass_pile_segments(reader, nlopt, units, groups);
  };
}

deck::InputDeck read_deck_stage(RunContext& run) {
  // The segment groups are passed with what the control records gave, known
  // only once the run has taken them.
  const deck::PassSegmentGroups pass_groups = [&blocks = run.blocks](FreeFormatReader& reader, int groups) {
    return pile_group_passer(blocks)(reader, groups);
  };
  return deck::read_deck(
      run.input,
      [&run](const deck::RunControlDeck& control) {
        read_control_stage(run, control);
        return deck_settings(run.blocks);
      },
      pass_groups);
}

}  // namespace zandor::driver
