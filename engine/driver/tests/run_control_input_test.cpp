// PROBLEM, PRINT and CONTROL: defaults, clamps, warnings and stops. Expected
// values follow from the control rules by hand.
#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/common/diagnostics.h"
#include "zandor/driver/run_control_input.h"

namespace zandor::driver {
namespace {

// What one reading leaves behind: the blocks it filled, the screen and report texts, and the
// status of any RunStop. After a stop, the blocks and texts hold only what was written before it.
struct Outcome {
  model::RunBlocks blocks;
  std::string screen;
  std::string report;
  int status = 0;  // the RunStop status, 0 when the reading went through
};

// Reads a whole deck the way a run does. The sink is attached to both the screen stream and the
// report, so every diagnostic can be checked in each. A RunStop is caught here and only its status
// is kept, so stop cases return normally with the text written up to the stop.
Outcome read_control(std::istream& in) {
  Outcome out;
  std::ostringstream screen;
  std::ostringstream report_text;
  Report report(report_text, "test.in", RunDate{});
  PageCheck page_check(report_text, report);
  DiagnosticSink sink;
  sink.attach(&screen, &report);
  try {
    read_run_control(deck::read_run_control_deck(in), sink, out.blocks);
  } catch (const RunStop& stop) {
    out.status = stop.status();
  }
  out.screen = screen.str();
  out.report = report_text.str();
  return out;
}

// Lets cases give the deck as a literal string.
Outcome read_control(const std::string& text) {
  std::istringstream in(text);
  return read_control(in);
}

// Opened in binary mode so that the CRLF file's carriage returns reach the reader as stored. A
// file that cannot be opened yields empty text, which then fails the line-end asserts below.
std::string file_text(const char* name) {
  std::ifstream in(std::string(ZANDOR_TEST_DATA) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first screen line of every reading. A case that triggers no warnings must leave exactly this
// on screen and nothing in the report.
const char* const reading_data = " .................READING DATA\n";

TEST(ReadRunControl, SmallFileFillsEveryRecordWithEitherLineEnd) {
  const std::string lf = file_text("run_control_lf.in");
  const std::string crlf = file_text("run_control_crlf.in");
  // These guards make sure the two data files really differ in line ends. Otherwise the loop below
  // would test the same kind of file twice.
  ASSERT_NE(crlf.find("\r\n"), std::string::npos);
  ASSERT_EQ(lf.find('\r'), std::string::npos);

  // The data file gives MAXITN 0 and a tolerance that is not positive. These are clamped to 20 and
  // 1.0, and each warning is followed by a blank line.
  const std::string warnings =
      " *** Warning - MAXITN was given as      0 and must be greater than 0\n"
      " MAXITN is set to 20\n"
      "\n"
      " *** Warning - The convergence tolerance MUST be given in\n"
      " force units and be greater than 0.0\n"
      " TOLER is set to 1.0\n"
      "\n";
  // The loop walks pointers to the two texts, so the trace can name which one failed by address.
  for (const auto* text : {&lf, &crlf}) {
    SCOPED_TRACE(text == &lf ? "LF" : "CRLF");
    const Outcome o = read_control(*text);
    ASSERT_EQ(o.status, 0);
    const model::RunBlocks& b = o.blocks;
    // Titles are padded to 70 columns: these 28 characters plus 42 spaces. The defaults further
    // down are padded the same way (27 + 43 and 21 + 49).
    EXPECT_EQ(b.title.line1, "Pier 3 on a 3 x 2 pile group" + std::string(42, ' '));
    EXPECT_EQ(b.title.line2, "Test of the control sections" + std::string(42, ' '));

    const model::PrintFlags& p = b.print;
    // All eleven switches are compared as one vector in declaration order, so a mismatch shows
    // every switch at once. The interaction switch of 2 shows that values other than 0 and 1 are
    // kept.
    EXPECT_EQ(std::vector<int>({p.coordinates, p.materials, p.pile_displacements, p.out_of_balance, p.soil_forces,
                                p.pile_forces, p.pier_displacements, p.pier_forces, p.cap_stresses, p.spring_forces,
                                p.interaction}),
              std::vector<int>({1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 2}));

    EXPECT_EQ(b.control.units, model::UnitsOption::metric_m_kn);
    EXPECT_EQ(b.control.input_version, 100);
    EXPECT_EQ(b.run.numlc, 3);
    EXPECT_EQ(b.run.solver_choice, 1);
    EXPECT_EQ(b.run.stiffness_run, 0);
    EXPECT_EQ(b.structure_p, 2);
    EXPECT_EQ(b.run.nodes_per_pile, 21);
    EXPECT_EQ(b.analysis.axial_batter, 1);

    // The raw IFLEX value stays in run.iflex while the analysis mode is derived from it. The IFLEX
    // 3 case below keeps 3 here but gives mode 0.
    EXPECT_EQ(b.run.iflex, -2);
    EXPECT_EQ(b.analysis.mode, model::SoilInteractionMode::halfspace_two_stage);
    EXPECT_EQ(b.analysis.itip, 2);
    EXPECT_EQ(b.analysis.tstif, 1.5e6);
    EXPECT_EQ(b.run.nlopt, 2);

    // These are the clamped values named by the two warnings, not the values in the file.
    EXPECT_EQ(b.analysis.maxitn, 20);
    EXPECT_EQ(b.analysis.toler, 1.0);

    // The comment card among the control lines is echoed, upper-cased up to its remark.
    EXPECT_EQ(o.screen, std::string(reading_data) + " C LINE 1\n" + warnings);
    // The report gets the warnings but neither the READING DATA line nor the comment card echo.
    EXPECT_EQ(o.report, warnings);
  }
}

// One control deck of three lines and its check. With no warning given, the case must produce no
// message at all: the screen is exactly the READING DATA line and the report is empty.
struct ControlCase {
  const char* what;
  const char* line1;
  const char* line2;
  const char* line3;
  std::function<void(const model::RunBlocks&)> check;
  const char* warning = nullptr;  // a line on screen and in the report
};

TEST(ReadRunControl, ControlLineValues) {
  const ControlCase cases[] = {
      {"units above 3 give 2", "1 U= 5", "P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.control.units, model::UnitsOption::metric_mm_kn);
       }},
      {"negative units give 0", "1 U= -1", "P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.control.units, model::UnitsOption::kips_inches);
       }},
      {"kips and inches from version 1.00 is mixed", "1 U= 0 V= 1.00", "P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.control.units, model::UnitsOption::english_mixed);
         EXPECT_EQ(b.control.input_version, 100);
       }},
      {"metric stays metric", "1 U= 1 V= 1.00", "P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.control.units, model::UnitsOption::metric_m_kn);
       }},
      {"older version keeps kips and inches", "1 V= 0.994", "P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.control.units, model::UnitsOption::kips_inches);
         EXPECT_EQ(b.control.input_version, 99);
       }},
      {"defaults of line 1", "", "P= 3", "T= 2.5", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.run.numlc, 0);
         EXPECT_EQ(b.run.solver_choice, 0);
         EXPECT_EQ(b.run.nodes_per_pile, 17);
         EXPECT_EQ(b.structure_p, 0);
         EXPECT_EQ(b.analysis.axial_batter, 0);
         EXPECT_EQ(b.control.input_version, 0);
         EXPECT_EQ(b.analysis.mode, model::SoilInteractionMode::nonlinear_multipliers);
         EXPECT_EQ(b.analysis.itip, 0);
         EXPECT_EQ(b.analysis.tstif, 0.0);
         EXPECT_EQ(b.analysis.maxitn, 20);
         EXPECT_EQ(b.analysis.toler, 2.5);
       }},
      {"N of 2 gives 3", "1 N= 2", "P= 1", "T= 1", [](const model::RunBlocks& b) { EXPECT_EQ(b.run.nodes_per_pile, 3); }},
      {"stiffness run takes one load case", "4 S= 1", "P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.run.stiffness_run, 1);
         EXPECT_EQ(b.run.numlc, 1);
       }},
      {"stiffness run without load cases", "0 S= 1", "P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.run.numlc, 0);
       }},
      {"IFLEX 1", "1", "S= 1 P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.analysis.mode, model::SoilInteractionMode::nonlinear_no_multipliers);
       }},
      {"IFLEX 2", "1", "S= 2 P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.analysis.mode, model::SoilInteractionMode::no_soil);
       }},
      {"IFLEX -1", "1", "S= -1 P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.analysis.mode, model::SoilInteractionMode::halfspace_linear);
       }},
      {"IFLEX -5", "1", "S= -5 P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.analysis.mode, model::SoilInteractionMode::no_soil_no_structure);
       }},
      {"IFLEX -6 passes here", "1", "S= -6 P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(static_cast<int>(b.analysis.mode), 6);
       }},
      {"IFLEX 3 warns and gives mode 0", "1", "S= 3 P= 1", "T= 1",
       [](const model::RunBlocks& b) {
         EXPECT_EQ(b.run.iflex, 3);
         EXPECT_EQ(b.analysis.mode, model::SoilInteractionMode::nonlinear_multipliers);
       },
       "\n*** Warning - IFLEX was given as  3 which is not valid.\n It is changed to 0 for this run\n"},
      {"tip spring capped", "1", "T= 1 5.0E25 P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.analysis.itip, 1);
         EXPECT_EQ(b.analysis.tstif, 1.0e20);
       }},
      {"ITIP is the nearest integer", "1", "T= 1.6 P= 1", "T= 1", [](const model::RunBlocks& b) {
         EXPECT_EQ(b.analysis.itip, 2);
       }},
      {"TOLER 0 becomes 1.0", "1", "P= 1", "T= 0 I= 7",
       [](const model::RunBlocks& b) {
         EXPECT_EQ(b.analysis.toler, 1.0);
         EXPECT_EQ(b.analysis.maxitn, 7);
       },
       " *** Warning - The convergence tolerance MUST be given in\n"
       " force units and be greater than 0.0\n TOLER is set to 1.0\n\n"},
      {"negative TOLER", "1", "P= 1", "T= -3", [](const model::RunBlocks& b) { EXPECT_EQ(b.analysis.toler, 1.0); },
       " TOLER is set to 1.0\n"},
      {"MAXITN below 1", "1", "P= 1", "T= 1 I= -4",
       [](const model::RunBlocks& b) { EXPECT_EQ(b.analysis.maxitn, 20); },
       " *** Warning - MAXITN was given as     -4 and must be greater than 0\n MAXITN is set to 20\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case becomes a CONTROL header followed by its three lines. A stop is reported with the
    // screen text, which holds its message.
    const Outcome o = read_control(std::string("CONTROL\n") + c.line1 + "\n" + c.line2 + "\n" + c.line3 + "\n");
    ASSERT_EQ(o.status, 0) << o.screen;
    c.check(o.blocks);
    // A warning is looked for as a piece of each text, since the READING DATA line and blank lines
    // surround it.
    if (c.warning) {
      EXPECT_NE(o.screen.find(c.warning), std::string::npos) << o.screen;
      EXPECT_NE(o.report.find(c.warning), std::string::npos) << o.report;
    } else {
      EXPECT_EQ(o.screen, reading_data);
      EXPECT_EQ(o.report, "");
    }
  }
}

// The load-case count and the solver choice stand without a key; an engineer
// may write them after the keyed values, and the count must not then read as
// 0 (a run that analyses no load case and says nothing).
TEST(ReadRunControl, UnkeyedCountsWhereverTheyStand) {
  // Unkeyed numbers are taken in the order they appear, wherever they stand among the keyed
  // values: the first is the load-case count, the second the solver choice. Commas separate values
  // as well as spaces. A line with only keyed values leaves both at 0, and N is absent in the
  // fifth row, so it gives 17 nodes.
  const struct {
    const char* line1;
    int numlc, solver, units, nodes;
  } cases[] = {
      {"3 1 U= 1 N= 9", 3, 1, 1, 9},
      {"U= 1 N= 9 3 1", 3, 1, 1, 9},
      {"U=1,N=9,3,1", 3, 1, 1, 9},
      {"U= 1 3 N= 9 1", 3, 1, 1, 9},
      {"  U= 1 V= 0.5 2", 2, 0, 1, 17},
      {"N=   9   U=2   4   0", 4, 0, 2, 9},
      {"U= 1 N= 9", 0, 0, 1, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line1);
    const Outcome o = read_control(std::string("CONTROL\n") + c.line1 + "\nP= 1\nT= 1\n");
    ASSERT_EQ(o.status, 0) << o.screen;
    EXPECT_EQ(o.blocks.run.numlc, c.numlc);
    EXPECT_EQ(o.blocks.run.solver_choice, c.solver);
    EXPECT_EQ(static_cast<int>(o.blocks.control.units), c.units);
    EXPECT_EQ(o.blocks.run.nodes_per_pile, c.nodes);
  }
  // The stop of a negative count holds wherever it stands.
  EXPECT_EQ(read_control("CONTROL\nU= 1 -2\nP= 1\nT= 1\n").status, 1);
}

// A deck with only CONTROL takes the default titles and leaves every print switch at 0.
TEST(ReadRunControl, MissingSectionsTakeDefaults) {
  const Outcome o = read_control("CONTROL\n1\nP= 1\nT= 1\n");
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.blocks.title.line1, " Default Title - None Found" + std::string(43, ' '));
  EXPECT_EQ(o.blocks.title.line2, " No Second line found" + std::string(49, ' '));
  EXPECT_EQ(o.blocks.print.coordinates, 0);
  EXPECT_EQ(o.blocks.print.interaction, 0);
}

// The caller's blocks start with the materials switch at 1. PRINT L=1 sets only coordinates, so
// materials coming back as 0 shows every switch is cleared before reading. The call is not wrapped
// in a try, so a RunStop would escape and fail the test.
TEST(ReadRunControl, PrintSwitchesAreClearedBeforeReading) {
  model::RunBlocks blocks;
  blocks.print.materials = 1;
  std::istringstream in("PRINT\nL=1\nCONTROL\n1\nP= 1\nT= 1\n");
  std::ostringstream screen, report_text;
  Report report(report_text, "test.in", RunDate{});
  PageCheck page_check(report_text, report);
  DiagnosticSink sink;
  sink.attach(&screen, &report);
  read_run_control(deck::read_run_control_deck(in), sink, blocks);
  EXPECT_EQ(blocks.print.coordinates, 1);
  EXPECT_EQ(blocks.print.materials, 0);
}

// What reading a value told is heard where the value is taken: after the
// warnings of the values before it and before those of the values after it;
// what comes after a stop is never heard. The marks are each message's
// first words, in the order the lines are read.
TEST(ReadRunControl, ReaderMessagesKeepTheirPlaceAmongTheWarnings) {
  // The marks must appear on screen in the listed order. The never piece, when given, must not
  // appear anywhere, which shows that nothing after a stop was read.
  const struct Case {
    const char* what;
    const char* file;
    std::vector<const char*> in_order;
    const char* never = nullptr;
  } cases[] = {
      {"a bad PRINT value between the title and the control comment",
       "PROBLEM\nt\nu\n:\nPRINT\n M=99999999999\nCONTROL\nC note\n 1\n P=1\n T=1\n",
       {" .................READING DATA", "Integer out of range after M=", " C NOTE"}},
      {"a bad version before the NUMLC stop; line 2 never read",
       "CONTROL\n -1 V=1/0\nC later\n S=9 P=1\n",
       {"Division by zero after V=", "NUMLC was given as"},
       " C LATER"},
      {"IFLEX warning, then a bad tip value, then the NLOPT stop",
       "CONTROL\n 1\n S=7 T=1 1/0 P=99999999999\n I=0 T=zz\n",
       {"IFLEX was given as", "Division by zero after T=", "Integer out of range after P=", "NLOPT MUST BE"},
       "MAXITN"},
      {"MAXITN warning, then a bad tolerance, then the TOLER warning",
       "CONTROL\n 1\n P=1\n I=0 T=1/0\n",
       {"MAXITN was given as", "Division by zero after T=", "TOLER is set to 1.0"}},
      {"a comment card before each control line, the last past the end",
       "CONTROL\nC one\n 1 N=99999999999\nC two\n P=1 S=9\nC three\n",
       {" C ONE", "Integer out of range after N=", " C TWO", "IFLEX was given as", " C THREE", "ERROR IN READING",
        "The input file ends inside a section"},
       "convergence tolerance"},
  };
  // In the last case, the third comment card is followed by the end of the file. The reader then
  // reports the end of its input before the missing control line is reached.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = read_control(c.file);
    std::size_t at = 0;
    for (const char* mark : c.in_order) {
      // Each mark is searched from one past the previous match. So a mark that appears only before
      // the one ahead of it in the list fails the test.
      const std::size_t found = o.screen.find(mark, at);
      ASSERT_NE(found, std::string::npos) << mark << " in order in\n" << o.screen;
      at = found + 1;
    }
    if (c.never) {
      EXPECT_EQ(o.screen.find(c.never), std::string::npos) << o.screen;
    }
  }
}

// A nullptr screen or report leaves that text unchecked; only the status is tested then.
struct StopCase {
  const char* what;
  const char* file;
  const char* screen;  // expected screen text after the READING DATA line
  const char* report;  // expected report text
};

// Every deck here must stop with status 1. The comparisons are exact, blank lines included, apart
// from the READING DATA line prefixed on the screen.
TEST(ReadRunControl, Stops) {
  const StopCase cases[] = {
      {"no CONTROL header", "PROBLEM\nt1\nt2\n:\nPRINT\nL=1\n",
       "\n\n *** ERROR - The input file does not seem to have the correct data\n"
       " Data files from Version 5 MUST be read and re-saved using the generator.\n"
       " This new version uses a different input format and ONLY the generator can read\n"
       " the old (5.23) format.\n\n\n",
       " *** Error - No CONTROL header found \n"},
      {"no P= on control line 2", "CONTROL\n1\nS= 0\nT= 1\n",
       "\n *** Error - NLOPT MUST BE INPUT AS\n"
       " 1 FOR LINEAR MATERIAL ANALYSIS WITHOUT INTERACTION DIAGRAMS OR\n"
       " 2 FOR NONLINEAR MATERIAL ANALYSIS. OR\n"
       " 3 FOR LINAEAR MATERAIL ANALYSIS AND INTERACTION DIAGRAMS\n",
       "\n *** Error - NLOPT MUST BE INPUT AS\n"
       " 1 FOR LINEAR MATERIAL ANALYSIS WITHOUT INTERACTION DIAGRAMS OR\n"
       " 2 FOR NONLINEAR MATERIAL ANALYSIS. OR\n"
       " 3 FOR LINAEAR MATERAIL ANALYSIS AND INTERACTION DIAGRAMS\n"},
      {"NLOPT 4", "CONTROL\n1\nP= 4\nT= 1\n", nullptr, nullptr},
      {"negative NUMLC", "CONTROL\n-2 1\nP= 1\nT= 1\n",
       "\n *** ERROR - The number of load cases NUMLC was given as     -2\n It must be 0 or more\n",
       "\n *** ERROR - The number of load cases NUMLC was given as     -2\n It must be 0 or more\n"},
      {"CONTROL hidden in the title lines", "PROBLEM\nCONTROL\nCONTROL\n:\n", nullptr,
       " *** Error - No CONTROL header found \n"},
      // Without the ':' line after the titles every later header, CONTROL
      // too, is read as title text: the stop names the missing line. A ':'
      // in a title line does not end the section.
      {"PROBLEM section without its ':' line", "PROBLEM\nJob: Pier 3\nt2\nCONTROL\n1\nP= 1\nT= 1\n",
       "\n\n *** ERROR - The input file does not seem to have the correct data\n"
       " Data files from Version 5 MUST be read and re-saved using the generator.\n"
       " This new version uses a different input format and ONLY the generator can read\n"
       " the old (5.23) format.\n"
       " *** No line with ':' in columns 1-10 ends the PROBLEM section\n\n\n",
       " *** Error - No CONTROL header found \n"
       " *** No line with ':' in columns 1-10 ends the PROBLEM section\n"},
      {"':' line only past column 10", "PROBLEM\nt1\nt2\n           :\nCONTROL\n1\nP= 1\nT= 1\n", nullptr,
       " *** Error - No CONTROL header found \n"
       " *** No line with ':' in columns 1-10 ends the PROBLEM section\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = read_control(c.file);
    EXPECT_EQ(o.status, 1);
    // The expected screen text starts after the READING DATA line, which every reading prints
    // first.
    if (c.screen) {
      EXPECT_EQ(o.screen, std::string(reading_data) + c.screen);
    }
    if (c.report) {
      EXPECT_EQ(o.report, c.report);
    }
  }
}

}  // namespace
}  // namespace zandor::driver
