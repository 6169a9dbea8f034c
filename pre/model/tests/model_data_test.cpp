/*
 * Tests for reset_model and user_curve_slot on a PreModel owned by a heap-allocated CarvedModel. A
 * helper first sets every defaulted parameter to a non-default value. Then reset_model runs with
 * flag 1 or flag 0. Flag 1 must restore each default, leave fields that have no default alone and
 * zero the generated arrays. Flag 0 must clear only the model-present mark and those same arrays.
 * Expectations sit in tables of named cases, so SCOPED_TRACE names the field behind any mismatch.
 */
#include "zandor/pre_model/model_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "zandor/pre_model/testing/carved_model.h"

namespace zandor::pre_model {
namespace {

using testing::CarvedModel;

// Every parameter that has a default, disturbed, so a reset must put it back.
void disturb(PreModel& m) {
  m.counts = {7, 8, 9, 10, 11, 1, 12, 13};
  m.control = {5.0f, 7, 0, 4, UnitsOption::metric_mm_kn, 100, 0.5f, 1};
  m.texts = {"title", "units", "job.in"};
  m.grid = {3, 1, 9, 4, 6, 2, 22};
  m.pile.total_length = 80.0f;
  m.pile.free_length = 10.0f;
  m.pile.cap_elevation = 100.0f;
  m.cap = {3000.0f, 0.2f, 48.0f, 1.0f, 4, 5};
  m.soil.iflex = 2;
  m.soil.itip = 1;
  m.soil.layers = 3;
  m.soil.tstif = 5.0f;
  m.soil.average_shear_modulus = 1.0f;
  m.soil.average_poisson = 0.3f;
  m.soil.qz = {1.0f, 2.0f, 3.0f};
  m.soil.tip_soil_model = 4.0f;
  m.pier.column_spacing = 1.0f;
  m.pier.height = 2.0f;
  m.pier.first_offset = 3.0f;
  m.pier.cantilever_length = 4.0f;
  m.pier.columns = 5;
  m.pier.column_nodes = 6;
  m.pier.beam_nodes = 7;
  m.pier.cantilever_nodes = 8;
  m.pier.extra_members = 9;
  m.pier.extra_property_sets = 10;
  m.pier.bearing_count = 4;
  // Every member slot is filled, including slot 11, which the full reset is expected to leave at
  // 6.0 while it clears slots 1 to 10.
  for (auto& slot : m.members.slots) slot.fill(6.0f);
  m.cap_valid = true;
  m.model_present = true;
  m.current.concrete_curve.strains.fill(0.002f);
  m.current.concrete_curve.stresses.fill(60.0f);
  // Each bar group gets prestress 7 and steel type 2; the full reset restores area, coordinates
  // and count for groups up to 10, but these two fields and all of group 11 keep the values set
  // here.
  for (auto& g : m.current.bar_groups) g = {0.79f, 5.0f, 6.0f, 7.0f, 2.0f, 4};
  m.current.bar_group_count = 12;
  // One entry in each of four arrays is marked far into its index range; xyz, id and elem are
  // cleared by either reset flag, while load survives flag 0.
  m.arrays.xyz(44499, 2) = 1.0f;
  m.arrays.id(44499, 5) = 1;
  m.arrays.elem(43499, 10) = 1;
  m.arrays.load(3, 3) = 9.0f;
}

TEST(ResetModel, FullResetGivesTheDefaults) {
  auto c = std::make_unique<CarvedModel>();
  PreModel& m = c->model;
  disturb(m);
  // Flag 1 is the full reset, restoring parameter defaults and zeroing the generated arrays.
  reset_model(m, 1);

  // got and expected are doubles so int, float and enum fields share one table; a float widens to
  // double exactly, so the 0.0001f tolerance default compares equal without rounding slack.
  struct Case {
    const char* what;
    double got, expected;
  };
  const Case cases[] = {
      {"nodes", double(m.counts.nodes), 0},
      {"equations", double(m.counts.equations), 0},
      {"piles counted", double(m.counts.piles), 0},
      {"cap and pier nodes", double(m.counts.cap_pier_nodes), 0},
      {"elements", double(m.counts.elements), 0},
      {"springs", double(m.counts.springs), 0},
      {"iterations", double(m.control.max_iterations), 200},
      {"summary output", double(m.control.summary_output), 1},
      {"load cases", double(m.control.load_cases), 0},
      {"units code", double(static_cast<int>(m.control.units_code)), 0},
      {"tolerance", double(m.control.tolerance), double(0.0001f)},
      {"material option", double(m.control.nlopt), 3},
      {"cycles", double(m.grid.cycles), 0},
      {"head fixity", double(m.grid.kfix), 0},
      {"pile S=", double(m.grid.pile_s), 5},
      {"NPX", double(m.grid.npx), 1},
      {"NPY", double(m.grid.npy), 1},
      {"piles", double(m.grid.piles), 0},
      {"total pile length", double(m.pile.total_length), 0},
      {"free length", double(m.pile.free_length), 0},
      {"cap E", double(m.cap.e), 0},
      {"cap U", double(m.cap.u), 0},
      {"cap T", double(m.cap.t), 0},
      {"cap W", double(m.cap.w), 0},
      {"soil option", double(m.soil.iflex), 0},
      {"tip option", double(m.soil.itip), 0},
      {"layers", double(m.soil.layers), 0},
      {"tip stiffness", double(m.soil.tstif), 0},
      {"average G", double(m.soil.average_shear_modulus), 0},
      {"average nu", double(m.soil.average_poisson), 0},
      {"tip QZ(3)", double(m.soil.qz[2]), 0},
      {"column spacing", double(m.pier.column_spacing), 0},
      {"pier height", double(m.pier.height), 0},
      {"first column offset", double(m.pier.first_offset), 0},
      {"cantilever length", double(m.pier.cantilever_length), 0},
      {"pier columns", double(m.pier.columns), 0},
      {"column nodes", double(m.pier.column_nodes), 3},
      {"beam nodes", double(m.pier.beam_nodes), 2},
      {"cantilever nodes", double(m.pier.cantilever_nodes), 2},
      {"extra members", double(m.pier.extra_members), 0},
      {"extra member sets", double(m.pier.extra_property_sets), 0},
      {"member slot 1", double(m.members.slots[0][0]), 0},
      {"member slot 10", double(m.members.slots[9][6]), 0},
      {"concrete curve strain 15", double(m.current.concrete_curve.strains[14]), 0},
      {"concrete curve stress 1", double(m.current.concrete_curve.stresses[0]), 0},
      {"bar group 10 area", double(m.current.bar_groups[9].area), 0},
      {"bar group 10 coordinate 3", double(m.current.bar_groups[9].coord3), 0},
      {"bar group 10 count", double(m.current.bar_groups[9].bar_count), 1},
      {"bar groups", double(m.current.bar_group_count), 1},
      {"model present", double(m.model_present), 0},
      {"cap valid", double(m.cap_valid), 0},
  };
  for (const Case& k : cases) {
    // The trace labels any failure inside this loop with the field's name.
    SCOPED_TRACE(k.what);
    EXPECT_EQ(k.got, k.expected);
  }
  EXPECT_TRUE(m.texts.file_name.empty());

  // Fields without a default keep their values.
  struct Kept {
    const char* what;
    double got, expected;
  };
  // Each expected value is exactly what disturb wrote, proving the reset did not touch these
  // fields.
  const Kept kept[] = {
      {"current load case", double(m.counts.current_load_case), 9},
      {"stiffness mode", double(m.counts.stiffness_mode), 1},
      {"ground elevation", double(m.control.ground_elevation), 5},
      {"format code", double(m.control.input_format_code), 100},
      {"missing piles", double(m.grid.missing), 2},
      {"cap elevation", double(m.pile.cap_elevation), 100},
      {"removed cells", double(m.cap.removed_cells), 4},
      {"tip soil model", double(m.soil.tip_soil_model), 4},
      {"bearings", double(m.pier.bearing_count), 4},
      {"member slot 11", double(m.members.slots[10][0]), 6},
      {"bar group 11 area", double(m.current.bar_groups[10].area), 0.79f},
      {"bar group 1 prestress", double(m.current.bar_groups[0].prestress), 7},
      {"bar group 1 steel type", double(m.current.bar_groups[0].steel_type), 2},
  };
  for (const Kept& k : kept) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(k.got, k.expected);
  }
  EXPECT_EQ(m.texts.title, "title");
  // The generated arrays are zeroed even though the parameters around them keep their values.
  EXPECT_EQ(m.arrays.xyz(44499, 2), 0.0f);
  EXPECT_EQ(m.arrays.id(44499, 5), 0);
  EXPECT_EQ(m.arrays.elem(43499, 10), 0);
}

TEST(ResetModel, FlagZeroEmptiesOnlyTheGeneratedModel) {
  auto c = std::make_unique<CarvedModel>();
  PreModel& m = c->model;
  disturb(m);
  // Flag 0 only empties the generated model; counts, control values, grid, pier, texts, cap flag,
  // bar groups and member slots all keep what disturb set.
  reset_model(m, 0);
  EXPECT_FALSE(m.model_present);
  EXPECT_EQ(m.arrays.xyz(44499, 2), 0.0f);
  EXPECT_EQ(m.arrays.id(44499, 5), 0);
  EXPECT_EQ(m.arrays.elem(43499, 10), 0);
  EXPECT_EQ(m.arrays.load(3, 3), 9.0f);  // not a generated array
  EXPECT_EQ(m.counts.nodes, 7);
  EXPECT_EQ(m.control.max_iterations, 7);
  EXPECT_EQ(m.grid.npx, 4);
  EXPECT_EQ(m.pier.column_nodes, 6);
  EXPECT_EQ(m.texts.file_name, "job.in");
  EXPECT_TRUE(m.cap_valid);
  EXPECT_EQ(m.current.bar_group_count, 12);
  EXPECT_EQ(m.members.slots[0][0], 6.0f);
}

TEST(UserCurveTables, EveryCurveOfTwentyLayersHasASlot) {
  // The three checks fit slot = (layer - 1) * 3 + (curve - 1): layer 14, curve 2 gives 13 * 3 + 1
  // = 40, and layer 20, curve 3 gives 59, the last slot.
  EXPECT_EQ(user_curve_slot(1, 1), 0);
  EXPECT_EQ(user_curve_slot(14, 2), 40);  // beyond the forty slots of old
  EXPECT_EQ(user_curve_slot(20, 3), UserCurveTables::slots - 1);
}

}  // namespace
}  // namespace zandor::pre_model
