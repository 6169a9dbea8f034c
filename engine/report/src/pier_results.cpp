#include "zandor/report/pier_results.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "zandor/analysis/failure_ratio_surface.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/report_units.h"
#include "zandor/model/unit_factors.h"
#include "zandor/fem/bridge_springs.h"
#include "zandor/fem/cap_stresses.h"
#include "zandor/fem/pile_element.h"
#include "zandor/report/cap_report.h"
#include "zandor/report/superstructure_report.h"
#include "zandor/section/failure_ratio.h"

namespace zandor::report {

namespace {

using model::UnitsOption;

double load_term(const fem::FrameResultRecord& r, int load_case, int k) {
  const std::size_t at = static_cast<std::size_t>(12 * (load_case - 1) + k);
  return load_case >= 1 && at < r.q.size() ? r.q[at] : 0.0;
}

// U(LM(k)), 0.0 where there is no equation or it lies outside U.
std::array<double, 12> gather(const fem::FrameResultRecord& r, std::span<const double> u) {
  std::array<double, 12> d{};
  for (std::size_t k = 0; k < 12; ++k) {
    const int e = r.lm[k];
    if (e >= 0 && static_cast<std::size_t>(e) < u.size()) d[k] = u[static_cast<std::size_t>(e)];
  }
  return d;
}

std::vector<std::string> table_header(UnitsOption units) {
  const common::ReportUnits& u = common::report_units(units);
  const char* f = u.force_paren;
  const char* m = u.moment_paren;
  return format_lines("(/,' ELEM NODE   LOAD',T25,'FAX',T35,'F22',T45,'F33',T56,'M22',T64,'M33    TORQUE',/,"
                      "'  NO.  NO.   CASE',T23,A,T35,A,T43,A,T53,A,T61,A,2X,A,/)",
                      {f, f, f, m, m, m});
}

// The segment heading of a property code, or nothing.
bool segment_heading(int code, const PierHeadingCodes& c, int column, std::string& out) {
  if (code == 2) out = format_lines("(' *** COLUMN SEGMENTS FOR COLUMN NUMBER ',I3,' ***')", {column})[0];
  else if (code == c.beams) out = " *** BEAM SEGMENTS ***";
  else if (code == c.center) out = " *** CENTER BEAM SEGMENT ***";
  else if (code == c.cantilevers) out = " *** CANTILEVER BEAM SEGMENTS ***";
  else if (code == 1) out = " *** CONNECTOR BEAM SEGMENTS ***";
  else if (code == c.additional) out = " *** ADDITIONAL BENDING MEMBERS ***";
  else return false;
  return true;
}

// One decimal when every printed value fits 9 columns that way (a negative
// value takes a column for its sign), otherwise three significant digits.
bool fits_one_decimal(const PierMemberForces& f) {
  auto fits = [](double x) { return x >= 0.0 ? x < 9999999.95 : x > -999999.95; };
  return std::all_of(f.i.begin(), f.i.end(), fits) && std::all_of(f.j.begin(), f.j.begin() + 5, fits);
}

}  // namespace

PierHeadingCodes pier_heading_codes(int column_taper_steps, int cantilever_taper_steps) {
  PierHeadingCodes c;
  c.beams = 3;
  c.cantilevers = -3;
  c.additional = 5;
  c.center = cantilever_taper_steps > 0 ? 5 : 4;
  if (column_taper_steps > 0) {
    c.beams = column_taper_steps + 2;
    c.center += column_taper_steps - 1;
    c.additional = column_taper_steps + 4;
  }
  if (cantilever_taper_steps > 0) {
    c.cantilevers = c.additional;
    c.additional += cantilever_taper_steps - 1;
  }
  return c;
}

PierMemberForces linear_member_forces(const fem::FrameResultRecord& r, std::span<const double> u, int load_case) {
  const std::array<double, 12> d = gather(r, u);
  // s: axial force, shear 2, shear 3, torque, M2 and M3 at j, M2 and M3 at i.
  std::array<double, 8> s{};
  for (std::size_t row = 0; row < 8; ++row) {
    for (std::size_t k = 0; k < 12; ++k) s[row] += r.s8[row + 8 * k] * d[k];
  }
  auto q = [&](int k) { return load_term(r, load_case, k); };
  PierMemberForces f;
  f.i = {-s[0] - q(0), -s[1] - q(1), -s[2] - q(2), s[6] - q(4), s[7] - q(5), s[3]};
  f.j = {s[0] - q(6), s[1] - q(7), s[2] - q(8), s[4] - q(10), s[5] - q(11), 0.0};
  return f;
}

PierMemberForces nonlinear_member_forces(const fem::FrameResultRecord& r, std::span<const double> u, int load_case,
                                         const section::CurrentSection& s, section::StrainExtremes& scratch) {
  const std::array<double, 12> d = gather(r, u);
  // Local end displacements: each triple turned by R (rows the local axes).
  std::array<double, 12> dl{};
  for (std::size_t b = 0; b < 4; ++b) {
    for (std::size_t l = 0; l < 3; ++l) {
      for (std::size_t c = 0; c < 3; ++c) dl[3 * b + l] += r.r[l + 3 * c] * d[3 * b + c];
    }
  }
  const fem::PileElementTangent t = fem::element_tangent_stiffness(dl, r.length / 2.0, s, 1.0, scratch);
  std::array<double, 12> f{};
  for (std::size_t row = 0; row < 12; ++row) {
    for (std::size_t k = 0; k < 12; ++k) f[row] += t.k[row + 12 * k] * dl[k];
  }
  auto q = [&](int k) { return load_term(r, load_case, k); };
  PierMemberForces out;
  out.i = {f[0] - q(0), f[1] - q(1), f[2] - q(2), f[4] - q(4), f[5] - q(5), f[3]};
  out.j = {f[6] - q(6), f[7] - q(7), f[8] - q(8), f[10] - q(10), f[11] - q(11), 0.0};
  return out;
}

MidspanMoment midspan_moment(const PierMemberForces& f, double length, double to_moment_units,
                             double kips_per_inch) {
  MidspanMoment m;
  if (length > 0.0) m.w = (f.j[f22] + f.i[f22]) / length;
  // Below 0.01 kips per inch (120 lb/ft) the member carries no load worth a
  // midspan line, whatever units the load is in.
  if (!(std::abs(m.w) * kips_per_inch > 0.01)) return m;
  // The parabola's vertex is a maximum of the member only where the shear
  // changes sign between the ends, that is where both end shears, F22_i and
  // F22_j = w L - F22_i, point the way w does; elsewhere the end moments hold
  // the largest. An end shear that is only the round-off of K u (3.9E-13 at
  // the free top of a wall's stem) must not put the vertex inside: an end
  // shear within a millionth of the member's force scale (its end shears, w L
  // and its end moments over L) counts as zero. A vertex that close to an end
  // lies within a millionth of L of it and its moment is the end's.
  const double vi = f.i[f22];
  const double vj = f.j[f22];
  const double scale = std::max({std::abs(vi), std::abs(vj), std::abs(m.w) * length,
                                 std::abs(f.i[m33]) * to_moment_units / length,
                                 std::abs(f.j[m33]) * to_moment_units / length});
  const double tolerance = 1.0e-6 * scale;
  const double toward = m.w > 0.0 ? 1.0 : -1.0;
  if (!(toward * vi > tolerance && toward * vj > tolerance)) return m;
  m.present = true;
  m.x = vi / m.w;
  m.moment = (m.x * f.i[f22] - m.w * m.x * m.x / 2.0) / to_moment_units - f.i[m33];
  return m;
}

double member_mom_value(const PierMemberForces& f, double midspan) {
  const double candidates[] = {-midspan, f.i[m33], -f.j[m33], f.i[m22], -f.j[m22]};
  double best = candidates[0];
  for (double c : candidates) {
    if (std::abs(c) > std::abs(best)) best = c;
  }
  return best;
}

int print_pier_results(Report& report, std::ostream& screen, std::span<const fem::FrameResultRecord> members,
                       const PierCaseInput& in, PierCaseFiles& files, const model::RunBlocks& blocks,
                       DiagnosticSink& sink) {
  const UnitsOption units = blocks.control.units;
  const bool print = blocks.print.pier_forces == 1;
  const bool metric = units == UnitsOption::metric_m_kn || units == UnitsOption::metric_mm_kn;
  const double moment_scale = common::report_units(units).moment_scale;
  const double line_load_in_kips_per_inch =
      model::unit::stress_unit_in_ksi(units) * model::unit::length_unit_in_inches(units);
  const std::vector<std::string> header = table_header(units);
  if (print) {
    screen << " Printing pier forces\n" << std::flush;
    report.keep(7);
    report.text(header);
  }

  int previous = 0;
  int column = 0;
  int loaded_slot = 0;
  int ratio_errors = 0;
  std::optional<section::ContourSurface> surface;
  auto heading = [&](int code) {
    if (code == 2 && code != previous) ++column;
    std::string line;
    if (segment_heading(code, in.codes, column, line)) report.text(line);
    previous = code;
  };

  int done = 0;
  for (const fem::FrameResultRecord& r : members) {
    const int code = r.property;
    const int m = std::abs(code);
    if (print && report.keep(3)) {
      report.text(header);
      heading(code);
    }

    PierMemberForces f;
    const bool nonlinear = r.material_option == 2 && m > 1 && in.sections.tables != nullptr;
    if (nonlinear) {
      section::StrainExtremes scratch;
      f = nonlinear_member_forces(r, in.u, in.load_case, in.sections.tables->slot(in.sections.nseg + m - 1),
                                  scratch);
    } else {
      f = linear_member_forces(r, in.u, in.load_case);
    }

    if (moment_scale != 1.0) {
      for (int k : {m22, m33}) {
        f.i[static_cast<std::size_t>(k)] /= moment_scale;
        f.j[static_cast<std::size_t>(k)] /= moment_scale;
      }
      f.i[torque] /= moment_scale;
    }

    // The ratios take the moments in the units of the stored surfaces, kip-feet
    // in units option 3 like the printed moments, and so the plastic centroid's
    // shifts in feet.
    section::FailureRatios ratios;
    const bool rated = (r.material_option == 2 || r.material_option == 3) && m > 1;
    if (rated && in.sections.surfaces != nullptr) {
      const int slot = (in.sections.pile_nlopt == 2 || in.sections.pile_nlopt == 3) ? in.sections.nseg + m - 1
                                                                                    : m - 1;
      if (slot != loaded_slot || !surface) {
        surface = analysis::rating_surface(in.sections.surfaces->load_interaction_surface(slot), moment_scale);
        loaded_slot = slot;
        ratio_errors = 0;
      }
      ratios = section::failure_ratios(*surface, {-f.i[fax], f.i[m33], f.i[m22], f.j[m33], f.j[m22]}, slot,
                                       ratio_errors, sink);
    }

    const MidspanMoment mid = midspan_moment(f, r.length, moment_scale, line_load_in_kips_per_inch);

    if (print) {
      if (code != previous) heading(code);
      const bool fixed = !metric && fits_one_decimal(f);
      report.print(fixed ? "(1X,I4,I5,3X,I3,3X,6(1X,F9.1))" : "(1X,I4,I5,3X,I3,3X,6(1X,G9.3))",
                   {r.number, r.node_i, in.load_case, f.i[fax], f.i[f22], f.i[f33], f.i[m22], f.i[m33],
                    f.i[torque]});
      report.print(fixed ? "(5X,I5,9X,5(1X,F9.1))" : "(5X,I5,9X,5(1X,G9.3))",
                   {r.node_j, f.j[fax], f.j[f22], f.j[f33], f.j[m22], f.j[m33]});
      if (r.material_option != 1 && m > 1) report.print("(' The failure ratio = ',F8.4)", {ratios.largest});
      if (mid.present) {
        report.print("(' ** MAXIMUM MIDSPAN MOMENT = ',F10.3,' AT ','DISTANCE ',F8.2,' FROM NODE ',I5)",
                     {mid.moment, mid.x, r.node_i});
      }
    }

    ++done;
    VmdRecord row{};
    const double values[15] = {mid.w,        f.i[f22], f.i[f33], f.j[f22],      f.j[f33],
                               f.i[m33],     f.i[m22], f.j[m33], f.j[m22],      mid.moment,
                               r.length,     ratios.end_i, ratios.end_j, -f.i[fax], f.j[fax]};
    for (std::size_t k = 0; k < 15; ++k) row[k] = static_cast<float>(values[k]);
    write_vmd_record(files.vmd, vmd_record_number(in.load_case, in.vmd_items_per_case, in.vmd_item_before + done),
                     row);
    write_axl_mom_value(files.axl, -f.i[fax]);
    write_axl_mom_value(files.mom, member_mom_value(f, mid.moment));
  }
  return done;
}

}  // namespace zandor::report
