#pragma once
// Reading the SOIL section into its record: apart from the record, so that
// what takes the values need not see the reader.
#include <optional>

#include "zandor/common/input_reader.h"
#include "zandor/deck/held_messages.h"
#include "zandor/deck/soil_deck.h"

namespace zandor::deck {

// A card that opens with a word not followed by '=' is the header of the next
// section (soil lines hold numbers and one-letter keys only).
bool looks_like_header(const InputCard& card);

// The lines after the header: `layers` layer groups, the tip line with its
// curve (a tip code of 5 or more), and the two SPT lines when `spt_records`
// > 0, up to the end of the file.
SoilBody read_soil_body(FreeFormatReader& reader, HoldingEcho& echo, int layers, int spt_records);

// Nothing when the file has no SOIL section.
std::optional<SoilDeck> read_soil_deck(FreeFormatReader& reader, HoldingEcho& echo);

}  // namespace zandor::deck
