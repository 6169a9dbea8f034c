/*
 * Rebuilds the frame members' STB stiffness records from current displacements, using each
 * member's nonlinear section tangent in place of the elastic matrix. It also grades a run of
 * member sections between two end sections. nonlinear_frame_stiffness gathers each member's 12
 * displacements through its equation numbers and forms the tangent in member axes. It then rotates
 * the tangent back and writes it with zero loads. grade_member_sections writes interpolated
 * sections into consecutive slots of the section tables.
 */
#include "zandor/fem/frame_nonlinear.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "zandor/fem/element_records.h"
#include "zandor/fem/frame_members.h"
#include "zandor/fem/pile_element.h"
#include "zandor/section/layout.h"
#include "zandor/section/tables.h"
#include "zandor/model/equations.h"

namespace zandor::fem {

// The tangent is formed in member axes: d is rotated into u, element_tangent_stiffness receives
// half the member length and updates extremes, and the local matrix is rotated back to global.
std::array<double, 144> nonlinear_member_stiffness(const Rotation& r, double length, std::span<const double> d,
                                                   const section::CurrentSection& s,
                                                   section::StrainExtremes& extremes) {
  // Node I is the element's first (lower) node: e1 runs from I to J.
  std::array<double, 12> u{};
  rotate_dof_vector(r, d, u);
  const PileElementTangent local = element_tangent_stiffness(u, 0.5 * length, s, 1.0, extremes);
  std::array<double, 144> k{};
  transform_element_matrix(r, local.k, k, 12, 3);
  return k;
}

int nonlinear_frame_stiffness(const FrameNodes& nodes, std::span<const model::FrameMember> members, int nsets,
                              const section::SectionTables& sections, int nseg, std::span<const double> v,
                              SequentialFile& stb, int nload, std::span<section::StrainExtremes> extremes) {
  // Records are rewritten from the start of STB. Members are visited in order, and connectors are
  // skipped by the same clamped p == 1 test form_frame_elements uses, so records come out in the
  // same sequence as there.
  stb.rewind();
  // Records carry zero loads; at least one case's worth is allocated, so nload 0 still gives a
  // usable span.
  const std::vector<double> no_loads(static_cast<std::size_t>(12 * std::max(nload, 1)), 0.0);
  const section::CurrentSection* s = nullptr;
  section::StrainExtremes scratch;  // a section without a slot in `extremes`
  int loaded = 0;  // none yet in this call
  int written = 0;
  for (const model::FrameMember& m : members) {
    const int p = std::min(std::abs(m.property), nsets);
    if (p == 1) continue;  // connectors keep their records on STF
    const auto i = static_cast<std::size_t>(m.node_i - 1);
    const auto j = static_cast<std::size_t>(m.node_j - 1);
    const MemberAxes axes =
        member_local_axes(nodes.x[i], nodes.y[i], nodes.z[i], nodes.x[j], nodes.y[j], nodes.z[j]);
    std::array<int, 12> lm{};
    std::array<double, 12> d{};
    for (int c = 0; c < 6; ++c) {
      lm[static_cast<std::size_t>(c)] = nodes.equations[i][static_cast<std::size_t>(c)];
      lm[static_cast<std::size_t>(6 + c)] = nodes.equations[j][static_cast<std::size_t>(c)];
    }
    // A term with no equation, or with one outside v, takes zero displacement.
    for (std::size_t c = 0; c < 12; ++c) {
      const int e = lm[c];
      d[c] = e != model::no_equation && e >= 0 && static_cast<std::size_t>(e) < v.size()
                 ? v[static_cast<std::size_t>(e)]
                 : 0.0;
    }
    // A section is loaded only when the property differs from the previous member's, so
    // consecutive members of one set reuse it.
    if (p != loaded) {
      s = &section::load_section(sections, nseg + p - 1);
      loaded = p;
    }
    // Set p's extremes slot is nseg + p - 2; a set without a slot updates scratch, whose values
    // are then discarded.
    const auto slot = static_cast<std::size_t>(nseg + p - 2);
    section::StrainExtremes& widened = slot < extremes.size() ? extremes[slot] : scratch;
    const auto k = nonlinear_member_stiffness(axes.r, axes.length, d, *s, widened);
    write_element_record(stb, make_stiffness_record(lm, k, no_loads, 12, nload), nload, {});
    ++written;
  }
  return written;
}

void grade_member_sections(section::SectionTables& sections, int nseg, int k0, int count, DiagnosticSink& sink,
                           std::span<const double> positions) {
  // Fewer than two sets leave nothing between the two ends to grade.
  if (count < 2) return;
  // Copies: the loop below stores over both end slots.
  const section::CurrentSection first = section::load_section(sections, nseg + k0 - 1);
  const section::CurrentSection last = section::load_section(sections, nseg + k0 + count - 2);
  // Strands of a standard pile lie on their own layout, not on bar groups.
  const auto graded = [](const section::CurrentSection& c) {
    const section::RectangularGeometry* r = c.rectangular();
    return r != nullptr && r->bar_layout != section::BarLayout::standard;
  };
  // Sizes are interpolated only when both end sections are rectangular with a non-standard bar
  // layout. Otherwise, each slot gets the first section when its position is below 0.5 and the
  // last one from 0.5 up.
  const bool rectangles = graded(first) && graded(last);
  constexpr double pi = 3.1415926535;
  // s starts as the first section and is changed in place from slot to slot, so each bar shift is
  // half the change from the previous slot's width and depth, not from the first section's.
  section::CurrentSection s = first;
  for (int j = count; j >= 1; --j) {
    const double t = taper_position(positions, j, count);
    // j = 1 is the first section's slot and j = count the last's, which is why both were copied
    // before the loop.
    const int slot = nseg + k0 + j - 2;
    if (!rectangles) {
      section::store_section(sections, slot, t < 0.5 ? first : last, sink);
      continue;
    }
    const section::RectangularGeometry& r0 = *first.rectangular();
    const section::RectangularGeometry& r1 = *last.rectangular();
    section::RectangularGeometry& r = std::get<section::RectangularGeometry>(s.geometry);
    // Width and depth are linear in t: end widths 1.0 and 2.0 with t = 0.25 give 1.25.
    const double b = r0.width + t * (r1.width - r0.width);
    const double d = r0.depth + t * (r1.depth - r0.depth);
    const double half_db = 0.5 * (b - r.width);
    const double half_dd = 0.5 * (d - r.depth);
    // Bars on either side of the centre move outward as the face does.
    const auto shift = [](double c, double h) { return c >= 0.0 ? c + h : c - h; };
    for (std::size_t g = 0; g < s.layout.groups.coord2.size(); ++g) {
      s.layout.groups.coord2[g] = shift(s.layout.groups.coord2[g], half_db);
      s.layout.groups.coord3[g] = shift(s.layout.groups.coord3[g], half_dd);
    }
    r.width = b;
    r.depth = d;
    const double dv = r.void_diameter;
    // The void is a circle of diameter dv: its area comes off the gross area, pi dv^4 / 64 off
    // each inertia, and pi dv^4 / 32 off the torsion constant.
    const double void4 = pi * std::pow(dv, 4) / 64.0;
    s.area = b * d - pi * dv * dv / 4.0;
    s.riner3 = b * b * b * d / 12.0 - void4;
    s.riner2 = d * d * d * b / 12.0 - void4;
    s.torj = section::rect_torsion_constant(d, b);
    if (dv != 0.0) s.torj -= pi * std::pow(dv, 4) / 32.0;
    s.layout.fibres = section::bar_group_layout(std::move(s.layout.fibres), b, d,
                                                std::max(r.bar_groups, 0), s.layout.groups);
    section::store_section(sections, slot, s, sink);
  }
}

}  // namespace zandor::fem
