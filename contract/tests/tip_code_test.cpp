// The pile-tip code of a saved file: the engine refuses a tip line whose code
// is not 1 to 5, so a model whose tip model was never opened saves the type
// that editor shows first (a driven pile, code 1), and an older file that
// carries 0 there still retrieves and saves as a driven pile.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "foundation_deck.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/soil/soil_input.h"

namespace zandor::pre_model {
namespace {

// One O'Neill clay layer round a drilled shaft, 0 down to -720 (the piles' length): a layer the
// engine takes, so only the tip line can stop it.
void one_clay_layer(PreModel& m) {
  m.soil.iflex = 1;
  m.soil.layers = 1;
  auto& py = m.arrays.pydata;
  const float top[20] = {0, 0, 0.0000694f, 0.0069f, 0.007f, 0.02f, 2.5f, 0.45f, 0.0035f, 720, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0};
  const float bottom[16] = {0, 0, 0.0000694f, 0.0083f, 0.007f, 0.02f, 2.5f, 0.45f, 0.004f, 0, 0, 0, 0, 0, 0, -720};
  for (int col = 0; col < 20; ++col) py(0, col) = top[col];
  for (int col = 0; col < 16; ++col) py(1, col) = bottom[col];
}

struct EngineTip {
  bool accepted = false;
  model::TipSoilModel model{};
  std::string screen;
};

EngineTip engine_reads_tip(const std::string& text, UnitsOption units) {
  EngineTip t;
  const deck::PileDeck found = zandor::testing::foundation_deck(text);
  if (!found.soil) return t;
  CapturedIo io;
  try {
    const soil::SoilSection s = soil::soil_layers_from_deck(found.soil->body, io.sink, 1, 0, 0.0, units);
    t.accepted = true;
    t.model = s.table.tip.model;
  } catch (const std::exception&) {
  }
  t.screen = io.screen.str();
  return t;
}

// The fourth value of the saved tip line.
double tip_code_in(const std::string& text) {
  std::smatch m;
  const std::regex line(R"(\n *(\S+) +(\S+) +(\S+) +(\S+) +: Soil tip stiffness information)");
  if (!std::regex_search(text, m, line)) return -1.0;
  return std::stod(m[4].str());
}

TEST(TipCode, ANewModelWithLayersSavesADrivenPileTheEngineTakes) {
  // Carved and reset to its defaults as New leaves it; the tip model untouched.
  auto fresh = testing::linear_model();
  PreModel& m = fresh->model;
  one_clay_layer(m);
  for (UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
    SCOPED_TRACE(form == UnitForm::mixed ? "mixed" : "kips and inches");
    const std::string text = testing::save_text(m, form);
    EXPECT_EQ(tip_code_in(text), 1.0);
    const EngineTip t =
        engine_reads_tip(text, form == UnitForm::mixed ? UnitsOption::english_mixed : UnitsOption::kips_inches);
    EXPECT_TRUE(t.accepted) << t.screen;
    EXPECT_EQ(t.model, model::TipSoilModel::driven_pile);
  }
}

// A tip code of 0 (never chosen, or a blank line read as the tip line) or
// out of range stops the engine, and Retrieve refuses the file, naming the
// line, rather than taking it for a driven pile; a code in range is kept.
TEST(TipCode, ARetrievedCodeOutsideTheTypesIsRefusedAsTheEngineStops) {
  struct Case {
    const char* what;
    const char* code;
    int held;  // 0: refused
    const char* message;
  };
  const Case cases[] = {
      {"never chosen", "0.0", 0, "SOIL: Pile tip model code   0.00000     is not one of 1 to 5"},
      {"negative", "-2.0", 0, "SOIL: Pile tip model code  -2.00000     is not one of 1 to 5"},
      {"drilled shaft on clay kept", "3.0", 3, ""},
  };
  auto source = testing::linear_model();
  one_clay_layer(source->model);
  const std::string saved = testing::save_text(source->model, UnitForm::kips_inches);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string old =
        std::regex_replace(saved, std::regex(R"(\n[^\n]*: Soil tip stiffness information)"),
                           std::string("\n 0.0 0.0 0.0 ") + k.code + " : Soil tip stiffness information");
    ASSERT_NE(old, saved);
    auto r = testing::retrieve_text(old);
    if (k.held == 0) {
      EXPECT_FALSE(r->outcome.ok);
      EXPECT_EQ(r->outcome.failure.first, k.message);
      EXPECT_FALSE(engine_reads_tip(old, UnitsOption::kips_inches).accepted);
      continue;
    }
    ASSERT_TRUE(r->outcome.ok);
    EXPECT_EQ(r->model().soil.layers, 1);
    EXPECT_EQ(r->model().soil.tip_soil_model, static_cast<float>(k.held));
    const std::string again = testing::save_text(r->model(), UnitForm::kips_inches);
    EXPECT_EQ(tip_code_in(again), static_cast<double>(k.held));
    const EngineTip t = engine_reads_tip(again, UnitsOption::kips_inches);
    EXPECT_TRUE(t.accepted) << t.screen;
    EXPECT_EQ(static_cast<int>(t.model), k.held);
  }
}

}  // namespace
}  // namespace zandor::pre_model
