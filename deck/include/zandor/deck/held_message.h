#pragma once
// A reader message held with the value it belongs to, as plain data: what a
// record needs to carry its messages without the reader itself.
#include <string>
#include <string_view>
#include <vector>

namespace zandor {
class ReaderEcho;
}

namespace zandor::deck {

struct HeldMessage {
  bool to_report = false;          // false: one screen line
  std::vector<std::string> lines;  // report lines stay together on one page
  // A comment card passed before the card, its text as the file has it in
  // `lines`: kept for a program that shows comments with what they stand
  // before; the reader told nothing of it beyond what its other messages
  // say.
  bool comment = false;
  bool operator==(const HeldMessage&) const = default;
};

using HeldMessages = std::vector<HeldMessage>;

// Tells the held messages again, in their order, to the echo that was meant
// to hear them. Comment cards are not told: whatever the reader said of
// them stands as its own message.
void replay(const HeldMessages& messages, ReaderEcho& echo);

// The comment cards among the messages, in the file's order, as the file
// has them.
std::vector<std::string> comment_cards(const HeldMessages& messages);

// Whether a card the reader passed as a comment (column 1 holds C) spells in
// its first six columns the header of a section beginning with C (CAP,
// COLUMN, COMBINATION, CONTROL): written straight after a section's last
// line, it is that header, as the engine finds its sections by these letters.
bool spells_c_header(std::string_view card);

}  // namespace zandor::deck
