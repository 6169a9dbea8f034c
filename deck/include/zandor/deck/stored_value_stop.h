#pragma once
// A real of the input file that no 4-byte real holds: both programs keep a
// model's values in 4-byte reals (the engine's result files, Zandor_gen's
// model), so a value beyond the largest of them, 3.40282E+38, or beyond it
// once feet are taken to inches, would run to non-finite results or be
// saved as a word in place of a number. The reader refuses it wherever it
// stands (ValueBeyondStore); the engine stops with these words and Retrieve
// refuses the file with them.
#include <string>

#include "zandor/common/input_reader.h"
#include "zandor/common/message.h"
#include "zandor/deck/run_control_deck.h"

namespace zandor::deck {

// The reader's store_scale under the run's control lines: 12 where the file
// is in the mixed English units (lengths in feet, held in inches), 1
// otherwise. Every other conversion of that option divides.
double store_scale(const RunControlDeck& control);

// The section's name as the manual gives it, from the (up to six) letters
// the reader searches by (CONTRO is CONTROL).
std::string section_name(const std::string& key);

// The stop: the key (or "A positional value"), the section, the value and
// the input line.
Message stored_value_stop(const ValueBeyondStore& refused);

}  // namespace zandor::deck
