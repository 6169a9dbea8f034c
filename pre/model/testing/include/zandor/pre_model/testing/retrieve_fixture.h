#pragma once
// Models the writer saves and the reader takes back, and the comparison of
// two models field by field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "zandor/pre_model/testing/carved_model.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/testing/sample_sections.h"
#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/input_writer.h"

namespace zandor::pre_model::testing {

// The sections the writer has, in the order of the file, the cap's
// section, which the run asks for wherever the group leaves cap cells, and
// a LOAD section of no line, which it asks for where it has cases to load.
inline std::string save_text(PreModel& m, UnitForm form) {
  std::ostringstream out;
  std::array<int, 2> counts{};
  deck::write_run_control_deck(run_control_deck_of(m, form), out);
  EXPECT_TRUE(write_pile_section(out, m, counts, form).outcome.ok);
  if (const auto missing = missing_deck_of(m)) deck::write_missing_deck(*missing, out);
  if (const auto soil = soil_deck_of(m, form)) deck::write_soil_deck(*soil, out);
  if (const auto batter = batter_deck_of(m)) deck::write_batter_deck(*batter, out);
  write_cap_section(out, m, form);
  out << "LOAD\n 0\n";
  return out.str();
}

struct Retrieved {
  std::unique_ptr<CarvedModel> c = std::make_unique<CarvedModel>();
  RecordingNotices notices;
  ReadOutcome outcome;
  PreModel& model() { return c->model; }
};

inline std::unique_ptr<Retrieved> retrieve_text(const std::string& text) {
  auto r = std::make_unique<Retrieved>();
  clear_load_list(r->model().load_list);
  std::istringstream in(text);
  r->outcome = read_input_file(in, r->model(), r->notices);
  return r;
}

// `text`, whose group is one pile (p-y multipliers of 1) and its section's
// end, on a 2 x 2 group 72 apart (the same multipliers) under a cap: a pier
// of more than one column stands on the cap's grid, where on a single pile
// the run stops.
inline std::string on_four_piles(std::string text) {
  const std::string one = "\n1 1\n1.\n1.\n:\n";
  const std::size_t at = text.find(one);
  EXPECT_NE(at, std::string::npos) << text;
  if (at != std::string::npos)
    text.replace(at, one.size(), "\n2 2\n72.\n72.\n1. 1.\n1. 1.\n:\nCAP\nE= 3600 U= 0.2 T= 48\n0\n");
  return text;
}

// A group as the file holds it: the steel switches of standard curves follow
// the yields, and what a form does not write is 0.
inline PropertyValues as_filed(PropertyValues p) {
  if (p.matopt == 1)
    for (std::size_t k = 0; k < 4; ++k) p.ksteel[k] = p.steel[0][k] != 0.0f ? 1 : 0;
  if (p.matopt == 2) {
    p.concrete = {};
    p.steel[1] = {};
  }
  if (p.ktype == 3) p.width = p.h_depth;
  return p;
}

inline void present_all(CarvedModel& c) {
  PreModel& m = c.model;
  for (int i = 1; i <= m.grid.npx; ++i)
    for (int j = 1; j <= m.grid.npy; ++j) {
      bool missing = false;
      for (int k = 0; k < m.grid.missing; ++k) missing = missing || (m.arrays.mspile(0, k) == i && m.arrays.mspile(1, k) == j);
      if (!missing) c.present(i, j);
    }
}

// Four nonlinear segments of every section form under a 3 x 2 group with a
// missing pile, two soil layers with user curves, a tip curve and batter.
inline std::unique_ptr<CarvedModel> full_model() {
  auto c = std::make_unique<CarvedModel>();
  PreModel& m = c->model;
  RecordingNotices quiet;
  m.texts.title = "Pier 12: bent on a 3 x 2 group";
  m.texts.units_line = "kips and inches";
  m.print = {1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
  m.control.load_cases = 2;
  // The cap over the group's cap cells.
  m.cap.e = 4000000.0f;
  m.cap.u = 0.2f;
  m.cap.t = 100.0f;
  m.control.nlopt = 2;
  m.control.max_iterations = 80;
  m.control.tolerance = 0.5f;
  m.soil.iflex = 0;
  m.soil.itip = 1;
  m.soil.tstif = 250.0f;
  const PropertyValues groups[] = {as_filed(rect_with_group()), as_filed(round_with_layers()),
                                   as_filed(custom_curves()), as_filed(h_pile())};
  m.pile.total_length = 0.0f;
  for (int k = 0; k < 4; ++k) {
    PropertyValues p = groups[k];
    p.length = 24.0f * static_cast<float>(k + 1);
    put_propset(m.property_sets, p, k + 1, quiet);
    m.pile.total_length += p.length;
  }
  m.property_sets.nseg = 4;
  m.pile.slump = 7.0f;
  m.pile.unit_weight = 0.0000868f;
  m.pile.partial_fixity = 0.5f;
  m.pile.cap_elevation = 12.0f;
  m.pile.free_length = 12.0f;
  m.pile.axeff = 1.0f;
  m.grid.kfix = 1;
  m.grid.pile_s = 1;
  m.grid.npx = 3;
  m.grid.npy = 2;
  m.grid.missing = 1;
  m.grid.piles = 5;
  m.arrays.mspile(0, 0) = 2;
  m.arrays.mspile(1, 0) = 1;
  m.arrays.pspacx(0, 0) = 36.0f;
  m.arrays.pspacx(1, 0) = 48.0f;
  m.arrays.pspacy(0, 0) = 60.0f;
  m.arrays.xycbat(0, 0) = 0.125f;
  m.arrays.xycbat(3, 2) = 0.25f;
  m.comments.lines = {{comment_owner::pile_group, "pile group note"},
                      {comment_owner::pile_segment_base + 2, "second segment note"},
                      {comment_owner::soil, "soil note"}};

  m.soil.layers = 2;
  auto& py = m.arrays.pydata;
  // Layer 1: custom p-y (7), its unit weight and axial values (a drilled
  // shaft: a driven pile is every layer's model or none); 120 thick.
  const float l1[20] = {0, 0, 0.0000723f, 0, 0, 0, 500, 0.3f, 0.01f, 120, 7, 2, 1, 0, 0, 0, 0, 0, -12, 0};
  const float l1b[9] = {0, 0, 0.0000723f, 0, 0, 0, 600, 0.3f, 0.02f};
  // Layer 2: sand (1) with a custom t-z curve (axial 5); 240 thick.
  const float l2[20] = {35, 0.09f, 0.00006f, 0, 0, 0, 0, 0, 0, 240, 1, 5, 1, 0, 0, 0, 0, 0, -12, 0};
  const float l2b[9] = {36, 0.1f, 0.00006f, 0, 0, 0, 0, 0, 0};
  for (int col = 0; col < 20; ++col) {
    py(0, col) = l1[col];
    py(2, col) = l2[col];
  }
  for (int col = 0; col < 9; ++col) {
    py(1, col) = l1b[col];
    py(3, col) = l2b[col];
  }
  py(1, 14) = 0.0f;
  py(1, 15) = -120.0f;
  py(3, 14) = -120.0f;
  py(3, 15) = -360.0f;
  UserCurve& pyc = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(1, 1))];
  pyc.x_top = {0.0f, 0.5f, 1.0f, 2.0f};
  pyc.y_top = {0.0f, 0.25f, 0.5f, 0.75f};
  pyc.x_bottom = {0.0f, 0.5f, 1.5f};
  pyc.y_bottom = {0.0f, 0.5f, 1.0f};
  UserCurve& tz = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(2, 2))];
  tz.x_top = {0.0f, 0.1f};
  tz.y_top = {0.0f, 0.0025f};
  tz.x_bottom = {0.0f, 0.2f};
  tz.y_bottom = {0.0f, 0.005f};
  m.soil.qz = {0.5f, 0.25f, 0.0f};
  m.soil.tip_soil_model = 5.0f;
  m.soil.tip_curve.displacements = {0.0f, 0.25f, 0.5f};
  m.soil.tip_curve.resistances = {0.0f, 100.0f, 150.0f};
  present_all(*c);
  return c;
}

// Two linear segments with comments after their lines, under one pile (no
// spacing and no cap cell, so no CAP section).
inline std::unique_ptr<CarvedModel> linear_model() {
  auto c = std::make_unique<CarvedModel>();
  PreModel& m = c->model;
  RecordingNotices quiet;
  m.texts.title = "Linear piles";
  m.texts.units_line = "kips and inches";
  m.control.nlopt = 1;
  m.control.load_cases = 1;
  m.soil.iflex = 2;
  put_propset(m.property_sets, linear_round(480.0f), 1, quiet);
  put_propset(m.property_sets, linear_round(240.0f), 2, quiet);
  m.property_sets.nseg = 2;
  m.pile.total_length = 720.0f;
  m.pile.partial_fixity = 1.0f;
  m.pile.axeff = 1.0f;
  m.pile.cap_elevation = 24.0f;
  m.pile.free_length = 24.0f;
  m.grid.npx = 1;
  m.grid.npy = 1;
  m.grid.piles = 1;
  m.comments.lines = {{comment_owner::pile_segment_base + 1, "AP thickness"},
                      {comment_owner::pile_segment_base + 2, "lower segment"}};
  present_all(*c);
  return c;
}

inline bool near(float a, float b, float rel) {
  return a == b || std::abs(a - b) <= rel * std::max(std::abs(a), std::abs(b));
}

// Every value the file carries, equal (rel 0) or within rel.
inline void expect_same_model(const PreModel& a, const PreModel& b, float rel) {
  const auto same = [&](float x, float y, const char* what) { EXPECT_TRUE(near(x, y, rel)) << what << ": " << x << " vs " << y; };
  EXPECT_EQ(a.texts.title, b.texts.title);
  EXPECT_EQ(a.texts.units_line, b.texts.units_line);
  EXPECT_EQ(a.print, b.print);
  EXPECT_EQ(a.control.load_cases, b.control.load_cases);
  EXPECT_EQ(a.control.units_code, b.control.units_code);
  EXPECT_EQ(a.control.nlopt, b.control.nlopt);
  EXPECT_EQ(a.control.max_iterations, b.control.max_iterations);
  same(a.control.tolerance, b.control.tolerance, "tolerance");
  same(a.control.ground_elevation, b.control.ground_elevation, "ground");
  EXPECT_EQ(a.counts.stiffness_mode, b.counts.stiffness_mode);
  EXPECT_EQ(a.soil.iflex, b.soil.iflex);
  EXPECT_EQ(a.soil.itip, b.soil.itip);
  same(a.soil.tstif, b.soil.tstif, "tstif");
  EXPECT_EQ(a.soil.layers, b.soil.layers);
  for (int k = 0; k < 3; ++k) same(a.soil.qz[k], b.soil.qz[k], "tip values");
  EXPECT_EQ(a.soil.tip_soil_model, b.soil.tip_soil_model);
  for (int k = 0; k < 10; ++k) {
    same(a.soil.tip_curve.displacements[k], b.soil.tip_curve.displacements[k], "tip curve");
    same(a.soil.tip_curve.resistances[k], b.soil.tip_curve.resistances[k], "tip curve");
  }
  EXPECT_EQ(a.grid.npx, b.grid.npx);
  EXPECT_EQ(a.grid.npy, b.grid.npy);
  EXPECT_EQ(a.grid.missing, b.grid.missing);
  EXPECT_EQ(a.grid.piles, b.grid.piles);
  EXPECT_EQ(a.grid.kfix, b.grid.kfix);
  EXPECT_EQ(a.grid.pile_s, b.grid.pile_s);
  EXPECT_EQ(a.grid.cycles, b.grid.cycles);
  same(a.pile.total_length, b.pile.total_length, "total length");
  same(a.pile.cap_elevation, b.pile.cap_elevation, "cap elevation");
  same(a.pile.free_length, b.pile.free_length, "free length");
  same(a.pile.axeff, b.pile.axeff, "axeff");
  same(a.pile.partial_fixity, b.pile.partial_fixity, "partial fixity");
  same(a.pile.slump, b.pile.slump, "slump");
  same(a.pile.unit_weight, b.pile.unit_weight, "unit weight");
  EXPECT_EQ(a.property_sets.nseg, b.property_sets.nseg);
  for (int k = 0; k < a.property_sets.nseg; ++k) {
    SCOPED_TRACE("segment " + std::to_string(k + 1));
    PropertyValues x = a.property_sets.sets[static_cast<std::size_t>(k)];
    PropertyValues y = b.property_sets.sets[static_cast<std::size_t>(k)];
    same(x.length, y.length, "segment length");
    y.length = x.length;
    // Every field is 4 bytes: the first differing word names the field.
    // The values held in full, after them, say how the fields were typed.
    const auto* wx = reinterpret_cast<const std::uint32_t*>(&x);
    const auto* wy = reinterpret_cast<const std::uint32_t*>(&y);
    const auto words = static_cast<std::size_t>(reinterpret_cast<const char*>(&x.in_full) - reinterpret_cast<const char*>(&x)) / 4;
    for (std::size_t w = 0; w < words; ++w)
      EXPECT_EQ(wx[w], wy[w]) << "word " << w << " of the property set";
  }
  for (int r = 0; r < 2 * a.soil.layers; ++r)
    for (int col = 0; col < 20; ++col) same(a.arrays.pydata(r, col), b.arrays.pydata(r, col), "PYDATA");
  for (int s = 0; s < UserCurveTables::slots; ++s) {
    const UserCurve& u = a.user_curves.curves[static_cast<std::size_t>(s)];
    const UserCurve& v = b.user_curves.curves[static_cast<std::size_t>(s)];
    for (int k = 0; k < 10; ++k) {
      same(u.x_top[k], v.x_top[k], "curve");
      same(u.y_top[k], v.y_top[k], "curve");
      same(u.x_bottom[k], v.x_bottom[k], "curve");
      same(u.y_bottom[k], v.y_bottom[k], "curve");
    }
  }
  for (int k = 0; k + 1 < a.grid.npx; ++k) same(a.arrays.pspacx(k, 0), b.arrays.pspacx(k, 0), "X spacing");
  for (int k = 0; k + 1 < a.grid.npy; ++k) same(a.arrays.pspacy(k, 0), b.arrays.pspacy(k, 0), "Y spacing");
  if (a.soil.iflex == 0) {
    for (int k = 0; k < a.grid.npx; ++k) same(a.arrays.pymult(k, 0), b.arrays.pymult(k, 0), "X multiplier");
    for (int k = 0; k < a.grid.npy; ++k) same(a.arrays.pymult(k, 1), b.arrays.pymult(k, 1), "Y multiplier");
  }
  for (int k = 0; k < a.grid.missing; ++k) {
    EXPECT_EQ(a.arrays.mspile(0, k), b.arrays.mspile(0, k));
    EXPECT_EQ(a.arrays.mspile(1, k), b.arrays.mspile(1, k));
  }
  for (int p = 0; p < a.grid.piles; ++p)
    for (int col = 0; col < 3; ++col) same(a.arrays.xycbat(p, col), b.arrays.xycbat(p, col), "batter");
  EXPECT_EQ(a.comments.lines.size(), b.comments.lines.size());
  for (std::size_t k = 0; k < std::min(a.comments.lines.size(), b.comments.lines.size()); ++k) {
    EXPECT_EQ(a.comments.lines[k].owner, b.comments.lines[k].owner);
    EXPECT_EQ(a.comments.lines[k].text, b.comments.lines[k].text);
  }
}

}  // namespace zandor::pre_model::testing
