// Bearings and tapers as the structure forms leave them: the node counts the
// pre-processor generates with are the ones the engine's structure-line
// reader derives from the saved line. Expected counts are worked by hand
// from max(b, 4, round(3 L / s)) and steps - 1.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "zandor/pre_model/testing/carved_model.h"
#include "zandor/pre_model/testing/generation_fixture.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/deck/testing/deck_testing.h"
#include "zandor/driver/structure_line_input.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/input_writer.h"

namespace zandor::pre_model {
namespace {

using testing::CarvedModel;
using testing::Group;
using testing::set_group;
using testing::set_pier;

// Checks that the pre-processor and the engine agree on the structure line. Each case builds a
// pier model, writes its structure section to a stream, and has the engine's reader parse that
// text into a StructureControl. It then normalises the same model and compares both sets of counts
// with the hand-worked ones. The engine therefore sees only the saved text, never the model. The
// second test checks that writing a model whose material option is 0 changes that option to 1,
// records one warning box, and produces a line the reader returns as option 1.
struct Counts {
  int column_nodes, beam_nodes, cantilever_nodes, column_taper, cantilever_taper;
  friend bool operator==(const Counts&, const Counts&) = default;
};

// Lets gtest print a failed comparison readably: a Counts of {3, 12, 9, 0, 0} prints as "C 3 B
// 12,9 T 0,0".
std::ostream& operator<<(std::ostream& o, const Counts& c) {
  return o << "C " << c.column_nodes << " B " << c.beam_nodes << "," << c.cantilever_nodes << " T "
           << c.column_taper << "," << c.cantilever_taper;
}

// Beam nodes follow max(b, 4, round(3 L / s)) with L 40 and cantilever L 30. At spacing 10 that
// gives beams max(2, 4, 12) = 12 and cantilever max(2, 4, 9) = 9. At the mean spacing 22.5 it
// gives beams round(5.33) = 5 and cantilever max(2, 4, 4) = 4.
TEST(StructureLineRaise, EngineReadsTheNodeCountsThePreProcessorGenerates) {
  struct Case {
    const char* what;
    std::function<void(PreModel&)> change;
    Counts expected;
  };
  // A pier of spacing 40 and cantilever 30, 2 beam and 2 cantilever nodes.
  const std::vector<Case> cases{
      {"uniform 4 at 10",
       [](PreModel& m) {
         m.pier.bearing_option = 1;
         m.pier.bearing_count = 4;
         m.pier.bearing_spacing = 10.0f;
         // Fills every bearing distance with 10 so that each distance matches the uniform spacing.
         m.bearings.assign(41, 10.0f);
       },
       {3, 12, 9, 0, 0}},
      {"uniform 1 at 10: the cantilever as it was",
       [](PreModel& m) {
         m.pier.bearing_option = 1;
         m.pier.bearing_count = 1;
         m.pier.bearing_spacing = 10.0f;
       },
       {3, 12, 2, 0, 0}},
      {"individual 1: no spacing",
       [](PreModel& m) {
         m.pier.bearing_option = 2;
         m.pier.bearing_count = 1;
         m.pier.bearing_spacing = 0.0f;
         // With spacing 0, the expected beam count of 4 comes from the floor of 4 alone, and the
         // cantilever keeps its 2.
         m.pier.first_bearing = 15.0f;
       },
       {3, 4, 2, 0, 0}},
      {"individual 3 at distances 20 and 25: mean 22.5",
       [](PreModel& m) {
         m.pier.bearing_option = 2;
         m.pier.bearing_count = 3;
         // The spacing is stored as the mean of the two distances, (20 + 25) / 2, which is the
         // value the formula uses.
         m.pier.bearing_spacing = 22.5f;
         m.bearings[0] = 20.0f;
         m.bearings[1] = 25.0f;
       },
       {3, 5, 4, 0, 0}},
      {"taper of 2 steps, as a typed 1 is stored",
       [](PreModel& m) {
         m.pier.taper_column_steps = 2;
         m.pier.taper_cantilever_steps = 2;
         m.pier.column_nodes = 1;
         m.pier.cantilever_nodes = 1;
       },
       {1, 2, 1, 2, 2}},
      {"tapered cantilever raised by two bearings at 10",
       [](PreModel& m) {
         m.pier.taper_cantilever_steps = 3;
         m.pier.cantilever_nodes = 2;
         m.pier.bearing_option = 1;
         m.pier.bearing_count = 2;
         m.pier.bearing_spacing = 10.0f;
         // The expected values show the cantilever raised to 9 nodes and its taper stored as 10.
         m.bearings.assign(41, 10.0f);
       },
       {3, 12, 9, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto carved = std::make_unique<CarvedModel>();
    PreModel& m = carved->model;
    set_group(m, Group{2, 2, {120.0f}, {60.0f}});
    set_pier(m, 2, 40.0f, 100.0f, 10.0f);
    m.pier.cantilever_length = 30.0f;
    m.pier.column_nodes = 3;
    m.pier.beam_nodes = 2;
    m.pier.cantilever_nodes = 2;
    m.members.pier_material_option = 1;
    for (auto& slot : m.members.slots) slot = {1000.0f, 2000.0f, 500.0f, 36.0f, 3600.0f, 1500.0f, 0.0f};
    // The case's change is applied last, so it overrides the common pier set up above it.
    c.change(m);

    testing::RecordingNotices notices;
    std::ostringstream out;
    ASSERT_TRUE(write_structure_section(out, m, UnitForm::kips_inches, notices).ok);
    const deck::StructureDeck d = deck::structure_deck_of(out.str());
    model::StructureControl s;
    s.kind = driver::structure_type(d.kind);
    ASSERT_TRUE(d.line);
    DiagnosticSink sink;
    SinkEcho echo(sink);
    // This sees only the text written above, so it checks what was saved rather than the in-memory
    // model.
    driver::structure_line_input(*d.line, model::UnitsOption::kips_inches, s, sink, echo);
    // The engine calls the beam nodes span_nodes; here they are mapped onto the same field as the
    // pre-processor's beam_nodes.
    const Counts engine{s.column_nodes, s.span_nodes, s.cantilever_nodes, s.column_taper, s.cantilever_taper};

    // This runs after the write, so the pre-processor counts are read from the normalised model.
    normalise_structure(m);
    const PierParameters& p = m.pier;
    const Counts pre{p.column_nodes, p.beam_nodes, p.cantilever_nodes, p.taper_column_steps, p.taper_cantilever_steps};
    EXPECT_EQ(pre, c.expected);
    EXPECT_EQ(engine, c.expected);
  }
}

// A pier whose material option was never chosen (Material Sel not opened) is
// saved with the option its editor proposes first, 1, which the engine takes;
// Save names what it defaulted.
TEST(StructureLine, MaterialOptionNeverChosenIsSavedAsLinearAndSaid) {
  auto carved = std::make_unique<testing::CarvedModel>();
  PreModel& m = carved->model;
  set_group(m, Group{2, 2, {120.0f}, {60.0f}});
  set_pier(m, 2, 40.0f, 100.0f, 10.0f);
  for (auto& slot : m.members.slots) slot = {1000.0f, 2000.0f, 500.0f, 36.0f, 3600.0f, 1500.0f, 0.0f};
  m.members.pier_material_option = 0;

  testing::RecordingNotices notices;
  std::ostringstream out;
  ASSERT_TRUE(write_structure_section(out, m, UnitForm::kips_inches, notices).ok);
  EXPECT_EQ(notices.boxes,
            (std::vector<std::string>{"Warning-Structure material Defaulted|Material option J not chosen - 1 (Linear) saved"}));
  // Writing the section changed the model itself, not only the text it saved.
  EXPECT_EQ(m.members.pier_material_option, 1);
  const deck::StructureDeck d = deck::structure_deck_of(out.str());
  model::StructureControl s;
  s.kind = driver::structure_type(d.kind);
  ASSERT_TRUE(d.line);
  DiagnosticSink sink;
  SinkEcho echo(sink);
  int material_option = 0;
  // The reader's return value is the material option it parsed from the line.
  ASSERT_NO_THROW(material_option = driver::structure_line_input(*d.line, model::UnitsOption::kips_inches, s, sink, echo))
      << out.str();
  EXPECT_EQ(material_option, 1);
}

}  // namespace
}  // namespace zandor::pre_model
