#pragma once
// The pile-group data met in the PILE, MISSING, BATTER and COLUMN sections:
// the spacings between pile rows with the group widths, rows of values (p-y
// multipliers), the missing positions, the batter of every pile, and the end
// springs and end loads of the single-column run. Each is taken from its
// section's record in the deck. Each echoes into the report where the report
// shows the input.
//
// Tables are column by column, 0-based. Pile numbers, grid positions and load
// case numbers are the user's, counted from 1 as in the input file.
#include <array>
#include <span>

#include "zandor/common/input_reader.h"
#include "zandor/common/run_stop.h"
#include "zandor/deck/pile_group_deck.h"
#include "zandor/deck/pile_section_deck.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class DiagnosticSink;
class Report;
}  // namespace zandor

namespace zandor::driver {

// Total widths of the group: the sums of the X and of the Y spacings.
struct GroupWidths {
  double x = 0.0;
  double y = 0.0;
};

// Stops unless the grid has at least one pile row in each direction.
void check_pile_grid(int npx, int npy, DiagnosticSink& sink, std::span<const std::string> lines_read = {});

// Takes the PILE record's spacing lines (the grid's own): npx - 1 X spacings
// into sx, then npy - 1 Y spacings into sy, what reading each line told told
// to `echo` as the line is taken. From the first spacing that is exactly 0.0
// on, every spacing of the list repeats the one before it, so a short line
// repeats its last value ("10 0 12" for four rows gives 10, 10, 10). A first
// spacing of 0.0 or less has nothing to repeat and stops the run, as does a
// grid without a row in a direction.
GroupWidths pile_spacings(const deck::PileGridLines& in, ReaderEcho& echo, DiagnosticSink& sink,
                          std::span<double> sx, std::span<double> sy);

// The PILE record's p-y multiplier lines of soil mode 0: one line with a
// value for each X position of the grid (x.size() of them), then one with a
// value for each Y position. A line that gives fewer values leaves the rest
// 0.0, as the pre-processor writes only the positions that hold a pile.
void py_multipliers(const deck::PileGridLines& in, ReaderEcho& echo, std::span<double> x, std::span<double> y);

// Stops when a multiplier that a row of the group takes is not greater than
// 0.0: the first nX values of x and the first nY of y, nX and nY the X and
// Y positions (x.size() by y.size()) that hold a pile once the missing
// positions (2 x m) are taken out. The secant of a spring without resistance
// falls back to the curve's initial slope, so a row scaled by 0.0 would keep
// its whole soil, and one scaled below it would push the piles along.
void check_py_multipliers(std::span<const double> x, std::span<const double> y, std::span<const int> missing,
                          DiagnosticSink& sink);

// Stops when the count is negative, when a missing position (X position,
// Y position; 2 x nmiss) lies outside the npx x npy grid or is given twice,
// or when no pile is left.
void check_missing_positions(std::span<const int> missing, int nmiss, int npx, int npy,
                             DiagnosticSink& sink);

// The MISSING section's nmiss data lines into missing (2 x nmiss), checked;
// what reading each line told is told to `echo` as the line is taken. Lines
// the file ended before are 0 0, as the reader gives them.
void read_missing_positions(const deck::MissingDeck& in, ReaderEcho& echo, DiagnosticSink& sink,
                            std::span<int> missing, int nmiss, int npx, int npy);

// Takes the BATTER section's data lines into the batter table (piles x 3,
// cleared by the caller; columns 0 and 1, stored as horizontal run per 12
// units of depth) and echoes them. A card names its piles "first last step"
// or "P= list" and gives X=, Y= (batter as a slope) or C= (a corner batter
// along the diagonal, its signs by the pile's corner of the grid); a value
// above 0.5 in magnitude is taken as the old form (run per 12) and converted
// with a warning. A pile number outside 1..piles stops the run.
// What reading each line told is told to `echo` as the line is taken.
void read_batter(const deck::BatterDeck& in, ReaderEcho& echo, DiagnosticSink& sink, Report& report,
                 std::span<double> batter_table, int piles, int npx);

// The COLUMN end springs as given (top, then tip) in the analysis units, at
// entry end + 2 d for direction d (X, Y, Z, rotations about X, Y, Z): units
// option 3 gives the rotational ones in kip-feet per radian.
std::array<double, 12> column_springs_in_analysis_units(const std::array<std::array<double, 6>, 2>& given,
                                                        model::UnitsOption units);

// Takes the COLUMN section's data lines: the end springs (2 x 6: top, tip; X,
// Y, Z, rotations about X, Y, Z) and the end loads (2N x 6: top and tip rows
// of each load case) of the single-column run, with their echo. When neither
// end has a torsional spring the tip gets 1.0E14 kip-in/rad. A load case number outside
// 1..load_cases stops the run. The echo prints the values as given, each load
// line under the end (Top for end code 1, Tip for any other) and the load
// case it loads; in units option 3 the rotational springs and the moments,
// given per foot, are taken in inches, as the SPRINGS and LOAD readers take
// theirs.
// What reading each line told is told to `echo` as the line is taken.
void read_column_springs(const deck::ColumnDeck& in, ReaderEcho& echo, DiagnosticSink& sink, Report& report,
                         std::span<double> springs, std::span<double> loads, int load_cases,
                         model::UnitsOption units = model::UnitsOption::kips_inches);

}  // namespace zandor::driver
