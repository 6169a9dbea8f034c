/*
 * Tests cap_input, which turns a deck's CAP section into the cap's material, thickness, rule
 * weight and cell lines. Each case parses deck text with structure_deck_of. It then either checks
 * the parsed values or expects a RunStop whose stop diagnostics contain a given message.
 */
#include "zandor/driver/cap_section_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zandor/common/run_stop.h"
#include "zandor/deck/testing/deck_testing.h"

namespace zandor::driver {
namespace {

// Ends every line with a newline so that one substring search can find a message anywhere in the
// stop entries' lines.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(CapInput, MaterialRuleAndThicknessLines) {
  struct Case {
    const char* what;
    const char* text;
    model::UnitsOption units;
    double e, nu, g, t, r;
    std::size_t lines;
  };
  // When only E and T are given, nu is 0.3 and G is E / 2.6, that is E / (2 (1 + 0.3)), and R is a
  // float 0.899 widened to double. Under english_mixed units T=3 becomes 36, feet to inches. Lines
  // after the 0 terminator are not counted, so the third case holds 2.
  const Case cases[] = {
      {"only E and T", "CAP\nE=29000 T=2\n0\n", model::UnitsOption::kips_inches, 29000.0, 0.3, 29000.0 / 2.6, 2.0,
       static_cast<double>(0.899f), 0},
      {"feet", "CAP\nT=3 R=1\n0\n", model::UnitsOption::english_mixed, 29000.0, 0.3, 29000.0 / 2.6, 36.0, 1.0, 0},
      {"all keys and lines", "CAP\nE=3600 U=0.2 G=1400 M=0.15 T=48 R=0.5\n2 1 T=60\n1 2\n0\n3 3 T=9\n",
       model::UnitsOption::kips_inches, 3600.0, 0.2, 1400.0, 48.0, 0.5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const deck::StructureDeck d = deck::structure_deck_of(c.text);
    DiagnosticSink sink;
    SinkEcho echo(sink);
    const model::CapInput cap = cap_input(d.cap, c.units, 4, true, sink, echo);
    EXPECT_TRUE(cap.present);
    EXPECT_EQ(cap.material.e, c.e);
    EXPECT_EQ(cap.material.nu, c.nu);
    EXPECT_NEAR(cap.material.g, c.g, 1e-9);
    EXPECT_EQ(cap.thickness, c.t);
    EXPECT_EQ(cap.rule_weight, c.r);
    EXPECT_EQ(cap.lines.size(), c.lines);
  }
  // Anchors the G used above: 29000 / 2.6 is about 11153.85.
  EXPECT_NEAR(29000.0 / 2.6, 11153.85, 0.005);
}

TEST(CapInput, BadOrMissingSectionStops) {
  struct Case {
    const char* what;
    const char* text;
    bool required;
    const char* message;  // nullptr: no stop
  };
  // R of 0 or above 1 stops. An E that is zero, negative or a word stops, with E printed in
  // exponent form and a word shown as zero.
  const Case cases[] = {
      {"R of 0", "CAP\nT=2 R=0\n0\n", true, "CAP R="},
      {"R above 1", "CAP\nT=2 R=1.5\n0\n", true, "CAP R="},
      {"cap cells without a CAP section", "SOIL\n", true, "NO CAP SECTION"},
      {"no cap cells, no section", "SOIL\n", false, nullptr},
      {"E of 0", "CAP\nE=0 T=2\n0\n", true, "PILE CAP MODULUS OF ELASTICITY E =  0.0000E+00"},
      {"E a word", "CAP\nE=nan T=2\n0\n", true, "PILE CAP MODULUS OF ELASTICITY E =  0.0000E+00"},
      {"E negative", "CAP\nE=-3600 T=2\n0\n", true, "PILE CAP MODULUS OF ELASTICITY E = -0.3600E+04"},
      // Without cap cells the CAP line forms nothing: its E is not used.
      {"E of 0 without cap cells", "CAP\nE=0 T=2\n0\n", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const deck::StructureDeck d = deck::structure_deck_of(c.text);
    DiagnosticSink sink;
    SinkEcho echo(sink);
    // With no stop expected, present simply mirrors whether the deck held a CAP section.
    if (c.message == nullptr) {
      EXPECT_EQ(cap_input(d.cap, model::UnitsOption::kips_inches, 1, c.required, sink, echo).present,
                d.cap.has_value());
      continue;
    }
    EXPECT_THROW(cap_input(d.cap, model::UnitsOption::kips_inches, 1, c.required, sink, echo), RunStop);
    EXPECT_NE(joined(sink.lines(Severity::stop)).find(c.message), std::string::npos);
  }
}

}  // namespace
}  // namespace zandor::driver
