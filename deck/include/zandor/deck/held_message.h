#pragma once
// A reader message held with the value it belongs to, as plain data: what a
// record needs to carry its messages without the reader itself.
#include <string>
#include <vector>

namespace zandor {
class ReaderEcho;
}

namespace zandor::deck {

struct HeldMessage {
  bool to_report = false;          // false: one screen line
  std::vector<std::string> lines;  // report lines stay together on one page
  bool operator==(const HeldMessage&) const = default;
};

using HeldMessages = std::vector<HeldMessage>;

// Tells the held messages again, in their order, to the echo that was meant
// to hear them.
void replay(const HeldMessages& messages, ReaderEcho& echo);

}  // namespace zandor::deck
