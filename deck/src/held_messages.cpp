/*
 * Holds what the input reader echoes so that a card's messages can be kept with it, shown later or
 * written back. HoldingEcho records each screen line, report and comment card in arrival order
 * until take() hands them over and clears the store. replay sends all but the comments to another
 * echo, and comment_cards keeps only the comments. misplaced_header recovers a section header that
 * the reader took for a comment.
 */
#include "zandor/deck/held_messages.h"

#include "zandor/deck/held_key.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

namespace zandor::deck {

void HoldingEcho::screen(std::string_view line) { held_.push_back({false, {std::string(line)}}); }

void HoldingEcho::report(std::span<const std::string> lines) {
  held_.push_back({true, std::vector<std::string>(lines.begin(), lines.end())});
}

void HoldingEcho::comment(std::string_view card) { held_.push_back({false, {std::string(card)}, true}); }

// take leaves the store empty, so each card's messages are handed out once.
HeldMessages HoldingEcho::take() { return std::exchange(held_, {}); }

HeldMessages end_of_file_messages() {
  // A read on an empty stream captures what the reader echoes at end of file.
  std::istringstream empty;
  HoldingEcho echo;
  FreeFormatReader reader(empty, echo);
  reader.read_card();
  return echo.take();
}

void replay(const HeldMessages& messages, ReaderEcho& echo) {
  for (const HeldMessage& m : messages) {
    if (m.comment) continue;
    if (m.to_report) {
      echo.report(m.lines);
    } else {
      for (const std::string& line : m.lines) echo.screen(line);
    }
  }
}

// The card's own header wins. Otherwise a header starting with C in column 1 was read as a comment
// card, so a single-word comment that spells such a header and names a section key is taken as the
// header.
std::string misplaced_header(const CardMessages& card) {
  if (!card.header.empty()) return card.header;
  for (const HeldMessage& m : card.messages) {
    if (!m.comment || m.lines.empty()) continue;
    const std::string& text = m.lines.front();
    const std::size_t start = text.find_first_not_of(' ');
    const bool one_word = start != std::string::npos && text.find(' ', start) == std::string::npos;
    if (one_word && spells_c_header(text) && !section_header_key(text).empty()) return text;
  }
  return {};
}

Message missing_group_words(std::string_view group, int number, std::string_view card) {
  std::string text(card);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const std::size_t start = text.find_first_not_of(' ');
  const std::string key(section_header_key(text));
  Message m;
  m.blank()
      .fmt("(' *** ERROR - ',A,' PROPERTY GROUP',I4,' : THE SECTION HEADER ',A,"
           "' STANDS WHERE A LINE OF THE GROUP IS EXPECTED')",
           {std::string(group), number, start == std::string::npos ? key : text.substr(start)})
      .text(" The group is missing or short: give its lines before the section's header")
      .text(" " + text)
      .blank();
  return m;
}

bool spells_c_header(std::string_view card) {
  // Only the first six columns are upper-cased and checked, so a card with a leading blank never
  // matches.
  std::string head(card.substr(0, std::min<std::size_t>(card.size(), 6)));
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::string_view key : {"CAP", "COLUMN", "COMBIN", "CONTRO"})
    if (head.starts_with(key)) return true;
  return false;
}

std::vector<std::string> comment_cards(const HeldMessages& messages) {
  std::vector<std::string> cards;
  for (const HeldMessage& m : messages)
    if (m.comment) cards.insert(cards.end(), m.lines.begin(), m.lines.end());
  return cards;
}

}  // namespace zandor::deck
