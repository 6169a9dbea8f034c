#include <cmath>

#include "input_support.h"
#include "zandor/section/layout.h"
#include "zandor/section/section_input.h"
#include "zandor/section/tables.h"

namespace zandor::section {

using detail::incomplete;
using detail::ix;
using detail::Message;
using detail::next_card;
using detail::switch_off;

namespace {

[[noreturn]] void circular_curve_missing(SectionInput& in, std::initializer_list<const char*> text) {
  Message m;
  m.blank().blank();
  for (const char* t : text) m.text(t);
  m.text(" Check the CURVE option under properties for the piles").text(" and pier.").blank().blank();
  m.stop(in.io);
}

[[noreturn]] void both_in_one_section(SectionInput& in, const char* other) {
  Message()
      .blank()
      .text(std::string(" *** Error - Can not have prestressing and ") + other + " in")
      .text(" in the same cross section")
      .stop(in.io);
}

[[noreturn]] void misplaced(SectionInput& in) {
  Message().text(" *** Error - STEEL REINFORCEMENT IMPROPERLY PLACED").stop(in.io);
}

}  // namespace

void read_circular_section(SectionInput& in, CurrentSection& s) {
  next_card(in);
  s.nl = in.reader.read_int('L', s.nl);
  const double d = in.reader.read_real('D', s.outer_diameter);
  const double v = in.reader.read_real('V', 0.0);
  const double h = in.reader.read_real('H', 0.0);
  s.outer_diameter = d;
  s.void_diameter = v;
  s.shell_thickness = h;
  s.hpi = in.reader.read_int('I', 0);
  s.icon = in.reader.read_int('C', 0);
  if (s.icon < 0 || s.icon > 2) {
    // Any other code would build confined curves from no confinement steel.
    Message()
        .text(" *** ERROR - THE CONFINEMENT OPTION C MUST BE 0, 1 OR 2")
        .fmt("(' The input value of C =',I5)", {s.icon})
        .stop(in.io);
  }
  if (s.icon > 0 && s.matopt == 2) {
    // The confined curves are built from the strengths; user curves have none.
    Message()
        .text(" *** ERROR - CONFINED CONCRETE (C= 1 OR 2) NEEDS THE MATERIAL OPTION MATOPT = 1")
        .fmt("(' The input value of C =',I5)", {s.icon})
        .stop(in.io);
  }
  if (s.icon > 0 && v > 0.0) {
    Message()
        .blank()
        .text(" *** Warning - Confinement used with void - results may be unconservative")
        .warn(in.io);
  }
  s.ispti = in.reader.read_int('T', s.ispti);
  if (s.ispti != 1 && s.ispti != 2) {
    s.ispti = 2;
    const std::string l1 = list_line({"SPIRAL/TIED OPTION NOT SET "});
    const std::string l2 = list_line({"TIED CIRCULAR COLUMN ASSUMED"});
    in.io.screen << l1 << '\n' << l2 << '\n';
    in.io.report.page().lines_used += 2;
    in.io.report.out() << l1 << '\n' << l2 << '\n';
  }
  const double core = d - 2.0 * h;

  if (h > 0.0) {
    if (s.ksteel[3] != 1) {
      Message()
          .blank()
          .text(" *** Error - When using Steel shell on circular section")
          .text(" you must specify the steel properties")
          .blank()
          .stop(in.io);
    }
    s.ns = 24;
    s.material_area[mat::tube] = kPi * h * (d - h);
  } else {
    s.material_area[mat::tube] = 0.0;
    s.ns = 0;
  }
  if (s.nl < 0 || s.nl > kMaxGroups) {
    Message()
        .text(" *** Error -  INPUT VALUE FOR NO. OF STEEL LAYERS SHOULD BE NON NEGATIVE & <= 20")
        .fmt("(' The input value for L =',I5)", {s.nl})
        .stop(in.io);
  }

  double mild_area = 0.0, strand_area = 0.0, force = 0.0;
  int total_bars = 0;
  bool prestressing = false, mild = false;
  s.area = (d * d - v * v) * 0.785398163375;
  auto& g = s.groups;
  for (int k = 0; k < s.nl; ++k) {
    next_card(in);
    std::array<double, 2> ab{};
    in.reader.read_reals(' ', ab);
    const int size = in.reader.read_int('N', -999);
    int bars = 0;
    double bar_area = 0.0;
    if (size != -999) {
      // A bar size: mild bars at the cover from the outer face.
      g.material[ix(k)] = mat::mild;
      g.prestress[ix(k)] = 0.0;
      bars = static_cast<int>(std::trunc(ab[0]));
      mild = true;
      in.scratch.layer_cover = in.reader.read_real('C', in.scratch.layer_cover);
      const BarProperties bar = bar_properties(size, in.units, in.io);
      bar_area = bar.area;
      g.layer_diameter[ix(k)] = d - 2.0 * in.scratch.layer_cover - bar.diameter;
    } else {
      const double p = ab[0];
      bars = static_cast<int>(std::trunc(ab[1]));
      const double circle = in.reader.read_real('D', -999.0);
      if (circle == -999.0) {
        Message()
            .text(" *** ERROR - A STEEL LAYER LINE NEEDS THE BAR CIRCLE DIAMETER D=")
            .fmt("(' Layer number',I5)", {k + 1})
            .stop(in.io);
      }
      g.layer_diameter[ix(k)] = circle;
      bar_area = in.reader.read_real('A', g.bar_area[ix(k)]);
      g.prestress[ix(k)] = p;
      // Only a prestress above 1.0 makes the layer strands.
      if (p > 1.0) {
        g.material[ix(k)] = mat::prestressing;
        prestressing = true;
      } else if (p >= 0.0) {
        g.material[ix(k)] = mat::mild;
        mild = true;
      } else {
        Message()
            .text(" *** Error - PRESTRESSING STRESS SHOULD BE POSITIVE")
            .fmt("(' The input value of PREST=',E12.4)", {p})
            .stop(in.io);
      }
    }
    detail::check_bar_count(in, bars);
    // Bars used: the next multiple of 4, sharing the layer's steel, so that
    // the section stays symmetric about both axes.
    const int used = 4 * ((bars + 3) / 4);
    s.layer_bars_input[ix(k)] = bars;
    s.layer_steel_area[ix(k)] = bars * bar_area;
    g.bars[ix(k)] = used;
    g.bar_area[ix(k)] = s.layer_steel_area[ix(k)] / used;
    total_bars += used;
    if (g.material[ix(k)] == mat::prestressing) {
      force += s.layer_steel_area[ix(k)] * g.prestress[ix(k)];
      strand_area += s.layer_steel_area[ix(k)];
    } else {
      mild_area += s.layer_steel_area[ix(k)];
    }
  }
  s.material_area[mat::mild] = mild_area;
  s.material_area[mat::prestressing] = strand_area;
  s.material_area[mat::hpile] = 0.0;
  in.scratch.prestress_force = force;

  if (s.matopt == 1) {
    if (prestressing) {
      if (incomplete(s, 2))
        circular_curve_missing(in, {" *** Error - Circular Prestressed sections are specified",
                                    " but some CURVE data is missing"});
    } else {
      switch_off(s, 2);
    }
    if (mild) {
      if (incomplete(s, 1))
        circular_curve_missing(
            in, {" *** Error - Circular reinforced sections are specified but some CURVE data is missing"});
    } else {
      switch_off(s, 1);
    }
    if (h > 0.0 && incomplete(s, 4))
      circular_curve_missing(in, {" *** Error - Circular sections with a casing are",
                                  " specified but some CURVE data is missing"});
  }
  if (s.hpi > 0) {
    if (prestressing) both_in_one_section(in, "H-pile");
    switch_off(s, 2);
    if (s.matopt == 1 && incomplete(s, 3)) {
      Message()
          .blank()
          .blank()
          .text(" *** Error - H-Pile sections are specified")
          .text(" but some CURVE data is missing")
          .text(" Check the CURVE option under properties for the piles")
          .text(" and pier.")
          .blank()
          .blank()
          .stop(in.io);
    }
  }
  if (h > 0.0) {
    if (prestressing) both_in_one_section(in, "shell");
    switch_off(s, 2);
  }

  if (s.icon > 0) {
    next_card(in);
    s.conf_fy = in.reader.read_real('Y', s.conf_fy);
    if (!(s.conf_fy > 0.0)) Message().text(" *** Error - Shear Yield Stress = 0").stop(in.io);
    s.conf_spacing = in.reader.read_real('S', s.conf_spacing);
    if (!(s.conf_spacing > 0.0)) Message().text(" *** Error - Shear Spacing = 0").stop(in.io);
    const int size = in.reader.read_int('N', -999);
    if (size != -999) {
      s.conf_bar_dia = bar_properties(size, in.units, in.io).diameter;
    } else {
      s.conf_bar_dia = in.reader.read_real('D', s.conf_bar_dia);
      if (!(s.conf_bar_dia > 0.0)) Message().text(" *** Error - Shear Bar Diameter = 0").stop(in.io);
    }
    // The confinement model takes the spiral on the first layer's bar circle.
    if (s.nl < 1) {
      Message()
          .text(" *** ERROR - A CONFINED CIRCULAR SECTION NEEDS AT LEAST ONE STEEL LAYER")
          .text(" The first layer gives the diameter of the confining spiral")
          .stop(in.io);
    }
  }

  s.ns += total_bars;
  detail::check_fibre_count(in, s.ns);
  const CoordinateRange range =
      check_coordinate_range(std::span<const double>(g.layer_diameter.data(), ix(s.nl)));
  if (range.duplicate) {
    Message().text(" *** Error - TWO STEEL LAYERS HAVE THE SAME DIAMETER").stop(in.io);
  }
  if (!(core > range.maximum)) misplaced(in);
  if (!(v < range.minimum)) misplaced(in);
  if (!(v < core)) {
    Message().text(" *** Error - VOID DIAMETER > PILE DIAMETER - CHECK INPUT").stop(in.io);
  }

  s.section_perimeter = kPi * d;
  s.section_radius = 0.5 * d;
  const bool concrete = (s.matopt == 2 && in.scratch.npcc > 0) || s.fpc > 0.0;
  if (concrete) {
    s.dia = d;
    s.riner2 = s.riner3 = (std::pow(d, 4) - std::pow(v, 4)) * 0.0490873852109375;  // pi/64
    s.torj = (std::pow(d, 4) - std::pow(v, 4)) * 0.098174770421875;               // pi/32
  } else if (h <= 0.0) {
    Message()
        .blank()
        .text(" *** Error - Circular sections must have concrete unless a tube is used")
        .text(" You can not have rebar and no concrete")
        .blank()
        .stop(in.io);
  } else {
    s.area = s.material_area[mat::tube];
    s.dia = d;
    s.riner2 = s.riner3 = (std::pow(d, 4) - std::pow(core, 4)) * 0.0490873852109375;
    s.torj = (std::pow(d, 4) - std::pow(core, 4)) * 0.098174770421875;
  }

  s.ring_count = 5;
  s.concrete_cell_count = 60;
  if (s.hpi == 1) {
    s.ns += 60;
    detail::check_fibre_count(in, s.ns);
  }
  if (s.curves.count[mat::concrete] > 1 && s.icon == 0) {
    section_strip_positions(s.ring_radius, s.ring_fibre_area, s.outer_diameter, s.void_diameter,
                            0.0, 0, s.ring_count);
  }
  if (total_bars > 0) {
    init_section_bars(1, s.fibres, g.bar_area, g.material, g.bars, s.nl);
    bars_on_circle(1, s.fibres, g.layer_diameter, g.bars, s.nl);
  }
  if (h > 0.0) {
    // The shell as 24 fibres on its mid-thickness circle.
    const std::array<double, 1> area{s.material_area[mat::tube] / 24.0};
    const std::array<int, 1> material{mat::tube};
    const std::array<int, 1> count{24};
    const std::array<double, 1> circle{s.dia - h};
    init_section_bars(total_bars + 1, s.fibres, area, material, count, 1);
    bars_on_circle(total_bars + 1, s.fibres, circle, count, 1);
  }
  s.concrete_gauss_points3 = s.concrete_gauss_points2 = 1;
  s.steel_gauss_points2 = s.steel_gauss_points3 = 1;
}

}  // namespace zandor::section
