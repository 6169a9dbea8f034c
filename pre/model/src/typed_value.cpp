#include "zandor/pre_model/typed_value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/deck/card_layout.h"

namespace zandor::pre_model {

namespace {

// The numbers Save keeps as read, while one runs (Zandor_gen saves from its
// one thread).
const ReadNumbers* active = nullptr;

bool number_character(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '+' || c == '-' || c == 'E' ||
         c == 'e' || c == 'D' || c == 'd';
}

// Whether the 4 bytes of `a` are those of `b` or one of their neighbours.
bool same_or_beside(double a, double b) {
  const float fa = static_cast<float>(a);
  const float fb = static_cast<float>(b);
  return fa == fb || std::nextafter(fa, fb) == fb;
}

// The part of a file's line that may hold values: none of the title and
// units lines (the two after the PROBLEM header, or the first two of a file
// of the old layout, which has no PILE header) or of a comment card, and
// nothing of a remark after ":".
std::vector<std::string_view> value_text(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t p = 0; p <= text.size();) {
    std::size_t end = text.find('\n', p);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(p, end - p));
    p = end + 1;
  }
  const auto header = [](std::string_view name) {
    return [name](std::string_view l) {
      const auto first = l.find_first_not_of(' ');
      return first != std::string_view::npos && l.substr(first).starts_with(name);
    };
  };
  const auto problem = std::find_if(lines.begin(), lines.end(), header("PROBLE"));
  const bool old_layout = std::none_of(lines.begin(), lines.end(), header("PILE"));
  std::size_t title = lines.size();  // none
  if (problem != lines.end()) {
    title = static_cast<std::size_t>(problem - lines.begin()) + 1;
  } else if (old_layout) {
    title = 0;
  }
  std::vector<std::string_view> values;
  bool continuing = false;  // the line before ended in a backslash
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view l = lines[k];
    const bool continued = l.find('\\') != std::string_view::npos;
    const bool comment = !continuing && !l.empty() && (l.front() == 'C' || l.front() == 'c');
    continuing = continued;
    if (k == title || k == title + 1 || comment) continue;
    values.push_back(l.substr(0, l.find(':')));
  }
  return values;
}

}  // namespace

ReadNumbers::ReadNumbers(std::string_view file) {
  for (const std::string_view text : value_text(file)) {
    std::size_t p = 0;
    while (p < text.size()) {
      if (!number_character(text[p])) {
        ++p;
        continue;
      }
      std::size_t end = p;
      while (end < text.size() && number_character(text[end])) ++end;
      const std::string token(text.substr(p, end - p));
      p = end;
      const char first = token.front();
      const bool starts = std::isdigit(static_cast<unsigned char>(first)) != 0 || first == '.' || first == '+' ||
                          first == '-';
      if (!starts ||
          std::none_of(token.begin(), token.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        continue;
      const double v = deck::input_value(token);
      if (std::isfinite(v)) sorted_.push_back(v);
    }
  }
  std::sort(sorted_.begin(), sorted_.end());
  sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
}

const double* ReadNumbers::as_read(double value) const {
  if (!std::isfinite(value)) return nullptr;
  // Neighbours in 4 bytes lie within 2^-23 of each other, relative.
  const double reach = std::abs(value) * 0x1p-22 + 0x1p-149;
  auto at = std::lower_bound(sorted_.begin(), sorted_.end(), value - reach);
  const double* best = nullptr;
  for (; at != sorted_.end() && *at <= value + reach; ++at) {
    if (!same_or_beside(*at, value)) continue;
    // The very 4 bytes before a neighbour's, then the nearer.
    const bool exact = static_cast<float>(*at) == static_cast<float>(value);
    const bool best_exact = best != nullptr && static_cast<float>(*best) == static_cast<float>(value);
    if (best == nullptr || (exact && !best_exact) ||
        (exact == best_exact && std::abs(*at - value) < std::abs(*best - value)))
      best = &*at;
  }
  return best;
}

void ReadNumbers::add(double value) {
  if (!std::isfinite(value)) return;
  const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), value);
  if (at == sorted_.end() || *at != value) sorted_.insert(at, value);
}

SavedAsRead::SavedAsRead(const ReadNumbers& numbers) : outer_(active) { active = &numbers; }
SavedAsRead::~SavedAsRead() { active = outer_; }

double typed_value(double value) {
  if (active != nullptr)
    if (const double* read = active->as_read(value)) return *read;
  return deck::input_value(deck::plain_real(value));
}

const HeldCells::Cell* HeldCells::find(ValuePlace place, int row, int column) const {
  for (const Cell& c : cells_)
    if (c.place == place && c.row == row && c.column == column) return &c;
  return nullptr;
}

void HeldCells::hold(ValuePlace place, int row, int column, double given) {
  for (Cell& c : cells_)
    if (c.place == place && c.row == row && c.column == column) {
      c.value = given;
      return;
    }
  cells_.push_back({place, row, column, given});
}

bool HeldCells::holds(ValuePlace place, int row, int column, float held) const {
  const Cell* c = find(place, row, column);
  return c != nullptr && static_cast<float>(c->value) == held;
}

double HeldCells::of(ValuePlace place, int row, int column, float held) const {
  return holds(place, row, column, held) ? find(place, row, column)->value : held;
}

}  // namespace zandor::pre_model
