#include "layout_line.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <variant>

#include "zandor/deck/card_layout.h"

namespace zandor::deck::detail {

LayoutLine& LayoutLine::text(std::string_view t) {
  line_ += t;
  return *this;
}

LayoutLine& LayoutLine::field(std::string_view descriptor, const FieldArg& value) {
  std::string d(descriptor);
  // An integer too wide for its field is widened: the layout's overflow
  // form is a real, which an integer key does not read as the value.
  if (const auto* i = std::get_if<std::int64_t>(&value.values().front()); i != nullptr && d[0] == 'I') {
    const std::string digits = std::to_string(*i);
    if (digits.size() > static_cast<std::size_t>(std::stoi(d.substr(1)))) d = "I" + std::to_string(digits.size() + 1);
  }
  line_ += format_data_line("(" + d + ")", std::span<const FieldArg>(&value, 1), ReadBack::exact);
  return *this;
}

LayoutLine& LayoutLine::whole(std::string_view int_descriptor, double value, std::string_view real_descriptor) {
  const bool is_whole = value == std::trunc(value) && std::abs(value) <= std::numeric_limits<int>::max() &&
                        !(value == 0.0 && std::signbit(value));
  return is_whole ? field(int_descriptor, static_cast<long long>(value)) : field(real_descriptor, value);
}

void LayoutLine::write(std::ostream& out) const {
  for (const std::string& c : comment_cards(card_.messages)) out << c << '\n';
  write_wrapped_line(out, squeeze_line(line_));
}

}  // namespace zandor::deck::detail
