#include "zandor/deck/held_messages.h"

#include <sstream>
#include <utility>

namespace zandor::deck {

void HoldingEcho::screen(std::string_view line) { held_.push_back({false, {std::string(line)}}); }

void HoldingEcho::report(std::span<const std::string> lines) {
  held_.push_back({true, std::vector<std::string>(lines.begin(), lines.end())});
}

HeldMessages HoldingEcho::take() { return std::exchange(held_, {}); }

HeldMessages end_of_file_messages() {
  std::istringstream empty;
  HoldingEcho echo;
  FreeFormatReader reader(empty, echo);
  reader.read_card();
  return echo.take();
}

void replay(const HeldMessages& messages, ReaderEcho& echo) {
  for (const HeldMessage& m : messages) {
    if (m.to_report) {
      echo.report(m.lines);
    } else {
      for (const std::string& line : m.lines) echo.screen(line);
    }
  }
}

}  // namespace zandor::deck
