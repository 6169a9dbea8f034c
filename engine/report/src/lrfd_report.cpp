/*
 * Prints the load combination matrix as a paged table. Each combination gets one row of factors,
 * and the load cases are split into blocks of six. Factors are stored case by case, so case i's
 * factor for combination j sits at j + ncomb * i. Each block's case line is printed under the
 * plain heading and then appended to the heading, so rows that spill onto a new page repeat it.
 */
#include "zandor/report/lrfd_report.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"

namespace zandor::report {

void print_combination_matrix(Report& report, std::span<const double> factors, int ncomb, int nlc,
                              const model::LoadTypeCodeList& codes) {
  assert(factors.size() >= static_cast<std::size_t>(ncomb) * static_cast<std::size_t>(nlc));
  const std::vector<std::string> heading =
      format_lines("(/,' Load Combination Matrix',/,' Combination Factors',' for Each Load Case')");
  const auto code_of = [&](int i) {
    // Cases beyond the code list's capacity print three blanks in place of a code.
    return i < model::LoadTypeCodeList::capacity ? codes.codes[static_cast<std::size_t>(i)] : std::string("   ");
  };

  ReportTable table(report, heading);
  table.start(3);
  for (int first = 0; first < nlc; first += 6) {
    const int last = std::min(first + 6, nlc);
    std::vector<FieldArg> block_codes;
    for (int i = first; i < last; ++i) block_codes.emplace_back(code_of(i));
    const auto case_line = format_lines("(/,' LOAD CASE ',6(4X,A3,4X))", block_codes);
    // The previous block's case line is dropped from the heading, so a page break before this case
    // line shows only the plain heading.
    table.set_heading(heading);
    table.row(case_line);
    // Rows on a new page repeat the case line under the heading.
    std::vector<std::string> both = heading;
    both.insert(both.end(), case_line.begin(), case_line.end());
    table.set_heading(std::move(both));
    for (int j = 0; j < ncomb; ++j) {
      std::vector<FieldArg> row{j + 1};
      // For example, with ncomb 4, combination 2 (j 1) and case 3 (i 2), the factor comes from
      // index 1 + 4 * 2 = 9.
      for (int i = first; i < last; ++i) row.emplace_back(factors[static_cast<std::size_t>(j + ncomb * i)]);
      table.row("(' Comb.',I4,6E11.4)", row);
    }
  }
}

}  // namespace zandor::report
