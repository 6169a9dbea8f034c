// A model built and generated in the pre-processor, saved, and read by the
// engine: the structure nodes the engine generates from the file are the
// pre-processor's, and the loads land on the same nodes, in both unit forms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "engine_reading.h"
#include "zandor/pre_model/testing/generation_fixture.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/testing/sample_sections.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/record_file.h"
#include "zandor/common/report.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/driver/nodal_loads.h"
#include "zandor/driver/structure_geometry.h"
#include "zandor/deck/testing/deck_testing.h"
#include "zandor/driver/cap_section_input.h"
#include "zandor/model/equations.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/save_input_file.h"

namespace zandor::pre_model {
namespace {

using testing::CarvedModel;
using testing::Group;
using testing::RecordingNotices;
using testing::expect_engine_reads;

// 3 x 2 piles, one missing, one cap cell removed, one of its own thickness; a
// two-column pier with cantilevers, individual bearings and a tapered column;
// an extra member; loads in two cases and a spring.
void full_model(PreModel& m, RecordingNotices& notices) {
  testing::set_group(m, Group{3, 2, {60.0f, 60.0f}, {48.0f}, {{3, 2}}, {{2, 1}}, 600.0f});
  m.control.input_format_code = 100;
  m.cap = {3600.0f, 0.2f, 48.0f, 0.0f, 1, 1};
  m.arrays.lthcap(0, 0) = 1;
  m.arrays.lthcap(0, 1) = 1;
  m.arrays.thcap.data[0] = 60.0f;
  testing::set_pier(m, 2, 72.0f, 240.0f, 24.0f);
  m.pier.taper_column_steps = 3;
  m.pier.beam_nodes = 2;
  m.pier.cantilever_nodes = 2;
  m.pier.cantilever_length = 30.0f;
  m.pier.bearing_option = 2;
  m.pier.bearing_count = 3;
  m.pier.first_bearing = -12.0f;
  m.bearings[0] = 42.0f;
  m.bearings[1] = 48.0f;
  m.pier.bearing_spacing = 45.0f;
  m.members.pier_material_option = 1;
  for (auto& slot : m.members.slots) slot = {1000.0f, 2000.0f, 500.0f, 36.0f, 3600.0f, 1500.0f, 0.0f};
  m.pier.extra_members = 1;
  m.pier.extra_property_sets = 1;
  m.arrays.lmxtra(0, 0) = 1;
  m.arrays.lmxtra(0, 1) = 10;
  m.arrays.lmxtra(0, 2) = -1;
  forget_extra_member_places(m, 0);
  gen_struct(m, notices);
  const std::int32_t top = 16 + m.pier.column_nodes + 1;  // column 1's top, after 15 cap nodes
  put_node_load(m.load_list, 1, top, SixValues{12.0f, -6.0f, 240.0f, 120.0f, 0.0f, -24.0f}, PutMode::overwrite,
                notices);
  put_node_load(m.load_list, 2, top, SixValues{0.0f, 0.0f, -36.0f, 0.0f, 60.0f, 0.0f}, PutMode::overwrite, notices);
  put_node_load(m.load_list, 2, 7, SixValues{3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 12.0f}, PutMode::overwrite, notices);
  put_node_spring(m.load_list, 8, SixValues{100.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f}, PutMode::overwrite, notices);
  gen_struct(m, notices);
}

TEST(EngineContract, SavedPierGivesTheEngineTheSameNodesAndLoads) {
  for (const UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
    auto c = std::make_unique<CarvedModel>();
    RecordingNotices notices;
    full_model(c->model, notices);
    ASSERT_TRUE(notices.boxes.empty()) << notices.boxes.front();
    expect_engine_reads(c->model, form, model::StructureType::pier, "STRUCT", 2, 6 + 6 + 6);  // the cap node's torque too

    // The cap: its material, its thickness in inches, the one cell of its own.
    std::array<int, 2> rows{};
    const ComposedFile file = compose_input_file(c->model, rows, form, notices);
    const deck::StructureDeck d = deck::structure_deck_of(file.text);
    DiagnosticSink sink;
    SinkEcho echo(sink);
    const model::CapInput cap = driver::cap_input(
        d.cap, form == UnitForm::mixed ? model::UnitsOption::english_mixed : model::UnitsOption::kips_inches, 10,
        true, sink, echo);
    EXPECT_DOUBLE_EQ(cap.material.e, 3600.0);
    EXPECT_NEAR(cap.material.nu, 0.2, 1e-7);
    EXPECT_DOUBLE_EQ(cap.thickness, 48.0);
    ASSERT_EQ(cap.lines.size(), 1u);
    EXPECT_EQ(cap.lines[0].i, 1);
    EXPECT_EQ(cap.lines[0].j, 1);
    // The cell line's thickness in inches too (5 feet in the mixed form).
    EXPECT_DOUBLE_EQ(cap.lines[0].t, 60.0);
  }
}

TEST(EngineContract, MastAndWallsToo) {
  const struct {
    const char* what;
    model::StructureType kind;
    const char* header;
    std::function<void(PreModel&)> build;
  } cases[] = {
      {"mast", model::StructureType::high_mast, "MAST",
       [](PreModel& m) {
         m.structure.high_mast = 1;
         m.pier.columns = 1;
         m.pier.height = 480.0f;
         m.pier.column_nodes = 5;
         m.pier.cantilever_nodes = 3;
         m.pier.cantilever_length = 120.0f;
       }},
      {"sound wall", model::StructureType::sound_wall, "SOUND",
       [](PreModel& m) {
         m.structure.sound_wall = 1;
         m.pier.columns = 1;
         m.pier.height = 144.0f;
         m.pier.column_spacing = 240.0f;
         m.pier.column_nodes = 4;
         m.arrays.prld(0, 0) = 0.0002f;
       }},
      {"retaining wall", model::StructureType::retaining_wall, "RETAIN",
       [](PreModel& m) {
         testing::set_retaining_wall(m, 144.0f, 2, 36.0f,
                                     {{.phi = 30.0f, .thickness = 72.0f, .sublayers = 2.0f},
                                      {.cohesion = 0.0005f, .phi = 20.0f, .thickness = 72.0f, .sublayers = 3.0f}});
         m.pier.column_spacing = 240.0f;
         m.arrays.prld(0, 0) = 1.0f;
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    for (const UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
      auto c = std::make_unique<CarvedModel>();
      PreModel& m = c->model;
      testing::set_group(m, Group{3, 2, {48.0f, 48.0f}, {60.0f}, {}, {}, 600.0f});
      m.control.input_format_code = 100;
      m.control.load_cases = 1;
      m.members.pier_material_option = 1;
      for (auto& slot : m.members.slots) slot = {1000.0f, 2000.0f, 500.0f, 36.0f, 3600.0f, 1500.0f, 0.0f};
      m.structure.pier = 0;
      k.build(m);
      RecordingNotices notices;
      gen_struct(m, notices);
      put_node_load(m.load_list, 1, 17, SixValues{12.0f, 0.0f, 0.0f, 0.0f, 24.0f, 0.0f}, PutMode::overwrite, notices);
      gen_struct(m, notices);
      ASSERT_TRUE(notices.boxes.empty()) << notices.boxes.front();
      expect_engine_reads(m, form, k.kind, k.header, 1, 6);
    }
  }
}

// A retaining wall's member property groups stand between its structure line
// and its own lines; a nonlinear group takes several lines. The engine must
// pass over exactly the groups the pre-processor writes, or it reads a
// section line as the wall's pressure option and layers and places the wall
// nodes wrongly.
TEST(EngineContract, WallLinesAfterPropertyGroupsOfEveryForm) {
  const struct {
    const char* what;
    int material_option;
    std::function<void(PreModel&, RecordingNotices&)> groups;
  } cases[] = {
      {"linear groups and an extra set", 1,
       [](PreModel& m, RecordingNotices&) {
         m.pier.extra_members = 1;
         m.pier.extra_property_sets = 1;
         m.arrays.lmxtra(0, 0) = 16;
         m.arrays.lmxtra(0, 1) = 17;
         m.arrays.lmxtra(0, 2) = 3;
       }},
      {"tapered stem", 1, [](PreModel& m, RecordingNotices&) { m.pier.taper_column_steps = 3; }},
      {"rectangular section with a bar group", 2,
       [](PreModel& m, RecordingNotices& n) { put_propset(m.property_sets, testing::rect_with_group(), 27, n); }},
      {"round section with layers and confinement, and an extra set", 3,
       [](PreModel& m, RecordingNotices& n) {
         put_propset(m.property_sets, testing::round_with_layers(), 27, n);
         put_propset(m.property_sets, testing::rect_with_group(), 33, n);
         m.pier.extra_members = 1;
         m.pier.extra_property_sets = 1;
         m.arrays.lmxtra(0, 0) = 16;
         m.arrays.lmxtra(0, 1) = 17;
         m.arrays.lmxtra(0, 2) = 3;
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    for (const UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
      auto c = std::make_unique<CarvedModel>();
      PreModel& m = c->model;
      testing::set_group(m, Group{3, 2, {48.0f, 48.0f}, {60.0f}, {}, {}, 600.0f});
      m.control.input_format_code = 100;
      m.control.load_cases = 1;
      m.members.pier_material_option = k.material_option;
      for (auto& slot : m.members.slots) slot = {1000.0f, 2000.0f, 500.0f, 36.0f, 3600.0f, 1500.0f, 0.0f};
      m.structure.pier = 0;
      // Two layers, the second cohesive under the active option: the stem's
      // nodes depend on every wall line.
      testing::set_retaining_wall(m, 144.0f, 2, 36.0f,
                                  {{.phi = 30.0f, .thickness = 72.0f, .sublayers = 2.0f},
                                   {.cohesion = 0.0005f, .phi = 20.0f, .thickness = 72.0f, .sublayers = 3.0f}});
      m.pier.column_spacing = 240.0f;
      m.arrays.prld(0, 0) = 1.0f;
      RecordingNotices notices;
      k.groups(m, notices);
      gen_struct(m, notices);
      put_node_load(m.load_list, 1, 17, SixValues{12.0f, 0.0f, 0.0f, 0.0f, 24.0f, 0.0f}, PutMode::overwrite, notices);
      gen_struct(m, notices);
      ASSERT_TRUE(notices.boxes.empty()) << notices.boxes.front();
      expect_engine_reads(m, form, model::StructureType::retaining_wall, "RETAIN", 1, 6);
    }
  }
}

}  // namespace
}  // namespace zandor::pre_model
