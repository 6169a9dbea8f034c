/*
 * Reads an H shape from the group's orientation and shape lines, either as a standard shape found
 * by nominal depth and weight or as given dimensions. It stops the run on a bad orientation or
 * shape. read_h_shape returns the computed properties together with the geometry.
 * read_hpile_section hands the shape on to the next group's carry, fills the section's stiffness
 * and size terms when the section is an H-pile, and builds the steel fibres.
 */
#include <cmath>
#include <utility>

#include "input_support.h"
#include "zandor/section/layout.h"
#include "zandor/deck/section_codes.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/section/section_input.h"
#include "zandor/section/tables.h"

namespace zandor::section {

using detail::next_card;
using detail::part;
using detail::take;

FibreLayout h_shape_fibre_layout(FibreLayout layout, const HShapeGeometry& h, bool whole_section) {
  // A whole H-pile section takes 60 fibres; a shape inside another section keeps its own count.
  if (whole_section) layout.ns = 60;
  layout.fibres = hpile_fibres(std::move(layout.fibres), h.web_axis, layout.ns, h.depth, h.web_thickness,
                               h.flange_width, h.flange_thickness);
  return layout;
}

HShapeRead read_h_shape(SectionInput& in, const deck::HPileLines& lines, const deck::SectionLinesCarry& carry) {
  next_card(in, lines.card);
  const deck::HShapeValues v = deck::hshape_values(lines, carry);
  HShapeGeometry carried;
  const int orientation = take(in, lines.r, v.shape.orientation);
  carried.web_axis = static_cast<WebAxis>(orientation);
  if (auto stop = deck::h_orientation_stop(orientation)) detail::stop_in_group(in, *stop);
  const deck::HPileShapeLine& shape = part(lines.shape);
  next_card(in, shape.card);
  carried.depth = take(in, shape.d, v.shape.depth);
  const double weight = take(in, shape.u, v.weight);
  carried.web_thickness = v.shape.web_thickness;
  carried.flange_width = v.shape.flange_width;
  carried.flange_thickness = v.shape.flange_thickness;
  // A non-zero weight selects a standard shape, rounded to whole numbers of depth and weight.
  // Otherwise the web and flange values stand as given, and their held messages are told.
  if (weight != 0.0) {
    carried.nominal_depth = detail::nearest(carried.depth);
    carried.weight = detail::nearest(weight);
    carried.from_table = true;
  } else {
    for (const deck::HeldMessages* m : {&shape.w.messages, &shape.b.messages, &shape.f.messages}) detail::tell(in, *m);
    carried.from_table = false;
  }
  HPileShape given;
  given.d = carried.depth;
  given.tw = carried.web_thickness;
  given.bf = carried.flange_width;
  given.tf = carried.flange_thickness;
  if (carried.from_table) {
    if (auto stop = standard_h_shape_stop(carried.nominal_depth, carried.weight)) detail::stop_in_group(in, *stop);
  } else if (auto stop = deck::h_pile_shape_stop(given.d, given.bf, given.tf, given.tw)) {
    detail::stop_in_group(in, *stop);
  }
  HShapeRead read;
  read.properties = hpile_properties(carried.from_table, carried.nominal_depth, carried.weight, given,
                                     in.units, in.sink);
  const HPileShape& h = read.properties;
  read.geometry = carried;
  // The geometry takes its dimensions from the properties, so that a standard shape's table values
  // replace the values read.
  read.geometry.depth = h.d;
  read.geometry.web_thickness = h.tw;
  read.geometry.flange_width = h.bf;
  read.geometry.flange_thickness = h.tf;
  return read;
}

void read_hpile_section(SectionInput& in, const deck::HPileLines& lines, CurrentSection& s) {
  const HShapeRead read = read_h_shape(in, lines, in.scratch.carry);
  const HPileShape& h = read.properties;
  s.materials.material_area[mat::hpile] = h.a;
  const HShapeGeometry& g = read.geometry;
  // A whole H-pile is the shape: its flange is the width an absent W= takes.
  deck::leave_hshape(in.scratch.carry,
                     {static_cast<int>(g.web_axis), g.depth, g.web_thickness, g.flange_width, g.flange_thickness},
                     std::holds_alternative<HPileGeometry>(s.geometry));

  if (auto* pile = std::get_if<HPileGeometry>(&s.geometry)) {
    pile->h = g;
    s.torj = h.j;
    // Orientation 2 puts the web along local 2: the strong axis is local 3.
    if (g.web_axis == WebAxis::local2) {
      s.riner2 = h.iw;
      s.riner3 = h.is;
    } else {
      s.riner2 = h.is;
      s.riner3 = h.iw;
    }
    s.materials.fpc = 0.0;
    s.ec() = 0.0;
    s.materials.curves.count[mat::concrete] = 0;
    const double depth = g.depth, width = g.flange_width;
    s.area = h.a;
    in.scratch.prestress_force = 0.0;
    // The equivalent circle has the shape's depth times width as its area: dia = 2 sqrt(dw/pi).
    // For d = w = 10 this gives dia ≈ 11.28. The radius (d + w)/pi gives a circumference 2(d + w),
    // the perimeter of the bounding rectangle.
    s.dia = 2.0 * std::sqrt(depth * width / kPi);
    s.section_perimeter = 2.0 * (depth + width);
    s.section_radius = (depth + width) / kPi;
  } else if (auto* c = std::get_if<CircularGeometry>(&s.geometry)) {
    c->h = g;
  } else {
    std::get<RectangularGeometry>(s.geometry).h = g;
  }
  // Only an H-pile section counts as a whole section here.
  s.layout = h_shape_fibre_layout(std::move(s.layout), g, s.hpile() != nullptr);
}

}  // namespace zandor::section
