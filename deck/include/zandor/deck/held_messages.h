#pragma once
// The reader's messages of one section, held from the moment the whole file
// is parsed until the run reaches that section: a bad card is told where the
// section's echo stands in the report, not ahead of everything.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/held_message.h"

namespace zandor::deck {

// A reader echo that keeps what it is told, in order, comment cards too: a
// record holds the comments before each of its cards with that card's
// messages.
class HoldingEcho final : public ReaderEcho {
 public:
  void screen(std::string_view line) override;
  void report(std::span<const std::string> lines) override;
  void comment(std::string_view card) override;
  // What was told since the last take, which starts a new list.
  HeldMessages take();

 private:
  HeldMessages held_;
};

// What the reader says of a card read past the end of the file: a run that
// goes on reading there hears it again for every card it reads.
HeldMessages end_of_file_messages();

}  // namespace zandor::deck
