#pragma once
// The input file's section headers, as the reader finds them: what a card
// must spell to open a section. Apart from the reader itself, so that a
// library that takes its values from the deck can name a header it meets
// without the reader.
#include <array>
#include <string_view>

namespace zandor {

// A header is looked for in a line's first ten columns only.
inline constexpr int section_header_columns = 10;

// The keys of every section a program looks for.
inline constexpr std::array<std::string_view, 19> section_header_keys = {
    "PROBLE", "PRINT", "CONTRO", "COMBIN", "PILE", "SOIL", "COLUMN", "MISSIN", "BATTER", "LOAD",
    "CAP", "FREELD", "REMOVE", "BOUNDA", "STRUCT", "RETAIN", "SOUND", "MAST", "SPRING"};

// The key of the section whose header the card spells, as find_section
// finds it (PILE finds PILECAP): its first word, after leading blanks within
// the first ten columns, begins with a section's key and is no key of a
// value (no '=' after it). Empty for any other card.
std::string_view section_header_key(std::string_view card);

}  // namespace zandor
