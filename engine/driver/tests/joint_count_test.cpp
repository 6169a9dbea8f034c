// The joint count of the superstructure against the nodes the bent
// generation lays out, for every kind of structure.
#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <sstream>
#include <string>
#include <vector>

#include "structure_geometry_fixture.h"
#include "zandor/driver/structure_line_input.h"
#include "zandor/analysis/structure_line.h"

namespace zandor::driver {
namespace {

using testing_support::GeometryRun;

TEST(JointCount, EqualsTheNodesOfTheBentGeneration) {
  struct Case {
    const char* what;
    const char* text;
    int npx, npy;
    std::vector<double> sx, sy;
    bool stiffness_run;
  };
  const Case cases[] = {
      {"pier", "STRUCT\n N=2 C=3 B=3 O=5 S=20 H=18\n", 3, 3, {15, 15}, {15, 15}, false},
      {"pier with cantilevers and pads", "STRUCT\n N=3 C=2 B=1 2 W=6 O=5 S=12 H=18 P=4 6 2\n", 3, 3, {15, 15},
       {15, 15}, false},
      {"pier with tapers", "STRUCT\n N=2 C=1 B=2 1 W=4 T=4 3 O=5 S=20 H=18\n", 3, 2, {15, 15}, {15}, false},
      {"free-standing columns", "STRUCT\n N=2 C=1 B=-1 W=4 O=5 S=20 H=18\n", 3, 2, {15, 15}, {15}, false},
      {"single row", "STRUCT\n N=2 C=1 B=1 O=5 S=20 H=18\n", 3, 1, {15, 15}, {}, false},
      {"high mast", "MAST\n N=1 C=1 W=6 H=30 B=0 1\n", 2, 2, {10}, {8}, false},
      {"sound wall", "SOUND\n N=1 C=4 H=30\n", 2, 2, {10}, {8}, false},
      {"retaining wall, cohesive top layer",
       "RETAIN\n N=1 H=40 A=0 0\n A=100 J=1 I=100 100 E=3000\n O=2 L=1\n A=90\n T=40 S=2 P=0.0005 30 0 G=0.00012 0.00013\n",
       2, 2, {10}, {8}, false},
      {"retaining wall, water in a layer",
       "RETAIN\n N=1 H=10 A=0 1\n A=100 J=1 I=100 100 E=3000\n A=100 J=1 I=100 100 E=3000\n O=1 S=0 L=2\n"
       " A=90 S=0 H=7 G=0.0000624\n T=4 S=2 P=0 30 0 G=0.00012 0.00013\n T=6 S=3 P=0 30 0 G=0.00012 0.00013\n",
       2, 2, {10}, {8}, false},
      {"no structure", "", 2, 3, {10}, {8, 8}, false},
      {"stiffness run", "", 3, 2, {10, 10}, {8}, true},
      {"stiffness run, one pile", "", 1, 1, {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GeometryRun run(c.text, c.npx, c.npy, c.sx, c.sy);
    run.stiffness_run = c.stiffness_run;
    if (!c.stiffness_run) {
      run.s.kind = structure_type(run.deck().kind);
      if (run.deck().line) structure_line_input(*run.deck().line, run.control.units, run.s, run.sink, run.echo);
    }
    const model::StructureControl before = run.s;
    const auto g = run.geometry();
    EXPECT_EQ(analysis::structure_joint_count(run.s, c.npx, c.npy, c.stiffness_run), g.counts.nodes);
    // Before the generation too, except for a wall, whose stem follows its layers.
    if (before.kind != model::StructureType::retaining_wall) {
      EXPECT_EQ(analysis::structure_joint_count(before, c.npx, c.npy, c.stiffness_run), g.counts.nodes);
    }
  }
}

TEST(StructureLine, MaterialOptionOutsideOneToThreeStops) {
  for (const char* line : {"STRUCT\n N=1 J=0\n", "STRUCT\n N=1 J=4\n"}) {
    SCOPED_TRACE(line);
    GeometryRun run(line, 2, 2, {10}, {8});
    ASSERT_EQ(run.deck().kind, deck::StructureKind::pier);
    EXPECT_THROW(structure_line_input(*run.deck().line, run.control.units, run.s, run.sink, run.echo), RunStop);
  }
  GeometryRun run("STRUCT\n N=2 J=3 C=2 B=1 2 W=6 S=10 T=1 0 P=3 4 1\n", 2, 2, {10}, {8});
  run.control.units = model::UnitsOption::english_mixed;
  EXPECT_EQ(structure_line_input(*run.deck().line, run.control.units, run.s, run.sink, run.echo), 3);
  EXPECT_EQ(run.s.columns, 2);
  EXPECT_EQ(run.s.column_taper, 2);   // a count of 1 counts as 2
  EXPECT_EQ(run.s.column_nodes, 1);   // T1 - 1
  EXPECT_EQ(run.s.span_nodes, 8);     // 3 per pad spacing: NINT(3 x 10 / 4)
  EXPECT_EQ(run.s.cantilever_nodes, 5);  // NINT(3 x 6 / 4) with two pads or more
  EXPECT_DOUBLE_EQ(run.s.cantilever_length, 72.0);
  EXPECT_DOUBLE_EQ(run.s.bearing_offset, 12.0);
  EXPECT_EQ(run.s.bearing_spacings, (std::vector<double>{48.0, 48.0}));
}

// Columns 72 in apart under pads 48 in apart: 3 x 72 / 48 = 4.5 elements per
// span, 5 to the nearest (halves up), one mesh in every units option; in
// kN-m the ratio of the lengths as typed is 4.4999999999999991. The joints
// of a 2 x 2 group's two columns (C=2) and span: 3 x 3 cap nodes, 2 x 4
// column nodes, 5 span nodes: 22.
TEST(StructureLine, PadsGiveOneMeshInEveryUnitsOption) {
  const struct {
    model::UnitsOption units;
    const char* line;
  } options[] = {
      {model::UnitsOption::kips_inches, "STRUCT\n N=2 C=2 B=1 O=12 S=72 H=120 P=2 48 12\n"},
      {model::UnitsOption::english_mixed, "STRUCT\n N=2 C=2 B=1 O=1 S=6 H=10 P=2 4 1\n"},
      {model::UnitsOption::metric_m_kn, "STRUCT\n N=2 C=2 B=1 O=0.3048 S=1.8288 H=3.048 P=2 1.2192 0.3048\n"},
      {model::UnitsOption::metric_mm_kn, "STRUCT\n N=2 C=2 B=1 O=304.8 S=1828.8 H=3048 P=2 1219.2 304.8\n"},
  };
  for (const auto& o : options) {
    SCOPED_TRACE(o.line);
    GeometryRun run(o.line, 2, 2, {96}, {96});
    run.control.units = o.units;
    run.s.kind = structure_type(run.deck().kind);
    structure_line_input(*run.deck().line, run.control.units, run.s, run.sink, run.echo);
    EXPECT_EQ(run.s.span_nodes, 5);
    EXPECT_EQ(analysis::structure_joint_count(run.s, 2, 2, false), 9 + 8 + 5);
  }
}

TEST(JointCount, PrintedBlock) {
  std::ostringstream text;
  Report report(text, "x.in", RunDate{});
  PageCheck page_check(text, report);
  report.new_page();
  const auto start = text.str().size();
  analysis::print_structure_counts(report, 38, 3, 2);
  EXPECT_EQ(text.str().substr(start),
            "\n\n NUMBER OF JOINTS                   =  38\n"
            " NUMBER OF DIFFERENT ELEMENT TYPES  =   3\n"
            " NUMBER OF LOAD CONDITIONS          =   2\n");
}

}  // namespace
}  // namespace zandor::driver
