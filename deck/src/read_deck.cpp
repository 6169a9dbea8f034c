/*
 * Reads a whole input deck from one stream. Run control is read first with a shared reader and
 * echo, the settings and the store scale are derived from it, and then the pile foundation and the
 * structure are read in that order.
 */
#include "zandor/deck/input_deck.h"
#include "zandor/deck/stored_value_stop.h"

namespace zandor::deck {

InputDeck read_deck(std::istream& in, const SettingsOfControl& settings_of, const ReaderOptions& options) {
  HoldingEcho echo;
  FreeFormatReader reader(in, echo, options);
  InputDeck deck;
  deck.control = read_run_control_deck(reader, echo);
  deck.settings = settings_of(deck.control);
  ReaderOptions scaled = options;
  // The scale is set on the shared reader and on the options the pile section's own readers are
  // built from.
  scaled.store_scale = store_scale(deck.control);
  reader.set_store_scale(scaled.store_scale);
  deck.foundation = read_pile_deck(in, echo, deck.settings, scaled);
  deck.structure = read_structure_deck(reader, echo, deck.settings);
  return deck;
}

InputDeck read_deck(std::istream& in, const DeckSettings& settings, const ReaderOptions& options) {
  // The given settings are used whatever the run control holds.
  return read_deck(in, [&settings](const RunControlDeck&) { return settings; }, options);
}

}  // namespace zandor::deck
