/*
 * Tests that a nonlinear property group's record in a deck ends exactly at the group's last line.
 * A seeded generator builds random valid groups whose set of lines depends on the element kind,
 * the material option and the steel kinds chosen. Each group is followed by an X=77 marker, so
 * reading 77 next shows the record took exactly the group's lines. The section is then built and
 * passed over, and a stop or any screen output counts as a failure. A second test counts the lines
 * of short hand-written groups.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "zandor/section/testing/input_testing.h"

namespace zandor::section {
namespace {

using testing::Harness;

// Generates the text of a valid nonlinear member property group (its first
// line without L=, as a pier member writes it).
class GroupGenerator {
 public:
  explicit GroupGenerator(unsigned seed) : rng_(seed) {}

  // The body is built first because it settles which steel kinds (mild, strands, H-pile, shell)
  // are in use. The material lines written afterwards must flag exactly those kinds. They come
  // first in the returned text, followed by the body.
  std::string next() {
    // Cleared so that each call returns one group only.
    lines_.clear();
    const int ktype = pick(1, 3);
    const int matopt = pick(1, 2);
    // Decide the reinforcement first: it fixes the steel kinds in use.
    bool hpile = ktype == 3;
    bool shell = false, strands = false, mild = false;
    // istnopt keeps 2 unless a rectangle picks it; icon 0 means no confinement line is written.
    int istnopt = 2, icon = 0;
    std::vector<std::string> body;
    if (ktype == 2) {
      istnopt = pick(1, 2);
      if (istnopt == 1) {
        strands = true;
        // The standard prestressed square pile is one line with strands only, so mild stays false.
        body.push_back("W= 18 V= 0 N= 1 P= 0 : (square)");
      } else {
        hpile = pick(0, 1) == 1;
        // With an H-pile the group count may be 0; without one, at least one group is written.
        const int groups = pick(hpile ? 0 : 1, 4);
        strands = !hpile && pick(0, 1) == 1;
        body.push_back(line("W= 24 D= 30 V= %d N= 2 : (rect)", pick(0, 1) * 4));
        body.push_back(line("NG=%d HPI=%d :NGRPS,H-PILE", groups, hpile ? 1 : 0));
        for (int g = 0; g < groups; ++g) {
          // Strands go on even groups only. For example, three strand groups make groups 0 and 2
          // strands and group 1 mild, which sets mild.
          const bool strand = strands && g % 2 == 0;
          mild = mild || !strand;
          body.push_back(line("0.44 , %d , 9 , %d , N= %d D=%d", 10 - 2 * g, strand ? 150 : 0,
                              pick(1, 5), pick(2, 3)));
        }
      }
    } else if (ktype == 1) {
      shell = pick(0, 2) == 2;
      hpile = !shell && pick(0, 2) == 2;
      const int layers = pick(0, 3);
      strands = !shell && !hpile && layers > 0 && pick(0, 1) == 1;
      // Confinement needs MATOPT 1 and at least one layer; its code is 2 with a shell and 1
      // otherwise.
      if (matopt == 1 && layers > 0 && pick(0, 1) == 1) icon = shell ? 2 : 1;
      body.push_back(line("NL=%d D= 48 V= 0 TH= %s HPI=%d T=%d C=%d : (round)", layers,
                          shell ? "0.5" : "0", hpile ? 1 : 0, pick(1, 2), icon));
      for (int l = 0; l < layers; ++l) {
        const int circle = 40 - 6 * l;
        // Only the first layer can hold strands.
        if (strands && l == 0) {
          body.push_back(line("150 , %d D= %d A= 0.153", pick(1, 12), circle));
        } else if (pick(0, 1) == 1) {
          mild = true;
          body.push_back(line("%d 0 N=%d C=%d", pick(1, 12), 8, 4 + 3 * l));
        } else {
          mild = true;
          body.push_back(line("0 , %d D= %d A= 0.79", pick(1, 12), circle));
        }
      }
      // The confinement data line follows the layers, as in the confined circular examples of the
      // second test.
      if (icon > 0) body.push_back("Y= 60 S= 3 D= 0.5 : Confinement Data");
    }
    // The H-pile lines always end the body, after any groups, layers or confinement.
    if (hpile) {
      body.push_back(line("OR=%d H-Pile orientation", pick(2, 3)));
      body.push_back(pick(0, 1) == 1 ? "D= 14 U= 117" : "D= 14 TW= 0.75 B= 14 TF= 0.75");
    }

    // K=3 has no concrete: C= 0 under MATOPT 1, and NC=0 with no strain line under MATOPT 2.
    const bool concrete = ktype != 3;
    if (matopt == 1) {
      // Within the 80 columns a line is read to: the Gauss-point count last.
      lines_.push_back(line(" M=1 C= %s, 3600, S= 60, 270, 50, 36, 29000, 28500, "
                            "29000, 29000, K=%d I=%d",
                            concrete ? "4" : "0", ktype, pick(0, 25)));
    } else {
      // Each flagged steel kind adds a curve line and a strain line. For example, mild plus H-pile
      // adds the S1 and S3 pairs, four lines in all.
      const int k1 = mild ? 1 : 0, k2 = strands ? 1 : 0, k3 = hpile ? 1 : 0, k4 = shell ? 1 : 0;
      lines_.push_back(line(" M=2 S=%d,%d,%d,%d, K=%d I=%d", k1, k2, k3, k4, ktype, pick(0, 25)));
      if (concrete) {
        // A concrete curve of 3 points is followed by its strain line.
        lines_.push_back("NC=3,-2.89,-3.4,0");
        lines_.push_back("-0.0038 -0.002 0");
      } else {
        lines_.push_back("NC=0");
      }
      if (k1) lines_.insert(lines_.end(), {"S1=4,-60,-60,60,60", "-0.02 -0.002 0.002 0.02 Y=0.002"});
      if (k2) lines_.insert(lines_.end(), {"S2=3,0,200,250", "0 0.007 0.03"});
      if (k3) lines_.insert(lines_.end(), {"S3=4,-50,-50,50,50", "-0.02 -0.0017 0.0017 0.02 Y=0.0017"});
      if (k4) lines_.insert(lines_.end(), {"S4=4,-36,-36,36,36", "-0.02 -0.00124 0.00124 0.02 Y=0.00124"});
    }
    lines_.insert(lines_.end(), body.begin(), body.end());
    std::string text;
    for (const auto& l : lines_) text += l + "\n";
    return text;
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  template <typename... A>
  static std::string line(const char* f, A... a) {
    char buf[256];
    // snprintf cuts any result longer than 255 characters to fit the buffer.
    std::snprintf(buf, sizeof buf, f, a...);
    return buf;
  }
  // The seed fixes the whole sequence of groups, so a failing group comes back on every run.
  std::mt19937 rng_;
  std::vector<std::string> lines_;
};

// A valid group: the deck's record ends where the group ends, the section
// is built from it without a stop, and the pass over it finds nothing to tell.
TEST(SectionGroupRecord, EndsWhereTheGroupEnds) {
  GroupGenerator gen(20261214);
  for (int i = 0; i < 300; ++i) {
    // The marker after the group reads as 77 only if the record stopped exactly at the group's
    // end.
    const std::string text = gen.next() + "X=77\n";
    // A failure prints the generated group.
    SCOPED_TRACE(text);
    Harness full(text);
    const deck::SectionGroup group = full.next_group();
    EXPECT_EQ(full.next_marker(), 77);
    // A stop raises RunStop; the screen text it left is shown as the failure.
    try {
      full.s = read_cross_section(full.in, group, GroupOwner::member, 3);
      pass_section_groups(full.in, {&group, 1});
    } catch (const RunStop&) {
      FAIL() << full.out.screen.str();
    }
    EXPECT_TRUE(full.out.screen.str().empty()) << full.out.screen.str();
  }
}

// Each expected count is the number of lines given. For example, the first case is the header, W=,
// NG=3, three group lines, OR= and D=, which makes 8.
TEST(SectionGroupRecord, LineCountsOfTheExamples) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;  // the group
  };
  const Case cases[] = {
      {"rectangular, user groups and H-pile: 8 lines",
       {"K=2 M=1 S=60,0,50,0,29000,0,29000,0", "W=24 N=2", "NG=3 HPI=1", "g", "g", "g", "OR=2",
        "D=14 U=117"}},
      {"circular, 4 layers, confined, H-pile: 9 lines",
       {"K=1 M=1 S=60,0,50,0,29000,0,29000,0", "NL=4 C=1 HPI=1", "l", "l", "l", "l", "Y=60",
        "OR=2", "D=14 U=117"}},
      {"circular, 4 layers, confined: 7 lines",
       {"K=1 M=1 S=60,0,50,0,29000,0,29000,0", "NL=4 C=1 HPI=0", "l", "l", "l", "l", "Y=60"}},
      {"MATOPT 2 with concrete and mild steel adds 2 + 2 lines",
       {"K=3 M=2 S=1,0,0,0", "NC=3", "s", "S1=2", "e", "OR=2", "D=14 U=117"}},
      {"MATOPT 2 with a concrete curve of no points: no strain line",
       {"K=3 M=2 S=0,0,1,0", "NC=0", "S3=2", "e", "OR=2", "D=14 U=117"}},
      {"rectangle, standard prestressed pile: 2 lines", {"K=2 M=1 S=0,270,0,0,0,28500,0,0", "W=18 N=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (const char* l : c.lines) text += std::string(l) + "\n";
    // The same end marker as in the random test checks where the record stops.
    text += "X=77\n";
    Harness h(text);
    const deck::SectionGroup group = h.next_group();
    EXPECT_EQ(h.next_marker(), 77);
    EXPECT_EQ(deck::group_lines(group).size(), c.lines.size());
  }
}

}  // namespace
}  // namespace zandor::section
