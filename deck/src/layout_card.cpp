/*
 * Builds one card's text piece by piece as Fortran-style formatted fields, then writes it squeezed
 * and wrapped. Each builder call formats its items at once into one of three parts. zeros_ takes
 * all-zero positional integers, last_ takes a short real list that must end the card, and main_
 * takes the rest. write joins the parts in that order after the card's held comment cards.
 */
#include "layout_card.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "zandor/deck/card_layout.h"

namespace zandor::deck::detail {

void LayoutCard::Part::add(std::string_view items, std::span<const FieldArg> values) {
  // Empty items leave the part unfilled, so a missing head or separator never makes a card count
  // as holding something.
  if (items.empty()) return;
  filled = true;
  text += format_data_line("(" + std::string(items) + ")", values);
}

void LayoutCard::Part::add_field(std::string_view descriptor, const FieldArg& value) {
  std::string d(descriptor);
  // An integer too wide for its field is widened: the layout's overflow
  // form is a real, which an integer key does not read as the value.
  if (const auto* i = std::get_if<std::int64_t>(&value.values().front()); i != nullptr && d[0] == 'I') {
    const std::string digits = std::to_string(*i);
    // For example, 123456 in I5 has six digits, so the field becomes I7.
    if (digits.size() > static_cast<std::size_t>(std::stoi(d.substr(1)))) d = "I" + std::to_string(digits.size() + 1);
  }
  add(d, std::span<const FieldArg>(&value, 1));
}

LayoutCard& LayoutCard::text(std::string_view items, std::initializer_list<FieldArg> values) {
  main_.add(items, std::span<const FieldArg>(values.begin(), values.size()));
  return *this;
}

LayoutCard& LayoutCard::field(std::string_view descriptor, const FieldArg& value) {
  main_.add_field(descriptor, value);
  return *this;
}

LayoutCard& LayoutCard::whole(std::string_view int_descriptor, double value, std::string_view real_descriptor) {
  // A negative zero goes out as a real to keep its sign. 3.0 becomes the integer 3, while 2.5 goes
  // out as the real.
  const bool is_whole = value == std::trunc(value) && std::abs(value) <= std::numeric_limits<int>::max() &&
                        !(value == 0.0 && std::signbit(value));
  return is_whole ? field(int_descriptor, static_cast<long long>(value)) : field(real_descriptor, value);
}

LayoutCard& LayoutCard::values(std::string_view descriptor, std::span<const double> values) {
  for (const double v : values) field(descriptor, v);
  return *this;
}

LayoutCard& LayoutCard::ints(std::string_view head, std::string_view field, std::string_view between,
                             const Key<std::vector<int>>& key, std::size_t fields) {
  if (!key.given()) return *this;
  const std::vector<int>& v = *key.value;
  std::size_t n = v.size();
  while (n > fields && v[n - 1] == 0) --n;
  const bool zeros = head.empty() && std::all_of(v.begin(), v.end(), [](int x) { return x == 0; });
  // zeros_ does not count in empty(), so a card holding only these zeros is written as ":" in
  // colon mode.
  Part& part = zeros ? zeros_ : main_;
  part.add(head);
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0) part.add(between);
    part.add_field(field, v[k]);
  }
  return *this;
}

LayoutCard& LayoutCard::reals(std::string_view head, std::string_view field, std::string_view between,
                              const Key<std::vector<double>>& key, std::size_t read,
                              std::string_view count_field, std::string_view after) {
  if (!key.given()) return *this;
  const std::vector<double>& v = *key.value;
  Part& part = v.size() < read ? last_ : main_;
  part.add(head);
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (k > 0) part.add(between);
    const double x = v[k];
    // Only a first value from 0 to 999, whole and without a minus sign (so not -0), is written as
    // a count.
    if (k == 0 && !count_field.empty() && x == std::trunc(x) && std::abs(x) <= 999.0 && !std::signbit(x)) {
      part.add_field(count_field, static_cast<int>(x));
    } else {
      part.add_field(field, x);
    }
  }
  part.add(after);
  return *this;
}

LayoutCard& LayoutCard::words(std::string_view head, const Key<std::vector<std::string>>& key) {
  if (!key.given()) return *this;
  main_.add(head);
  bool first = true;
  for (const std::string& w : *key.value) {
    // The list ends at its first empty word.
    if (w.empty()) break;
    if (!first) main_.add("' '");
    main_.add_field("A", w);
    first = false;
  }
  return *this;
}

void LayoutCard::write(std::ostream& out, const CardMessages& card) const { write(out, card.messages); }

void LayoutCard::write(std::ostream& out, const HeldMessages& held) const {
  write_comment_cards(out, held);
  write(out);
}

void LayoutCard::write(std::ostream& out) const {
  if (empty() && empty_ == EmptyCard::colon) {
    out << ":\n";
    return;
  }
  // Written whole: a card longer than the reader holds is refused where the
  // file is composed (overlong_card), never cut here into other values.
  std::string squeezed = squeeze_line(zeros_.text + main_.text + last_.text);
  // The blank keeps a leading C from turning the line into a comment card.
  if (!squeezed.empty() && (squeezed[0] == 'C' || squeezed[0] == 'c')) squeezed.insert(0, " ");
  write_wrapped_line(out, squeezed);
}

void write_comment_cards(std::ostream& out, const HeldMessages& messages) {
  for (const std::string& c : comment_cards(messages)) out << c << '\n';
}

void write_end_line(std::ostream& out, const std::vector<std::string>& closing_comments) {
  for (const std::string& c : closing_comments) out << c << '\n';
  out << ":\n";
}

}  // namespace zandor::deck::detail
