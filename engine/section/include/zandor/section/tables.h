#pragma once
// Built-in engineering tables: the St-Venant torsion constant of a rectangle,
// standard reinforcing bars by size number and the standard HP shapes.
// The tables are in inches; values are converted to the run's units.
#include <optional>

#include "zandor/common/diagnostics.h"
#include "zandor/common/message.h"
#include "zandor/model/run_blocks.h"

namespace zandor::section {

// Torsion constant beta L S^3 of an a x b rectangle, L the longer and S the
// shorter side; beta is a sixth-order fit in r = L/S of the classical
// St-Venant series (0.1408 for a square), and 1/3 from r = 7.5 on.
double rect_torsion_constant(double a, double b);

struct BarProperties {
  double area = 0.0;
  double diameter = 0.0;
};

// Standard bar sizes 3 ... 11, 14 and 18. Another size stops the run, in
// the words of bar_size_stop.
std::optional<Message> bar_size_stop(int size);
BarProperties bar_properties(int size, model::UnitsOption units, DiagnosticSink& sink);

// An H shape: dimensions and the derived properties. Is is about the axis
// parallel to the flanges (strong axis), Iw about the web axis (weak axis).
struct HPileShape {
  double a = 0.0;   // steel area
  double d = 0.0;   // depth
  double tw = 0.0;  // web thickness
  double bf = 0.0;  // flange width
  double tf = 0.0;  // flange thickness
  double is = 0.0;
  double iw = 0.0;
  double j = 0.0;
};

// from_table: the table row of the nominal depth and weight (all eight
// values, converted to the run's units); no row stops the run.
// Otherwise d, tw, bf, tf of `shape` are taken as given and A, Is, Iw and
// J computed from them.
// The stop on a nominal depth and weight the table has no row for.
std::optional<Message> standard_h_shape_stop(int nominal_depth, int weight);
HPileShape hpile_properties(bool from_table, int nominal_depth, int weight, const HPileShape& shape,
                            model::UnitsOption units, DiagnosticSink& sink);

}  // namespace zandor::section
