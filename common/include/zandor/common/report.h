#pragma once
// The engine's paged report: pages of 66 lines, each opened by the heading line
// with the input file's name, the run's date and time and the page number.
#include <iosfwd>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "zandor/common/fortran_format.h"

namespace zandor {

struct RunDate {
  int month = 1;
  int day = 1;
  int year = 2000;
  int hour = 0;
  int minute = 0;
};

struct PageControl {
  int lines_per_page = 66;
  int lines_used = 1;  // number of the next line to be written on the page
  int margin = 0;
  int page = 0;
};

class Report {
 public:
  Report(std::ostream& out, std::string input_name, RunDate date);

  // Fills the rest of the page (from the second page on) and writes the heading.
  void new_page();
  // The page rule: starts a new page when lines_used + test passes the page,
  // then counts `add` lines. Returns true when a new page was started, so that
  // a table can write its heading again.
  bool page_rule(int test, int add);
  bool page_rule(int k) { return page_rule(k, k); }
  // Starts a new page when lines_used + k passes the page, counting nothing
  // (messages that end the run).
  bool page_check_only(int k);

  // Writes a layout's lines (not counted: the caller's page rule counts).
  int write(std::string_view layout, std::initializer_list<FieldArg> values = {});
  int write(std::string_view layout, std::span<const FieldArg> values);

  std::ostream& out() { return out_; }
  PageControl& page() { return page_; }
  const PageControl& page() const { return page_; }
  const std::string& input_name() const { return input_name_; }
  const RunDate& date() const { return date_; }

 private:
  std::ostream& out_;
  std::string input_name_;
  RunDate date_;
  PageControl page_;
};

// The heading line of a page, without its line end.
std::string page_heading(std::string_view input_name, const RunDate& date, int page);

}  // namespace zandor
