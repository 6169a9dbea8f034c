#pragma once
// The model itself: the undeformed structure (optionally shrunk element by
// element), the deflected shape of a load case with frames and piles drawn as
// cubic curves from their end rotations, and the local axes of the members;
// and the hiding of elements for the unplot command.
//
// screen_positions and screen_deflections are stored column by column with `nodes` rows; node numbers in
// the element rows count from 1 and are taken by absolute value. A row whose
// element number is negative is hidden and drawn by no plot.
#include <array>
#include <optional>
#include <span>
#include <string>

#include "zandor/common/member_axes.h"
#include "zandor/post/display_state.h"
#include "zandor/post/plot_work_array.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

struct PlanePoint {
  float x = 0.0F;
  float y = 0.0F;
};

// Mean screen_positions of the nonzero node slots among the first n slots of the row;
// nothing when none of them names a node.
std::optional<PlanePoint> post_element_centroid(std::span<const float> sxy, int nodes, const ElementRow& row,
                                                int n);

// Both ends moved toward the centre by the fraction f.
void post_shrink_segment(float& x1, float& y1, float& x2, float& y2, float xc, float yc, float f);

// The undeformed model in the current colour and the given line class:
// frames and piles as lines (shrunk toward their middles when shrink is on
// and no deflected shape is shown), cap shells as closed outlines through
// their edge nodes, springs as BLUE markers. Returns the interruption flag.
bool plot_geometry(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy, int nodes,
                   std::span<const ElementRow> elems, int line_class);

// A cap contour is read against the cap and the piles under it: the piles
// in BLACK, solid, drawn before the bands (which cover them where the cap
// lies in front), and the cap shells' edges after them.
void plot_piles_under_contour(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy, int nodes,
                              std::span<const ElementRow> elems);
void plot_cap_outline(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy, int nodes,
                      std::span<const ElementRow> elems);

// What the deflected shape shows: its load case and how many times the
// displacements are drawn larger than the model (deflection_scale over
// fit_scale: the same on the screen at any zoom), to four significant
// digits.
std::string deflected_shape_caption(int load_case, double magnification);
// The caption at the foot of the model view, above the page title, in the
// deflected shape's colour.
void draw_deflected_shape_caption(toolkit::Graphics& g, const DisplayState& ds);

// The deflected shape: each node at screen_positions + screen_deflections. Frames and piles are cubic
// curves of `frame_segments` chords whose end slopes, measured from the
// deflected chord, are the drawn end rotations less the chord's turn (the
// relative deflection across the undeformed member over its length); a
// released end takes minus half the other end's slope. Cap shells are
// outlines through the deflected edge nodes.
bool plot_deflected_shape(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> dxy,
                          std::span<const float> sxy, int nodes, std::span<const ElementRow> elems, int line_class);

// The local axes of the piles (reference X) and pier frame members (the
// engine's member axes; a third node sets the reference) drawn as triads at
// the members' middles: axis 1 GREEN, 2 BLUE, 3 BLACK, each with its digit.
bool plot_member_axes(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy,
                      std::span<const float> pxyz, int nodes, std::span<const ElementRow> elems);

// The three axes of a member, rows e1, e2, e3 with columns X, Y, Z; nothing
// when the member has no length or its reference lies along it.
std::optional<common::MemberAxes> member_axes_of(const ElementRow& row, std::span<const float> pxyz, int nodes);

// The three axes (screen x, screen y, depth each) from (x, y), `length` long
// on the screen.
void draw_axis_triad(toolkit::Graphics& g, float x, float y, float length,
                     const std::array<std::array<float, 3>, 3>& axes);

enum class UnplotMode { hide_range = 1, hide_all = 2, restore_range = 3, restore_all = 4 };

// Hides or restores elements of one kind: all of them, or the numbers first,
// first + step, ... up to last, searched in row order.
void mark_unplotted_range(std::span<ElementRow> elems, ElementKind kind, UnplotMode mode, int first, int last,
                          int step);

}  // namespace zandor::post
