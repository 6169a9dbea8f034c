// The foundation's records Save makes of a model, written by the deck's
// writer into the saved file and read back from it by the deck's reader:
// the same values, for models retrieved from every shipped input and for
// models built here, in both unit forms.
#include "zandor/pre_model/foundation_deck_of.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "zandor/deck/input_deck.h"
#include "zandor/deck/testing/deck_testing.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/model_from_deck.h"
#include "zandor/pre_model/save_input_file.h"
#include "zandor/pre_model/testing/generation_fixture.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::pre_model {
namespace {

namespace fs = std::filesystem;

// Reduces each soil line to its values so that two lists of lines compare by their numbers alone.
std::vector<std::vector<double>> values_of(const std::vector<deck::SoilValuesLine>& lines) {
  std::vector<std::vector<double>> v;
  for (const deck::SoilValuesLine& l : lines) v.push_back(l.values);
  return v;
}

// Saves the model and compares every record Save made of it with the one
// the saved file gives the deck's reader.
void expect_saved_records_read_back(PreModel& m, UnitForm form) {
  std::array<int, 2> rows{};
  testing::RecordingNotices notices;
  // Composes the saved file's text in the chosen unit form; if composing fails, the test stops and
  // shows the first message of the outcome.
  const ComposedFile file = compose_input_file(m, rows, form, notices);
  ASSERT_TRUE(file.outcome.ok) << file.outcome.first;
  // The text is read back from memory, not from disk, with the model's own deck settings and the
  // pre-processor's reader options.
  std::istringstream in(file.text);
  const deck::InputDeck read = deck::read_deck(in, deck_settings(m), pre_reader_options());
  // Attaches the whole saved text to every failure reported below, so a mismatch can be traced to
  // its line.
  SCOPED_TRACE(file.text);

  // The expected records are built directly from the model, in the same unit form that Save wrote.
  const deck::RunControlDeck control = run_control_deck_of(m, form);
  // All three control records are dereferenced below, so their absence has to end the test here.
  ASSERT_TRUE(read.control.problem && read.control.print && read.control.control);
  // Save pads a comment card to the line's width; the reader gives it back
  // without its trailing blanks.
  const auto trimmed = [](deck::ProblemDeck p) {
    for (auto* cards : {&p.head_comments, &p.closing_comments})
      for (std::string& c : *cards) c.erase(c.find_last_not_of(' ') + 1);
    return p;
  };
  EXPECT_EQ(trimmed(*read.control.problem), trimmed(*control.problem));
  // The switches are compared by index, and the print key of that index names the one that
  // differs.
  for (std::size_t k = 0; k < deck::print_keys.size(); ++k)
    EXPECT_EQ(read.control.print->switches[k].value, control.print->switches[k].value) << deck::print_keys[k];
  const deck::ControlDeck& c = *read.control.control;
  const deck::ControlDeck& want = *control.control;
  // Only each field's value is compared, field by field across the three control lines.
  EXPECT_EQ(c.line1.counts, want.line1.counts);
  EXPECT_EQ(c.line1.u.value, want.line1.u.value);
  EXPECT_EQ(c.line1.s.value, want.line1.s.value);
  EXPECT_EQ(c.line1.v.value, want.line1.v.value);
  EXPECT_EQ(c.line1.p.value, want.line1.p.value);
  EXPECT_EQ(c.line1.n.value, want.line1.n.value);
  EXPECT_EQ(c.line1.z.value, want.line1.z.value);
  EXPECT_EQ(c.line2.s.value, want.line2.s.value);
  EXPECT_EQ(c.line2.t.value, want.line2.t.value);
  EXPECT_EQ(c.line2.p.value, want.line2.p.value);
  EXPECT_EQ(c.line3.i.value, want.line3.i.value);
  EXPECT_EQ(c.line3.t.value, want.line3.t.value);

  const deck::PileDeck& f = read.foundation;
  // When the model gives a column record, only that record is compared, and the function returns
  // before any pile group checks.
  if (const auto column = column_deck_of(m, form)) {
    ASSERT_TRUE(f.column);
    EXPECT_EQ(f.column->spring_nodes, column->spring_nodes);
    EXPECT_EQ(f.column->springs, column->springs);
    ASSERT_EQ(f.column->loads.size(), column->loads.size());
    for (std::size_t k = 0; k < column->loads.size(); ++k) {
      const deck::ColumnLoadLine& got = f.column->loads[k];
      const deck::ColumnLoadLine& l = column->loads[k];
      EXPECT_EQ(got.end, l.end);
      EXPECT_EQ(got.load_case, l.load_case);
      EXPECT_EQ(got.forces, l.forces);
      EXPECT_EQ(got.nodes, l.nodes);
      EXPECT_EQ(got.cases, l.cases);
    }
    return;  // a column model has no pile group
  }
  // Without a column record from the model, the read file must not carry one either.
  EXPECT_FALSE(f.column);

  const deck::PileSectionDeck pile = pile_section_deck_of(m, form);
  // The pile line and grid are dereferenced below, so both must be present.
  ASSERT_TRUE(f.pile && f.pile->line && f.pile->grid);
  EXPECT_EQ(f.pile->header, pile.header);
  EXPECT_EQ(f.pile->line, pile.line);
  EXPECT_EQ(f.pile->grid->grid, pile.grid->grid);
  EXPECT_EQ(f.pile->grid->spacings, pile.grid->spacings);
  EXPECT_EQ(f.pile->grid->py_multipliers, pile.grid->py_multipliers);

  // The missing-pile and batter records are optional, so their presence must match before their
  // contents are compared.
  const auto missing = missing_deck_of(m);
  ASSERT_EQ(f.missing.has_value(), missing.has_value());
  if (missing) {
    EXPECT_EQ(f.missing->count, missing->count);
    EXPECT_EQ(f.missing->positions, missing->positions);
    // The reader's count after the first must be 0 for a record written by Save.
    EXPECT_EQ(f.missing->first_after_count, 0);
  }

  const auto batter = batter_deck_of(m);
  ASSERT_EQ(f.batter.has_value(), batter.has_value());
  if (batter) {
    ASSERT_EQ(f.batter->lines.size(), batter->lines.size());
    for (std::size_t k = 0; k < batter->lines.size(); ++k) {
      const deck::BatterLine& got = f.batter->lines[k];
      const deck::BatterLine& l = batter->lines[k];
      EXPECT_EQ(got.range, l.range);
      EXPECT_EQ(got.piles, l.piles);
      EXPECT_EQ(got.x, l.x);
      EXPECT_EQ(got.y, l.y);
      EXPECT_EQ(got.corner, l.corner);
    }
  }

  const auto soil = soil_deck_of(m, form);
  ASSERT_EQ(f.soil.has_value(), soil.has_value());
  // A model without soil has nothing further to compare.
  if (!soil) return;
  EXPECT_EQ(f.soil->layers, soil->layers);
  EXPECT_EQ(f.soil->kcyc, soil->kcyc);
  EXPECT_EQ(f.soil->spt_records, soil->spt_records);
  EXPECT_EQ(f.soil->ground_elevation, soil->ground_elevation);
  EXPECT_EQ(deck::comment_cards(f.soil->header_card_held), deck::comment_cards(soil->header_card_held));
  ASSERT_EQ(f.soil->body.layers.size(), soil->body.layers.size());
  for (std::size_t k = 0; k < soil->body.layers.size(); ++k) {
    // Layers are numbered from 1 in the trace, as the file counts them.
    SCOPED_TRACE("layer " + std::to_string(k + 1));
    const deck::SoilLayerLines& got = f.soil->body.layers[k];
    const deck::SoilLayerLines& l = soil->body.layers[k];
    EXPECT_EQ(got.line.values, l.line.values);
    EXPECT_EQ(got.elevations, l.elevations);
    EXPECT_EQ(got.water_b, l.water_b);
    EXPECT_EQ(got.water_t, l.water_t);
    EXPECT_EQ(got.x, l.x);
    EXPECT_EQ(got.y, l.y);
    EXPECT_EQ(got.signed_x, l.signed_x);
    EXPECT_EQ(got.signed_y, l.signed_y);
    // The read layer's bottom line is dereferenced next, so it must be there.
    ASSERT_TRUE(got.bottom);
    EXPECT_EQ(got.bottom->values, l.bottom->values);
    EXPECT_EQ(values_of(got.curve_lines), values_of(l.curve_lines));
  }
  ASSERT_TRUE(f.soil->body.tip);
  EXPECT_EQ(f.soil->body.tip->values, soil->body.tip->values);
  EXPECT_EQ(values_of(f.soil->body.tip_curve), values_of(soil->body.tip_curve));
  ASSERT_EQ(f.soil->body.spt.size(), soil->body.spt.size());
  for (std::size_t k = 0; k < soil->body.spt.size(); ++k) EXPECT_EQ(f.soil->body.spt[k].text, soil->body.spt[k].text);
}

// Every grid position without a missing pile holds one, as the session's
// pile table marks them.
void mark_present_piles(testing::CarvedModel& c) {
  // Grid positions run from 1 to npx and from 1 to npy; a position counts as missing when any of
  // the first grid.missing columns of mspile holds it, i in row 0 and j in row 1; for a 3 x 2 grid
  // missing (3, 2), five positions are marked.
  const PreModel& m = c.model;
  for (int i = 1; i <= m.grid.npx; ++i)
    for (int j = 1; j <= m.grid.npy; ++j) {
      bool missing = false;
      for (int k = 0; k < m.grid.missing; ++k)
        missing = missing || (m.arrays.mspile(0, k) == i && m.arrays.mspile(1, k) == j);
      if (!missing) c.present(i, j);
    }
}

// Reads the file in binary so its bytes reach the reader without any newline translation.
std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FoundationDeckOf, EveryShippedModelRetrievedSavesRecordsThatReadBack) {
  int saved = 0;
  for (const fs::path& f : deck::testing::shipped_models(ZANDOR_SOURCE_DIR)) {
    SCOPED_TRACE(f.filename().string());
    const std::string text = file_text(f);
    const auto retrieved = testing::retrieve_text(text);
    // Only a successful retrieve gives a model to save.
    if (!retrieved->outcome.ok) continue;  // a fixture of a file Retrieve refuses
    // The mixed form is tried only for models whose units are kips and inches; every other model
    // is saved in the kips-inches form alone.
    const bool kips = retrieved->model().control.units_code == UnitsOption::kips_inches;
    for (const UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
      if (form == UnitForm::mixed && !kips) continue;
      // Each form saves a freshly retrieved model, so one save cannot affect the next.
      const auto again = testing::retrieve_text(text);
      mark_present_piles(*again->c);
      expect_saved_records_read_back(again->model(), form);
      ++saved;
    }
  }
  // Requires more than 40 saves, so the test cannot pass by skipping most of the shipped inputs.
  EXPECT_GT(saved, 40);
}

TEST(FoundationDeckOf, ModelsBuiltHereSaveRecordsThatReadBack) {
  struct Case {
    const char* what;
    void (*build)(PreModel&);
  };
  // Each case builds into a fresh carved model, once for each unit form.
  const Case cases[] = {
      {"3 x 2 group less one pile, battered piles, p-y multipliers, values 4 bytes cannot hold",
       [](PreModel& m) {
         // A 3 x 2 grid with position (3, 2) left out, as the case's description gives it.
         testing::set_group(m, testing::Group{3, 2, {48.3f, 60.0f}, {60.7f}, {{3, 2}}, {}, 600.0f});
         m.soil.iflex = 0;
         m.control.nlopt = 1;
         m.control.tolerance = 0.05f;
         m.soil.itip = 1;
         m.soil.tstif = 120.96f;
         // Decimals like these have no exact float form, so an exact match shows the written
         // digits read back to the same float.
         m.pile.unit_weight = 0.0000868f;
         m.pile.slump = 7.0f;
         m.pile.cap_elevation = 123.456f;
         m.pile.axeff = 0.8f;
         m.control.ground_elevation = 100.0f;
         // Two batter entries and one p-y multiplier away from their defaults, so the batter and
         // grid records carry values the comparison can see.
         m.arrays.xycbat(1, 0) = 0.1f;
         m.arrays.xycbat(2, 2) = -0.25f;
         m.arrays.pymult(0, 0) = 0.7f;
         m.comments.lines.push_back({comment_owner::pile_group, "driven 1998"});
       }},
      {"a single column with end springs and loads",
       [](PreModel& m) {
         m.structure.column_analysis = 1;
         m.control.nlopt = 1;
         m.control.load_cases = 2;
         // The notices are local to the builder; nothing here checks them.
         testing::RecordingNotices notices;
         put_node_spring(m.load_list, 1, SixValues{50.0f, 50.0f, 0.0f, 1200.0f, 2400.0f, 0.1f}, PutMode::overwrite,
                         notices);
         put_node_load(m.load_list, 1, 1, SixValues{1.0f, 2.0f, -30.0f, 120.0f, -60.0f, 0.0f}, PutMode::overwrite,
                       notices);
         // A load case 2 load on the pile's last node, the end opposite node 1.
         put_node_load(m.load_list, 2, m.structure.nodes_per_pile, SixValues{0.0f, 0.0f, 4.0f, 0.0f, 0.0f, 36.5f},
                       PutMode::overwrite, notices);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
      // A new model for each form, since building and saving both act on it.
      auto carved = std::make_unique<testing::CarvedModel>();
      c.build(carved->model);
      // Marks the pile table only after the build, so it matches the grid the case set up.
      mark_present_piles(*carved);
      expect_saved_records_read_back(carved->model, form);
    }
  }
}

}  // namespace
}  // namespace zandor::pre_model
