#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/fem/frame_members.h"
#include "zandor/fem/geometry.h"
#include "zandor/model/equations.h"
#include "zandor/report/pier_results.h"

#include "zandor/model/unit_factors.h"
#include "zandor/section/testing/section_reader_testing.h"

namespace zandor::report {
namespace {

using model::no_equation;

struct PierFiles {
  std::filesystem::path dir = test_temp_path("pier_results_files");
  SequentialFile axl, mom;
  DirectFile vmd;
  PierFiles() : axl(open("CASE.AXL")), mom(open("CASE.MOM")), vmd(DirectFile::open(dir / "CASE.VMD", vmd_record_length)) {}
  ~PierFiles() {
    vmd.close();
    std::filesystem::remove_all(dir);
  }
  SequentialFile open(const char* name) {
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / name);
    return SequentialFile::open(dir / name);
  }
};

// One horizontal member of length L along X under a uniform load w along its
// local axis 2, its ends held as a case says: the free degrees of freedom
// (of the twelve global ones, node i first) are solved with the member's own
// stiffness and work-equivalent loads, and the record carries what the
// recovery reads.
struct LoadedMember {
  static constexpr double length = 240.0, w = 0.05;
  fem::FrameResultRecord record;
  std::vector<double> u;

  explicit LoadedMember(const std::vector<int>& free) {
    const fem::MemberAxes axes = fem::member_local_axes(0.0, 0.0, 0.0, length, 0.0, 0.0);
    const model::PropertySet p{20.0, 400.0, 300.0, 200.0, 4000.0, 1600.0};
    const fem::MemberMatrices mm = fem::frame_member_matrices(axes.r, axes.length, p, fem::ReleaseCode::fixed);
    std::vector<double> q(12, 0.0);
    fem::fixed_end_forces_dir2(q, w, length);
    const std::array<double, 12> qg = fem::member_loads_to_global(axes.r, q);

    const int n = static_cast<int>(free.size());
    std::vector<double> a(static_cast<std::size_t>(n * n)), b(static_cast<std::size_t>(n));
    record.lm.fill(no_equation);
    for (int r = 0; r < n; ++r) {
      record.lm[static_cast<std::size_t>(free[r])] = r;
      b[r] = qg[static_cast<std::size_t>(free[r])];
      for (int c = 0; c < n; ++c) a[r + n * c] = mm.k[static_cast<std::size_t>(free[r] + 12 * free[c])];
    }
    // Dense Gaussian elimination (the matrix is symmetric positive definite).
    for (int k = 0; k < n; ++k) {
      for (int r = k + 1; r < n; ++r) {
        const double t = a[r + n * k] / a[k + n * k];
        for (int c = k; c < n; ++c) a[r + n * c] -= t * a[k + n * c];
        b[r] -= t * b[k];
      }
    }
    u.assign(static_cast<std::size_t>(n), 0.0);
    for (int r = n - 1; r >= 0; --r) {
      double s = b[r];
      for (int c = r + 1; c < n; ++c) s -= a[r + n * c] * u[c];
      u[r] = s / a[r + n * r];
    }
    record.number = 7;
    record.node_i = 11;
    record.node_j = 12;
    record.property = 3;
    record.length = length;
    record.s8 = mm.s8;
    record.q = q;
    record.r = axes.r;
    record.material_option = 1;
  }
};

double printed_midspan(const std::string& text, double& x) {
  for (const auto& l : text_lines(text)) {
    if (l.rfind(" ** MAXIMUM MIDSPAN MOMENT = ", 0) != 0) continue;
    std::istringstream in(l.substr(29));
    double m = 0.0;
    std::string at, distance;
    in >> m >> at >> distance >> x;
    return m;
  }
  x = -1.0;
  return std::nan("");
}

// A load w along +2 between two supports: the printed moment where the shear
// vanishes is the internal moment there, wL^2/8 less the end moments, in the
// sign of the end-j forces (negative for a load along +2, as statics of the
// part from node i gives it); the end-i moment is the fixed-end reaction; the
// MOM value is the largest of -Mmax and the end candidates in end-i sign.
// Units option 3 prints kip-feet.
TEST(PierResults, MidspanMomentOfAUniformLoadBetweenSupports) {
  constexpr double L = LoadedMember::length, w = LoadedMember::w;
  const struct {
    const char* what;
    std::vector<int> free;
    model::UnitsOption units;
    double midspan;  // kip-in
    double at;
    double end_i;  // M33 at i, kip-in
    double mom;    // kip-in
  } cases[] = {
      {"both ends fixed", {}, model::UnitsOption::kips_inches, -w * L * L / 24, L / 2, -w * L * L / 12,
       -w * L * L / 12},
      {"both ends free to turn", {4, 5, 10, 11}, model::UnitsOption::kips_inches, -w * L * L / 8, L / 2, 0.0,
       w * L * L / 8},
      {"fixed at i, turning at j", {9, 10, 11}, model::UnitsOption::kips_inches, -9 * w * L * L / 128, 5 * L / 8,
       -w * L * L / 8, -w * L * L / 8},
      {"both ends fixed, kip-ft", {}, model::UnitsOption::english_mixed, -w * L * L / 24, L / 2, -w * L * L / 12,
       -w * L * L / 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LoadedMember member(c.free);
    const double scale = c.units == model::UnitsOption::english_mixed ? 12.0 : 1.0;

    const PierMemberForces f = linear_member_forces(member.record, member.u, 1);
    const MidspanMoment mid = midspan_moment(f, L, 1.0, 1.0);
    EXPECT_NEAR(mid.moment, c.midspan, 1e-9 * w * L * L);
    EXPECT_NEAR(mid.x, c.at, 1e-9 * L);
    EXPECT_NEAR(f.i[m33], c.end_i, 1e-9 * w * L * L);
    EXPECT_NEAR(member_mom_value(f, mid.moment), c.mom, 1e-9 * w * L * L);

    CapturedIo io;
    PierFiles files;
    model::RunBlocks blocks;
    blocks.print.pier_forces = 1;
    blocks.control.units = c.units;
    PierCaseInput in;
    in.u = member.u;
    in.vmd_items_per_case = 10;
    in.vmd_item_before = 4;
    PierCaseFiles records{files.axl, files.mom, files.vmd};
    write_axl_mom_group_header(files.mom, AxlMomKind::pier_frames, 1);
    write_axl_mom_group_header(files.axl, AxlMomKind::pier_frames, 1);
    std::ostringstream screen;
    const std::vector<fem::FrameResultRecord> members{member.record};
    EXPECT_EQ(print_pier_results(io.report, screen, members, in, records, blocks, io.sink), 1);

    double x = 0.0;
    EXPECT_NEAR(printed_midspan(io.report_text.str(), x), c.midspan / scale, 1.5e-3);
    EXPECT_NEAR(x, c.at, 0.01);

    files.mom.rewind();
    const auto mom = read_axl_mom_group(files.mom, "MOM");
    ASSERT_TRUE(mom && mom->values.size() == 1u);
    EXPECT_NEAR(mom->values[0], c.mom / scale, 1e-9 * w * L * L);
    const auto row = read_vmd_record(files.vmd, vmd_record_number(1, 10, 5));
    ASSERT_TRUE(row);
    EXPECT_NEAR((*row)[0], -w, 1e-6);          // w as the end shears give it
    EXPECT_NEAR((*row)[9], c.midspan / scale, 1e-4 * w * L * L);
    EXPECT_NEAR((*row)[5], c.end_i / scale, 1e-4 * w * L * L);
    EXPECT_NEAR((*row)[10], L, 1e-4);
    EXPECT_EQ((*row)[11], 0.0f);  // a linear member has no ratios
    EXPECT_EQ(io.report_text.str().find(" The failure ratio = "), std::string::npos);
  }
}

// The vertex of the moment parabola, x = F22_i / w, is a maximum of the member
// only strictly between its ends. The end forces of each case follow from
// statics of a member of length L under w with the shear V_i and moment
// M33_i at end i (F22_j = w L - V_i); the expected moment is the closed form
// V_i x - w x^2 / 2 - M33_i at x = V_i / w.
TEST(PierResults, MidspanMomentOnlyWhereTheShearChangesSignInside) {
  constexpr double L = 38.4, w = 0.5;
  const struct {
    const char* what;
    double shear_i;
    double moment_i;
    bool present;
  } cases[] = {
      {"vertex at a quarter", 0.25 * w * L, -10.0, true},
      {"vertex just inside end j", 0.999 * w * L, 3.0, true},
      {"vertex at node i", 0.0, 5.0, false},
      {"vertex at node j", w * L, 5.0, false},
      {"vertex five lengths past j (the wall element)", 5.0 * w * L, 40.0, false},
      {"vertex before node i", -0.4 * w * L, -7.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PierMemberForces f;
    f.i[f22] = c.shear_i;
    f.j[f22] = w * L - c.shear_i;
    f.i[m33] = c.moment_i;
    f.j[m33] = c.moment_i - c.shear_i * L + w * L * L / 2.0;  // -(moment of the free body at j)
    const MidspanMoment mid = midspan_moment(f, L, 1.0, 1.0);
    EXPECT_NEAR(mid.w, w, 1e-12);
    EXPECT_EQ(mid.present, c.present);
    if (c.present) {
      const double x = c.shear_i / w;
      EXPECT_NEAR(mid.x, x, 1e-12 * L);
      EXPECT_NEAR(mid.moment, c.shear_i * x - w * x * x / 2.0 - c.moment_i, 1e-9);
    } else {
      EXPECT_EQ(mid.moment, 0.0);
      // The MOM value is then the largest end moment in end-i sign.
      const double ends[] = {f.i[m33], -f.j[m33]};
      const double largest = std::abs(ends[1]) > std::abs(ends[0]) ? ends[1] : ends[0];
      EXPECT_EQ(member_mom_value(f, mid.moment), largest);
    }
  }
}

// An end shear that vanishes by statics comes out of K u as round-off of
// either sign (3.9E-13 and -1.2E-12 at the free top of a wall's stem, whose
// other end carries the whole load): the vertex is then at that end and no
// midspan line is printed, whichever way the load acts and in every units
// option (units option 3 passes its moments in kip-feet and 12 for them). A
// vertex a small but real share of L inside an end keeps its line, also
// beside end moments a thousand times those of the load; the expected moment
// is the closed form V_i x - w x^2 / 2 - M33_i at x = V_i / w.
TEST(PierResults, RoundOffEndShearPutsNoVertexInside) {
  constexpr double L = 38.4;
  const struct {
    const char* what;
    double w;              // kips per inch, +2 reversed
    double shear_j;        // F22_j; F22_i = w L - F22_j
    double moment_i;       // kip-in
    double to_moment_units;
    bool present;
  } cases[] = {
      {"free top, round-off +3.9E-13", 0.5, 3.9e-13, 0.0, 1.0, false},
      {"free top, round-off -1.2E-12", 0.5, -1.2e-12, 0.0, 1.0, false},
      {"free top, load reversed, round-off", -0.5, 3.9e-13, 0.0, 1.0, false},
      {"free top, load reversed, round-off the other way", -0.5, -1.2e-12, 0.0, 1.0, false},
      {"free top in kip-feet, round-off", 0.5, 3.9e-13, 0.0, 12.0, false},
      {"round-off at node i", 0.5, 0.5 * L - 3.9e-13, 0.0, 1.0, false},
      {"round-off beside large end moments", 0.02, 1.0e-9, 4.0e4, 1.0, false},
      {"vertex 1e-4 L inside end j", 0.5, 1.0e-4 * 0.5 * L, 0.0, 1.0, true},
      {"vertex 1e-4 L inside end j, load reversed", -0.5, -1.0e-4 * 0.5 * L, 0.0, 1.0, true},
      {"vertex 1e-2 L inside node i beside end moments 1000 w L^2", 0.5, 0.99 * 0.5 * L, 1000.0 * 0.5 * L * L, 1.0,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PierMemberForces f;
    const double shear_i = c.w * L - c.shear_j;
    f.i[f22] = shear_i;
    f.j[f22] = c.shear_j;
    f.i[m33] = c.moment_i / c.to_moment_units;
    f.j[m33] = (c.moment_i - shear_i * L + c.w * L * L / 2.0) / c.to_moment_units;
    const MidspanMoment mid = midspan_moment(f, L, c.to_moment_units, 1.0);
    EXPECT_EQ(mid.present, c.present);
    if (c.present) {
      const double x = shear_i / c.w;
      EXPECT_NEAR(mid.x, x, 1e-9 * L);
      EXPECT_NEAR(mid.moment * c.to_moment_units, shear_i * x - c.w * x * x / 2.0 - c.moment_i,
                  1e-9 * std::abs(c.moment_i) + 1e-9);
    } else {
      EXPECT_EQ(mid.x, 0.0);
      EXPECT_EQ(mid.moment, 0.0);
    }
  }
}

// A fixed-ended member under w whose end i is moved across the member far
// enough that the sway shear (twice w L) keeps the shear's sign along the
// whole member: no midspan line is printed and the VMD row's midspan place
// holds 0.0 beside the load w, which the post-processor reads for its diagram.
TEST(PierResults, SwayedMemberHasNoMidspanMoment) {
  constexpr double L = LoadedMember::length, w = LoadedMember::w;
  LoadedMember member(std::vector<int>{});
  // End i's translation along local 2: the global one that shears along it.
  double sway_shear_per_unit = 0.0;
  for (std::size_t dof : {1u, 2u}) {
    member.record.lm.fill(no_equation);
    member.record.lm[dof] = 0;
    member.u = {1.0};
    const PierMemberForces unit = linear_member_forces(member.record, member.u, 1);
    member.u = {0.0};
    sway_shear_per_unit = unit.i[f22] - linear_member_forces(member.record, member.u, 1).i[f22];
    if (sway_shear_per_unit != 0.0) break;
  }
  ASSERT_NE(sway_shear_per_unit, 0.0);
  member.u = {2.0 * w * L / sway_shear_per_unit};
  const PierMemberForces f = linear_member_forces(member.record, member.u, 1);
  const double w_of_ends = (f.i[f22] + f.j[f22]) / L;
  const double vertex = f.i[f22] / w_of_ends;
  ASSERT_TRUE(vertex > L || vertex < 0.0) << vertex;

  CapturedIo io;
  PierFiles files;
  model::RunBlocks blocks;
  blocks.print.pier_forces = 1;
  PierCaseInput in;
  in.u = member.u;
  in.vmd_items_per_case = 10;
  in.vmd_item_before = 4;
  PierCaseFiles records{files.axl, files.mom, files.vmd};
  write_axl_mom_group_header(files.mom, AxlMomKind::pier_frames, 1);
  write_axl_mom_group_header(files.axl, AxlMomKind::pier_frames, 1);
  std::ostringstream screen;
  const std::vector<fem::FrameResultRecord> members{member.record};
  EXPECT_EQ(print_pier_results(io.report, screen, members, in, records, blocks, io.sink), 1);
  EXPECT_EQ(io.report_text.str().find(" ** MAXIMUM MIDSPAN MOMENT = "), std::string::npos);
  const auto row = read_vmd_record(files.vmd, vmd_record_number(1, 10, 5));
  ASSERT_TRUE(row);
  EXPECT_NEAR((*row)[0], -w, 1e-6);
  EXPECT_EQ((*row)[9], 0.0f);
  files.mom.rewind();
  const auto mom = read_axl_mom_group(files.mom, "MOM");
  ASSERT_TRUE(mom && mom->values.size() == 1u);
  const double largest = std::max(std::abs(f.i[m33]), std::abs(f.j[m33]));
  EXPECT_NEAR(std::abs(mom->values[0]), largest, 1e-9 * largest);
}

// A surface of one capacity at every level: moment capacity c about local
// 3, c / 2 about local 2, exponents 1.
section::ContourSurface constant_surface(double c) {
  section::ContourSurface s;
  s.formed = true;
  s.max_tension = 200.0;
  for (double p : {100.0, 0.0, -200.0, -400.0}) {
    section::ContourRow r{};
    r[section::col::axial] = p;
    r[section::col::moment3_pos] = r[section::col::moment3_neg] = c;
    r[section::col::moment2_pos] = r[section::col::moment2_neg] = c / 2.0;
    for (int k = section::col::exponent3(0); k < section::kContourColumns; ++k) r[static_cast<std::size_t>(k)] = 1.0;
    s.rows.push_back(r);
  }
  s.quadrant_levels.fill(4);
  return s;
}

// One rated member printed alone (its place the fifth of ten in the case's
// VMD records): the report's text and the member's VMD record.
struct RatedMember {
  int members_printed = 0;
  std::string report;
  std::optional<VmdRecord> vmd_row;
};

RatedMember rate_member(const LoadedMember& member, const section::InteractionSlots& slots,
                        model::UnitsOption units) {
  CapturedIo io;
  PierFiles files;
  model::RunBlocks blocks;
  blocks.print.pier_forces = 1;
  blocks.control.units = units;
  PierCaseInput in;
  in.u = member.u;
  in.vmd_items_per_case = 10;
  in.vmd_item_before = 4;
  in.sections.surfaces = &slots;
  PierCaseFiles records{files.axl, files.mom, files.vmd};
  write_axl_mom_group_header(files.mom, AxlMomKind::pier_frames, 1);
  write_axl_mom_group_header(files.axl, AxlMomKind::pier_frames, 1);
  std::ostringstream screen;
  const std::vector<fem::FrameResultRecord> members{member.record};
  RatedMember rated;
  rated.members_printed = print_pier_results(io.report, screen, members, in, records, blocks, io.sink);
  rated.report = io.report_text.str();
  rated.vmd_row = read_vmd_record(files.vmd, vmd_record_number(1, 10, 5));
  return rated;
}

// The ratio of a member end is a property of the member, whatever units the
// report prints in: units option 3 stores the surfaces in kip-feet (a
// twelfth of the kip-inch capacities), so its moments meet them in kip-feet.
// The fixed-ended member under w carries wL^2/12 = 240 kip-in at each end
// and no axial force: against 480 kip-in (40 kip-ft) the ratio is 0.5.
TEST(PierResults, FailureRatioIsTheSameInEveryUnitsOption) {
  constexpr double w = LoadedMember::w, L = LoadedMember::length;
  const double end_moment = w * L * L / 12.0;
  const struct {
    const char* what;
    model::UnitsOption units;
    double capacity;  // as the surface stores it
  } cases[] = {
      {"kips and inches", model::UnitsOption::kips_inches, 2.0 * end_moment},
      {"kips and feet", model::UnitsOption::english_mixed, 2.0 * end_moment / 12.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedMember member({});
    member.record.material_option = 3;  // linear, rated against its section
    section::InteractionSlots slots;
    slots.store(member.record.property - 1, constant_surface(c.capacity));

    const RatedMember rated = rate_member(member, slots, c.units);
    ASSERT_EQ(rated.members_printed, 1);
    EXPECT_NE(rated.report.find(" The failure ratio =   0.5000\n"), std::string::npos);
    const auto& row = rated.vmd_row;
    ASSERT_TRUE(row);
    EXPECT_NEAR((*row)[11], 0.5, 1e-6);
    EXPECT_NEAR((*row)[12], 0.5, 1e-6);
  }
}

// The same member with 100 kips of compression and a section whose plastic
// centroid lies 1 in off the axis along local 2 (inches, as the section
// computes it in every option). About the centroid each end carries
// wL^2/12 + 100 = 340 kip-in; the load ray meets the constant capacity of
// 480 kip-in (40 kip-ft) where M = 480, so the ratio is 340 / 480. Taking
// the shift in inches against kip-foot moments put 20 + 100 kip-"feet"
// against 40 in option 3.
TEST(PierResults, FailureRatioOfAnEccentricSectionIsTheSameInEveryUnitsOption) {
  const double end_moment = LoadedMember::w * LoadedMember::length * LoadedMember::length / 12.0;
  const double expected = (end_moment + 100.0) / 480.0;
  const struct {
    const char* what;
    model::UnitsOption units;
    double capacity;  // as the surface stores it
  } cases[] = {
      {"kips and inches", model::UnitsOption::kips_inches, 480.0},
      {"kips and feet", model::UnitsOption::english_mixed, 40.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedMember member({});
    member.record.material_option = 3;
    member.record.q[0] = -100.0;  // compression of 100 kips along the member
    member.record.q[6] = 100.0;
    section::ContourSurface surface = constant_surface(c.capacity);
    surface.centroid.x2_compression = -1.0;
    section::InteractionSlots slots;
    slots.store(member.record.property - 1, surface);

    const RatedMember rated = rate_member(member, slots, c.units);
    ASSERT_EQ(rated.members_printed, 1);
    const auto& row = rated.vmd_row;
    ASSERT_TRUE(row);
    EXPECT_NEAR((*row)[13], -100.0, 1e-4);  // -FAX at end i: the compression
    EXPECT_NEAR((*row)[11], expected, 1e-6);
    EXPECT_NEAR((*row)[12], expected, 1e-6);
  }
}

// A member gets its midspan line when its load exceeds 0.01 kips per inch
// (120 lb/ft) in every units option: 0.012 and 0.008 kips per inch written
// in kN/m (x 4.4482216152605 / 0.0254) and kN/mm (/ 25.4). Taken as 0.01 of
// the run's own units the threshold was 175 times lower in metres (0.008
// kips per inch got a line) and 175 times higher in millimetres (0.012 got
// none).
TEST(PierResults, MidspanLineThresholdIsTheSameLoadInEveryUnitsOption) {
  constexpr double kn_per_kip = 4.4482216152605;
  const struct {
    const char* what;
    double per_kip;     // force units in one kip
    double per_inch;    // length units in one inch
  } options[] = {
      {"kips and inches", 1.0, 1.0},
      {"kN and metres", kn_per_kip, 0.0254},
      {"kN and millimetres", kn_per_kip, 25.4},
  };
  for (const auto& o : options) {
    SCOPED_TRACE(o.what);
    const double kips_per_inch = o.per_inch / o.per_kip;  // one force unit per length unit
    for (const double w_kips_per_inch : {0.012, 0.008}) {
      const double w = w_kips_per_inch * o.per_kip / o.per_inch;
      const double length = 240.0 * o.per_inch;
      PierMemberForces f;
      f.i[f22] = f.j[f22] = w * length / 2.0;
      const MidspanMoment mid = midspan_moment(f, length, 1.0, kips_per_inch);
      EXPECT_EQ(mid.present, w_kips_per_inch > 0.01) << w;
      if (mid.present) {
        EXPECT_NEAR(mid.x, length / 2.0, 1e-9 * length);
      }
    }
  }
}

// FOR as a case finds it: a frame group of two members and a spring group
// after it. The frame group gets its AXL and MOM group headers and one value
// each per member, the members their VMD rows after the pile elements; the
// spring records are read past even without key B, so the group order does
// not matter, and with key B their forces k u are printed.
TEST(PierResults, GroupsOfTheElementResultFile) {
  const LoadedMember member({4, 5, 10, 11});
  std::vector<double> u = member.u;
  u.push_back(0.25);  // the spring's joint moves in X
  fem::SpringResultRecord spring;
  spring.node = 9;
  spring.lm = {4, no_equation, no_equation, no_equation, no_equation, no_equation};
  spring.values = {100.0, 0, 0, 0, 0, 0};
  fem::FrameResultRecord second = member.record;
  second.number = 8;
  second.property = 2;

  for (const int key_b : {0, 1}) {
    SCOPED_TRACE(key_b);
    auto for_file = SequentialFile::scratch();
    for_file.write(fem::build_group_header({ElementKind::spring, 1, 0}));
    for_file.write(fem::build_spring_result(spring));
    for_file.write(fem::build_group_header({ElementKind::frame, 2, 3}));
    for_file.write(fem::build_frame_result(member.record));
    for_file.write(fem::build_frame_result(second));
    PierFiles files;
    model::RunBlocks blocks;
    blocks.print.pier_forces = 1;
    blocks.print.spring_forces = key_b;
    PierResultFiles pier{for_file, {files.axl, files.mom, files.vmd}, nullptr};
    PierCaseInput in;
    in.u = u;
    in.load_case = 2;
    in.vmd_items_per_case = 6;
    in.vmd_item_before = 4;
    CapturedIo io;
    std::ostringstream screen;
    recover_pier_results(io.report, screen, pier, in, {}, blocks, io.sink);

    const std::string text = io.report_text.str();
    EXPECT_EQ(text.find(" *** BEAM SEGMENTS ***") != std::string::npos, true);
    EXPECT_NE(text.find(" *** COLUMN SEGMENTS FOR COLUMN NUMBER   1 ***"), std::string::npos);
    const std::string spring_row =
        format_lines("(1X,I4,1X,I4,6(1X,F10.3))", {9, 2, 25.0, 0.0, 0.0, 0.0, 0.0, 0.0})[0];
    EXPECT_EQ(text.find(spring_row) != std::string::npos, key_b == 1);

    files.axl.rewind();
    const auto axl = read_axl_mom_group(files.axl, "AXL");
    ASSERT_TRUE(axl);
    EXPECT_EQ(axl->kind, AxlMomKind::pier_frames);
    EXPECT_EQ(axl->values.size(), 2u);
    // Case 2 of 6 items a case: the members are items 5 and 6, records 11 and 12.
    EXPECT_TRUE(read_vmd_record(files.vmd, 12));
    EXPECT_NEAR((*read_vmd_record(files.vmd, 11))[10], LoadedMember::length, 1e-3);
  }
}

// Wherever the page breaks fall in a column, beam, column sequence, each
// column's heading shows its own number and the second column's appears once
// per page it starts or continues on; no column is numbered 3.
TEST(PierResults, ColumnNumbersAcrossPageBreaks) {
  const LoadedMember member({});
  std::vector<fem::FrameResultRecord> members;
  for (int code : {2, 2, 3, 2, 2}) {
    fem::FrameResultRecord r = member.record;
    r.property = code;
    r.number = static_cast<int>(members.size()) + 1;
    members.push_back(r);
  }
  model::RunBlocks blocks;
  blocks.print.pier_forces = 1;
  for (int used = 40; used <= 66; ++used) {
    SCOPED_TRACE(used);
    CapturedIo io;
    set_page_position(io.report, 1, used);
    PierFiles files;
    PierCaseFiles records{files.axl, files.mom, files.vmd};
    PierCaseInput in;
    in.u = member.u;
    in.vmd_items_per_case = 5;
    std::ostringstream screen;
    print_pier_results(io.report, screen, members, in, records, blocks, io.sink);
    int first = 0, second = 0, third = 0, pages = 0;
    for (const auto& l : text_lines(io.report_text.str())) {
      first += l == " *** COLUMN SEGMENTS FOR COLUMN NUMBER   1 ***";
      second += l == " *** COLUMN SEGMENTS FOR COLUMN NUMBER   2 ***";
      third += l == " *** COLUMN SEGMENTS FOR COLUMN NUMBER   3 ***";
      pages += l.rfind(" Input File", 0) == 0;
    }
    EXPECT_GE(first, 1);
    EXPECT_GE(second, 1);
    EXPECT_LE(first + second, 2 + pages);
    EXPECT_EQ(third, 0);
  }
}

// The structure sections follow the pile sections: with one pile section,
// section 2 is property set 2 and section 3 set 3. Mild steel past its
// tension end warns; afterwards every structure section's extremes are back
// at their reset values and the pile section's are untouched.
// A pier member with a nonlinear section reports the end moments of the
// section it bends: a rectangle b = 12 wide (its local 2) and d = 24 deep,
// E = 3600, bars of the concrete's modulus, uncracked, under a constant
// moment (end rotations -phi at I and +phi at J about one local axis) carries
// M = E I 2 phi / L with I3 = b^3 d / 12 about local 3 and I2 = d^3 b / 12
// about local 2, the member's property set for the same rectangle.
TEST(PierResults, NonlinearMemberCarriesTheRectangleAboutEachLocalAxis) {
  const section::CurrentSection s = section::testing::read_pile_section(
      {"K=2 L=30 M=1 C=4,3600 S=60,0,0,0,3600,0,0,0 I=4", "W=12 D=24 N=2", "NG=1 HPI=0", "0.2 10 5 0 N=2 D=3"});
  const double e = 3600.0, b = 12.0, d = 24.0, length = 120.0, phi = 1e-5;
  struct Plane {
    const char* what;
    int axis;  // row of the member's axes
    int moment;
    int other;
    double inertia;
  };
  const Plane planes[] = {{"about local 3", 2, m33, m22, b * b * b * d / 12.0},
                          {"about local 2", 1, m22, m33, d * d * d * b / 12.0}};
  const struct {
    const char* what;
    double xj, yj, zj;
  } members[] = {{"column up from its base", 0.0, 0.0, -length}, {"beam along Y", 0.0, length, 0.0}};
  for (const auto& m : members) {
    const fem::MemberAxes axes = fem::member_local_axes(0.0, 0.0, 0.0, m.xj, m.yj, m.zj);
    fem::FrameResultRecord r;
    r.length = axes.length;
    r.r = axes.r;
    r.material_option = 2;
    r.property = 2;
    for (int k = 0; k < 12; ++k) r.lm[static_cast<std::size_t>(k)] = k;
    for (const Plane& p : planes) {
      SCOPED_TRACE(std::string(m.what) + ", " + p.what);
      std::vector<double> u(12, 0.0);
      for (int c = 0; c < 3; ++c) {
        u[static_cast<std::size_t>(3 + c)] = -phi * fem::rot(axes.r, p.axis, c);
        u[static_cast<std::size_t>(9 + c)] = phi * fem::rot(axes.r, p.axis, c);
      }
      section::StrainExtremes scratch;
      const PierMemberForces f = nonlinear_member_forces(r, u, 1, s, scratch);
      const double moment = e * p.inertia * 2.0 * phi / length;
      EXPECT_NEAR(std::abs(f.j[static_cast<std::size_t>(p.moment)]), moment, 1e-9 * moment);
      EXPECT_NEAR(std::abs(f.i[static_cast<std::size_t>(p.moment)]), moment, 1e-9 * moment);
      EXPECT_NEAR(f.j[static_cast<std::size_t>(p.other)], 0.0, 1e-9 * moment);
    }
  }
}

TEST(PierStrains, StructureSectionsThenReset) {
  section::SectionTables tables;
  const section::CurrentSection pile = section::testing::read_pile_section(
      {"K=1 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=24 C=0 T=1", "0 12 D=18 A=0.79"});
  section::testing::put_section(tables, 2, pile);
  section::testing::put_section(tables, 3, pile);
  const auto& c = tables.slot(2).materials.curves;
  const int mild_n = c.count[section::mat::mild];
  ASSERT_GT(mild_n, 1);
  std::vector<section::StrainExtremes> x(3);
  x[0].concrete_max = 0.5;  // the pile section: not reported, not reset
  x[1].concrete_max = 0.0001;
  x[1].concrete_min = -0.001;
  x[1].steel_max[0] = c.strain[section::mat::mild][static_cast<std::size_t>(mild_n - 1)] + 1e-3;
  x[1].steel_min[0] = -0.001;

  CapturedIo io;
  print_pier_strains(io.report, tables, x, 1, 2);
  const std::string text = io.report_text.str();
  EXPECT_NE(text.find(" NEXT SECTION IS FOR MATERIAL #    2"), std::string::npos);
  EXPECT_NE(text.find(" NEXT SECTION IS FOR MATERIAL #    3"), std::string::npos);
  int tension = 0;
  for (const auto& l : text_lines(text)) tension += l == " WARNING!!! STEEL LIMITS EXCEEDED IN TENSION ";
  EXPECT_EQ(tension, 1);
  EXPECT_EQ(x[0].concrete_max, 0.5);
  for (int k : {1, 2}) {
    EXPECT_EQ(x[k].concrete_max, -100.0);
    EXPECT_EQ(x[k].concrete_min, 100.0);
    EXPECT_EQ(x[k].steel_max[0], -100.0);
    EXPECT_EQ(x[k].steel_min[0], 100.0);
  }
}

}  // namespace
}  // namespace zandor::report
