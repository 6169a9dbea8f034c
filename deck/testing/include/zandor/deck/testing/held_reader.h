#pragma once
// A reader over file text whose messages are held, as the deck's parse holds
// them: for building one section's record from a few lines.
#include <sstream>
#include <string>

#include "zandor/common/input_reader.h"
#include "zandor/deck/held_messages.h"

namespace zandor::deck {

struct HeldReader {
  explicit HeldReader(std::string text, ReaderOptions options = {})
      : in(std::move(text)), reader(in, echo, options) {}
  HeldReader(const HeldReader&) = delete;
  HeldReader& operator=(const HeldReader&) = delete;

  std::istringstream in;
  HoldingEcho echo;
  FreeFormatReader reader;
};

}  // namespace zandor::deck
