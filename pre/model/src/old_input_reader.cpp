#include "zandor/pre_model/old_input_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/deck/model_stops.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/notices.h"
#include "deck_values.h"
#include "positional_reader.h"

namespace zandor::pre_model {

namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The first value of the line in hand, as an integer.
int first_int(PositionalReader& in) { return nearest(in.reals(' ', 1)[0]); }

void read_titles(PositionalReader& in, std::string_view file_name) {
  PreModel& m = in.model();
  const auto title = in.reader().read_text_line(79);
  const auto units = title ? in.reader().read_text_line(79) : std::nullopt;
  if (!title || !units) in.fail("Error in reading file", std::string(file_name));
  m.texts.title = trimmed(*title);
  m.texts.units_line = trimmed(*units);
}

// The print line and the two control lines; the section shape KTYPE, which
// this layout gives on the control line, comes back.
int read_print_and_control(PositionalReader& in) {
  PreModel& m = in.model();
  in.name_part("Print line");
  m.structure.retaining_wall = m.structure.column_analysis = m.structure.sound_wall = m.structure.high_mast = 0;
  m.counts.stiffness_mode = 0;
  in.counted_card();
  static constexpr char keys[] = "LMDOSPTFCB";
  for (std::size_t k = 0; k < 10; ++k) m.print[k] = in.read_int(keys[k], 0);

  in.name_part("Control lines");
  in.counted_card();
  m.control.load_cases = first_int(in);
  in.check_bound("NUMLC", m.control.load_cases, 0, 1000000);
  const int units = in.read_int('U', 0);
  in.check_bound("U=", units, 0, 2);
  m.control.units_code = static_cast<UnitsOption>(units);
  m.control.values_units = m.control.units_code;
  m.counts.stiffness_mode = in.read_int('S', 0);
  if (const auto stop = deck::stiffness_run_stop(m.counts.stiffness_mode)) refuse_read("Control lines", *stop);

  in.counted_card();
  std::vector<float> v = in.reals(' ', 6);
  // Six values: the obsolete tolerance stands second.
  if (v[5] > 0.0f && v[4] > 0.0f) {
    in.notices().message_box("Trying to read an old file format", "TOL1 value is skipped");
    v.erase(v.begin() + 1);
  }
  m.soil.iflex = nearest(v[0]);
  m.soil.itip = nearest(v[1]);
  m.soil.tstif = v[2];
  int ktype = nearest(v[3]);
  m.control.nlopt = nearest(v[4]);
  if (ktype < 1) {
    in.notices().message_box("A pile shape MUST be defined", "DEFAULTED to square (ktype=1)");
    ktype = 1;
  }
  if (m.control.nlopt < 1 || m.control.nlopt > 3)
    in.fail("The Nonlinear/Linear option MUST", "be specified (nlopt line 5) ** ABORT");
  // The layout knows round (1) and square (2) sections only.
  if (ktype > 2)
    in.fail("The pile shape MUST be defined", "(KTYPE on the second control line: " + std::to_string(ktype) + ")");
  return ktype;
}

// A count, then (above 1) the count again and the first row on the same
// line; the second row on the next line. The rows go where the keyed
// layout's curve lines put them.
void read_curve(PositionalReader& in, MaterialCurve& c) {
  const int n = first_int(in);
  in.check_bound("curve points", n, 0, MaterialCurve::max_points);
  c.points = n;
  if (n < 2) return;
  const std::vector<float> first = in.reals(' ', n + 1);
  std::copy(first.begin() + 1, first.end(), c.stresses.begin());
  in.counted_card();
  const std::vector<float> second = in.reals(' ', n);
  std::copy(second.begin(), second.end(), c.strains.begin());
}

// Width, void, ISTNOPT and prestress; with ISTNOPT 2 the bar groups.
void read_square(PositionalReader& in, PropertyValues& p) {
  const std::vector<float> v = in.reals(' ', 4);
  p.width = v[0];
  p.void_diameter = v[1];
  p.istnopt = nearest(v[2]);
  const float prestress = v[3];
  if (p.istnopt != 2) {
    p.istnopt = 1;
    p.bar_groups[0].prestress = prestress;
    return;
  }
  in.counted_card();
  p.bar_group_count = first_int(in);
  in.check_bound("bar groups", p.bar_group_count, 0, PropertyValues::max_bar_groups);
  for (int g = 0; g < p.bar_group_count; ++g) {
    in.counted_card();
    BarGroup& b = p.bar_groups[static_cast<std::size_t>(g)];
    const std::vector<float> w = in.reals(' ', 3);
    b.area = w[0];
    b.coord2 = w[1];
    b.coord3 = w[2];
    b.prestress = prestress;
    b.bar_count = in.read_int('N', b.bar_count);
    // The card is upper-cased: "x" and "y" read as "X" and "Y".
    std::string letter[1];
    in.reader().read_words('D', letter, 1);
    if (letter[0] == "X") b.steel_type = 3.0f;
    if (letter[0] == "Y") b.steel_type = 2.0f;
  }
}

// Diameter, bar-circle diameter, void, bar area, bars, prestress: one layer
// with a spiral, no shell and no H-section.
void read_round(PositionalReader& in, PropertyValues& p) {
  const std::vector<float> v = in.reals(' ', 6);
  p.width = v[0];
  p.void_diameter = v[2];
  p.bar_group_count = 1;
  BarGroup& b = p.bar_groups[0];
  b.coord2 = v[1];
  b.area = v[3];
  b.bar_count = nearest(v[4]);
  b.prestress = v[5];
  p.shell_thickness = 0.0f;
  p.hpi = 0;
  p.ispti = 1;
  p.icon = 0;
}

// The one pile segment, stored as property set 1. Leaves the pile line to
// the next counted_card.
void read_pile_properties(PositionalReader& in, int ktype) {
  PreModel& m = in.model();
  in.name_part("Pile property line");
  in.comments_then_card(comment_owner::pile_group, true);
  PropertyValues p{};
  p.ktype = ktype;
  if (m.control.nlopt == 1) {
    const std::vector<float> v = in.reals(' ', 6);
    p.length = v[0];
    p.modulus = v[1];
    p.inertia = {v[2], v[2]};
    p.torsion = v[3];
    p.area = v[4];
    p.width = v[5];
    in.comments_then_card(comment_owner::after_linear_groups, true);
    in.hold();
  } else {
    const std::vector<float> v = in.reals(' ', 7);
    p.length = v[0];
    p.matopt = nearest(v[1]);
    in.check_bound("MATOPT", p.matopt, 1, 2);
    if (p.matopt == 1) {
      p.concrete = {v[2], v[5]};
      // Selector 1: mild steel; anything else: prestressing steel.
      const std::size_t kind = nearest(v[6]) == 1 ? 0 : 1;
      p.ksteel = {};
      p.ksteel[kind] = 1;
      p.steel[0][kind] = v[3];
      p.steel[1][kind] = v[4];
      p.steel[0][1 - kind] = 0.0f;
      in.comments_then_card(comment_owner::after_linear_groups, true);
    } else {
      in.comments_then_card(comment_owner::after_linear_groups, true);
      read_curve(in, p.concrete_curve);
      // No standard-curve line selects a steel: the curve is mild steel's.
      p.ksteel = {1, 0, 0, 0};
      in.counted_card();
      read_curve(in, p.steel_curves[0]);
      in.counted_card();
    }
    if (ktype == 2)
      read_square(in, p);
    else
      read_round(in, p);
  }
  m.current = p;
  SilentNotices quiet;
  put_propset(m.property_sets, p, 1, quiet);
  m.property_sets.nseg = 1;
  m.pile.total_length = p.length;
}

// The pile line, the grid with its spacings and multipliers, the missing
// piles; the multiplier row counts come back.
std::array<int, 2> read_pile_group(PositionalReader& in) {
  PreModel& m = in.model();
  in.name_part("Pile line");
  in.counted_card();
  const std::vector<float> v = in.reals(' ', 4);
  m.pile.free_length = v[0];
  m.grid.cycles = nearest(v[1]);
  m.grid.kfix = nearest(v[2]);
  m.grid.pile_s = nearest(v[3]);
  m.pile.cap_elevation = v[0];
  m.pile.axeff = 1.0f;
  m.pile_edit.free_length = m.pile.free_length;
  m.pile_edit.cap_elevation = m.pile.cap_elevation;

  in.name_part("Grid line");
  in.counted_card();
  const std::vector<float> g = in.reals(' ', 2);
  m.grid.npx = nearest(g[0]);
  m.grid.npy = nearest(g[1]);
  in.check_bound("NPX", m.grid.npx, 1, m.limits.maxpil);
  in.check_bound("NPY", m.grid.npy, 1, m.limits.maxpil);
  // Save writes the grid as it stands, and the run stops on a single row.
  if (const auto stop = deck::single_row_stop(m.grid.npx, m.grid.npy)) refuse_read("Grid line", *stop);
  const int npx = m.grid.npx;
  const int npy = m.grid.npy;
  if (npx * npy > 1) read_grid_coordinates(in, npx, npy);
  in.name_part("Multiplier lines");
  in.counted_card();
  const std::vector<float> x = in.reals(' ', npx);
  in.counted_card();
  const std::vector<float> y = in.reals(' ', npy);
  for (int k = 0; k < npx; ++k) m.arrays.pymult(k, 0) = x[static_cast<std::size_t>(k)];
  for (int k = 0; k < npy; ++k) m.arrays.pymult(k, 1) = y[static_cast<std::size_t>(k)];

  in.name_part("Missing piles");
  in.counted_card();
  const int count = first_int(in);
  in.check_bound("number of missing piles", count, 0, npx * npy - 1);
  for (int k = 0; k < count; ++k) {
    in.counted_card();
    const std::vector<float> pair = in.reals(' ', 2);
    const int i = nearest(pair[0]);
    const int j = nearest(pair[1]);
    in.check_bound("missing pile column", i, 1, npx);
    in.check_bound("missing pile row", j, 1, npy);
    for (int q = 0; q < k; ++q)
      if (m.arrays.mspile(0, q) == i && m.arrays.mspile(1, q) == j)
        in.fail("Missing piles: pile position " + std::to_string(i) + ", " + std::to_string(j),
                "is given twice - nothing retrieved");
    m.arrays.mspile(0, k) = i;
    m.arrays.mspile(1, k) = j;
  }
  m.grid.missing = count;

  // The file gives a multiplier for every position; the model holds those
  // of positions with a pile, in order, as the keyed layout does.
  std::array<std::vector<float>, 2> piles{std::vector<float>(static_cast<std::size_t>(npx), static_cast<float>(npy)),
                                          std::vector<float>(static_cast<std::size_t>(npy), static_cast<float>(npx))};
  for (int k = 0; k < count; ++k)
    for (int c = 0; c < 2; ++c) piles[static_cast<std::size_t>(c)][static_cast<std::size_t>(m.arrays.mspile(c, k) - 1)] -= 1.0f;
  std::array<int, 2> rows{};
  for (int c = 0; c < 2; ++c) {
    const auto& at = piles[static_cast<std::size_t>(c)];
    int to = 0;
    for (std::size_t pos = 0; pos < at.size(); ++pos)
      if (at[pos] > 0.01f) m.arrays.pymult(to++, c) = m.arrays.pymult(static_cast<std::int64_t>(pos), c);
    rows[static_cast<std::size_t>(c)] = to;
    for (std::size_t pos = static_cast<std::size_t>(to); pos < at.size(); ++pos) m.arrays.pymult(static_cast<std::int64_t>(pos), c) = 0.0f;
  }

  in.name_part("Iteration line");
  in.counted_card();
  const std::vector<float> it = in.reals(' ', 2);
  m.control.max_iterations = nearest(it[0]);
  m.control.tolerance = it[1];
  return rows;
}

void read_soil(PositionalReader& in) {
  PreModel& m = in.model();
  auto& py = m.arrays.pydata;
  in.name_part("Soil lines");
  in.comments_then_card(comment_owner::soil, true);
  const std::vector<float> v = in.reals(' ', 3);
  m.soil.layers = nearest(v[0]);
  m.soil.average_shear_modulus = v[1];
  m.soil.average_poisson = v[2];
  if (v[2] > 0.5f) {
    // The older form: the third value is the number of layers.
    in.notices().message_box("Trying to read an old file format", "NLAYER set to the third value on the line");
    m.soil.layers = nearest(v[2]);
    m.soil.average_poisson = 0.0f;
  }
  m.grid.piles = m.grid.npx * m.grid.npy - m.grid.missing;
  in.check_bound("number of layers", m.soil.layers, 0, m.limits.soil_layers);

  // Soil lines counted from 1 over all layers: a line whose lateral model
  // is 7 has its curve after the line that follows it.
  int line = 0;
  bool curve_follows = false;
  const auto soil_line = [&](int row) {
    in.counted_card();
    const std::vector<float> values = in.reals(' ', 11);
    for (int c = 0; c < 11; ++c) py(row, c) = values[static_cast<std::size_t>(c)];
    ++line;
    if (curve_follows) {
      UserCurve& u = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(line / 2, 1))];
      for (auto* r : {&u.x_top, &u.y_top, &u.x_bottom, &u.y_bottom}) {
        in.counted_card();
        const std::vector<float> w = in.reals(' ', 10);
        std::copy(w.begin(), w.end(), r->begin());
      }
    }
    curve_follows = nearest(values[10]) == 7;
  };
  float running = 0.0f;
  for (int k = 1; k <= m.soil.layers; ++k) {
    const int top = 2 * k - 2;
    const int bottom = 2 * k - 1;
    soil_line(top);
    soil_line(bottom);
    py(top, 11) = 1.0f;
    py(top, 12) = 1.0f;
    py(bottom, 14) = running;
    py(bottom, 15) = running - py(top, 9);
    py(top, 18) = py(bottom, 15);
    running = py(bottom, 15);
  }

  in.name_part("Tip line");
  in.counted_card();
  const std::vector<float> tip = in.reals(' ', 3);
  std::copy(tip.begin(), tip.end(), m.soil.qz.begin());
  m.soil.tip_soil_model = 1.0f;
}

void read_structure(PositionalReader& in) {
  PreModel& m = in.model();
  PierParameters& p = m.pier;
  in.name_part("Structure line");
  in.comments_then_card(comment_owner::structure, true);
  p = PierParameters{};
  p.columns = in.read_int('N', 0);
  p.column_nodes = in.read_int('C', 0);
  int beam[2] = {0, 0};
  in.read_ints('B', beam);
  p.beam_nodes = beam[0];
  p.cantilever_nodes = beam[1];
  p.column_spacing = in.read_real('S', 0.0f);
  p.height = in.read_real('H', 0.0f);
  p.first_offset = in.read_real('O', 0.0f);
  p.cantilever_length = in.read_real('W', 0.0f);
  int extra[2] = {0, 0};
  in.read_ints('A', extra);
  p.extra_members = extra[0];
  p.extra_property_sets = extra[1];
  m.members.pier_material_option = 1;
  if (p.columns > 0) m.structure.pier = 1;
  in.check_bound("extra members", p.extra_members, 0, m.limits.extra_members);
  // The column, beam and center beam groups before the extra sets.
  in.check_bound("extra member property sets", p.extra_property_sets, 0, m.limits.structure_properties - 4);

  // Groups 2 to P in the file's order are the column, the beam, the center
  // beam and the extra sets: property numbers 2, 4, 5 and 7 + n.
  in.name_part("Member property lines");
  const int last = p.extra_property_sets + 4;
  for (int i = 2; i <= last; ++i) {
    const int number = i == 2 ? 2 : i <= 4 ? i + 1 : i + 3;
    in.counted_card();
    float inertia[2] = {0.0f, 0.0f};
    in.read_reals('I', inertia);
    m.members.slots[static_cast<std::size_t>(number - 1)] = {
        inertia[0], inertia[1], in.read_real('J', 0.0f), in.read_real('A', 0.0f),
        in.read_real('E', 0.0f), in.read_real('G', 0.0f), in.read_real('W', 0.0f)};
  }
  // The connectors: ten thousand times the column's area and first moment
  // of inertia, none of the others, the column's moduli.
  const auto& column = m.members.slots[1];
  m.members.slots[0] = {column[0] * 10000.0f, 0.0f, 0.0f, column[3] * 10000.0f, column[4], column[5], 0.0f};
  normalise_structure(m);

  in.name_part("Extra members");
  const int basic = basic_property_count(m);
  for (int k = 0; k < p.extra_members; ++k) {
    in.counted_card();
    const std::vector<float> ends = in.reals(' ', 2);
    const int i = nearest(ends[0]);
    const int j = nearest(ends[1]);
    in.check_bound("extra member node", i, 1, m.limits.maxnod);
    in.check_bound("extra member node", j, 1, m.limits.maxnod);
    // Property numbers stop at 10; those past the basic groups name an
    // extra set, held as its negative number.
    int prop = std::min(in.read_int('M', 0), m.limits.structure_properties);
    if (prop > basic) prop = basic - prop;
    m.arrays.lmxtra(k, 0) = i;
    m.arrays.lmxtra(k, 1) = j;
    m.arrays.lmxtra(k, 2) = prop;
    forget_extra_member_places(m, k);
  }
}

void read_cap_and_springs(PositionalReader& in) {
  PreModel& m = in.model();
  in.name_part("Cap line");
  in.counted_card();
  m.cap.e = in.read_real('E', m.cap.e);
  m.cap.u = in.read_real('U', m.cap.u);
  m.cap.t = in.read_real('T', m.cap.t);
  m.cap.w = in.read_real('W', m.cap.w);
  m.cap.own_thickness_cells = 0;

  in.name_part("Springs");
  clear_load_list(m.load_list);
  in.counted_card();
  const int count = first_int(in);
  in.check_bound("number of springs", count, 0, m.limits.maxnod);
  m.counts.springs = count;
  for (int k = 0; k < count; ++k) {
    in.counted_card();
    const int node = first_int(in);
    in.check_bound("spring node", node, 1, m.limits.maxnod);
    SixValues s{};
    const float all = in.read_real('A', 0.0f);
    if (all != 0.0f)
      s.fill(all);
    else
      in.read_reals('S', s);
    put_node_spring(m.load_list, node, s, PutMode::add, in.notices());
  }
}

}  // namespace

bool has_pile_header(std::istream& in) {
  in.clear();
  in.seekg(0);
  SilentEcho echo;
  FreeFormatReader reader(in, echo, pre_reader_options());
  const bool found = reader.find_section("PILE  ");
  in.clear();
  in.seekg(0);
  return found;
}

ReadOutcome read_old_input_file(std::istream& stream, std::string_view file_name, PreModel& m, Notices& notices) {
  ReadOutcome out;
  stream.clear();
  stream.seekg(0);
  PositionalReader in(stream, m, notices);
  in.set_end_message("The input file ends before its loads");
  try {
    read_titles(in, file_name);
    const int ktype = read_print_and_control(in);
    read_pile_properties(in, ktype);
    out.py_multiplier_row_counts = read_pile_group(in);
    read_soil(in);
    in.name_part("Batter lines");
    read_batter_section(in, m.grid.piles);
    in.counted_card();  // the line after the batter list
    read_structure(in);
    read_cap_and_springs(in);
    in.name_part("Loads");
    read_load_lines(in);
  } catch (const ReadFailure& f) {
    out.ok = false;
    out.failure = f;
    return out;
  } catch (const ValueBeyondStore& refused) {
    out.ok = false;
    out.failure = refusal_of(refused);
    return out;
  }
  out.dropped_load_lines = in.dropped_load_lines();
  // The layout generated last is left alone: the first generation records
  // where the loads, springs and extra members of this file stand.
  m.model_present = true;
  return out;
}

}  // namespace zandor::pre_model
