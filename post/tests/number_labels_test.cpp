#include "zandor/post/number_labels.h"

#include <gtest/gtest.h>

#include <vector>

#include "zandor/post/testing/post_screen.h"

namespace zandor::post {
namespace {

using testing::Screen;

// Three nodes of a frame, a spring, a cap shell of four corner nodes.
struct Model {
  std::vector<float> sxy;
  std::vector<int> pid;
  std::vector<ElementRow> rows;
  static constexpr int nodes = 6;
  Model() {
    const float x[nodes] = {100, 300, 500, 600, 800, 700};
    const float y[nodes] = {100, 300, 100, 500, 500, 700};
    for (float v : x) sxy.push_back(v);
    for (float v : y) sxy.push_back(v);
    pid.assign(6 * nodes, 0);
    pid[0] = 1;  // node 1 has an equation; the others are held
    ElementRow frame{ElementKind::frame, 7, {1, 2, 0, 42, 0}};
    ElementRow frame2{ElementKind::frame, 8, {2, 3, 0, 43, 0}};
    ElementRow pile{ElementKind::pile, 9, {1, 3, 0, 0, 0}};
    ElementRow spring{ElementKind::spring, 1, {3}};
    // Slots of the edge nodes, some negated as the file stores them.
    ElementRow shell{ElementKind::cap_shell, 11, {4, -5, 6, 0}};
    rows = {frame, frame2, pile, spring, shell};
  }
  LabelInput input() const { return LabelInput{sxy, nodes, rows, pid, 6}; }
};

TEST(NumberLabels, NoneAtTheStartSizes) {
  Screen s(256, 51);
  const Model m;
  plot_numbers(s.g, s.ds, m.input());
  EXPECT_TRUE(s.texts().empty());
  // The mesh node still gets its marker.
  EXPECT_TRUE(s.colour_near(100, 100, s.green(), 2));
}

TEST(NumberLabels, NodeAndElementNumbersWhereTheyBelong) {
  Screen s(256, 50);
  const Model m;
  plot_numbers(s.g, s.ds, m.input());
  const float o = 9.5F;
  struct Expect {
    const char* text;
    float x, y;
    bool element;
  };
  const std::vector<Expect> expected{
      {"1", 100 + o, 100 + o, false}, {"2", 300 + o, 300 + o, false}, {"3", 500 + o, 100 + o, false},
      {"4", 600 + o, 500 + o, false}, {"5", 800 + o, 500 + o, false}, {"6", 700 + o, 700 + o, false},
      {"7", 200 + o, 200 + o, true},  {"8", 400 + o, 200 + o, true},  {"9", 300 + o, 100 + o, true},
      {"1", 500 + o, 100 + o, true},  {"11", 700, 1700.0F / 3.0F, true},
  };
  const auto texts = s.texts();
  ASSERT_EQ(texts.size(), expected.size());
  const float node_height = 2.0F * 0.13F * 0.08375F * 950.0F;
  const float element_height = 2.0F * 0.17F * 0.08375F * 950.0F;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    SCOPED_TRACE(k);
    const Expect& e = expected[k];
    EXPECT_EQ(texts[k].text, e.text);
    EXPECT_EQ(texts[k].colour, e.element ? s.red() : s.green());
    // The toolkit places the text by the top of its capitals, half a font
    // cell above the point.
    const float half_cell = 0.5F * (e.element ? element_height : node_height);
    EXPECT_NEAR(texts[k].world_x, e.x, 1e-3);
    EXPECT_NEAR(texts[k].world_y, e.y + half_cell, 1e-3);
  }
}

TEST(NumberLabels, PropertyNumbersOfTheFramesAndOnlyInsideTheWindow) {
  Screen s(256, 50);
  s.ds.node_label_size = -0.13F;
  const Model m;
  plot_numbers_alt(s.g, s.ds, m.input());
  auto texts = s.texts();
  ASSERT_EQ(texts.size(), 2U);
  EXPECT_EQ(texts[0].text, "42");
  EXPECT_NEAR(texts[0].world_x, 200 + 9.5, 1e-3);
  EXPECT_EQ(texts[1].text, "43");

  // Zoomed onto (150, 150) - (350, 350): only node 2 and frame 7's middle
  // (200, 200) lie strictly inside; they are drawn at the zoomed place plus
  // the offset over the scale.
  s.p.clear_log();
  s.ds.node_label_size = 0.13F;
  s.ds.zoom.current_window = toolkit::PlotWindow{150, 150, 350, 350};
  s.ds.zoom.zoom_scale = 4.75F;
  plot_numbers(s.g, s.ds, m.input());
  texts = s.texts();
  ASSERT_EQ(texts.size(), 2U);
  EXPECT_EQ(texts[0].text, "2");
  EXPECT_NEAR(texts[0].world_x, 150 * 4.75 + 9.5 / 4.75, 1e-2);
  EXPECT_EQ(texts[1].text, "7");
  EXPECT_NEAR(texts[1].world_x, 50 * 4.75 + 9.5 / 4.75, 1e-2);
}

}  // namespace
}  // namespace zandor::post
