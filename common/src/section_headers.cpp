#include "zandor/common/section_headers.h"

#include <array>
#include <string>

namespace zandor {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string_view section_header_key(std::string_view card) {
  const std::size_t start = card.find_first_not_of(' ');
  // A blank card, or one whose text begins at or past section_header_columns, names no section.
  if (start == std::string_view::npos || start >= static_cast<std::size_t>(section_header_columns)) return {};
  std::size_t end = start;
  while (end < card.size() && card[end] != ' ' && card[end] != ',' && card[end] != '=') ++end;
  std::size_t next = end;
  while (next < card.size() && card[next] == ' ') ++next;
  // A word followed, after any blanks, by '=' is an assignment, not a header.
  if (next < card.size() && card[next] == '=') return {};
  std::string word(card.substr(start, end - start));
  for (char& c : word) c = upper(c);
  for (std::string_view key : section_header_keys) {
    // A key counts only if it fits in the header columns from the word's start; the word need only
    // begin with it, and the first such key in section_header_keys wins.
    if (start + key.size() <= static_cast<std::size_t>(section_header_columns) && word.starts_with(key)) return key;
  }
  return {};
}

}  // namespace zandor
