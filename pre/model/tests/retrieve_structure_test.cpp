// Whole files as Save composes them (structure, cap, remove, springs, loads,
// column), retrieved and composed again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

#include "zandor/deck/card_layout.h"
#include "zandor/deck/input_deck.h"
#include "zandor/pre_model/model_from_deck.h"
#include "zandor/pre_model/structure_deck_of.h"
#include "zandor/pre_model/typed_value.h"

#include "zandor/pre_model/testing/comment_notes.h"
#include "zandor/pre_model/testing/generation_fixture.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/save_input_file.h"

namespace zandor::pre_model {
namespace {

using testing::RecordingNotices;

std::string compose(PreModel& m, UnitForm form) {
  RecordingNotices notices;
  std::array<int, 2> counts{};
  const ComposedFile f = compose_input_file(m, counts, form, notices);
  EXPECT_TRUE(f.outcome.ok) << f.outcome.first << " / " << f.outcome.second;
  return f.text;
}

// The pile group and soil of the full model under a structure, generated.
std::unique_ptr<testing::CarvedModel> with_structure(const std::function<void(PreModel&)>& build) {
  auto c = testing::full_model();
  PreModel& m = c->model;
  m.members.pier_material_option = 1;
  for (std::size_t k = 1; k < m.members.slots.size(); ++k)
    m.members.slots[k] = {1000.0f + static_cast<float>(k), 2000.0f, 500.0f, 36.0f, 3600.0f, 1500.0f, 0.0f};
  build(m);
  // A cap the run takes (E above 0) under every structure.
  if (m.structure.column_analysis != 1 && m.cap.e == 0.0f) {
    m.cap.e = 3600.0f;
    m.cap.u = 0.2f;
    m.cap.t = 48.0f;
  }
  RecordingNotices notices;
  gen_struct(m, notices);
  EXPECT_TRUE(notices.boxes.empty()) << notices.boxes.front();
  return c;
}

void pier(PreModel& m) {
  RecordingNotices n;
  m.cap = {3600.0f, 0.2f, 48.0f, 0.0f, 1, 1};
  m.arrays.lrmcap(0, 0) = 2;
  m.arrays.lrmcap(0, 1) = 1;
  m.arrays.lthcap(0, 0) = 1;
  m.arrays.lthcap(0, 1) = 1;
  m.arrays.thcap.data[0] = 60.0f;
  testing::set_pier(m, 2, 72.0f, 240.0f, 24.0f);
  m.pier.taper_column_steps = 3;
  m.pier.column_nodes = 2;
  m.pier.beam_nodes = 4;
  m.pier.cantilever_nodes = 4;
  m.pier.cantilever_length = 30.0f;
  m.pier.bearing_option = 2;
  m.pier.bearing_count = 3;
  m.pier.first_bearing = -12.0f;
  m.bearings[0] = 42.0f;
  m.bearings[1] = 48.0f;
  m.pier.bearing_spacing = 45.0f;
  m.pier.extra_members = 1;
  m.pier.extra_property_sets = 1;
  m.arrays.lmxtra(0, 0) = 1;
  m.arrays.lmxtra(0, 1) = 10;
  m.arrays.lmxtra(0, 2) = -1;
  forget_extra_member_places(m, 0);
  m.comments.lines.push_back({comment_owner::structure, "two columns"});
  m.comments.lines.push_back({comment_owner::loads, "dead and live"});
  put_node_load(m.load_list, 1, 18, SixValues{12.0f, -6.0f, 240.0f, 120.0f, 0.0f, -24.0f}, PutMode::overwrite, n);
  put_node_load(m.load_list, 2, 7, SixValues{3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 12.0f}, PutMode::overwrite, n);
  put_node_spring(m.load_list, 8, SixValues{100.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f}, PutMode::overwrite, n);
}

void mast(PreModel& m) {
  RecordingNotices n;
  m.structure.pier = 0;
  m.structure.high_mast = 1;
  m.pier.columns = 1;
  m.pier.height = 480.0f;
  m.pier.column_nodes = 5;
  m.pier.cantilever_nodes = 3;
  m.pier.cantilever_length = 120.0f;
  m.control.load_cases = 2;
  m.arrays.prld(0, 0) = 1.5f;
  m.arrays.prld(1, 1) = 0.25f;
}

void sound_wall(PreModel& m) {
  m.structure.pier = 0;
  m.structure.sound_wall = 1;
  m.pier.columns = 1;
  m.pier.height = 144.0f;
  m.pier.column_spacing = 240.0f;
  m.pier.column_nodes = 4;
  m.control.load_cases = 1;
  m.arrays.prld(0, 0) = 0.0002f;
}

void retaining_wall(PreModel& m) {
  testing::set_retaining_wall(m, 144.0f, 2, 36.0f,
                              {{.phi = 30.0f, .thickness = 72.0f, .sublayers = 2.0f},
                               {.cohesion = 0.0005f, .phi = 20.0f, .thickness = 72.0f, .sublayers = 3.0f}});
  m.pier.column_spacing = 240.0f;
  m.control.load_cases = 1;
  m.arrays.prld(0, 0) = 1.0f;
}

void column_run(PreModel& m) {
  RecordingNotices n;
  m.structure.pier = 0;
  m.structure.column_analysis = 1;
  m.soil.iflex = 2;
  m.soil.layers = 0;
  m.soil.itip = 0;
  m.grid = PileGridParameters{};
  m.cap = decltype(m.cap){};  // a column run reads no cap
  m.grid.kfix = 1;
  m.grid.piles = 1;
  std::fill(m.arrays.xycbat.data.begin(), m.arrays.xycbat.data.end(), 0.0f);
  m.comments.lines.resize(2);  // no soil: its comment would have no place
  m.control.load_cases = 1;
  put_node_spring(m.load_list, 1, SixValues{1, 2, 3, 48, 60, 72}, PutMode::overwrite, n);
  put_node_spring(m.load_list, m.structure.nodes_per_pile, SixValues{0, 0, 0, 12, 12, 12}, PutMode::overwrite, n);
  put_node_load(m.load_list, 1, 1, SixValues{1, 0, -50, 0, 0, 24}, PutMode::overwrite, n);
}

void stiffness_run(PreModel& m) {
  testing::set_pier(m, 2, 72.0f, 240.0f, 24.0f);
  m.counts.stiffness_mode = 1;
}

void expect_same_structure(const PreModel& a, const PreModel& b) {
  EXPECT_EQ(a.counts.stiffness_mode, b.counts.stiffness_mode);
  // A stiffness run's file has no structure.
  if (a.counts.stiffness_mode == 1) return;
  EXPECT_EQ(a.structure.pier, b.structure.pier);
  EXPECT_EQ(a.structure.high_mast, b.structure.high_mast);
  EXPECT_EQ(a.structure.sound_wall, b.structure.sound_wall);
  EXPECT_EQ(a.structure.retaining_wall, b.structure.retaining_wall);
  EXPECT_EQ(a.structure.column_analysis, b.structure.column_analysis);
  EXPECT_EQ(a.counts.stiffness_mode, b.counts.stiffness_mode);
  EXPECT_EQ(a.control.load_cases, b.control.load_cases);
  const PierParameters& p = a.pier;
  const PierParameters& q = b.pier;
  EXPECT_EQ(p.columns, q.columns);
  if (a.structure.column_analysis != 1) {
    EXPECT_EQ(p.column_nodes, q.column_nodes);
  }
  // A wall's file has no cap beam; a mast or wall column stands over the
  // middle of the group, whatever offset the model held.
  const bool walls = a.structure.sound_wall + a.structure.retaining_wall + a.structure.column_analysis > 0;
  if (!walls) {
    EXPECT_EQ(p.beam_nodes, q.beam_nodes);
    EXPECT_EQ(p.cantilever_nodes, q.cantilever_nodes);
  }
  EXPECT_EQ(p.taper_column_steps, q.taper_column_steps);
  EXPECT_EQ(p.bearing_count, q.bearing_count);
  EXPECT_EQ(p.extra_members, q.extra_members);
  EXPECT_EQ(p.extra_property_sets, q.extra_property_sets);
  const float rel = 1e-4f;
  const auto same = [&](float x, float y, const char* what) { EXPECT_TRUE(testing::near(x, y, rel)) << what << ": " << x << " vs " << y; };
  same(p.column_spacing, q.column_spacing, "column spacing");
  same(p.height, q.height, "height");
  if (a.structure.pier == 1) same(p.first_offset, q.first_offset, "offset");
  same(p.cantilever_length, q.cantilever_length, "cantilever");
  same(p.first_bearing, q.first_bearing, "first bearing");
  for (int k = 0; k + 1 < p.bearing_count; ++k) same(a.bearings[k], b.bearings[k], "bearing");
  if (a.structure.pier + a.structure.high_mast + a.structure.sound_wall + a.structure.retaining_wall > 0 &&
      a.counts.stiffness_mode != 1)
    for (const int number : structure_group_numbers(a))
      for (std::size_t v = 0; v < 7; ++v)
        same(a.members.slots[static_cast<std::size_t>(number - 1)][v], b.members.slots[static_cast<std::size_t>(number - 1)][v],
             "member values");
  same(a.cap.e, b.cap.e, "cap E");
  same(a.cap.t, b.cap.t, "cap T");
  EXPECT_EQ(a.cap.removed_cells, b.cap.removed_cells);
  for (int k = 0; k < a.pier.extra_members; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(a.arrays.lmxtra(k, c), b.arrays.lmxtra(k, c));
  for (int k = 0; k < a.control.load_cases; ++k)
    for (int c = 0; c < 2; ++c) same(a.arrays.prld(k, c), b.arrays.prld(k, c), "load factors");
  for (int k = 0; k < a.wall.layers; ++k)
    for (int c = 0; c < 7; ++c) same(a.arrays.rwdata(k, c), b.arrays.rwdata(k, c), "wall layer");
  const int nodes = std::max(a.counts.cap_pier_nodes, a.structure.nodes_per_pile);
  for (int node = 1; node <= nodes; ++node) {
    for (int c = 1; c <= a.control.load_cases; ++c) {
      const SixValues x = get_node_load(a.load_list, c, node), y = get_node_load(b.load_list, c, node);
      for (int r = 0; r < 6; ++r) same(x[r], y[r], "load");
    }
    const SixValues x = get_node_spring(a.load_list, node), y = get_node_spring(b.load_list, node);
    for (int r = 0; r < 6; ++r) same(x[r], y[r], "spring");
  }
}

TEST(RoundTrip, WholeFilesOfEveryStructureInBothForms) {
  const struct {
    const char* what;
    void (*build)(PreModel&);
  } cases[] = {{"pier", pier},
               {"mast", mast},
               {"sound wall", sound_wall},
               {"retaining wall", retaining_wall},
               {"column run", column_run},
               {"stiffness run", stiffness_run}};
  for (const auto& k : cases) {
    for (const UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
      SCOPED_TRACE(std::string(k.what) + (form == UnitForm::mixed ? ", mixed" : ", kips and inches"));
      auto saved = with_structure(k.build);
      const std::string first = compose(saved->model, form);
      auto r = testing::retrieve_text(first);
      ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second << "\n" << first;
      EXPECT_EQ(r->outcome.dropped_load_lines, 0);
      PreModel& m = r->model();
      RecordingNotices notices;
      gen_struct(m, notices);
      testing::present_all(*r->c);
      expect_same_structure(saved->model, m);
      if (m.structure.column_analysis != 1)
        testing::expect_same_model(saved->model, m, form == UnitForm::mixed ? 1e-4f : 0.0f);
      EXPECT_EQ(compose(m, form), first);
    }
  }
}

TEST(RoundTrip, EngineOnlySectionsAreWrittenBackAfterTheLoads) {
  auto saved = with_structure(pier);
  const std::string first = compose(saved->model, UnitForm::kips_inches);
  const std::string carried =
      "COMBINATION\n K=1 N=0\n:\nFREELD\n 1 1 0.5 10.\n:\nBOUNDARY\n 5 9 2 F=R R R F F F\n:\n";
  // A hand-edited file puts the engine's own sections at its end.
  auto r = testing::retrieve_text(first + carried);
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  PreModel& m = r->model();
  RecordingNotices notices;
  gen_struct(m, notices);
  testing::present_all(*r->c);
  const std::string again = compose(m, UnitForm::kips_inches);
  const std::size_t load = again.find("\nLOAD");
  const std::size_t combination = again.find("\nCOMBINATION\n");
  ASSERT_NE(load, std::string::npos);
  ASSERT_NE(combination, std::string::npos);
  EXPECT_LT(load, combination);
  for (const char* section : {"COMBINATION\n K=1 N=0\n:\n", "FREELD\n 1 1 0.5 10.\n:\n",
                              "BOUNDARY\n 5 9 2 F=R R R F F F\n:\n"})
    EXPECT_NE(again.find(section), std::string::npos) << section;
  // Retrieved and saved once more, the file stands still.
  auto r2 = testing::retrieve_text(again);
  ASSERT_TRUE(r2->outcome.ok);
  gen_struct(r2->model(), notices);
  testing::present_all(*r2->c);
  EXPECT_EQ(compose(r2->model(), UnitForm::kips_inches), again);
}

// A comment card before a member group's first line is the group's: Save
// writes it with the group, and the file then stands still.
TEST(RoundTrip, ACommentBeforeAGroupsFirstLineIsSavedWithTheGroup) {
  auto saved = with_structure(pier);
  const std::string first = compose(saved->model, UnitForm::kips_inches);
  const std::size_t structure = first.find("\nSTRUCTURE\n");
  ASSERT_NE(structure, std::string::npos);
  const std::size_t group = first.find("\nI=", structure);
  ASSERT_NE(group, std::string::npos) << first;
  std::string text = first;
  text.insert(group + 1, "C the columns' group\n");
  auto r = testing::retrieve_text(text);
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  RecordingNotices notices;
  gen_struct(r->model(), notices);
  testing::present_all(*r->c);
  const std::string again = compose(r->model(), UnitForm::kips_inches);
  EXPECT_NE(again.find("\nC the columns' group "), std::string::npos) << again;
  auto r2 = testing::retrieve_text(again);
  ASSERT_TRUE(r2->outcome.ok);
  gen_struct(r2->model(), notices);
  testing::present_all(*r2->c);
  EXPECT_EQ(compose(r2->model(), UnitForm::kips_inches), again);
}

// A linear member group's torsion constant J and shear modulus G as the
// file gives them come back, are saved as given, and the file then stands
// still; one below 0 is refused in the run's words, naming the group as the
// file counts them (the first group here).
TEST(RoundTrip, AMembersJAndGAreKeptAndRefusedBelowZero) {
  const struct {
    const char* what;
    std::size_t place;  // 2 J, 5 G
    float value;
    const char* refusal;  // none: taken
  } cases[] = {
      {"J 0 (no torsional stiffness)", 2, 0.0f, nullptr},
      {"J 12345.5", 2, 12345.5f, nullptr},
      {"J -1", 2, -1.0f, "MEMBER PROPERTY SET   1 : J = -0.1000E+01 MUST NOT BE NEGATIVE"},
      {"G 1e-3", 5, 1.0e-3f, nullptr},
      {"G -1e-3", 5, -1.0e-3f, "MEMBER PROPERTY SET   1 : G = -0.1000E-02 MUST NOT BE NEGATIVE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto saved = with_structure(pier);
    const int first_group = structure_group_numbers(saved->model).front();
    saved->model.members.slots[static_cast<std::size_t>(first_group - 1)][c.place] = c.value;
    const std::string first = compose(saved->model, UnitForm::kips_inches);
    auto r = testing::retrieve_text(first);
    if (c.refusal != nullptr) {
      ASSERT_FALSE(r->outcome.ok) << first;
      EXPECT_NE(r->outcome.failure.first.find(c.refusal), std::string::npos) << r->outcome.failure.first;
      continue;
    }
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    EXPECT_EQ(r->model().members.slots[static_cast<std::size_t>(first_group - 1)][c.place], c.value);
    RecordingNotices notices;
    gen_struct(r->model(), notices);
    testing::present_all(*r->c);
    EXPECT_EQ(compose(r->model(), UnitForm::kips_inches), first);
  }
}

// A comment put before any line of PILE, SOIL, the structure, LOAD or
// COLUMN comes back once, in the file's order, in its section: the groups'
// own, those among the wall's and mast's lines and the extra members (the
// last group's), the pile layout's, the soil's, the loads' and the column's
// (their section's head). Linear members and cross sections alike.
TEST(RoundTrip, ACommentBeforeAnyStructureOrLoadLineComesBack) {
  const struct {
    const char* what;
    void (*build)(PreModel&);
    int material_option;
  } cases[] = {{"pier", pier, 1},
               {"pier of cross sections", pier, 2},
               {"mast", mast, 1},
               {"mast of cross sections", mast, 2},
               {"sound wall of cross sections", sound_wall, 3},
               {"retaining wall", retaining_wall, 1},
               {"retaining wall of cross sections", retaining_wall, 2},
               {"column run", column_run, 1}};
  const std::set<std::string> sections = {"PILE", "SOIL", "STRUCTURE", "MAST", "SOUND", "RETAIN", "LOAD", "COLUMN"};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto saved = with_structure(k.build);
    saved->model.members.pier_material_option = k.material_option;
    // The member sets stand empty: Save writes the first pile segment's
    // cross section for every group, which Retrieve then holds as theirs.
    const std::string file = compose(saved->model, UnitForm::kips_inches);
    const testing::NotedFile noted = testing::noted_file(file, sections);
    ASSERT_GE(noted.notes.size(), 4u) << file;
    auto r = testing::retrieve_text(noted.text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second << "\n" << noted.text;
    RecordingNotices notices;
    gen_struct(r->model(), notices);
    testing::present_all(*r->c);
    testing::expect_notes_in_place(file, noted, compose(r->model(), UnitForm::kips_inches));
  }
}

// The structure is the one whose header the engine finds: the ten header
// columns upper-cased, leading blanks skipped, the key compared up to its
// sixth letter or its first blank, whatever follows; the kinds are looked
// for in the order STRUCT, RETAIN, SOUND, MAST, wherever they stand in the
// file; a column run builds no frame, whatever header its file holds.
TEST(RoundTrip, StructureHeaderSpellingsGiveTheKindTheEngineTakes) {
  const auto kind_of = [](const PreModel& m) -> std::string {
    const StructureTypeFlags& f = m.structure;
    if (f.pier + f.retaining_wall + f.sound_wall + f.high_mast != 1) return f.pier + f.retaining_wall + f.sound_wall + f.high_mast == 0 ? "none" : "several";
    return f.pier ? "pier" : f.retaining_wall ? "retaining wall" : f.sound_wall ? "sound wall" : "mast";
  };
  const struct {
    const char* what;
    void (*build)(PreModel&);
    const char* written;  // the text Save writes, replaced by
    const char* given;
    const char* kind;
    bool refused = false;  // the loads then stand past the nodes, which the engine stops on
  } cases[] = {
      {"as written", sound_wall, "\nSOUND\n", "\nSOUND\n", "sound wall"},
      {"a word run on", sound_wall, "\nSOUND\n", "\nSOUNDWALL\n", "sound wall"},
      {"two words", sound_wall, "\nSOUND\n", "\nSOUND WALL\n", "sound wall"},
      {"lower case", sound_wall, "\nSOUND\n", "\nsound\n", "sound wall"},
      {"leading blanks", sound_wall, "\nSOUND\n", "\n   SOUND\n", "sound wall"},
      {"closed by a colon", sound_wall, "\nSOUND\n", "\nSOUND:\n", "sound wall"},
      {"a letter short", sound_wall, "\nSOUND\n", "\nSOUN\n", "none"},
      {"past column ten", sound_wall, "\nSOUND\n", "\n      SOUND\n", "none"},
      {"mast run on", mast, "\nMAST\n", "\nMASTARM\n", "mast"},
      {"mast a letter short", mast, "\nMAST\n", "\nMAS\n", "none"},
      // SOUND is looked for before MAST, even below it in the file.
      {"a sound wall header after the mast", mast, "\nCAP\n", "\nSOUND\n H=96\n A=1 I=1 1 E=1\n A=1 E=1\n L=0 0\nCAP\n", "sound wall"},
      {"pier, six letters of the key", pier, "\nSTRUCTURE\n", "\nSTRUCTUR\n", "pier"},
      {"pier, five letters", pier, "\nSTRUCTURE\n", "\nSTRUC\n", "none", true},
      {"a column run's structure header", column_run, "\nCOLUMN\n", "\nSTRUCTURE\n N=2 S=72 H=100\nCOLUMN\n", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto saved = with_structure(c.build);
    std::string text = compose(saved->model, UnitForm::kips_inches);
    const std::size_t at = text.find(c.written);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, std::strlen(c.written), c.given);
    // Without its structure the cap is loaded by the LOAD section alone,
    // which the run stops without.
    if (text.find("\nLOAD\n") == std::string::npos) text += "LOAD\n 0\n";
    auto r = testing::retrieve_text(text);
    if (c.refused) {
      EXPECT_FALSE(r->outcome.ok);
      EXPECT_EQ(r->outcome.failure.first, "LOAD: Load applied to node greater than total nodes");
      continue;
    }
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second << "\n" << text;
    const PreModel& m = r->model();
    EXPECT_EQ(kind_of(m), c.kind);
    if (std::string(c.kind) == "none") {
      // No line after the header is taken for a structure's.
      EXPECT_EQ(m.pier.height, PierParameters{}.height);
      EXPECT_EQ(m.pier.column_nodes, 0);
    } else if (std::string(c.kind) == kind_of(saved->model)) {
      EXPECT_EQ(m.pier.height, saved->model.pier.height);
      EXPECT_EQ(m.pier.column_nodes, saved->model.pier.column_nodes);
    }
  }
}

// A mast of as many load cases as the model holds, each factor of eight
// digits: its load lines run past 800 columns and every factor comes back.
TEST(RoundTrip, LoadFactorLinesOfEveryCaseComeBackWhole) {
  auto saved = with_structure([](PreModel& m) {
    mast(m);
    m.control.load_cases = m.limits.prld_rows;
    for (int k = 0; k < m.limits.prld_rows; ++k) {
      m.arrays.prld(k, 0) = 0.12345678f + static_cast<float>(k);
      m.arrays.prld(k, 1) = -0.00012345678f * static_cast<float>(k + 1);
    }
  });
  const std::string first = compose(saved->model, UnitForm::kips_inches);
  auto r = testing::retrieve_text(first);
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  for (int k = 0; k < saved->model.limits.prld_rows; ++k)
    for (int c = 0; c < 2; ++c) {
      // The digits written read as the 4-byte factor or a neighbour.
      const float was = saved->model.arrays.prld(k, c);
      EXPECT_NEAR(r->model().arrays.prld(k, c), was, 2.0f * std::abs(was) * 1.2e-7f) << k << ", " << c;
    }
}

// A header that begins with C written straight after a section's last line,
// with no ':' between, is that header: no comment "C AP" appears in the
// section before it, a comment after it is its section's alone, and the
// file saves as the one with its ':'.
TEST(RoundTrip, HeaderRightAfterTheLastLineIsNoComment) {
  // Linear members and no extra member: the last line is a member group's.
  auto saved = with_structure([](PreModel& m) {
    pier(m);
    m.pier.extra_members = 0;
  });
  const std::string first = compose(saved->model, UnitForm::kips_inches);
  for (const char* header : {"CAP\n", "LOAD\n"}) {
    SCOPED_TRACE(header);
    std::string text = first;
    const std::size_t at = text.find(std::string(":\n") + header);
    ASSERT_NE(at, std::string::npos) << first;
    text.erase(at, 2);
    // The cap header in lower case, as a hand-edited file may have it.
    if (std::string(header) == "CAP\n") text.replace(at, 3, "Cap");
    const std::string own = "C the section's own";
    text.insert(at + std::strlen(header), own + "\n");
    std::string expected = first;
    expected.insert(first.find(std::string(":\n") + header) + 2 + std::strlen(header),
                    deck::comment_line_text(own.substr(2)) + "\n");
    auto r = testing::retrieve_text(text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    for (const CommentLine& c : r->model().comments.lines) EXPECT_EQ(c.text.find("AP"), std::string::npos) << c.text;
    RecordingNotices notices;
    gen_struct(r->model(), notices);
    testing::present_all(*r->c);
    EXPECT_EQ(compose(r->model(), UnitForm::kips_inches), expected);
  }
}


// The comment cards of a card as the reader holds them: without the blanks
// that pad them and without its telling of them.
void keep_comments(deck::CardMessages& card) {
  deck::HeldMessages comments;
  for (std::string c : comment_cards(card.messages)) {
    c.erase(c.find_last_not_of(' ') + 1);
    comments.push_back({.lines = {c}, .comment = true});
  }
  card.messages = comments;
}

// The records Save builds are the records the deck's reader takes from the
// file Save writes: every key Save gives, each value the one the reader reads
// from the written digits, the comments before their cards.
TEST(SaveRecords, ReadBackFromTheSavedFileAsBuilt) {
  const struct {
    const char* what;
    void (*build)(PreModel&);
  } cases[] = {{"pier", pier}, {"mast", mast}, {"sound wall", sound_wall}, {"retaining wall", retaining_wall}};
  for (const auto& k : cases) {
    for (const UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
      SCOPED_TRACE(std::string(k.what) + (form == UnitForm::mixed ? ", mixed" : ", kips and inches"));
      auto saved = with_structure(k.build);
      const PreModel& m = saved->model;
      std::istringstream in(compose(saved->model, form));
      deck::InputDeck d = deck::read_deck(
          in,
          [](const deck::RunControlDeck& control) {
            auto scratch = std::make_unique<PreModel>();
            take_run_control(control, *scratch);
            return deck_settings(*scratch);
          },
          pre_reader_options());
      deck::StructureDeck& s = d.structure;
      ASSERT_EQ(s.kind, structure_deck_kind(m));
      ASSERT_TRUE(s.line);
      deck::StructureLine line = structure_line_deck_of(m, form);
      keep_comments(line.card);
      keep_comments(s.line->card);
      EXPECT_TRUE(*s.line == line);
      EXPECT_EQ(comment_cards(line.card.messages).size(), k.build == pier ? 1u : 0u);
      const deck::StructureDeck tail = structure_tail_deck_of(m, form);
      EXPECT_TRUE(s.wall_loads == tail.wall_loads);
      EXPECT_TRUE(s.pole_loads == tail.pole_loads);
      EXPECT_TRUE(s.arm_loads == tail.arm_loads);
      EXPECT_TRUE(s.wall == tail.wall);
      EXPECT_TRUE(s.extra_members == tail.extra_members);
      EXPECT_TRUE(s.cap == cap_deck_of(m, form));
      EXPECT_TRUE(s.remove == remove_deck_of(m));
      EXPECT_TRUE(s.spring == spring_deck_of(m, form));
      auto loads = load_deck_of(m, form);
      for (auto* l : {&s.load, &loads})
        if (*l)
          for (deck::LoadLine& x : **l) keep_comments(x.card);
      EXPECT_TRUE(s.load == loads);
      // Not a comparison of empty records.
      EXPECT_TRUE(s.wall || s.wall_loads || s.pole_loads || !s.extra_members.empty());
    }
  }
}

// A value of the model enters the file as the digits a person would have
// typed for it, and the engine reads the value of those digits: neither the
// noise of its 4 bytes nor that of a conversion between unit systems reaches
// the file.
TEST(SaveRecords, ValuesAreWrittenAsTyped) {
  const struct Case {
    const char* what;
    void (*set)(PreModel&);
    UnitForm form;
    const char* expected;  // a piece of the saved file
  } cases[] = {
      {"a column spacing in a six-decimal field", [](PreModel& m) { m.pier.column_spacing = 74.6712f; },
       UnitForm::kips_inches, "N= 2 S= 74.6712 H= 240."},
      {"a spacing converted to feet", [](PreModel& m) { m.pier.column_spacing = 74.6712f; }, UnitForm::mixed,
       "N= 2 S= 6.2226 H= 20."},
      {"a unit weight held per cubic inch, written per cubic foot",
       [](PreModel& m) {
         retaining_wall(m);
         m.arrays.rwdata(0, 3) = 120.96f / 1728000.0f;
       },
       UnitForm::mixed, "G= 120.96 ,"},
      {"a small pressure keeps its digits without an exponent",
       [](PreModel& m) {
         sound_wall(m);
         m.arrays.prld(0, 0) = 0.0000636f;
       },
       UnitForm::kips_inches, "\nL= 0.0000636,\n"},
      {"a load moment per foot", [](PreModel& m) {
         RecordingNotices n;
         put_node_load(m.load_list, 1, 18, SixValues{0.1f, 0, 0, 1.2f, 0, 0}, PutMode::overwrite, n);
       },
       UnitForm::mixed, "18 L= 1 F= 0.1 , 0. , 0. , 0.1 , 0. , 0. ,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto saved = with_structure([&c](PreModel& m) {
      testing::set_pier(m, 2, 72.0f, 240.0f, 24.0f);
      c.set(m);
    });
    const std::string text = compose(saved->model, c.form);
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
}

// The value held for a typed text is the input reader's, not the nearest
// double, which may differ from it in the last place.
TEST(SaveRecords, ATypedValueIsTheReadersValueOfTheShortestText) {
  const struct {
    float model;
    const char* typed;
  } cases[] = {{123.456f, "123.456"}, {0.1f, "0.1"}, {120.96f, "120.96"}, {0.0000636f, "0.0000636"},
               {2.5e20f, "2.5E+20"}, {-7.0f, "-7."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(deck::plain_real(double(c.model)), c.typed);
    const double v = typed_value(double(c.model));
    EXPECT_EQ(v, deck::input_value(c.typed));
    EXPECT_EQ(static_cast<float>(v), c.model);
  }
}

}  // namespace
}  // namespace zandor::pre_model
