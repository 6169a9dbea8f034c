/*
 * Tests the table of section slots. store_section copies a CurrentSection into a SectionTables
 * slot, load_section hands back that slot itself, and member_values gives the member's stiffness
 * values. Two builders fill a circular section and a rectangular section with distinct values in
 * the counted fields, so a misplaced field shows up. expect_same_counted compares two sections
 * field by field up to the first one's counts. The tests cover the first and last slots, a slot
 * above 100 stopping the run, and an overwrite leaving nothing of an earlier section.
 */
#include <gtest/gtest.h>

#include "zandor/section/testing/section_testing.h"
#include "zandor/section/section.h"

namespace zandor::section {
namespace {

using testing::CapturedIo;
using testing::expect_stop;

// A circular section with two layers, a confining spiral and five rings.
CurrentSection circular_section() {
  CurrentSection s;
  CircularGeometry round;
  round.outer_diameter = 36.0;
  round.layers = 2;
  round.confinement = Confinement::spiral;
  // Three confining values: 60, 3 and 0.5.
  round.confining = {60.0, 3.0, 0.5};
  s.geometry = round;
  s.xpl = 240.0;
  s.e = 3600.0;
  s.g = 1500.0;
  // These are the solid-circle values for a 36 diameter: area pi*36^2/4 = 1017.9, inertia
  // pi*36^4/64 = 82448, and torsion twice the inertia.
  s.area = 1017.9;
  s.riner2 = s.riner3 = 82448.0;
  s.torj = 164896.0;
  s.dia = 36.0;
  s.layout.ring_count = 5;
  s.materials.curve_source = CurveSource::default_shapes;
  s.materials.fpc = 4.0;
  // ec() is assignable; here it is set equal to e.
  s.ec() = 3600.0;
  s.materials.material_fy[mat::mild] = 60.0;
  s.materials.material_e[mat::mild] = 29000.0;
  s.materials.material_area[mat::mild] = 12.0;
  s.materials.steel_used = {true, false, false, false};
  // The fibre arrays are read from 0 to ns inclusive, so the loop below fills 13 entries for ns
  // 12.
  s.layout.ns = 12;
  for (int i = 0; i < 2; ++i) {
    // Two groups: 8 and 4 bars, areas 1 and 2, layer diameters 30 and 24.
    s.layout.groups.bars[static_cast<std::size_t>(i)] = 8 - 4 * i;
    s.layout.groups.bar_area[static_cast<std::size_t>(i)] = 1.0 + i;
    s.layout.groups.layer_diameter[static_cast<std::size_t>(i)] = 30.0 - 6.0 * i;
    s.layout.groups.material[static_cast<std::size_t>(i)] = mat::mild;
  }
  for (std::size_t i = 0; i <= 12; ++i) {
    s.layout.fibres.coord2[i] = 0.5 * static_cast<double>(i);
    s.layout.fibres.coord3[i] = -0.25 * static_cast<double>(i);
    s.layout.fibres.dim2[i] = s.layout.fibres.dim3[i] = 1.0;
    s.layout.fibres.material[i] = mat::mild;
  }
  for (std::size_t r = 0; r < 5; ++r) {
    s.layout.ring_radius[r] = 2.0 + 3.0 * static_cast<double>(r);
    s.layout.ring_fibre_area[r] = 1.5 * static_cast<double>(r + 1);
  }
  // The loop fills all six curves to 15 points, but only materials 0, 1 and 5 count them, so the
  // compare skips the rest. Adding m to each strain keeps every material's strains apart.
  s.materials.curves.count = {15, 15, 0, 0, 0, 15};
  for (std::size_t m = 0; m < 6; ++m)
    for (std::size_t p = 0; p < 15; ++p) {
      s.materials.curves.strain[m][p] = 0.001 * static_cast<double>(p) - 0.007 + static_cast<double>(m);
      s.materials.curves.stress[m][p] = static_cast<double>(p * (m + 1));
    }
  return s;
}

// A rectangular section with three bar groups and no confinement.
CurrentSection rectangular_section() {
  CurrentSection s;
  RectangularGeometry r;
  r.width = 24.0;
  r.depth = 36.0;
  r.bar_layout = BarLayout::user;
  r.bar_groups = 3;
  s.geometry = r;
  s.xpl = 120.0;
  s.e = 4000.0;
  s.area = 24.0 * 36.0;
  // Rectangle inertias: 36*24^3/12 = 41472 about local 2 and 24*36^3/12 = 93312 about local 3.
  s.riner2 = 36.0 * 24.0 * 24.0 * 24.0 / 12.0;
  s.riner3 = 24.0 * 36.0 * 36.0 * 36.0 / 12.0;
  s.layout.ns = 9;
  // One ring of radius 7, so only ring_radius[0] is nonzero.
  s.layout.ring_count = 1;
  s.layout.ring_radius[0] = 7.0;
  s.materials.fpc = 5.0;
  s.ec() = 4000.0;
  s.materials.steel_used = {true, true, false, false};
  s.materials.material_area = {0.0, 6.0, 2.448, 0.0, 0.0, 0.0};
  for (std::size_t g = 0; g < 3; ++g) {
    s.layout.groups.bars[g] = 3;
    // Group runs alternate: groups 0 and 2 run along local 3, group 1 along local 2.
    s.layout.groups.run[g] = g % 2 == 0 ? BarRun::along_local3 : BarRun::along_local2;
    s.layout.groups.coord2[g] = 8.0 + static_cast<double>(g);
    s.layout.groups.coord3[g] = 14.0 - static_cast<double>(g);
  }
  for (std::size_t i = 0; i <= 9; ++i) {
    s.layout.fibres.coord2[i] = static_cast<double>(i);
    s.layout.fibres.prestress[i] = 10.0 * static_cast<double>(i);
    s.layout.fibres.prestrain[i] = 0.0001 * static_cast<double>(i);
  }
  // Curves 1 and 2 are counted but left zero; only curve 0 gets strains 7 to 19.
  s.materials.curves.count = {13, 4, 13, 0, 0, 0};
  for (std::size_t p = 0; p < 13; ++p) s.materials.curves.strain[0][p] = 7.0 + static_cast<double>(p);
  return s;
}

// Every field a slot keeps, compared within the counts of `a`.
void expect_same_counted(const CurrentSection& a, const CurrentSection& b) {
  EXPECT_EQ(a.kind(), b.kind());
  EXPECT_TRUE(a.geometry == b.geometry);
  EXPECT_EQ(a.xpl, b.xpl);
  EXPECT_EQ(a.e, b.e);
  EXPECT_EQ(a.g, b.g);
  EXPECT_EQ(a.area, b.area);
  EXPECT_EQ(a.riner2, b.riner2);
  EXPECT_EQ(a.riner3, b.riner3);
  EXPECT_EQ(a.torj, b.torj);
  EXPECT_EQ(a.dia, b.dia);
  EXPECT_EQ(a.materials.fpc, b.materials.fpc);
  EXPECT_EQ(a.materials.material_e, b.materials.material_e);
  EXPECT_EQ(a.materials.material_fy, b.materials.material_fy);
  EXPECT_EQ(a.materials.material_area, b.materials.material_area);
  EXPECT_EQ(a.materials.steel_used, b.materials.steel_used);
  EXPECT_EQ(a.layout.ns, b.layout.ns);
  EXPECT_EQ(a.layout.ring_count, b.layout.ring_count);
  EXPECT_EQ(a.materials.curves.count, b.materials.curves.count);
  for (std::size_t m = 0; m < 6; ++m)
    for (std::size_t p = 0; p < static_cast<std::size_t>(a.materials.curves.count[m]); ++p) {
      EXPECT_EQ(a.materials.curves.strain[m][p], b.materials.curves.strain[m][p]);
      EXPECT_EQ(a.materials.curves.stress[m][p], b.materials.curves.stress[m][p]);
    }
  // Bar groups are compared only up to a's count.
  const int groups = a.bar_group_count();
  for (std::size_t g = 0; g < static_cast<std::size_t>(groups); ++g) {
    EXPECT_EQ(a.layout.groups.bars[g], b.layout.groups.bars[g]);
    EXPECT_EQ(a.layout.groups.bar_area[g], b.layout.groups.bar_area[g]);
    EXPECT_EQ(a.layout.groups.coord2[g], b.layout.groups.coord2[g]);
    EXPECT_EQ(a.layout.groups.coord3[g], b.layout.groups.coord3[g]);
    EXPECT_EQ(a.layout.groups.layer_diameter[g], b.layout.groups.layer_diameter[g]);
    EXPECT_EQ(a.layout.groups.run[g], b.layout.groups.run[g]);
    EXPECT_EQ(a.layout.groups.material[g], b.layout.groups.material[g]);
  }
  // Inclusive of ns, matching how the builders fill fibres.
  for (std::size_t i = 0; i <= static_cast<std::size_t>(a.layout.ns); ++i) {
    EXPECT_EQ(a.layout.fibres.coord2[i], b.layout.fibres.coord2[i]);
    EXPECT_EQ(a.layout.fibres.coord3[i], b.layout.fibres.coord3[i]);
    EXPECT_EQ(a.layout.fibres.dim2[i], b.layout.fibres.dim2[i]);
    EXPECT_EQ(a.layout.fibres.dim3[i], b.layout.fibres.dim3[i]);
    EXPECT_EQ(a.layout.fibres.material[i], b.layout.fibres.material[i]);
    EXPECT_EQ(a.layout.fibres.prestress[i], b.layout.fibres.prestress[i]);
    EXPECT_EQ(a.layout.fibres.prestrain[i], b.layout.fibres.prestrain[i]);
  }
  for (std::size_t r = 0; r < static_cast<std::size_t>(a.layout.ring_count); ++r) {
    EXPECT_EQ(a.layout.ring_radius[r], b.layout.ring_radius[r]);
    EXPECT_EQ(a.layout.ring_fibre_area[r], b.layout.ring_fibre_area[r]);
  }
}

TEST(SectionStore, FirstAndLastSlotsGiveBackWhatWasStored) {
  CapturedIo c;
  SectionTables tables;
  const CurrentSection a = circular_section();
  const CurrentSection b = rectangular_section();
  // Slots 1 and 100 are the two ends of the accepted range.
  store_section(tables, 1, a, c.sink);
  store_section(tables, 100, b, c.sink);

  struct Case {
    const char* what;
    int slot;
    const CurrentSection* stored;
  };
  for (const Case& k : {Case{"slot 1, circular", 1, &a}, Case{"slot 100, rectangular", 100, &b}}) {
    SCOPED_TRACE(k.what);
    const CurrentSection& in_hand = load_section(tables, k.slot);
    expect_same_counted(*k.stored, in_hand);
    // The slot itself, not a copy of it.
    EXPECT_EQ(&in_hand, &tables.slot(k.slot));
    // I1 is the inertia about local 2, I2 the one about local 3.
    EXPECT_EQ(tables.member_values(k.slot), (model::MemberValues{k.stored->riner2, k.stored->riner3, k.stored->torj,
                                                                 k.stored->area, k.stored->e, k.stored->g}));
  }
  // Storing into valid slots writes nothing to the screen.
  EXPECT_TRUE(c.screen.str().empty());
}

// expect_stop returns the lines written before the stop; slot 101 gives exactly one line.
TEST(SectionStore, SlotAboveHundredStops) {
  const auto lines = expect_stop([](DiagnosticSink& sink) {
    SectionTables tables;
    store_section(tables, 101, CurrentSection{}, sink);
  });
  EXPECT_EQ(lines, std::vector<std::string>{" TOTAL NUMBER OF NOLINEAR MATERIAL PROPERTIES"});
}

// A slot holds the section last stored in it, whole: nothing of a section
// stored there before, or of the section in hand before a load, is left.
TEST(SectionStore, NothingOfAnotherSectionStaysBehind) {
  CapturedIo c;
  SectionTables tables;
  CurrentSection steel = rectangular_section();
  // The overwriting section has no concrete curve and no point fibres past index 0. Any value
  // surviving from the circular section would therefore show as nonzero.
  steel.materials.curves.count[mat::concrete] = 0;
  steel.materials.curves.strain[mat::concrete] = {};
  steel.layout.ns = 0;
  steel.layout.fibres.coord2 = {};
  steel.layout.fibres.coord2[0] = 3.0;

  // A used slot: the section stored over a circular one with concrete, a
  // confinement and twelve point fibres.
  store_section(tables, 8, circular_section(), c.sink);
  // Stored over slot 8, which already holds the circular section.
  store_section(tables, 8, steel, c.sink);
  const CurrentSection& kept = tables.slot(8);
  // The member values are the new section's, not the circular one's.
  EXPECT_EQ(tables.member_values(8), (model::MemberValues{steel.riner2, steel.riner3, steel.torj, steel.area,
                                                          steel.e, steel.g}));
  EXPECT_EQ(kept.materials.curves.count[mat::concrete], 0);
  // The circular strain at point 3 is an integer minus 0.004 for every material, so a zero here
  // shows it was cleared.
  EXPECT_EQ(kept.materials.curves.strain[mat::concrete][3], 0.0);
  EXPECT_EQ(kept.confinement(), Confinement::none);
  ASSERT_NE(kept.rectangular(), nullptr);
  EXPECT_EQ(kept.rectangular()->width, 24.0);
  EXPECT_EQ(kept.layout.fibres.coord2[0], 3.0);
  // The circular section had 0.5 here.
  EXPECT_EQ(kept.layout.fibres.coord2[1], 0.0);

  // The section in hand was circular; the loaded one has none of it.
  CurrentSection in_hand = circular_section();
  // Assignment from the slot replaces the whole section in hand.
  in_hand = load_section(tables, 8);
  EXPECT_EQ(in_hand.materials.curves.count[mat::concrete], 0);
  EXPECT_EQ(in_hand.materials.curves.strain[mat::concrete][0], 0.0);
  EXPECT_EQ(in_hand.circular(), nullptr);
  // The circular section had ring radius 5 here; the rectangular one sets only ring 0.
  EXPECT_EQ(in_hand.layout.ring_radius[1], 0.0);
}

}  // namespace
}  // namespace zandor::section
