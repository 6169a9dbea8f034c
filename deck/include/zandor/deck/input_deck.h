#pragma once
// The input file as typed values, one record per section, parsed once and held
// as read (in the file's units; converting them is the reader's caller's one
// step). The engine builds its model from it; the same records are written
// back in the file's layout.
#include <functional>
#include <iosfwd>
#include <istream>

#include "zandor/common/input_reader.h"
#include "zandor/deck/deck_settings.h"
#include "zandor/deck/pile_deck.h"
#include "zandor/deck/run_control_deck.h"
#include "zandor/deck/structure_deck.h"

namespace zandor::deck {

struct InputDeck {
  RunControlDeck control;
  DeckSettings settings;
  PileDeck foundation;
  StructureDeck structure;
  bool operator==(const InputDeck&) const = default;
};

// What the run-control records decide about reading the rest of the file.
// A run that cannot go on past them stops there (it throws), before any later
// section is read.
using SettingsOfControl = std::function<DeckSettings(const RunControlDeck&)>;

// Every section, read from the start of `in` with readers of their own:
// the run-control sections first, then, with the settings they give, the
// rest. The readers rewind `in` to find each section, so no one else may
// read it meanwhile. The reader's messages are held in the records, to be
// told when the run reaches their section.
InputDeck read_deck(std::istream& in, const SettingsOfControl& settings_of, const ReaderOptions& options = {});
// The same with settings fixed beforehand.
InputDeck read_deck(std::istream& in, const DeckSettings& settings, const ReaderOptions& options = {});

// The sections in the file's layout, the run-control sections first.
void write_deck(const InputDeck& deck, std::ostream& out);

}  // namespace zandor::deck
