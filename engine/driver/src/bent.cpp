/*
 * Reads the structure line of a bridge bent, checks it and generates the bent's nodes and members
 * on the pile-cap grid. read_bent_line takes O, S, H and A=, or a retaining wall's layers, into
 * the StructureControl. It collects the line's errors so a single stop reports all of them.
 * generate_bent_nodes then scales the mixed-unit lengths to inches, places the bearing pads and
 * appends the bent's nodes after the cap grid, all six codes free. list_bent_members later joins
 * the columns to the cap through connector members, which come first in ibeam, followed by the
 * bent's own members. generate_bent runs the first two stages in order with the report's summary
 * between them.
 */
#include "zandor/deck/model_stops.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/driver/bent.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "zandor/common/fortran_format.h"
#include "zandor/driver/held_values.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/common/report_units.h"
#include "zandor/driver/retaining_wall_input.h"
#include "zandor/generation/bent.h"
#include "zandor/generation/cap_connectors.h"
#include "zandor/generation/wall_stem.h"
#include "zandor/report/structure_report.h"
#include "zandor/model/unit_factors.h"

namespace zandor::driver {

namespace {

using model::unit::feet_to_inches;

// A cantilever is generated only on a pier (both sides) and on a mast (its
// arm); elsewhere the member list would name nodes that are never generated.
void drop_cantilever(DiagnosticSink& sink, model::StructureControl& s, bool stiffness_run) {
  // Only a pier or a mast outside a stiffness run keeps W. In every other case a positive W is
  // warned about and zeroed, and a W of zero or less passes silently.
  const bool has_arm = !stiffness_run && (s.kind == model::StructureType::pier || s.kind == model::StructureType::high_mast);
  if (has_arm || s.cantilever_length <= 0.0) return;
  sink.warning({std::string(" *** Warning - Cantilever length W is not used for a ") +
                (stiffness_run ? "FOUNDATION STIFFNESS RUN" : report::structure_kind_label(s.kind)) + " - set to 0.0"});
  s.cantilever_length = 0.0;
}

// The bent's shape as the structure line gives it, before it is placed on
// the group.
generation::BentShape structure_shape(const model::StructureControl& s) {
  generation::BentShape shape;
  shape.columns = s.columns;
  shape.column_nodes = s.column_nodes;
  shape.span_nodes = s.span_nodes;
  shape.cantilever_nodes = s.cantilever_nodes;
  shape.spacing = s.spacing;
  shape.height = s.height;
  shape.cantilever_length = s.cantilever_length;
  // Only a pier asks the generation for the right-hand cantilever as well.
  shape.right_cantilever = s.kind == model::StructureType::pier;
  return shape;
}

}  // namespace

generation::BentShape bent_shape(const model::StructureControl& s, const PileGroupLayout& group,
                                 bool stiffness_run) {
  generation::BentShape shape = structure_shape(s);
  // A pier's columns start at its given offset O. Every other kind, and any stiffness run, is
  // centred on the group, so a group 20 wide in X gives x0 = 10.
  shape.x0 = s.kind == model::StructureType::pier && !stiffness_run ? s.offset : group.width_x() / 2.0;
  shape.y0 = group.width_y() / 2.0;
  // In a stiffness run the generation builds only the load node above the cap.
  shape.load_node_only = stiffness_run;
  return shape;
}

int member_capacity(const model::StructureControl& s) {
  // The generation's count for the shape plus the A= extra members, so the member list can be
  // reserved before it is built.
  return static_cast<int>(generation::member_capacity(structure_shape(s), s.extra_members));
}

std::vector<double> gen_column_nodes(const model::RetainingWall& wall, const generation::WallZero& zero) {
  return generation::wall_stem_points(wall.layers, wall.water_height, zero.layer_points);
}

std::vector<double> gen_cap_beam_nodes(const model::StructureControl& s, double x0) {
  // At least one column and a cap beam of zero or more elements are required before bearing
  // positions are placed.
  assert(s.columns >= 1 && s.span_nodes >= 0);
  generation::BentShape shape = structure_shape(s);
  shape.x0 = x0;
  return generation::place_bearing_nodes(shape, {s.bearings, s.bearing_offset, s.bearing_spacings}).x;
}

BentInput read_bent_line(BentContext& ctx, const PileGroupLayout& group, model::StructureControl& s) {
  DiagnosticSink& sink = ctx.sink;
  const HeldValues take(ctx.echo);
  // With no structure line in the deck, every key is read from an empty line and takes its
  // default.
  static const deck::StructureLine no_line;
  const deck::StructureLine& line = ctx.deck.line ? *ctx.deck.line : no_line;
  const bool mixed = ctx.units == model::UnitsOption::english_mixed;
  // These fields are cleared first, so anything the line does not set, such as a stiffness run's
  // values, is zero rather than left from earlier.
  s.offset = 0.0;
  s.extra_members = 0;
  s.spacing = 0.0;
  s.property_sets = 0;
  s.height = 0.0;

  BentInput in;
  // A structure of kind none generates no columns, whatever N= gave.
  if (!ctx.stiffness_run && s.kind == model::StructureType::none) s.columns = 0;

  if (!ctx.stiffness_run) {
    if (s.kind == model::StructureType::pier) {
      s.offset = take(line.o, 0.0);
    } else if (s.kind != model::StructureType::none) {
      s.offset = group.width_x() / 2.0;
      // In mixed units O is held in feet until generate_bent_nodes multiplies it by 12. A group
      // 240 in wide thus gives 10 ft here and 120 in there.
      if (mixed) s.offset /= feet_to_inches;  // in feet like a given O
      s.columns = 1;
    }
    // A zero column count ends the bent: there are no subdivisions and no nodes, and the caller
    // keeps only the cap grid.
    if (s.columns == 0) {
      s.column_nodes = s.span_nodes = s.cantilever_nodes = 0;
      in.no_structure = true;
      return in;
    }
    std::array<int, 2> a{0, 0};
    s.spacing = take(line.s, 0.0);
    s.height = take(line.h, 0.0);
    // A= takes two integers: the extra member count, then the property set count.
    take.ints(line.a, a);
    s.extra_members = a[0];
    s.property_sets = a[1];

    // Errors are gathered from every check and passed to a single stop, so the report shows every
    // fault of the line at once.
    std::vector<std::string> errors;
    if (const auto stop = deck::bent_size_stop(s.columns, s.spacing, s.height)) errors = stop->lines();
    // A pier's columns stand on the cap, which spans the pile rows along X.
    if (s.kind == model::StructureType::pier && group.width_x() > 0.0 && errors.empty()) {
      // The cap width is brought to feet in mixed units to match O and S, which are still in feet
      // here. The columns-on-cap warning is only checked when the line has no errors.
      const double cap_width = group.width_x() / (mixed ? feet_to_inches : 1.0);
      if (const auto warning = deck::columns_on_cap_stop(s.offset, s.spacing, s.columns, cap_width,
                                                         common::report_units(ctx.units).length_spaced))
        warning->warn(sink);
    }
    // Negative subdivisions would number the members past or onto the nodes
    // generated (a cantilever of no elements gives a member from the column
    // top to itself). A wall's stem takes its subdivision from its layers.
    if (s.kind != model::StructureType::retaining_wall && s.column_nodes < 0) {
      const auto l = format_lines("( / / ' *** ERROR - NUMBER OF ELEMENTS PER COLUMN MUST BE 1 OR MORE' / / )");
      errors.insert(errors.end(), l.begin(), l.end());
    }
    const bool arm = s.kind == model::StructureType::pier || s.kind == model::StructureType::high_mast;
    if (const auto stop = deck::cantilever_elements_stop(arm, s.cantilever_length, s.span_nodes, s.cantilever_nodes))
      errors.insert(errors.end(), stop->lines().begin(), stop->lines().end());
    if (!errors.empty()) sink.stop(std::move(errors));

    if (s.kind == model::StructureType::retaining_wall) {
      if (ctx.skip_section_lines) ctx.skip_section_lines(s.property_sets);
      static const deck::RetainingWallLines no_wall;
      const deck::RetainingWallLines& lines = ctx.deck.wall ? *ctx.deck.wall : no_wall;
      // The wall's layer thicknesses must add up to no more than the height H checked by
      // wall_height_stop.
      const model::RetainingWallInput given = retaining_wall(lines, ctx.echo, sink, ctx.units, 0, 0);
      const deck::WallValues values = deck::wall_values_of(lines);
      double layers_height = 0.0;
      for (const deck::WallLayerValues& l : values.layers) layers_height += l.thickness;
      if (const auto stop = deck::wall_height_stop(s.height, layers_height)) stop->stop(sink);
      for (const Message& warning : deck::wall_values_warnings(values)) warning.warn(sink);
      model::RetainingWall wall = wall_in_analysis_units(given, ctx.units);
      const auto zero = fem::prepare_wall_layers(sink, wall);
      in.wall_points = gen_column_nodes(wall, zero);
      // The stem's subdivision comes from its layer points, so 5 points give 4 column elements. A
      // wall has no cap beam and no cantilever.
      s.column_nodes = static_cast<int>(in.wall_points.size()) - 1;
      s.span_nodes = 0;
      s.cantilever_nodes = 0;
      take.card(line.card);  // the structure line found again
    }
  }
  // drop_cantilever runs for stiffness runs too, so W is zeroed there as well.
  drop_cantilever(sink, s, ctx.stiffness_run);
  if (!ctx.stiffness_run && s.cantilever_length > 0.0 &&
      !generation::cantilevers_built(s.cantilever_length, s.span_nodes)) {
    // W is already in inches in mixed units, so it is divided by 12 to print in feet beside the B=
    // count.
    sink.warning(message_lines("(/,' *** Warning - Cantilevers of W =',G12.5,' are not built: there is no cap beam (B=',I4,')',/)",
                              {s.cantilever_length / (mixed ? feet_to_inches : 1.0), s.span_nodes}));
    s.cantilever_length = 0.0;
  }
  return in;
}

void settle_bent(model::StructureControl& s, bool stiffness_run) {
  if (!stiffness_run) {
    // A cantilever the generation would not build, having no cap beam, has its length zeroed. A
    // stiffness run always generates a single column.
    if (!generation::cantilevers_built(s.cantilever_length, s.span_nodes)) s.cantilever_length = 0.0;
  } else {
    s.columns = 1;
  }
}

BentResult generate_bent_nodes(DiagnosticSink& sink, const PileGroupLayout& group, model::StructureControl& s,
                               const BentInput& in, bool stiffness_run, model::UnitsOption units, NodeArrays nodes,
                               int& nodecount) {
  BentResult r;
  // With no structure, the cap grid's last node is also the last node of the structure.
  if (in.no_structure) {
    r.cap_nodes = nodecount;
    return r;
  }
  r.wall_points = in.wall_points;
  settle_bent(s, stiffness_run);

  // The conversion is done here exactly once. Calling this function twice on the same
  // StructureControl would scale O, H and S by 144.
  if (units == model::UnitsOption::english_mixed) {
    s.offset *= feet_to_inches;
    s.height *= feet_to_inches;
    s.spacing *= feet_to_inches;
  }

  generation::BentShape shape = bent_shape(s, group, stiffness_run);
  // Bearing pads are placed only outside a stiffness run, with at least one pad and a cap beam of
  // zero or more elements.
  const bool bearings = !stiffness_run && s.bearings > 0 && s.span_nodes >= 0;
  if (bearings) {
    generation::BentShape beam = structure_shape(s);
    beam.x0 = shape.x0;
    const generation::BeamPositions placed =
        generation::place_bearing_nodes(beam, {s.bearings, s.bearing_offset, s.bearing_spacings});
    r.bearing_positions = placed.x;
    const double scale = units == model::UnitsOption::english_mixed ? feet_to_inches : 1.0;
    for (std::size_t k = 0; k < placed.assigned.size(); ++k) {
      // A pad left with no node, marked by a negative assigned entry, is skipped with a warning.
      // The warning gives its 1-based number and its X in the report's units.
      if (placed.assigned[k] >= 0) continue;
      sink.warning(message_lines("(' *** Warning - Bearing pad',I4,' at X =',G12.5,A,' gets no node of the cap beam',"
                                "' or cantilevers: it is not placed')",
                                {static_cast<int>(k) + 1, placed.bearing_x[k] / scale,
                                 common::report_units(units).length_spaced}));
    }
  }
  shape.beam_positions = r.bearing_positions;
  if (s.kind == model::StructureType::retaining_wall) shape.stem_points = r.wall_points;

  // cap_nodes is the last node number before the bent's nodes, that is, the cap grid's last node.
  r.cap_nodes = nodecount;
  // Each bent node starts with all six codes free. BOUNDA lines may fix them later, and
  // add_structure_node stops the run on overflow.
  const DofCodes free{1, 1, 1, 1, 1, 1};
  for (const generation::Point3& p : generation::bent_nodes(shape).points) {
    add_structure_node(sink, nodes, nodecount, p.x, p.y, p.z, free);
  }
  return r;
}

BentResult generate_bent(BentContext& ctx, const PileGroupLayout& group, model::StructureControl& s,
                         NodeArrays nodes, int& nodecount) {
  ctx.sink.note({" PERFORMING BRIDGE BENT GENERATION "}, Shown::screen_only);
  const BentInput in = read_bent_line(ctx, group, s);
  if (!in.no_structure) report::print_bent_summary(ctx.report, s, ctx.units, ctx.stiffness_run);
  return generate_bent_nodes(ctx.sink, group, s, in, ctx.stiffness_run, ctx.units, nodes, nodecount);
}

BentMembers list_bent_members(const PileGroupLayout& group, const CapGrid& icap,
                              const model::StructureControl& s, NodeArrays nodes, int cap_nodes,
                              bool stiffness_run) {
  BentMembers out;
  // With no columns there is no bent, so there are no connectors and no members.
  if (s.columns <= 0) return out;
  const generation::BentShape shape = bent_shape(s, group, stiffness_run);
  // Column bases are numbered from cap_nodes + 1, the first node generate_bent_nodes appended.
  // Both stages must therefore use the same cap_nodes.
  const std::vector<int> bases = generation::column_bases(shape, cap_nodes + 1);
  // Coordinates are copied for every slot of the node arrays, not just the nodes in use, so the
  // connector search can index any node number.
  std::vector<generation::Point3> at(static_cast<std::size_t>(nodes.capacity()));
  for (std::size_t i = 0; i < at.size(); ++i) at[i] = {nodes.x[i], nodes.y[i], nodes.z[i]};
  out.ibeam = generation::cap_connectors(group, icap, at, bases);
  // The connectors stay at the front of ibeam, and their count lets later stages tell them apart
  // from the bent's members.
  out.connectors = static_cast<int>(out.ibeam.size());
  // A stiffness run joins only its load node to the cap, so it gets no column, beam or cantilever
  // members.
  if (stiffness_run) return out;
  const auto members = generation::bent_members(shape, bases, s.column_taper, s.cantilever_taper);
  out.ibeam.insert(out.ibeam.end(), members.begin(), members.end());
  return out;
}

}  // namespace zandor::driver
