// Well-formed but extreme inputs through the engine's main routine: each run
// ends with status 1 or 2 and a message, and holds no more memory than the
// store budget of its m: size allows.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "allocation_meter.h"
#include "zandor/common/closing_records.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/driver/command_line.h"
#include "zandor/driver/engine_main.h"
#include "zandor/platform/headless.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;
using testing_support::AllocationMeter;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string example(const char* name) { return read_file(fs::path(ZANDOR_SOURCE_DIR) / "examples" / name); }

// The example with one piece of text replaced; the piece must be there.
std::string edited(const char* name, const std::string& from, const std::string& to) {
  std::string text = example(name);
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << name << " has no \"" << from << "\"";
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A pile group of npx x npy piles of 5 nodes, without soil, under a cap
// loaded at one joint; its storage grows with the square of the piles.
std::string group(int npx, int npy) {
  return "PROBLEM\nPile group under a cap\n\n:\nPRINT\n L=0\nCONTROL\n 1 U=0 N=5\n S=2 T=2 1.0E20 P=1\n"
         " I=10 T=0.001\nPILE\n G=1\n K=1 L=480 E=4000 I=10180 J=20360 G=1700 A=452 D=24\n F=0 H=0\n " +
         std::to_string(npx) + " " + std::to_string(npy) +
         "\n 72\n 72\nSTRUCT\n N=0\nCAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 F=0 0 500 0 2000 0\n 0\n";
}

// The same group of piles of `nodes` nodes under `count` load cases, each a
// vertical load at one joint.
std::string group_of_cases(int npx, int npy, int nodes, int count) {
  std::string text = group(npx, npy);
  text.replace(text.find(" U=0 N=5\n"), 9, " U=0 N=" + std::to_string(nodes) + "\n");
  text.replace(text.find("CONTROL\n 1 "), 11, "CONTROL\n " + std::to_string(count) + " ");
  std::string loads;
  for (int k = 1; k <= count; ++k) loads += " 7 L=" + std::to_string(k) + " F=0 0 " + std::to_string(k) + " 0 2000 0\n";
  text.replace(text.find(" 7 F=0 0 500 0 2000 0\n"), 22, loads);
  return text;
}

// The m: a storage message names ("give m:57 or more"), or "" without one.
std::string named_store(const std::string& console) {
  const auto at = console.find("give m:");
  if (at == std::string::npos) return "";
  return console.substr(at + 5, console.find(' ', at + 5) - (at + 5));
}

struct Outcome {
  int status = -1;
  std::string console;
  std::size_t largest_request = 0;
  std::size_t peak_growth = 0;
};

class ExtremeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_temp_path(std::string("zandor_extreme_") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `text` as m.in with the given options before i: and o:.
  Outcome run(const std::string& text, std::vector<std::string> options = {}, std::string report = "") {
    std::ofstream(dir_ / "m.in", std::ios::binary) << text;
    platform::HeadlessOptions o;
    o.arguments = {"zandor"};
    o.arguments.insert(o.arguments.end(), options.begin(), options.end());
    o.arguments.push_back("i:" + (dir_ / "m.in").string());
    o.arguments.push_back("o:" + (report.empty() ? (dir_ / "m.out").string() : report));
    o.unattended = true;
    o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
    Outcome out;
    {
      auto p = std::make_unique<platform::HeadlessPlatform>(o);
      const AllocationMeter meter;
      out.status = run_engine(*p);
      out.largest_request = meter.largest_request();
      out.peak_growth = meter.peak_growth();
      for (const auto& e : p->log())
        if (e.kind == platform::LogKind::console) out.console += e.text + "\n";
    }
    return out;
  }

  fs::path dir_;
};

TEST_F(ExtremeRun, EndsWithAMessageWithinTheBudget) {
  struct Case {
    const char* what;
    std::string input;
    int status;
    const char* message;
  };
  const char* four = "four_piles_cap.in";
  const char* pier = "pier.in";
  const char* non_finite = "NUMBERS PRINTED BY THIS RUN ARE NOT FINITE (NaN OR Infinity)";
  const Case cases[] = {
      {"10^9 load cases", edited(four, " 1 U=0 N=5", " 1000000000 U=0 N=5"), 1,
       "Load table of 1000000000 load cases (NUMLC)"},
      {"10^8 nodes per pile", edited(four, "N=5", "N=100000000"), 1,
       "TOO MANY NODES PER PILE FOR THE PILE SEGMENT TABLE\n Nodes per pile =   100000000"},
      {"a 10,000 x 2 grid", edited(four, "\n 2 2\n", "\n 10000 2\n"), 1,
       "Pile system matrix: 14409240000 words asked"},
      {"a 65,536 x 2 grid", edited(four, "\n 2 2\n", "\n 65536 2\n"), 1, "STORAGE EXCEEDED BY"},
      {"a 2^31 - 1 x 2 grid", edited(four, "\n 2 2\n", "\n 2147483647 2\n"), 1, "STORAGE EXCEEDED BY"},
      {"a 500 x 2 grid", edited(four, "\n 2 2\n", "\n 500 2\n"), 1, "STORAGE EXCEEDED BY"},
      {"10^6 pile segment groups in a file of a few lines",
       edited(four, "PILE\n G=1\n", "PILE\n G=1000000\n"), 1,
       "THE SECTION HEADER STRUCT STANDS WHERE A LINE OF THE GROUP IS EXPECTED"},
      // Values the reader takes whole that overflow a computation past the
      // iteration's checks: the run printed NaN or Infinity and ended as
      // converged.
      // A ratio outside the isotropic range, where the shells' matrices
      // E / (1 - U^2) lose their sign or their stiffness.
      // A value no 4-byte real holds is refused where it is read.
      {"a cap Poisson's ratio of 1e308", edited("verification/plate_twist.in", " U=0.2 ", " U=1e308 "), 1,
       "*** ERROR - U= 1E+308 in the CAP section is too large"},
      {"a cap Poisson's ratio of -1", edited("verification/plate_twist.in", " U=0.2 ", " U=-1 "), 1,
       "PILE CAP POISSONS RATIO U =  -1.000"},
      {"a pile spacing of 1e308", edited("pier_single_row.in", "\n 72 0\n", "\n 1e308 0\n"), 1,
       "*** ERROR - A positional value 1E+308 in the PILE section is too large"},
      // The strand curve of that strength does not ascend: the section
      // forms no interaction diagram.
      {"a steel strength of 1e308", edited("nonlinear_column.in", "S=0,270,", "S=0,1e308,"), 1,
       "*** ERROR - S= 1E+308 in the PILE section is too large"},
      {"a tolerance of 1e308", edited("group_halfspace.in", " T=0.01 ", " T=1e308 "), 1,
       "*** ERROR - T= 1E+308 in the CONTROL section is too large"},
      {"10^9 missing piles", example(four) + "MISSING\n 1000000000\n", 1, "Number of missing piles"},
      {"10^8 columns", edited(four, "STRUCT\n N=0", "STRUCT\n N=100000000 C=2 B=1 O=36 S=72 H=180"), 1,
       "NOT ENOUGH MEMORY TO FORM SUPERSTRUCTURE"},
      {"10^8 column nodes", edited(pier, " N=2 C=2 B=1", " N=2 C=100000000 B=1"), 1,
       "NOT ENOUGH MEMORY TO FORM SUPERSTRUCTURE"},
      {"a negative column node count", edited(pier, " N=2 C=2 B=1", " N=2 C=-5 B=1"), 1,
       "STRUCTURE COUNT C=        -5 MUST NOT BE NEGATIVE"},
      {"10^9 bearing pads", edited(pier, " H=180\n", " H=180 P=1E9 6 2\n"), 1, "NUMBER OF BEARING PADS"},
      {"a free height of 1e-20", edited(pier, " F=0 H=1", " F=1E-20 H=1"), 1,
       "LENGTH OF PILE ABOVE GROUND =  0.1000E-19 IS TOO SMALL"},
      // A top element this short is so stiff that the iteration runs away:
      // to numbers past a double's range, or short of that to the limit.
      {"a free height of 1e-12", edited(pier, " F=0 H=1", " F=1E-12 H=1"), 2,
       "not finite numbers|CONVERGENCE NOT ACHIEVED"},
      {"a pile shear modulus of 1e308", edited(four, "G=1700", "G=1E308"), 1,
       "*** ERROR - G= 1E+308 in the PILE section is too large"},
      // The message names the group as the file counts them: the columns'
      // group is the first, the cap beams' the second.
      {"a column area of 0", edited(pier, " A=1000 J=100000", " A=0 J=100000"), 1,
       "MEMBER PROPERTY SET   1 : A =  0.0000E+00 MUST BE GREATER THAN 0.0"},
      {"a cap beam area of 0", edited(pier, " A=1200 J=120000", " A=0 J=120000"), 1,
       "MEMBER PROPERTY SET   2 : A =  0.0000E+00 MUST BE GREATER THAN 0.0"},
      // A later group without E= runs on the E= of the one before; the first
      // has none before it.
      {"a column modulus left blank",
       edited(pier, " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n A=1200", " A=1000 J=100000 I=80000 80000 G=1700\n A=1200"),
       1, "MEMBER PROPERTY SET   1 : E ="},
      {"a second structure line", edited(pier, " N=2 C=2 B=1 O=36 S=72 H=180\n", " N=2 C=2 B=1 O=36 S=72 H=180\n N=2\n"),
       1, "MEMBER PROPERTY SET   1 : A ="},
      {"a cap thickness of 0", edited(pier, " E=3600 U=0.2 T=48", " E=3600 U=0.2 T=0"), 1,
       "PILE CAP THICKNESS T =  0.0000E+00"},
      {"a cap thickness left blank", edited(pier, " E=3600 U=0.2 T=48", " E=3600 U=0.2"), 1, "PILE CAP THICKNESS"},
      {"no CAP property line", edited(pier, " E=3600 U=0.2 T=48\n", ""), 1, "PILE CAP THICKNESS"},
      // Steel that yields at 60 / 290 = 0.21: its hardening starts at
      // (32 - 27) 0.21 = 1.03 and the fit's ultimate strain, 0.12, lies
      // before it; the curve folds back, and the run stops on it, naming it.
      {"a steel modulus of 290 in a confined circle",
       edited("input_echo.in", "S=60,0,0,0,29000,0,0,0", "S=60,0,0,0,290,0,0,0"), 1,
       "*** ERROR - THE MILD STEEL (BARS) OF A CONFINED SECTION HAS NO RISING HARDENING CURVE"},
      // An H-pile's steel as the bars': its plastic blocks had no finite
      // stress, and the run printed a tension capacity of Infinity (NLOPT 3)
      // or reached a non-finite solution (NLOPT 2).
      {"an H-pile strength of 1e308, NLOPT 2", edited("input_echo.in", "S=60,270,50,36,", "S=60,270,1e308,36,"), 1,
       "*** ERROR - S= 1E+308 in the PILE section is too large"},
      {"an H-pile strength of 1e308, NLOPT 3",
       [] {
         std::string t = edited("input_echo.in", "S=60,270,50,36,", "S=60,270,1e308,36,");
         t.replace(t.find(" P=2 "), 5, " P=3 ");
         return t;
       }(),
       1, "*** ERROR - S= 1E+308 in the PILE section is too large"},
  };
  const std::size_t budget_bytes = 8 * static_cast<std::size_t>(store_words(0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = run(c.input);
    EXPECT_EQ(o.status, c.status);
    // A message of "a|b" is met by either text.
    bool found = false;
    for (std::string_view rest = c.message; !found;) {
      const std::size_t bar = rest.find('|');
      found = o.console.find(rest.substr(0, bar)) != std::string::npos;
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    EXPECT_TRUE(found) << c.message << "\n"
                       << o.console.substr(o.console.size() > 1500 ? o.console.size() - 1500 : 0);
    EXPECT_LE(o.largest_request, budget_bytes);
    EXPECT_LE(o.peak_growth, budget_bytes);
    // A run that stops leaves no closing file to vouch for results; one
    // whose case failed counts that case as failed.
    const auto closing = read_closing_file(dir_ / "m.NCV");
    if (c.status == 1) {
      EXPECT_FALSE(closing.has_value());
    } else {
      ASSERT_TRUE(closing.has_value());
      EXPECT_EQ(closing->load_cases, 0);
      EXPECT_EQ(closing->unconverged_case, 1);
    }
  }
}

// The property checks must not refuse what is zero on purpose: released
// connectors (CONTROL P=1) are derived from the column's set with no
// stiffness about their second axis.
TEST_F(ExtremeRun, ReleasedConnectorsAreNoMissingProperty) {
  const Outcome o = run(edited("pier.in", " 2 U=0 N=17", " 2 U=0 N=17 P=1"));
  EXPECT_EQ(o.status, 0) << o.console.substr(o.console.size() > 1500 ? o.console.size() - 1500 : 0);
}

TEST_F(ExtremeRun, AReportThatCannotBeWrittenEndsWithStatusOne) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const Outcome o = run(example("four_piles_cap.in"), {}, "/dev/full");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.console.find(" *** ERROR - Unable to write file \"/dev/full\" (No space left on device)"),
            std::string::npos)
      << o.console;
  // The results are complete, but the run is not: no closing file vouches for them.
  EXPECT_FALSE(fs::exists(dir_ / "m.NCV"));
}

TEST_F(ExtremeRun, AResultFileThatCannotBeWrittenEndsWithStatusOne) {
  // The results are written a load case at a time: a disk that refuses them
  // must stop the run with the file's name, not let it close as complete.
  for (const char* kind : {"VMD", "SOI", "PIL"}) {
    SCOPED_TRACE(kind);
    // A device of the folder's own that refuses every byte (as /dev/full):
    // a result file that is no regular file is written in place.
    const fs::path file = dir_ / (std::string("m.") + kind);
    fs::remove(file);
    if (::mknod(file.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) GTEST_SKIP() << "no device nodes here";
    const Outcome o = run(example("pier.in"));
    fs::remove(file);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.console.find(" *** ERROR - Unable to write file \"" + file.string() + "\""), std::string::npos)
        << o.console.substr(o.console.size() > 600 ? o.console.size() - 600 : 0);
    EXPECT_FALSE(fs::exists(dir_ / "m.NCV"));
  }
}

TEST_F(ExtremeRun, TooSmallAStoreNamesTheSizeThatRunsTheModel) {
  // 120 piles: more than m:9 holds (812,500 words), less than the default.
  const std::string model = group(2, 60);
  const Outcome small = run(model, {"m:9"});
  EXPECT_EQ(small.status, 1);
  ASSERT_NE(small.console.find("STORAGE EXCEEDED BY"), std::string::npos) << small.console;
  EXPECT_LE(small.peak_growth, 8 * static_cast<std::size_t>(store_words(9)));
  const auto at = small.console.find("give m:");
  ASSERT_NE(at, std::string::npos) << small.console;
  const std::string suggested = small.console.substr(at + 5, small.console.find(' ', at + 5) - (at + 5));
  EXPECT_EQ(run(model, {suggested}).status, 0) << suggested;
  EXPECT_EQ(run(model).status, 0);
}

// The whole run is charged before its first load case: a store too small
// stops there, whichever array finds no room first (a pile array, the
// structure's, the results of the cases), with no result of any case, and
// names the smallest m: that holds the whole run: with it the run completes,
// and with one less it stops again naming the same.
TEST_F(ExtremeRun, TheStoreNamedIsTheOneTheWholeRunNeeds) {
  struct Case {
    const char* what;
    std::string input;
    const char* small;  // the m: given first
    const char* item;   // the array that finds no room
    const char* named;  // the m: the message names
    int load_cases;
  };
  const std::string ten = read_file(fs::path(ZANDOR_SOURCE_DIR) / "bench" / "peer_equivalent_10x10.in");
  const Case cases[] = {
      {"10 x 10 piles, a pile array", ten, "m:9", "Pile system matrix: ", "m:57", 50},
      {"10 x 10 piles, the structure's array", ten, "m:31", "Structure joint loads: ", "m:57", 50},
      {"10 x 10 piles, the results of the cases", ten, "m:50", "Results of the 50 load cases: ", "m:57", 50},
      // The load table of one pile alone is more than m:9 holds.
      {"2,700 load cases on 2 x 2 piles of 51 nodes", group_of_cases(2, 2, 51, 2700), "m:9", "Load table: ", "m:84",
       2700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome small = run(c.input, {c.small});
    EXPECT_EQ(small.status, 1);
    EXPECT_NE(small.console.find(c.item), std::string::npos) << small.console;
    // Stopped before any array of the run was made.
    EXPECT_LE(small.peak_growth, 8 * static_cast<std::size_t>(store_words(std::stoi(c.small + 2))));
    EXPECT_EQ(read_file(dir_ / "m.out").find("LOAD CASE #="), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "m.NCV"));
    const std::string named = named_store(small.console);
    ASSERT_FALSE(named.empty()) << small.console;
    if (*c.named != '\0') {
      EXPECT_EQ(named, c.named);
    }

    const int k = std::stoi(named.substr(2));
    const Outcome less = run(c.input, {"m:" + std::to_string(k - 1)});
    EXPECT_EQ(less.status, 1);
    EXPECT_EQ(named_store(less.console), named) << less.console;

    const Outcome enough = run(c.input, {named});
    EXPECT_EQ(enough.status, 0) << enough.console.substr(enough.console.size() > 800 ? enough.console.size() - 800 : 0);
    const auto closing = read_closing_file(dir_ / "m.NCV");
    ASSERT_TRUE(closing.has_value());
    EXPECT_EQ(closing->load_cases, c.load_cases);
  }
}

// The largest 2 x N and N x N groups of this model that the default store
// admits run to the end; one row more stops with the storage message.
TEST_F(ExtremeRun, LargestGroupsOfTheDefaultStore) {
  struct Case {
    int npx, npy;
    int status;
  };
  const Case cases[] = {{2, 71, 0}, {2, 72, 1}, {11, 11, 0}, {12, 12, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.npx) + " x " + std::to_string(c.npy));
    const Outcome o = run(group(c.npx, c.npy));
    EXPECT_EQ(o.status, c.status);
    if (c.status == 0) {
      const auto closing = read_closing_file(dir_ / "m.NCV");
      ASSERT_TRUE(closing.has_value());
      EXPECT_EQ(closing->load_cases, 1);
    } else {
      EXPECT_NE(o.console.find("STORAGE EXCEEDED BY"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zandor::driver
