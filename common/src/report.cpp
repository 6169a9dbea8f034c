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
    for (int i = 0; i < page_.lines_per_page - page_.lines_used + 1; ++i) {
      out_ << '\n';
      ++lines_written_;
    }
  }
  for (int i = 0; i < page_.margin; ++i) out_ << '\n';
  out_ << page_heading(input_name_, date_, page_.page) << "\n\n";
  lines_written_ += page_.margin + 2;
  page_.lines_used = page_.margin + 3;
}

bool Report::keep(int k) {
  if (page_.lines_used + k > page_.lines_per_page - page_.margin) {
    new_page();
    return true;
  }
  return false;
}

void Report::text(std::string_view line) {
  out_ << line << '\n';
  ++page_.lines_used;
  ++lines_written_;
  // A field formatted since the last line overflowed: the lines are written
  // as soon as they are formatted, so it is in this one (or in the lines of
  // the same call before it).
  const long long overflowed = overflowed_fields();
  if (overflowed != overflowed_seen_) {
    overflowed_seen_ = overflowed;
    if (!first_overflow_) {
      const auto first = line.find_first_not_of(' ');
      first_overflow_ = Overflow{page_.page, table_row_of_ ? *table_row_of_ : std::string(),
                                 std::string(first == std::string_view::npos ? std::string_view() : line.substr(first))};
    }
  }
}

void Report::text(std::span<const std::string> lines) {
  for (const auto& line : lines) text(line);
}

int Report::print(std::string_view layout, std::initializer_list<FieldArg> values) {
  return print(layout, std::span<const FieldArg>(values.begin(), values.size()));
}

int Report::print(std::string_view layout, std::span<const FieldArg> values) {
  const auto lines = format_lines(layout, values);
  text(lines);
  return static_cast<int>(lines.size());
}

void Report::block(std::span<const std::string> lines) {
  keep(static_cast<int>(lines.size()));
  text(lines);
}

int Report::block(std::string_view layout, std::initializer_list<FieldArg> values) {
  return block(layout, std::span<const FieldArg>(values.begin(), values.size()));
}

int Report::block(std::string_view layout, std::span<const FieldArg> values) {
  const auto lines = format_lines(layout, values);
  block(lines);
  return static_cast<int>(lines.size());
}

void Report::closing(std::span<const std::string> lines) {
  block(lines);
  out_.flush();
}

namespace {

// The first line of a heading that holds text, without its margin and a
// closing colon: the name of the table.
std::string table_title(const std::vector<std::string>& heading) {
  for (const auto& line : heading) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    std::string title = line.substr(first, line.find_last_not_of(' ') + 1 - first);
    if (title.ends_with(':')) title.pop_back();
    return title;
  }
  return {};
}

}  // namespace

ReportTable::ReportTable(Report& report, std::vector<std::string> heading)
    : report_(report), heading_(std::move(heading)), title_(table_title(heading_)) {}

void ReportTable::set_heading(std::vector<std::string> heading) {
  heading_ = std::move(heading);
  title_ = table_title(heading_);
}

void ReportTable::start(int room) {
  report_.keep(room);
  report_.text(heading_);
}

void ReportTable::heading_block() { report_.block(heading_); }

void ReportTable::row_keeping(int room, std::span<const std::string> lines) {
  if (report_.keep(room)) report_.text(heading_);
  report_.table_row_of_ = &title_;
  report_.text(lines);
  report_.table_row_of_ = nullptr;
}

void ReportTable::row(std::span<const std::string> lines) {
  row_keeping(static_cast<int>(lines.size()), lines);
}

int ReportTable::row(std::string_view layout, std::initializer_list<FieldArg> values) {
  return row(layout, std::span<const FieldArg>(values.begin(), values.size()));
}

int ReportTable::row(std::string_view layout, std::span<const FieldArg> values) {
  const auto lines = format_lines(layout, values);
  row(lines);
  return static_cast<int>(lines.size());
}

}  // namespace zandor
