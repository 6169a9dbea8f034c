// A file of the older positional layout, retrieved, generated and saved: the
// keyed file it becomes gives the same model when retrieved, and the engine's
// own readers read it.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation_deck.h"
#include "engine_reading.h"
#include "zandor/pre_model/testing/old_layout_fixture.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/driver/run_control_input.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/old_input_reader.h"
#include "zandor/pre_model/save_input_file.h"
#include "zandor/section/section_input.h"
#include "zandor/soil/soil_input.h"

namespace zandor::pre_model {
namespace {

using testing::RecordingNotices;
using testing::Retrieved;

// Retrieved as the main menu has it: generated over its pile table.
std::unique_ptr<Retrieved> generated(std::unique_ptr<Retrieved> r) {
  // EXPECT rather than ASSERT: a failed retrieval is reported with both failure texts, and
  // generation still runs on whatever model was read.
  EXPECT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  RecordingNotices n;
  // Generation reports to its own recorder, so its notices stay apart from those of retrieval held
  // in r->notices.
  gen_struct(r->model(), n);
  // gtest builds the streamed message only when the check fails, so front() is reached only when
  // boxes is not empty.
  EXPECT_TRUE(n.boxes.empty()) << n.boxes.front();
  testing::present_all(*r->c);
  return r;
}

std::unique_ptr<Retrieved> retrieve_old(const std::string& text) {
  auto r = std::make_unique<Retrieved>();
  // The load list is cleared before reading, so the loads in the model are only those of the old
  // file.
  clear_load_list(r->model().load_list);
  std::istringstream in(text);
  r->outcome = read_old_input_file(in, "pier3.in", r->model(), r->notices);
  // The old file passes through the same generation as the re-retrieved text later does, so the
  // two models compared are both generated ones.
  return generated(std::move(r));
}

std::string save(Retrieved& r) {
  RecordingNotices n;
  // The composer is given a copy of the row counts; the check below compares that copy back to the
  // retrieved counts, so any change the composer makes to it fails the test.
  std::array<int, 2> rows = r.outcome.py_multiplier_row_counts;
  // Saved in kips and inches, the units the old file's values are compared in.
  const ComposedFile f = compose_input_file(r.model(), rows, UnitForm::kips_inches, n);
  EXPECT_TRUE(f.outcome.ok) << f.outcome.first << " / " << f.outcome.second;
  EXPECT_EQ(rows, r.outcome.py_multiplier_row_counts);  // no multiplier replaced by defaults
  return f.text;
}

// Old file read, saved in the keyed layout, read again and compared value for value; a second save
// must then give the same text.
TEST(OldLayoutRoundTrip, SavedInTheKeyedLayoutAndRetrievedAgainValueForValue) {
  auto old = retrieve_old(testing::old_pier_file());
  EXPECT_TRUE(old->notices.boxes.empty());
  PreModel& m = old->model();
  const std::string text = save(*old);
  // Each header is sought with its newline, so only a header standing on its own line counts.
  for (const char* header : {"PROBLEM\n", "CONTROL\n", "PILE\n", "MISSING\n", "SOIL\n", "BATTER\n", "STRUCTURE\n",
                             "CAP\n", "SPRINGS\n", "LOAD\n"})
    EXPECT_NE(text.find(header), std::string::npos) << header << "\n" << text;

  auto again = generated(testing::retrieve_text(text));
  PreModel& k = again->model();
  EXPECT_EQ(again->outcome.dropped_load_lines, 0);
  // A tolerance of 0.0 asks for exact equality of every compared value.
  testing::expect_same_model(m, k, 0.0f);
  EXPECT_EQ(k.pier.columns, 2);
  // Two loops, because each braced list of pointers to members must hold one member type.
  for (const auto field : {&PierParameters::column_nodes, &PierParameters::beam_nodes, &PierParameters::cantilever_nodes,
                           &PierParameters::extra_members, &PierParameters::extra_property_sets})
    EXPECT_EQ(m.pier.*field, k.pier.*field);
  for (const auto field : {&PierParameters::column_spacing, &PierParameters::height, &PierParameters::first_offset})
    EXPECT_EQ(m.pier.*field, k.pier.*field);
  // Property numbers count from 1 and slots from 0, hence number - 1.
  for (const int number : {2, 4, 5, 8})
    EXPECT_EQ(m.members.slots[static_cast<std::size_t>(number - 1)], k.members.slots[static_cast<std::size_t>(number - 1)])
        << "property " << number;
  for (int c = 0; c < 3; ++c) EXPECT_EQ(m.arrays.lmxtra(0, c), k.arrays.lmxtra(0, c));
  EXPECT_EQ(k.arrays.lmxtra(0, 2), -1);  // extra set 1
  EXPECT_EQ(std::tie(m.cap.e, m.cap.u, m.cap.t), std::tie(k.cap.e, k.cap.u, k.cap.t));
  int entries = 0;
  // Springs and the loads of cases 1 and 2 are compared at every cap and pier node, counting the
  // load entries the old model holds.
  for (int node = 1; node <= m.counts.cap_pier_nodes; ++node) {
    EXPECT_EQ(get_node_spring(m.load_list, node), get_node_spring(k.load_list, node)) << node;
    for (int c = 1; c <= 2; ++c) {
      EXPECT_EQ(get_node_load(m.load_list, c, node), get_node_load(k.load_list, c, node)) << node;
      entries += find_load_entry(m.load_list, c, node).has_value();
    }
  }
  // Two entries in all, across every node and both cases.
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(get_node_spring(k.load_list, 8)[5], 100.0f);
  EXPECT_EQ(get_node_load(k.load_list, 1, 18)[2], 240.0f);
  // Saved once more, the file stands still.
  EXPECT_EQ(save(*again), text);
}

// Each block reads the saved text afresh through one engine reader, under its own trace and
// stream.
TEST(OldLayoutRoundTrip, TheEngineReadsTheSavedFile) {
  auto old = retrieve_old(testing::old_pier_file());
  PreModel& m = old->model();
  const std::string text = save(*old);

  {
    SCOPED_TRACE("control");
    std::istringstream in(text);
    CapturedIo io;
    model::RunBlocks b;
    // The deck is parsed first, then read into b; a throw stops only this block.
    ASSERT_NO_THROW(driver::read_run_control(deck::read_run_control_deck(in), io.sink, b));
    EXPECT_EQ(b.title.line1.substr(0, 10), "Pier 3 on ");
    EXPECT_EQ(b.print.coordinates, 1);
    EXPECT_EQ(b.run.numlc, 2);
    EXPECT_EQ(b.run.iflex, 0);
    EXPECT_EQ(b.analysis.itip, 1);
    EXPECT_DOUBLE_EQ(b.analysis.tstif, 1.0e10);
    EXPECT_EQ(b.run.nlopt, 2);
    EXPECT_EQ(b.analysis.maxitn, 50);
    // EXPECT_NEAR because the tolerance passes through saved text as a decimal.
    EXPECT_NEAR(b.analysis.toler, 0.5, 1e-9);
  }
  {
    SCOPED_TRACE("pile");
    const deck::PileDeck found = zandor::testing::foundation_deck(text);
    ASSERT_TRUE(found.pile && found.pile->line);
    CapturedIo out;
    section::SectionInput in{out.sink, model::UnitsOption::kips_inches};
    section::SectionTables tables;
    section::PileDataRun run;
    // The run values the pile reader needs are set here: nlopt 2, one segment, nodes per pile from
    // the retrieved model.
    run.nlopt = 2;
    run.nseg = 1;
    run.nodes_per_pile = m.structure.nodes_per_pile;
    section::PileData d;
    ASSERT_NO_THROW({
      const std::vector<double> lengths =
          section::read_pile_segments(in, {{}, found.pile->segment_groups}, tables, run);
      d = section::pile_data_from_line(*found.pile->line, lengths, run, out.sink, in.units);
    }) << out.screen.str();
    // Slot 1 holds the section read for the first segment.
    const section::CurrentSection& s = tables.slot(1);
    EXPECT_NEAR(s.xpl, 480.0, 1e-3);
    ASSERT_NE(s.rectangular(), nullptr);
    EXPECT_EQ(s.rectangular()->width, 18.0);
    EXPECT_EQ(s.rectangular()->bar_layout, section::BarLayout::standard);
    EXPECT_EQ(s.materials.fpc, 6.0);
    EXPECT_NEAR(d.free_height, 12.0, 1e-4);
    EXPECT_EQ(d.kfix, 1);
  }
  {
    SCOPED_TRACE("soil");
    const deck::PileDeck found = zandor::testing::foundation_deck(text);
    ASSERT_TRUE(found.soil);
    ASSERT_EQ(found.soil->layers, 2);
    CapturedIo io;
    soil::SoilSection got;
    // Two layers are asked for, matching the count the deck reports.
    ASSERT_NO_THROW(got = soil::soil_layers_from_deck(found.soil->body, io.sink, 2, 0, 0.0, UnitsOption::kips_inches)) << io.screen.str();
    ASSERT_EQ(got.table.layers.size(), 2u);
    const soil::SoilLayer& l1 = got.table.layers[0];
    const soil::SoilLayer& l2 = got.table.layers[1];
    EXPECT_EQ(l1.lateral, model::LateralSoilModel::user_curve);
    ASSERT_TRUE(l1.py_curve.has_value());
    // Indices name points on the user p-y curve of the first layer, at its top and bottom.
    EXPECT_NEAR(l1.py_curve->x_top[3], 2.0, 1e-7);
    EXPECT_NEAR(l1.py_curve->y_bottom[2], 1.0, 1e-7);
    EXPECT_NEAR(l1.top_elevation, 0.0, 1e-6);
    EXPECT_NEAR(l1.bottom_elevation, -120.0, 1e-4);
    EXPECT_EQ(l2.lateral, model::LateralSoilModel::sand_oneill);
    EXPECT_NEAR(l2.top[model::LayerValue::phi], 35.0, 1e-6);
    EXPECT_NEAR(l2.bottom_elevation, -520.0, 1e-4);  // 120 + 400
    EXPECT_NEAR(got.table.tip.values[0], 0.5, 1e-6);
    EXPECT_NEAR(got.table.tip.values[2], 800.0, 1e-6);
  }
  {
    SCOPED_TRACE("structure line and loads");
    // Two loads of six components, one of them at a cap node whose rotation
    // about Z is a degree of freedom like the others: 6 + 6.
    testing::expect_engine_reads(m, UnitForm::kips_inches, model::StructureType::pier, "STRUCT", 2, 12);
  }
}

}  // namespace
}  // namespace zandor::pre_model
