// The foundation's records written back in the file's layout and read again
// give the same records: over every shipped model and contract fixture, and
// over values the reader's digit-by-digit arithmetic does not give back from
// their shortest decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zandor/deck/testing/deck_testing.h"
#include "zandor/deck/pile_deck.h"

namespace zandor::deck {
namespace {

namespace fs = std::filesystem;

// Reads a whole deck from a string through a local echo that is dropped on return; what reading
// told stays in the returned record's own held lists, which forget_messages clears.
PileDeck parse(const std::string& text) {
  std::istringstream in(text);
  HoldingEcho echo;
  // As many load cases as a COLUMN section may carry lines for.
  return read_pile_deck(in, echo, DeckSettings{.numlc = 50});
}

// Writing goes to a string, so a test can read the text again, print it beside a failed check, or
// compare it line for line.
std::string written(const PileDeck& d) {
  std::ostringstream out;
  write_pile_deck(d, out);
  return out.str();
}

// What reading told, dropped (comment lines of the source are not written),
// with the lines read past the file's end; returns how many there were.
std::size_t forget_messages(PileDeck& d) {
  // Counts the held messages and past-end marks across every section, so a caller can both clear
  // them and check that a reading told nothing.
  std::size_t n = 0;
  // Adds a list's size before clearing it, so the count still holds what was there.
  const auto forget = [&n](HeldMessages& h) {
    n += h.size();
    h.clear();
  };
  // Each section is optional and is looked into only when present; an absent section adds nothing
  // to the count.
  if (d.combination) forget(d.combination->held);
  // The PILE section's lists are cleared by the shared testing helper, whose return is that
  // section's own count.
  if (d.pile) n += testing::forget_messages(*d.pile);
  if (d.column) {
    for (auto& h : d.column->springs_held) forget(h);
    // std::exchange sets past_file_end to false and yields its old value, so a load line read past
    // the file's end adds one: two loads with one past the end add 1.
    for (auto& l : d.column->loads) forget(l.held), forget(l.forces_held), n += std::exchange(l.past_file_end, false);
  }
  if (d.missing) {
    forget(d.missing->count_held);
    for (auto& h : d.missing->positions_held) forget(h);
  }
  if (d.batter) {
    for (auto& l : d.batter->lines) forget(l.held), forget(l.batter_held), n += std::exchange(l.past_file_end, false);
  }
  if (d.soil) {
    SoilDeck& s = *d.soil;
    // The soil section's three header-level lists, cleared alike.
    for (HeldMessages* h : {&s.first_look_held, &s.header_card_held, &s.header_keys_held}) forget(*h);
    for (auto& l : s.body.layers) {
      forget(l.line.held), forget(l.elevations_held), forget(l.water_held), forget(l.signed_held);
      if (l.bottom) forget(l.bottom->held);
      for (auto& c : l.curve_lines) forget(c.held);
    }
    if (s.body.tip) forget(s.body.tip->held);
    for (auto& c : s.body.tip_curve) forget(c.held);
    for (auto& c : s.body.spt) forget(c.held);
  }
  if (d.free_length) {
    forget(d.free_length->card_held), forget(d.free_length->factor_held);
    // The place a factor warning was given is reset too, so two readings compare equal whether or
    // not the factor was warned about.
    d.free_length->factor_warned_at.reset();
    for (auto& l : d.free_length->lines) forget(l.held);
  }
  return n;
}

// The model files are found under ZANDOR_SOURCE_DIR, which the build defines.
std::vector<fs::path> model_files() { return testing::shipped_models(ZANDOR_SOURCE_DIR); }

std::string file_text(const fs::path& p) {
  // Binary mode copies the file's bytes as they are, line endings included, and rdbuf streams the
  // whole file at once.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PileDeckRoundTrip, EveryShippedModelReadsBackAsTheSameRecords) {
  const auto files = model_files();
  // Fewer than 21 files would let the loop pass having checked almost nothing.
  ASSERT_GT(files.size(), 20u);
  int with_sections = 0;
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    // Messages from the first reading are dropped before writing, since the written text does not
    // carry them and the second record would lack them.
    PileDeck first = parse(file_text(f));
    forget_messages(first);
    const std::string text = written(first);
    PileDeck again = parse(text);
    // The written lines are sound input, each section closed by its end
    // line where it has one: reading them tells nothing.
    EXPECT_EQ(forget_messages(again), 0u) << text;
    // Record equality covers every section, so any value, count or kept comment the writer loses
    // shows here with the written text.
    EXPECT_EQ(again, first) << text;
    // Only these five sections are counted, so a model holding just a PILE or free-length section
    // adds nothing.
    if (first.combination || first.soil || first.column || first.missing || first.batter) ++with_sections;
  }
  // Not a round trip of empty records.
  EXPECT_GT(with_sections, 20);
}

TEST(PileDeckRoundTrip, SectionsTheShippedModelsDoNotHold) {
  struct Case {
    const char* what;
    const char* text;
  };
  // Each case ends a section another way: by the file, by the next header, or by an end line, and
  // so exercises the reader's closing paths as well as the values.
  const Case cases[] = {
      {"free-length loads whose F= and L= stand for the lines after them",
       "FREELD\n I=1 0.5 2\n 1 3 1 F=1 2 3 L=1\n 2 L=2\n 3 F=0.1\n 0\n"},
      {"free-length loads without factors, ended by the file", "FREELD\n\n 1 F=4\n"},
      {"a batter by list and by corner, ended by the next header",
       "BATTER\n P=3 0 7 X=0.25\n 1 9 2 C=-3\nLOAD\n"},
      {"column loads of fewer lines than cases, no end line",
       "COLUMN\n S=1 2\n\n 2 L=1 F=0 0 -1E+03\n"},
      {"missing positions", "MISSING\n 2\n 1 2\n 3 1\n"},
      {"soil cut short by the next section's header",
       "SOIL\n L=2\n 0 200 0 0 0 0 0 0 0 10 1 1 1 0 0 0 0 0 0.5 B=98 E=100 90\n 0\nFREELD\n I=1 0.5 2\n 1 3 1 F=1 2 3 L=1\n 0\n"},
      {"soil with curves, tip curve and SPT lines",
       "SOIL\n L=1 S=3\n 0 0 1 0 0 0 0 0 0 10 7 5 2 E=5 -5 X=1 Y=1\n 0\n"
       " 1\n 2\n 3\n 4\n 5\n 6\n 7\n 8\n 9\n 10\n 11\n 12\n 0 0 0 5\n 1 2\n 3 4\n -1 -2 -3\n 5 6 7\n"},
  };
  // The same read, write and read again as for the models, on inline text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PileDeck first = parse(c.text);
    forget_messages(first);
    const std::string text = written(first);
    PileDeck again = parse(text);
    // A non-zero count means the writer's own output needed a message or ran past its end.
    EXPECT_EQ(forget_messages(again), 0u) << text;
    EXPECT_EQ(again, first) << text;
  }
}

// The sections in the pre-processor's layouts, each closed by its ":" line.
TEST(PileDeckRoundTrip, SectionsWrittenInThePreProcessorsLayouts) {
  const struct Case {
    const char* what;
    // The text is read under the settings given below and written once; the third field is the
    // exact text that must come out.
    const char* text;  // read, then written
    const char* lines;
  } cases[] = {
      {"missing positions with the count's tag", "MISSING\n 2\n 1 2\n 3 1\n",
       "MISSING\n2 : number of missing pile\n1 2\n3 1\n:\n"},
      {"a position beyond the count is kept for the pre-processor to tell of", "MISSING\n 1\n 1 2\n 3 1\n",
       "MISSING\n1 : number of missing pile\n1 2\n3\n:\n"},
      {"batters: X with Y, C alone, a range, a list", "BATTER\n 2 X=0.1\n 4 C=-0.25\n 1 9 2 Y=0.0625 C=0.5\n P=3 7 X=0.2\n",
       "BATTER\n2 X= 0.1 Y= 0.\n4 C=-0.25\n1 9 2 X= 0. Y= 0.0625 C= 0.5\nP=3 7 X= 0.2 Y= 0.\n:\n"},
      {"pile: the header's keys, a linear group, the line's keys in the pre-processor's order, F= last, "
       "spacings and multipliers",
       "PILE\n G=1 S=7 M=0.0000868 P=0.5\n K=1 L=240 I=1018 1018 J=2036 A=113.1 D=12\n F=2 P=1 C=2 Z=3.5 A=0.8 S=2 H=1 "
       "E=123.456\n 3 2\n 36 48.5\n 60\n 0.8 0.4 0.3\n 1 0.5\n",
       "PILE\nNSEG= 1 S= 7. M= 0.0000868 P= 0.5\n"
       "L= 240. I= 1018. , 1018. J= 2036. A= 113.1 D= 12. K= 1\n"
       "E= 123.456 H= 1 S= 2 A= 0.8 Z= 3.5 C= 2 P= 1 F= 2.\n3 2 : NPX, NPY\n36. 48.5\n60.\n0.8 0.4 0.3\n1. 0.5\n:\n"},
      {"a pile line of C= alone is no comment", "PILE\n G=1\n K=1 L=240\n C=2\n 1 1\n 1\n 1\n",
       "PILE\nNSEG= 1\nL= 240. K= 1\n C= 2\n1 1 : NPX, NPY\n1.\n1.\n:\n"},
      {"column: each spring line's node, a load line by node and case ranges and a list, the end line",
       "COLUMN\n 1 S=1 2 3 4 5 6\n S=0 0 0 0 0 0.5\n 1 L=1 F=1 2 3 4 5 6\n 17 19 2 L=1 3 1 C=5 F=0 0 -1E+03\n 0\n",
       "COLUMN\n1 S= 1. , 2. , 3. , 4. , 5. , 6. ,\nS= 0. , 0. , 0. , 0. , 0. , 0.5 ,\n"
       "1 L= 1 F= 1. , 2. , 3. , 4. , 5. , 6. ,\n17 19 2 L= 1 3 1 F= 0. , 0. , -1000. , 0. , 0. , 0. , C=5\n: \n"},
      {"pile and soil: the comments after the last line stay before the end line",
       "PILE\n G=1\n K=1 L=240\n H=1\n 1 1\n 1\n 1\nC pile end\n:\nSOIL\n L=1\n 0 9 0 0 0 0 0 0 0 10 3 1 1\n 0\n"
       " 0 0 0 1\nC soil end\n:\n",
       "PILE\nNSEG= 1\nL= 240. K= 1\nH= 1\n1 1 : NPX, NPY\n1.\n1.\nC pile end\n:\n"
       "SOIL\nL= 1 C= 0 : Nlayers,kcyc\n0. 9. 0. 0. 0. 0. 0. 0. 0. 10. 3. 1. 1. 0. 0. 0. 0. 0. 0.\n"
       "0. 0. 0. 0. 0. 0. 0. 0. 0.\n"
       "0. 0. 0. 1. : Soil tip stiffness information\nC soil end\n:\n"},
      {"missing and batter: a comment before each line stays before that line",
       "MISSING\nC count\n 2\nC first\n 1 2\nC second\n 3 1\nC end\n:\nBATTER\nC first\n 2 X=0.1\nC end\n:\n",
       "MISSING\nC count\n2 : number of missing pile\nC first\n1 2\nC second\n3 1\nC end\n:\n"
       "BATTER\nC first\n2 X= 0.1 Y= 0.\nC end\n:\n"},
      {"column: a comment before each line stays before that line",
       "COLUMN\nC top\n S=1\nC tip\n S=2\nC head load\n 1 L=1 F=5\nC end\n 0\n",
       "COLUMN\nC top\nS= 1. , 0. , 0. , 0. , 0. , 0. ,\nC tip\nS= 2. , 0. , 0. , 0. , 0. , 0. ,\n"
       "C head load\n1 L= 1 F= 5. , 0. , 0. , 0. , 0. , 0. ,\nC end\n: \n"},
      {"soil: the comment before the count line, a layer's keys in order, its curve, the tip, the SPT lines",
       "SOIL\nC stiff clay\n L=1 S=2\n 0 200 0.0000723 2001.6 0.005 1440 0 0 0 10 7 1 1 0 0 0 0 0 0.5 \\\n"
       " Y=-1 T=96 E=100 90 B=98\n 0 0.3\n 0 0.1\n 0 2\n 0 0.2\n 0 4\n 1 0.3 250 3\n 100 90\n 12   17\n",
       "SOIL\nC stiff clay\nL= 1 C= 0 S= 2 : Nlayers,kcyc\n"
       "0. 200. 0.0000723 2001.6 0.005 1440. 0. 0. 0. 10. 7. 1. 1. 0. 0. 0. 0. 0. 0.5 \\\n"
       "B= 98. E= 100. 90. T= 96. Y= -1.\n"
       "0. 0.3 0. 0. 0. 0. 0. 0. 0.\n"
       "0. 0.1 0. 0. 0. 0. 0. 0. 0. 0.\n0. 2. 0. 0. 0. 0. 0. 0. 0. 0.\n"
       "0. 0.2 0. 0. 0. 0. 0. 0. 0. 0.\n0. 4. 0. 0. 0. 0. 0. 0. 0. 0.\n"
       "1. 0.3 250. 3. : Soil tip stiffness information\n 100 90\n 12   17\n:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The deck is read straight from the case text, not through parse, so the test's own mode and
    // option settings apply.
    std::istringstream in(c.text);
    HoldingEcho echo;
    // Elastic pile segments, one line each, and the soil mode with p-y multipliers.
    EXPECT_EQ(written(read_pile_deck(in, echo, DeckSettings{.mode = 0, .nlopt = 1})), c.lines);
  }
}

TEST(PileDeckRoundTrip, ValuesTheReaderRoundsStillComeBackExactly) {
  // 0.123 and 1.0E-7 accumulate digit by digit to neighbours of the nearest
  // doubles; 1/3 has no short decimal at all; the extremes test the written
  // form's range (the largest a 4-byte real holds is the largest the reader
  // takes).
  const double values[] = {0.123,
                           1.0 / 3.0,
                           1.0e-7,
                           -2.5e-300,
                           6.02214076e23,
                           static_cast<double>(std::numeric_limits<float>::max()),
                           std::numeric_limits<double>::denorm_min(),
                           -0.0,
                           0.1 + 0.2,
                           29000.0};
  // A record is built by hand with only a soil section, so each value reaches the writer exactly
  // as given rather than as the reader accumulates it.
  PileDeck d;
  d.soil.emplace();
  d.soil->layers = 1;
  SoilLayerLines layer;
  // The ten values fill the first ten places of the layer's line.
  for (double v : values) layer.line.values.push_back(v);
  // Padding to 19 values gives places 10 to 18 as zero before the three codes are set.
  layer.line.values.resize(19, 0.0);
  layer.line.values[10] = 3;  // codes without user curves
  layer.line.values[11] = 2;
  layer.line.values[12] = 1;
  layer.elevations = {1.0 / 7.0, -1.0e-9};
  layer.elevations_given = true;
  // A negative zero here checks that the sign survives writing, which a comparison with == could
  // not show.
  layer.water_b = -0.0;
  // The bottom line takes the first nine of the same values, so the rounding cases are tried on a
  // second kind of line.
  layer.bottom = SoilValuesLine{false, false, std::vector<double>(values, values + 9), {}, {}};
  d.soil->body.layers.push_back(layer);
  d.soil->body.tip = SoilValuesLine{false, false, {1.1, 0.3, 1.0e-3, 2}, {}, {}};
  d.soil->ground_elevation = 1.0 / 7.0;
  const std::string text = written(d);
  PileDeck again;
  // A refusal becomes a test failure naming the refused line and the whole text, instead of an
  // uncaught exception.
  try {
    again = parse(text);
  } catch (const ValueBeyondStore& refused) {
    FAIL() << refused.line << "\n" << text;
  }
  ASSERT_TRUE(again.soil);
  // Values are compared as hexadecimal float text, which shows every bit: -0.0 prints as "-0x0p+0"
  // and 0.0 as "0x0p+0", though the two compare equal as doubles.
  const auto bits = [](const std::vector<double>& v) {
    std::vector<std::string> s;
    for (double x : v) {
      // 40 characters hold the longest %a form of a double, such as "-0x1.fffffffffffffp+1023" at
      // 24.
      char b[40];
      std::snprintf(b, sizeof b, "%a", x);
      s.emplace_back(b);
    }
    return s;
  };
  ASSERT_EQ(again.soil->body.layers.size(), 1u);
  const SoilLayerLines& got = again.soil->body.layers[0];
  EXPECT_EQ(bits(got.line.values), bits(layer.line.values)) << text;
  EXPECT_EQ(bits(got.bottom->values), bits(layer.bottom->values)) << text;
  // Plain equality is enough here: neither 1/7 nor -1e-9 is a zero whose sign could be lost.
  EXPECT_EQ(got.elevations, layer.elevations) << text;
  ASSERT_TRUE(got.water_b);
  // The sign bit is checked directly, since -0.0 == 0.0 holds.
  EXPECT_TRUE(std::signbit(*got.water_b)) << text;
  EXPECT_EQ(again.soil->ground_elevation, 1.0 / 7.0);
  // Long cards are continued, never cut beyond column 80.
  std::istringstream lines(text);
  // Every written line is checked, continuation lines included.
  for (std::string l; std::getline(lines, l);) EXPECT_LE(l.size(), 80u) << l;
}

// A value no number gives (a model's overflow, +-infinity or NaN) is never
// written as a word ("INF", "NAN" read as 0 with a warning): it is written
// as a value past the 4-byte store, which the reader refuses naming it.
TEST(PileDeckRoundTrip, AValueThatIsNoNumberIsWrittenAsOneTheReaderRefuses) {
  // Both infinities and a quiet NaN are each placed in the same layer line.
  for (const double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    PileDeck d;
    d.soil.emplace();
    d.soil->layers = 1;
    SoilLayerLines layer;
    // The bad value sits third on the layer's line; the other eighteen values and the bottom line
    // are ordinary, so only it can be refused.
    layer.line.values = {35, 0.09, bad, 0, 0, 0, 5, 0.3, 0.01, 600, 1, 2, 1, 0, 0, 0, 0, 0, 0};
    layer.bottom = SoilValuesLine{false, false, {35, 0.09, 7.23e-5, 0, 0, 0, 5, 0.3, 0.01}, {}, {}};
    d.soil->body.layers.push_back(layer);
    d.soil->body.tip = SoilValuesLine{false, false, {30, 0, 0, 2}, {}, {}};
    const std::string text = written(d);
    // Both upper-case and mixed-case spellings are looked for, so no form of the word may reach
    // the text.
    for (const char* word : {"INF", "NAN", "Inf", "NaN"}) EXPECT_EQ(text.find(word), std::string::npos) << text;
    try {
      parse(text);
      // Reaching this line means the text read back without a refusal.
      ADD_FAILURE() << "read back:\n" << text;
    } catch (const ValueBeyondStore& refused) {
      EXPECT_EQ(refused.section, "SOIL");
      // The magnitude is compared because an infinity of either sign, or a NaN, may be written
      // with a minus; 1e39 lies past the largest 4-byte float, about 3.4e38.
      EXPECT_DOUBLE_EQ(std::abs(refused.value), 1e39);
    }
  }
}

}  // namespace
}  // namespace zandor::deck
