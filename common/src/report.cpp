#include "zandor/common/report.h"

#include <ostream>

namespace zandor {

Report::Report(std::ostream& out, std::string input_name, RunDate date)
    : out_(out), input_name_(std::move(input_name)), date_(date) {}

std::string page_heading(std::string_view input_name, const RunDate& date, int page) {
  // A name taken from a fixed field ends at its NUL, or else before the
  // blanks that fill the field.
  std::string_view name = input_name.substr(0, input_name.find('\0'));
  if (name.size() == input_name.size()) {
    const auto last = name.find_last_not_of(' ');
    name = last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
  }
  // The name is a field of its own so that a long name widens the line instead
  // of being cut.
  std::string line = " Input File = \"";
  line += name;
  line += '"';
  const auto tail = format_lines("(' Analysis Run on ',I2,'-',I2,'-',I4,' at ',I2,':',I2,'  Page ',I5)",
                                 {date.month, date.day, date.year, date.hour, date.minute, page});
  line += tail.empty() ? std::string() : tail.front();
  return line;
}

void Report::new_page() {
  ++page_.page;
  if (page_.page > 1) {
    for (int i = 0; i < page_.lines_per_page - page_.lines_used + 1; ++i) out_ << '\n';
  }
  for (int i = 0; i < page_.margin; ++i) out_ << '\n';
  out_ << page_heading(input_name_, date_, page_.page) << "\n\n";
  page_.lines_used = page_.margin + 3;
}

bool Report::page_rule(int test, int add) {
  const bool broke = page_check_only(test);
  page_.lines_used += add;
  return broke;
}

bool Report::page_check_only(int k) {
  if (page_.lines_used + k > page_.lines_per_page - page_.margin) {
    new_page();
    return true;
  }
  return false;
}

int Report::write(std::string_view layout, std::initializer_list<FieldArg> values) {
  return write_fmt(out_, layout, values);
}

int Report::write(std::string_view layout, std::span<const FieldArg> values) {
  return write_fmt(out_, layout, values);
}

}  // namespace zandor
