#pragma once
// Small runs in memory for the diagram and interaction mode tests: one pile
// element under one frame member, their member forces written to a VMD file
// through the engine's record writer, and helpers to read the drawn texts.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/post/testing/post_screen.h"
#include "zandor/post/plot_run.h"

namespace zandor::post::testing {

// Frame member 1 (row 0, nodes 1 -> 2, property 2) and pile element 1 (row
// 1, nodes 3 -> 1). Screen midpoints: frame (300, 400), pile (300, 200).
inline PlotRun two_member_run() {
  PlotRun run;
  run.node_count = 3;
  run.model_node_count = 2;
  run.load_case_count = 1;
  run.header.pile_element_count = 1;
  run.header.frame_count = 1;
  run.header.frame_row_start = 0;
  run.header.nodes_per_pile = 2;
  run.header.piles = 1;
  run.header.frame_values = 1;
  run.work.elements = {ElementRow{ElementKind::frame, 1, {1, 2, 0, 2, 0}}, ElementRow{ElementKind::pile, 2, {3, 1}}};
  run.work.screen_positions = {300, 300, 300, 300, 500, 100};
  run.work.pile_segments = {1};
  return run;
}

// Writes the records of case 1 (item 1 the pile element, item 2 the frame
// member) and keeps the file open in the run.
inline void attach_member_forces(PlotRun& run, const std::filesystem::path& file, const VmdRecord& pile,
                                 const VmdRecord& frame) {
  {
    DirectFile vmd = DirectFile::open(file, vmd_record_length);
    write_vmd_record(vmd, vmd_record_number(1, 2, 1), pile);
    write_vmd_record(vmd, vmd_record_number(1, 2, 2), frame);
  }
  run.member_forces = DirectFile::open_read_only(file, vmd_record_length);
}

// A file in this test process's own folder, removed when the process ends:
// two test processes at once (the parallel ctest, or two checkouts) never
// share one, and none clears another's.
inline std::filesystem::path scratch_file(const std::string& name) {
  struct Folder {
    std::filesystem::path path = test_temp_path("zandor_post_diagrams");
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path / name;
}

// The texts drawn with their lower left corner within `tol` world units of
// x, and (when y_from < y_to) with y in that band.
inline std::vector<platform::LogEntry> texts_at(const Screen& s, float x, float y_from = 0, float y_to = 0,
                                                float tol = 0.5F) {
  std::vector<platform::LogEntry> out;
  for (const auto& e : s.texts()) {
    if (std::abs(e.world_x - x) > tol) continue;
    if (y_from < y_to && (e.world_y < y_from || e.world_y > y_to)) continue;
    out.push_back(e);
  }
  return out;
}

inline bool said(const Screen& s, const std::string& text) {
  for (const auto& e : s.p.log())
    if (e.text == text) return true;
  return false;
}

inline float number_in(const std::string& t) { return std::stof(t); }

inline void click(Screen& s, float wx, float wy) { s.p.push_click(s.px(wx), s.py(wy)); }

// The labels of a uni-axial interaction plot just drawn on `s` (its point
// labels "(...)", "tension" and "compression"), each measured in the
// picture: drawn alone on a blank screen it gives its own pixels; in the
// picture no pixel of anything else (the curve, its markers, the axes and
// their titles, the end markers, other labels) may lie within a pixel of
// those glyphs' box. `missing` counts glyph pixels the picture lacks.
// `frame` is the window size argument `s` was made with.
struct LabelClearance {
  std::string text;
  int glyph = 0;    // the label's own pixels
  int missing = 0;  // of those, not inked in the picture
  int foreign = 0;  // other ink within a pixel of the glyphs' box
};
inline std::vector<LabelClearance> uniaxial_label_clearance(const Screen& s, const std::string& frame = {}) {
  std::vector<LabelClearance> out;
  const platform::Raster picture = s.p.snapshot();
  const int background = picture.at(s.px(0.16F * s.ds.world_height), s.py(0.745F * s.ds.world_height));
  for (const auto& t : s.texts()) {
    const bool label = (!t.text.empty() && t.text.front() == '(') || t.text == "tension" || t.text == "compression";
    if (!label) continue;
    LabelClearance c;
    c.text = t.text;
    Screen alone(256, 51, frame);
    alone.p.set_colour(1);
    alone.p.move_to_w(t.world_x, t.world_y);
    alone.p.out_text(t.text);
    const platform::Raster own = alone.p.snapshot();
    const int blank = own.at(0, own.height() - 1);
    int x1 = own.width(), y1 = own.height(), x2 = -1, y2 = -1;
    for (int y = 0; y < own.height(); ++y)
      for (int x = 0; x < own.width(); ++x)
        if (own.at(x, y) != blank) {
          x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
          ++c.glyph;
          if (picture.at(x, y) == background) ++c.missing;
        }
    for (int y = std::max(0, y1 - 1); y <= std::min(own.height() - 1, y2 + 1); ++y)
      for (int x = std::max(0, x1 - 1); x <= std::min(own.width() - 1, x2 + 1); ++x)
        if (own.at(x, y) == blank && picture.at(x, y) != background) ++c.foreign;
    out.push_back(c);
  }
  return out;
}

}  // namespace zandor::post::testing
