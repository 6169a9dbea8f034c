#pragma once
// The engine's paged report: pages of 66 lines, each opened by the heading line
// with the input file's name, the run's date and time and the page number.
//
// The report counts its own lines. A writer hands it lines and says which of
// them must stay together; the report starts a new page when they would not fit
// and counts what it writes:
//
//   report.block("(/,' GROUND SURFACE ELEVATION = ',F10.3)", {z});  // 2 lines, one page
//   report.keep(3);                      // the heading and a first row, at least
//   report.print("(/,' TITLE')");        // counted, no page check
//
// A table names its heading once; every row that starts a new page repeats it:
//
//   ReportTable table(report, format_lines("(/,/,' EQUATION NUMBERS',/,' N X Y')"));
//   table.start(3);                      // room for 3 lines, then the heading
//   for (...) table.row("(7I5)", {...});
//
// No writer sees or sets the line count.
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

  // Starts a new page unless k more lines fit on this one. Returns true when a
  // page was started (a table then writes its heading again). Counts nothing.
  bool keep(int k);

  // Writes and counts lines, without a page check.
  void text(std::string_view line);
  void text(std::span<const std::string> lines);
  int print(std::string_view layout, std::initializer_list<FieldArg> values = {});
  int print(std::string_view layout, std::span<const FieldArg> values);

  // Lines that stay on one page: keep(count), then written and counted.
  void block(std::span<const std::string> lines);
  int block(std::string_view layout, std::initializer_list<FieldArg> values = {});
  int block(std::string_view layout, std::span<const FieldArg> values);
  // The run's last lines (a stop message), kept on one page and flushed.
  void closing(std::span<const std::string> lines);

  // Where the report first holds a field of asterisks (a value too large for
  // its field, OverflowWatch): the page, the title of the table whose row
  // held it (empty when the line was not a table's row) and the line itself.
  struct Overflow {
    int page = 0;
    std::string table;
    std::string line;
  };
  const std::optional<Overflow>& first_overflow() const { return first_overflow_; }

  // Page number and lines used, read only.
  int page_number() const { return page_.page; }
  int lines_used() const { return page_.lines_used; }
  const PageControl& page() const { return page_; }
  const std::string& input_name() const { return input_name_; }
  const RunDate& date() const { return date_; }

 private:
  // Tests start a report mid-page, and check its pages against the lines it
  // wrote (report_testing.h).
  friend void set_page_position(Report& report, int page, int lines_used);
  friend std::vector<std::string> page_layout_faults(const std::string& text, const Report& report);
  friend class ReportTable;

  std::ostream& out_;
  std::string input_name_;
  RunDate date_;
  PageControl page_;
  // Lines written so far, and where a test last put the report (line written,
  // page and lines used then), for the check of the pages against the text.
  long long lines_written_ = 0;
  long long anchor_line_ = 0;
  PageControl anchor_;
  // The fields written as asterisks when the last line went out, the table
  // whose row is being written (set by ReportTable), and the first overflow.
  long long overflowed_seen_ = overflowed_fields();
  const std::string* table_row_of_ = nullptr;
  std::optional<Overflow> first_overflow_;
};

// A table of the report: a heading, and rows that repeat it on every new page.
// The heading may change between rows (a list whose parts have headings of
// their own); an empty heading repeats nothing.
class ReportTable {
 public:
  ReportTable(Report& report, std::vector<std::string> heading = {});

  // Replaces the heading repeated from the next page on.
  void set_heading(std::vector<std::string> heading);
  // Starts the table: keep(room), then the heading.
  void start(int room);
  // Writes the heading as a block of its own (a part of the list begins).
  void heading_block();
  // A row of one or more lines: a new page when they do not fit, with the
  // heading repeated there, then the row.
  void row(std::span<const std::string> lines);
  int row(std::string_view layout, std::initializer_list<FieldArg> values = {});
  int row(std::string_view layout, std::span<const FieldArg> values);
  // Room for `room` lines first (the heading repeated on a new page), then the
  // lines; for a row whose page check differs from its size.
  void row_keeping(int room, std::span<const std::string> lines);

 private:
  Report& report_;
  std::vector<std::string> heading_;
  std::string title_;  // the heading's first line with text, for the report's overflow note
};

// The heading line of a page, without its line end.
std::string page_heading(std::string_view input_name, const RunDate& date, int page);

}  // namespace zandor
