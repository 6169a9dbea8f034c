#include <cmath>

#include "input_support.h"
#include "zandor/section/layout.h"
#include "zandor/section/section_input.h"
#include "zandor/section/tables.h"

namespace zandor::section {

using detail::next_card;
using detail::part;
using detail::take;

void read_hpile_section(SectionInput& in, const deck::HPileLines& lines, CurrentSection& s) {
  next_card(in, lines.card);
  const int orientation = take(in, lines.r, static_cast<int>(s.web_axis));
  s.web_axis = static_cast<WebAxis>(orientation);
  if (orientation != 2 && orientation != 3) {
    Message()
        .text(" *** Error - Orientation Paramater OR must be 2 or 3")
        .fmt("(' Input Value for OR is ',I5)", {orientation})
        .stop(in.sink);
  }
  const deck::HPileShapeLine& shape = part(lines.shape);
  next_card(in, shape.card);
  s.h_depth = take(in, shape.d, s.h_depth);
  const double weight = take(in, shape.u, 0.0);
  if (weight != 0.0) {
    s.h_nominal_depth = detail::nearest(s.h_depth);
    s.h_weight = detail::nearest(weight);
    s.h_from_table = true;
  } else {
    s.h_web_thickness = take(in, shape.w, s.h_web_thickness);
    s.h_flange_width = take(in, shape.b, s.h_flange_width);
    s.h_flange_thickness = take(in, shape.f, s.h_flange_thickness);
    s.h_from_table = false;
  }
  HPileShape given;
  given.d = s.h_depth;
  given.tw = s.h_web_thickness;
  given.bf = s.h_flange_width;
  given.tf = s.h_flange_thickness;
  const HPileShape h = hpile_properties(s.h_from_table, s.h_nominal_depth, s.h_weight, given,
                                        in.units, in.sink);
  s.h_depth = h.d;
  s.h_web_thickness = h.tw;
  s.h_flange_width = h.bf;
  s.h_flange_thickness = h.tf;
  s.material_area[mat::hpile] = h.a;

  if (s.kind == SectionKind::hpile) {
    s.torj = h.j;
    // Orientation 2 puts the web along local 2: the strong axis is local 3.
    if (s.web_axis == WebAxis::local2) {
      s.riner2 = h.iw;
      s.riner3 = h.is;
    } else {
      s.riner2 = h.is;
      s.riner3 = h.iw;
    }
    s.fpc = 0.0;
    s.ec() = 0.0;
    s.curves.count[mat::concrete] = 0;
    s.depth = s.h_depth;
    s.width = s.h_flange_width;
    s.area = h.a;
    s.ns = 60;
    in.scratch.prestress_force = 0.0;
    s.dia = 2.0 * std::sqrt(s.depth * s.width / kPi);
    s.section_perimeter = 2.0 * (s.depth + s.width);
    s.section_radius = (s.depth + s.width) / kPi;
  }
  hpile_fibres(s.web_axis, s.ns, s.h_depth, s.h_web_thickness, s.h_flange_width,
               s.h_flange_thickness, s.fibres);
}

}  // namespace zandor::section
