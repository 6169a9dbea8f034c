#include "layout_line.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "zandor/deck/card_layout.h"

namespace zandor::deck::detail {

LayoutLine& LayoutLine::text(std::string_view t) {
  line_ += t;
  return *this;
}

LayoutLine& LayoutLine::field(std::string_view descriptor, const FieldArg& value) {
  line_ += format_data_line("(" + std::string(descriptor) + ")", std::span<const FieldArg>(&value, 1), ReadBack::exact);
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
