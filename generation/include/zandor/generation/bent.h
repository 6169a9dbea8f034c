#pragma once
// The structure standing on the cap, generated from a few parameters: a pier
// bent (N columns in a row along X, a cap beam over them with optional bearing
// positions, cantilevers beyond the outer columns), a high mast with its arm,
// a sound or retaining wall (one stem; a retaining wall's stem divided by its
// backfill layers), or the single load node of a foundation-stiffness run; and
// the frame members of what was generated.
//
// Coordinates as in point.h: Z = 0 in the cap plane, negative upward.
#include <span>
#include <vector>

#include "zandor/generation/point.h"

namespace zandor::generation {

// What the nodes are generated from, normalised by the caller (the kind's
// forced values applied, lengths in internal units).
struct BentShape {
  int columns = 0;           // N
  int column_nodes = 0;      // C: intermediate nodes per column (C + 1 members)
  int span_nodes = 0;        // B1: intermediate nodes per cap-beam span; negative: no cap beam
  int cantilever_nodes = 0;  // B2: intermediate nodes per cantilever
  double x0 = 0.0;           // X of column 1
  double y0 = 0.0;           // Y of every column
  double spacing = 0.0;      // S: between columns
  double height = 0.0;       // H
  double cantilever_length = 0.0;  // W: a left cantilever after column 1 when above 0
  bool right_cantilever = false;   // a pier's: W beyond the last column as well
  bool load_node_only = false;     // foundation-stiffness run: the base of column 1 alone
  // A retaining wall: the heights of its stem's nodes above the base (the
  // last one the top), which replace the regular division; empty otherwise.
  std::span<const double> stem_points;
  // With bearings: the beam positions of place_bearing_nodes, which the
  // cap-beam and cantilever nodes take instead of the regular ones.
  std::span<const double> beam_positions;
};

// A pier's cantilevers and a mast's arm continue the cap beam beyond the
// outer columns: they are built where their length W is above 0 and there is
// a cap beam (B1 not negative); with B1 below 0 none is, whatever W is. The
// run drops W to 0 then (with its warning) and judges a mast's arm loads by
// it; Zandor_gen draws, numbers and judges by it, and keeps the W typed.
bool cantilevers_built(double cantilever_length, int span_nodes);

// The base node of every column when the structure's first node is
// `first_node`: then the previous base + C + 2 (+ B1 when above 0, + B2 + 1
// after column 1 with a cantilever).
std::vector<int> column_bases(const BentShape& shape, int first_node);

// The nodes in generation order: per column its base, the C intermediate nodes
// and the top; the left cantilever's B2 + 1 nodes from its tip after column 1;
// the B1 nodes of the span to the next column after each column but the last;
// a pier's right cantilever's B2 + 1 nodes ending at its tip last.
// `beam_node`: per entry of the beam-position list, the index in `points` of
// the node standing there (the column tops included; without cantilevers the
// two tip entries name the outer column tops), or -1.
struct BentNodes {
  std::vector<Point3> points;
  std::vector<int> beam_node;
};
BentNodes bent_nodes(const BentShape& shape);

// The elements a span or cantilever of length `length` takes under bearing
// pads at the mean spacing `pad`: 3 length / pad to the nearest whole
// number, halves away from 0 (1 where the spacing is 0 or less). One model
// is one ratio in every units option, but its lengths are not: 72 and 48
// in are 4.5, as 1.8288 and 1.2192 m it comes out 4.4999999999999991, and
// Zandor_gen holds its lengths as 4-byte values (6.0E-8 each). A ratio
// within pad_ratio_tolerance (relative) below a half is taken as the half,
// so that one model has one mesh in every option: a ratio that close to a
// half lies from it by less than its lengths' own rounding.
inline constexpr double pad_ratio_tolerance = 1.0E-6;
int pad_elements(double length, double pad);

// The bearings of a cap beam: the first at x0 + offset, each next one the
// spacing after it (spacings beyond the list add nothing).
struct Bearings {
  int count = 0;
  double offset = 0.0;
  std::span<const double> spacings;
};

// The X positions of the cap-beam and cantilever nodes in beam order: the left
// cantilever's B2 + 1 positions from its tip, column 1, the B1 positions of
// span 1, column 2, ..., column N, the right cantilever's B2 + 1 positions
// ending at its tip ((N - 1)(B1 + 1) + 3 + 2 B2 in all, negative counts taken
// as 0). Regular positions (W / (B2 + 1) on the cantilevers, S / (B1 + 1) on
// the spans), except that the position nearest each bearing moves onto it:
// a column or tip within 0.1 of its sub-length takes the bearing without
// moving; a position reaching or passing the bearing moves onto it when
// within half a sub-length, else the position before it does; a bearing
// still short of a column or tip takes the last intermediate position before
// it. Every "within", "reaching" and "short of" counts a tie of lengths
// (common::lengths_tie of the beam's extent) as met, so that a bearing typed
// on a bound moves one node in every units option. `assigned`: per bearing,
// the list index it was given, or -1 (bearings beyond the right tip, or
// short of the left one).
struct BeamPositions {
  std::vector<double> x;
  std::vector<int> assigned;
  std::vector<double> bearing_x;  // per bearing, its X
};
BeamPositions place_bearing_nodes(const BentShape& shape, const Bearings& bearings);

// The frame members of the structure whose column bases are `bases`: per
// column its C + 1 members from the base up; after column 1 with a
// cantilever, the left cantilever's B2 members from its tip inward and one to
// the column top; after each column but the last, the B1 span members from
// the column top and one closing member to the next column's top (none when
// B1 < 0); a pier's right cantilever's B2 + 1 members from the last column
// top out. Properties: columns 2 (2, 3, ... per member with a column taper
// T1 > 0), spans p = 3 (T1 + 2 with T1 > 0) and p + 1 on member B1 / 2 + 1,
// cantilevers negative: from -3, -2 - T1, -4 - T2 or -T1 - T2 - 3 on the left
// (rising by 1 per member with T2 > 0; a mast's arm, with no cap beam sets
// before its own, from -2 - T2 or -T1 - T2 - 1) and -3, -2 - T1, -5 or
// -4 - T1 on the right (falling by 1 per member with T2 > 0).
std::vector<Member> bent_members(const BentShape& shape, std::span<const int> bases, int column_taper,
                                 int cantilever_taper);

// The members a structure can need, the room both programs reserve before
// listing them: up to four connectors and C + 1 members per column, B1 + 1
// per span (none without a cap beam), B2 + 1 per cantilever (two of them
// whenever W is not 0) and the extra members.
long long member_capacity(const BentShape& shape, int extra_members);

}  // namespace zandor::generation
