/*
 * Reads the input lines of a property group into the model's current PropertyValues, and also
 * reads load lines, batter lines and pile grid spacings. read_property_lines first resets the
 * current values and reads the K= shape. It then reads either the linear stiffness values or the
 * material option and curves, and passes the cross-section to read_rectangular (K=2), read_round
 * (K=1) or read_h_section (K=3, or any shape with I=1). Each counted_card call moves on to the
 * next input line, so the order of the calls must follow the line layout of the deck. Load lines
 * are spread over their node and case ranges into the model's load list, and reading stops at a
 * line whose first node is 0.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/model_from_deck.h"

namespace zandor::pre_model {

namespace {

// Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3.
int nearest(float v) { return static_cast<int>(std::lround(v)); }

// Count (first value) then that many values after the key; the next line
// holds the other row of the curve from column 1.
void read_curve(InputFileReader& in, char key, MaterialCurve& curve, float* yield) {
  const int n = in.read_int(key, 0);
  // The count is checked before it is used, so the copies below stay inside the fixed stress and
  // strain arrays.
  in.check_bound("curve points", n, 0, MaterialCurve::max_points);
  curve.points = n;
  // With fewer than 2 points no values are read and the reader stays on the current line, but
  // points still records n.
  if (n < 2) return;
  // n + 1 values are read because the first one is the count itself: for C=3 followed by a, b, c,
  // the stresses are a, b, c.
  const std::vector<float> first = in.reals(key, n + 1);
  std::copy(first.begin() + 1, first.end(), curve.stresses.begin());
  in.counted_card();
  const std::vector<float> second = in.reals(' ', n);
  std::copy(second.begin(), second.end(), curve.strains.begin());
  // Only steel curves pass yield, and the value it holds is the default when Y= is absent.
  if (yield != nullptr) *yield = in.read_real('Y', *yield);
}

void read_h_section(InputFileReader& in, PropertyValues& p) {
  // R= is read on the current line and the section sizes on the next.
  p.h_orientation = in.read_int('R', p.h_orientation);
  in.counted_card();
  p.h_designation = in.read_real('U', 0.0f);
  p.h_depth = in.read_real('D', p.h_depth);
  p.h_web_thickness = in.read_real('W', p.h_web_thickness);
  p.h_flange_width = in.read_real('B', p.h_flange_width);
  p.h_flange_thickness = in.read_real('F', p.h_flange_thickness);
  // For a K=3 shape the depth falls back to 10 when it is not positive, and it also becomes the
  // width.
  if (p.ktype == 3) {
    if (p.h_depth <= 0.0f) p.h_depth = 10.0f;
    p.width = p.h_depth;
  }
}

void read_rectangular(InputFileReader& in, PropertyValues& p) {
  // A rectangle always has icon 0, whatever an earlier group set.
  p.icon = 0;
  p.width = in.read_real('W', p.width);
  p.depth = in.read_real('D', 0.0f);
  p.void_diameter = in.read_real('V', p.void_diameter);
  p.istnopt = in.read_int('N', p.istnopt);
  // Any N= other than 2 becomes 1 and takes a single P= prestress from this line; only N=2 reads
  // bar groups from the lines that follow.
  if (p.istnopt != 2) {
    p.istnopt = 1;
    p.bar_groups[0].prestress = in.read_real('P', p.bar_groups[0].prestress);
    return;
  }
  in.counted_card();
  p.bar_group_count = in.read_int('G', p.bar_group_count);
  // The bound is checked before the loop indexes the fixed bar_groups array.
  in.check_bound("bar groups", p.bar_group_count, 0, PropertyValues::max_bar_groups);
  p.hpi = in.read_int('I', p.hpi);
  for (int g = 0; g < p.bar_group_count; ++g) {
    in.counted_card();
    BarGroup& b = p.bar_groups[static_cast<std::size_t>(g)];
    // Each group line starts with four unkeyed values: area, two coordinates and prestress.
    const std::vector<float> v = in.reals(' ', 4);
    b.area = v[0];
    b.coord2 = v[1];
    b.coord3 = v[2];
    b.prestress = v[3];
    b.bar_count = in.read_int('N', b.bar_count);
    // D= is read as a word, so only the exact text 2 or 3 sets the steel type; any other word
    // leaves the value unchanged.
    std::string word[1];
    in.reader().read_words('D', word, 1);
    if (word[0] == "2") b.steel_type = 2.0f;
    if (word[0] == "3") b.steel_type = 3.0f;
  }
}

void read_round(InputFileReader& in, PropertyValues& p) {
  p.width = in.read_real('D', p.width);
  p.bar_group_count = in.read_int('L', 0);
  // The layer count is bounded before the loop indexes bar_groups.
  in.check_bound("reinforcement layers", p.bar_group_count, 0, PropertyValues::max_bar_groups);
  p.void_diameter = in.read_real('V', p.void_diameter);
  p.shell_thickness = in.read_real('H', p.shell_thickness);
  p.hpi = in.read_int('I', p.hpi);
  p.ispti = in.read_int('T', 1);
  p.icon = in.read_int('C', 0);
  Notices& notices = in.notices();
  for (int g = 0; g < p.bar_group_count; ++g) {
    in.counted_card();
    BarGroup& b = p.bar_groups[static_cast<std::size_t>(g)];
    const std::vector<float> v = in.reals(' ', 2);
    // The bar-size form is told by its N=, so a layer of 0 bars stays one.
    if (!in.has_key('N')) {
      // Without N=, the two values are prestress and bar count, and D= and A= give the diameter
      // and the area.
      b.prestress = v[0];
      b.bar_count = nearest(v[1]);
      b.coord2 = in.read_real('D', b.coord2);
      b.area = in.read_real('A', b.area);
      continue;
    }
    notices.message_box("Cover and Standard Bar input not suppoted", "Input converted to area and diameter");
    // With N=, the first value is the bar count; coord2 becomes the width less twice the cover and
    // one bar diameter, so D=24, C=2 and a bar diameter of 1 give 19.
    b.bar_count = nearest(v[0]);
    const int size = in.read_int('N', 0);
    // area enters with the layer's current value and comes back filled in by
    // check_standard_bar_cover.
    float area = b.area;
    float diameter = 0.0f;
    if (!check_standard_bar_cover(size, in.model().control.units_code, area, diameter))
      in.fail("Bar size " + std::to_string(size) + " of a reinforcement layer", "is not a standard bar - nothing retrieved");
    const float cover = in.read_real('C', 0.0f);
    b.area = area;
    b.coord2 = p.width - 2.0f * cover - diameter;
    b.prestress = 0.0f;
  }
  // A C= of 0 or less means there is no confinement line to read.
  if (p.icon <= 0) return;
  in.counted_card();
  p.confinement_yield = in.read_real('Y', p.confinement_yield);
  p.confinement_spacing = in.read_real('S', p.confinement_spacing);
  // A standard bar size stands for its diameter, as the engine takes it.
  if (in.has_key('N')) {
    const int size = in.read_int('N', 0);
    float area = 0.0f;
    float diameter = 0.0f;
    if (!check_standard_bar_cover(size, in.model().control.units_code, area, diameter))
      in.fail("Bar size " + std::to_string(size) + " of a confinement line", "is not a standard bar - nothing retrieved");
    p.confinement_bar_diameter = diameter;
  } else {
    p.confinement_bar_diameter = in.read_real('D', p.confinement_bar_diameter);
  }
  // These checks only warn, and the values stay as they were read.
  if (p.confinement_yield <= 0.0f)
    notices.message_box("Confinement option chosen but no Yield Stress", "For Shear Steel - Data May be Bad, Check");
  if (p.confinement_spacing <= 0.0f)
    notices.message_box("Confinement option chosen but Shear Reinforcement",
                        "Spacing NOT specified - Data May be Bad, Check");
  if (p.confinement_bar_diameter <= 0.0f)
    notices.message_box("Confinement option chosen but Shear Reinforcement",
                        "Bar Diameter NOT specified - Data May be Bad, Check");
}

}  // namespace

void read_property_lines(InputFileReader& in, GroupMode mode, int number, int material_option) {
  PreModel& m = in.model();
  PropertyValues& p = m.current;
  const bool pile = mode == GroupMode::pile_segment;
  // The owner number ties the comments read after this line to this segment or property.
  const std::int32_t owner = (pile ? comment_owner::pile_segment_base : comment_owner::structure_property_base) + number;
  // Lengths are scaled by 12 under the mixed units option: L=10 is stored as 120.
  const float length_factor = in.mixed() ? 12.0f : 1.0f;

  // Each group stands alone: nothing of the group before (its bar groups,
  // curves or H-section) slips into a group that does not mention it.
  p = PropertyValues{};
  in.counted_card();
  p.ktype = in.read_int('K', 1);
  if (p.ktype < 1 || p.ktype > 3)
    in.fail("The pile shape MUST be defined", "(KTYPE on the pile property line: K= " + std::to_string(p.ktype) + ")");

  // With material option 1, only stiffness values are read, and the method returns before any
  // material or section lines.
  if (material_option == 1) {
    // Only a pile segment's: a member's single line is taken from the deck.
    if (in.has_key('L')) p.length = in.read_real('L', 0.0f) * length_factor;
    p.modulus = in.read_real('E', p.modulus);
    in.read_reals('I', p.inertia);
    p.torsion = in.read_real('J', p.torsion);
    p.shear_modulus = in.read_real('G', 0.0f);
    p.area = in.read_real('A', p.area);
    if (p.ktype == 1) {
      p.width = in.read_real('D', p.width);
    } else {
      p.width = in.read_real('W', p.width);
      p.depth = in.read_real('D', 0.0f);
    }
    // The comments after a linear group's line are its own.
    in.comments_then_card(owner, false);
    in.hold();
    return;
  }

  // Only a pile segment has a length L= on a nonlinear group.
  if (pile && in.has_key('L')) p.length = in.read_real('L', 0.0f) * length_factor;
  p.matopt = in.read_int('M', p.matopt);
  if (p.matopt == 1) {
    in.read_reals('C', p.concrete);
    // Both steel rows are packed into one 8-value buffer, so a single S= list fills row 0 and then
    // row 1, with the current values as defaults; a steel counts as present (ksteel 1) when its
    // row 0 value is not zero.
    float steel[8];
    for (int k = 0; k < 4; ++k) {
      steel[k] = p.steel[0][static_cast<std::size_t>(k)];
      steel[4 + k] = p.steel[1][static_cast<std::size_t>(k)];
    }
    in.read_reals('S', steel);
    for (std::size_t k = 0; k < 4; ++k) {
      p.steel[0][k] = steel[k];
      p.steel[1][k] = steel[4 + k];
      p.ksteel[k] = p.steel[0][k] != 0.0f ? 1 : 0;
    }
  } else {
    // With other material options, S= gives the ksteel flags directly.
    in.read_ints('S', p.ksteel);
  }

  in.comments_then_card(owner, true);
  // Option 2 reads the concrete curve on the current line, then one line for each steel whose
  // ksteel is 1, keyed '1' to '4'; each steel's Y= goes into its steel[0] value.
  if (p.matopt == 2) {
    read_curve(in, 'C', p.concrete_curve, nullptr);
    for (int j = 0; j < 4; ++j) {
      if (p.ksteel[static_cast<std::size_t>(j)] != 1) continue;
      in.counted_card();
      read_curve(in, static_cast<char>('1' + j), p.steel_curves[static_cast<std::size_t>(j)],
                 &p.steel[0][static_cast<std::size_t>(j)]);
    }
    // Moves past the last curve line to the section line.
    in.counted_card();
  }

  if (p.ktype == 2) read_rectangular(in, p);
  if (p.ktype == 1) read_round(in, p);
  // Round and rectangular shapes with I=1 have their H-section data on a new line, while K=3 reads
  // it on the current line.
  if (p.hpi == 1 && p.ktype != 3) in.counted_card();
  if (p.ktype == 3 || p.hpi == 1) read_h_section(in, p);
}

bool put_load_line(const LoadLineValues& line, std::string_view section, bool mixed, PreModel& m, Notices& notices) {
  const std::array<int, 3>& nodes = line.nodes;
  check_read_bound(section, "load node", nodes[0], 1, m.limits.maxnod);
  std::vector<int> cases;
  // A listed case set takes precedence when its first value is above 0, and the list ends at its
  // first 0.
  if (line.listed[0] > 0) {
    for (int c : line.listed) {
      if (c == 0) break;
      cases.push_back(c);
    }
  } else {
    const std::array<int, 3>& range = line.range;
    // The first case is at least 1, the last defaults to the first when below 1, and the step is
    // at least 1: L=1,5,2 gives 1, 3 and 5, and L=2,0,0 gives only 2.
    const int first = std::max(range[0], 1);
    const int last = range[1] < 1 ? first : range[1];
    const int step = std::max(range[2], 1);
    for (long long c = first; c <= last; c += step) cases.push_back(static_cast<int>(c));
  }
  // The engine stops on a case it has no column for: such a line is
  // dropped and counted for the warning.
  if (std::any_of(cases.begin(), cases.end(), [&](int c) { return c < 1 || c > m.control.load_cases; })) return false;
  SixValues f = line.forces;
  // Only the moment components 3 to 5 are scaled under the mixed option.
  for (int k = 3; k < 6; ++k) f[static_cast<std::size_t>(k)] *= mixed ? 12.0f : 1.0f;
  // Nodes follow the same range rule as cases; the loop counter is long long so that n += step
  // cannot overflow int.
  const int last = nodes[1] < 1 ? nodes[0] : nodes[1];
  check_read_bound(section, "load node", last, 1, m.limits.maxnod);
  const int step = std::max(nodes[2], 1);
  for (int c : cases)
    for (long long n = nodes[0]; n <= last; n += step) {
      const auto node = static_cast<std::int32_t>(n);
      // A full list would refuse every further entry with a box of its own.
      if (!find_load_entry(m.load_list, c, node) && m.load_list.count() >= m.load_list.capacity)
        fail_read("LOAD: more loads than the list holds (" + std::to_string(m.load_list.capacity) + ")",
                  "Nothing was retrieved");
      // Add mode makes repeated lines for the same case and node sum up.
      put_node_load(m.load_list, c, node, f, PutMode::add, notices);
    }
  return true;
}

void read_load_lines(InputFileReader& in) {
  for (int line = 0; line < 999999; ++line) {
    in.comments_then_card(comment_owner::loads, false);
    LoadLineValues v;
    in.read_ints(' ', v.nodes);
    // A first node of 0 ends the load section.
    if (v.nodes[0] == 0) return;
    in.read_ints('L', v.range);
    in.read_ints('C', v.listed);
    in.read_reals('F', v.forces);
    // A refused line is counted rather than stopping the read.
    if (!put_load_line(v, in.section(), in.mixed(), in.model(), in.notices())) ++in.dropped_load_lines();
  }
}

void read_batter_section(InputFileReader& in, int piles) {
  std::vector<deck::BatterLine> lines;
  // The line that ends the section is kept in the list, and its X, Y and C are not read.
  do {
    deck::BatterLine l;
    in.card();
    in.read_ints(' ', l.range);
    in.read_ints('P', l.piles);
    if (!l.ends_section()) {
      l.x = in.reader().read_real('X', 0.0);
      l.y = in.reader().read_real('Y', 0.0);
      l.corner = in.reader().read_real('C', 0.0);
    }
    lines.push_back(l);
  } while (!lines.back().ends_section());
  take_batter(lines, piles, in.section(), in.model(), in.notices());
}

void read_grid_coordinates(InputFileReader& in, int npx, int npy) {
  PreModel& m = in.model();
  const auto read_list = [&](ModelTable<float>& a, int n, const char* what) {
    in.counted_card();
    // The list's line is used up even when n is below 2 and nothing is read from it.
    if (n < 2) return;
    const std::vector<float> v = in.reals(' ', n - 1);
    // The negated test also refuses a NaN first spacing.
    if (!(v[0] > 0.0f)) {
      in.fail(std::string("PILE: the first ") + what + " spacing is " + std::to_string(v[0]),
              "it must be above 0 - nothing retrieved");
    }
    // A zero spacing repeats the one before it: 5, 0, 6 gives 5, 5, 6.
    for (int k = 0; k < n - 1; ++k) a(k, 0) = v[static_cast<std::size_t>(k)] != 0.0f ? v[static_cast<std::size_t>(k)] : a(k - 1, 0);
  };
  read_list(m.arrays.pspacx, npx, "X");
  read_list(m.arrays.pspacy, npy, "Y");
}

}  // namespace zandor::pre_model
