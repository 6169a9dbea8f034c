#include "zandor/deck/load_type_codes.h"

#include <algorithm>

#include "zandor/deck/load_line_carry.h"

namespace zandor::deck {

std::string load_type_code(std::string_view word) {
  std::string code(word.substr(0, 3));
  code.resize(3, ' ');
  return code;
}

std::size_t LoadCaseTypeCodes::take(const Key<std::vector<std::string>>& t) {
  code_ = load_type_code(load_line_type_code(t, code_));
  const auto at = std::find(codes_.begin(), codes_.end(), code_);
  if (at != codes_.end()) return static_cast<std::size_t>(at - codes_.begin());
  codes_.push_back(code_);
  return codes_.size() - 1;
}

namespace {

// The cases whose codes a written file must place: up to the last that is
// not blank.
std::size_t placed_cases(const std::vector<std::string>& codes) {
  std::size_t n = codes.size();
  while (n > 0 && load_type_code(codes[n - 1]) == blank_load_type_code) --n;
  return n;
}

}  // namespace

bool case_holds_type_place(const std::vector<std::string>& codes, int c) {
  return c >= 1 && static_cast<std::size_t>(c) <= placed_cases(codes);
}

std::optional<std::string> case_type_word(const std::vector<std::string>& codes, int c) {
  if (!case_holds_type_place(codes, c)) return std::nullopt;
  const std::string& code = codes[static_cast<std::size_t>(c - 1)];
  // Before any T= the code in force is blank.
  if (c == 1 && load_type_code(code) == blank_load_type_code) return std::nullopt;
  return code;
}

}  // namespace zandor::deck
