#pragma once
// Pier members of cross sections (material option 2): the member stiffness
// from its section model at the current end displacements, re-formed in every
// iteration of a load case.
//
// A member's section lies in the member's local axes as its property set
// does: the section's width (its local 2) along the member's local 2, its
// depth (local 3) along local 3, so that I3 = b^3 d / 12 and I2 = d^3 b / 12
// of a rectangle b x d bend the member about local 3 and local 2 alike under
// either material option. The section model is the pile element's, whose
// axes (e1, e_b, e_a) carry the section's (1, 2, 3): the member's axes enter
// it as they are.
#include <array>
#include <span>

#include "zandor/common/diagnostics.h"
#include "zandor/common/record_file.h"
#include "zandor/fem/frame_elements.h"
#include "zandor/fem/geometry.h"
#include "zandor/section/fibre_integration.h"
#include "zandor/section/section.h"

namespace zandor::fem {

// The global 12 x 12 stiffness (column by column; I's six global degrees of
// freedom X, Y, Z, RX, RY, RZ, then J's) of a member with axes r (rows e1,
// e2, e3) and length `length`, section s, at the global end displacements d.
std::array<double, 144> nonlinear_member_stiffness(const Rotation& r, double length, std::span<const double> d,
                                                   const section::CurrentSection& s,
                                                   section::StrainExtremes& extremes);

// Rewrites STB (rewound first) with one record per member of set 2 and up,
// in member order, from its section (slot nseg + set - 1 of `sections`; a
// section is loaded again only where the set changes from the member
// before, and always for the first member of the call) at the displacements
// v of all superstructure equations. The records carry no loads. The strains
// each member's section reaches widen extremes[nseg + set - 2] (by section
// number - 1), so that a load case's last call leaves the strains of its last
// iteration. Returns the number written.
int nonlinear_frame_stiffness(const FrameNodes& nodes, std::span<const model::FrameMember> members, int nsets,
                              const section::SectionTables& sections, int nseg, std::span<const double> v,
                              SequentialFile& stb, int nload, std::span<section::StrainExtremes> extremes);

// Grades the sections of a tapered run of sets k0 .. k0 + count - 1 (1-based,
// sections in slots nseg + set - 1, the first and the last already stored)
// as member_section_values grades their values: set k0 + j - 1 takes the
// width and depth t_j = taper_position(positions, j, count) of the way from
// the first section to the last, its area, moments of inertia (less a void
// of diameter D) and torsion constant follow from them, and every bar moves
// with its face by half the change of width (along local 2) or depth (along
// local 3). Only rectangular sections with bar groups are graded; a run of
// other sections keeps the first section in its lower half and the last in
// its upper half.
void grade_member_sections(section::SectionTables& sections, int nseg, int k0, int count, DiagnosticSink& sink,
                           std::span<const double> positions = {});

}  // namespace zandor::fem
