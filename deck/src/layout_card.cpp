#include "layout_card.h"

#include <algorithm>
#include <cmath>

#include "zandor/deck/card_layout.h"

namespace zandor::deck::detail {

void LayoutCard::Part::add(std::string_view items) {
  if (items.empty()) return;
  if (!layout.empty()) layout += ',';
  layout += items;
}

LayoutCard& LayoutCard::text(std::string_view items) {
  main_.add(items);
  return *this;
}

LayoutCard& LayoutCard::key(std::string_view head, std::string_view field, const Key<int>& key) {
  if (!key.given()) return *this;
  main_.add(head);
  main_.add(field);
  main_.values.emplace_back(*key.value);
  return *this;
}

LayoutCard& LayoutCard::key(std::string_view head, std::string_view field, const Key<double>& key) {
  if (!key.given()) return *this;
  main_.add(head);
  main_.add(field);
  main_.values.emplace_back(*key.value);
  return *this;
}

LayoutCard& LayoutCard::ints(std::string_view head, std::string_view field, std::string_view between,
                             const Key<std::vector<int>>& key, std::size_t fields) {
  if (!key.given()) return *this;
  const std::vector<int>& v = *key.value;
  std::size_t n = v.size();
  while (n > fields && v[n - 1] == 0) --n;
  const bool zeros = head.empty() && std::all_of(v.begin(), v.end(), [](int x) { return x == 0; });
  Part& part = zeros ? zeros_ : main_;
  part.add(head);
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0) part.add(between);
    part.add(field);
    part.values.emplace_back(v[k]);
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
    if (k == 0 && !count_field.empty() && x == std::trunc(x) && std::abs(x) <= 999.0 && !std::signbit(x)) {
      part.add(count_field);
      part.values.emplace_back(static_cast<int>(x));
    } else {
      part.add(field);
      part.values.emplace_back(x);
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
    if (w.empty()) break;
    if (!first) main_.add("' '");
    main_.add("A");
    main_.values.emplace_back(w);
    first = false;
  }
  return *this;
}

void LayoutCard::write(std::ostream& out, const CardMessages& card) const {
  write_comment_cards(out, card.messages);
  if (empty()) {
    out << ":\n";
    return;
  }
  Part whole = zeros_;
  for (const Part* p : {&main_, &last_}) {
    whole.add(p->layout);
    whole.values.insert(whole.values.end(), p->values.begin(), p->values.end());
  }
  put_line(out, "(" + whole.layout + ")", whole.values, ReadBack::exact);
}

void write_comment_cards(std::ostream& out, const HeldMessages& messages) {
  for (const std::string& c : comment_cards(messages)) out << c << '\n';
}

}  // namespace zandor::deck::detail
