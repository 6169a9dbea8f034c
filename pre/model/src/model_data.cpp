/*
 * Sizes, resets and rebuilds the pre-processor's model. model_table_shapes derives each named
 * table's rows and columns from the model's limits, and size_model_tables looks every table up
 * there by name, so the limits must be set before sizing. reset_model then clears counts, options
 * and geometry. model_at_start chains limits, sizing, reset and print switches into a new model,
 * which start_fresh_model moves over an existing one.
 */
#include "zandor/pre_model/model_data.h"

#include "zandor/deck/model_stops.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <utility>


namespace zandor::pre_model {

// Only grows the list, to count - 1 entries, with new entries at 0; it never shrinks. For count 4
// and a list of 1, it becomes 3 long; a count of 0 or 1 leaves it alone.
void hold_bearings(BearingPositions& b, std::int32_t count) {
  if (count > 1 && std::cmp_greater(count - 1, b.size())) b.resize(static_cast<std::size_t>(count - 1), 0.0f);
}

int CommentLines::count_for(std::int32_t owner) const {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const CommentLine& c) { return c.owner == owner; }));
}

// p2 is the pile limit squared. RMCAP has a row per pile and two columns per pile.
std::vector<TableShape> model_table_shapes(const ModelLimits& l) {
  const std::int32_t p = l.maxpil;
  const std::int32_t p2 = p * p;
  return {
      {"XYZ", l.maxnod, 3},
      {"ID", l.maxnod, 6},
      {"ELEM", l.maxelm, 11},
      {"LOAD", l.maxnod, 6},
      {"SXYZ", l.maxnod, 2},
      {"PSPACX", p, 1},
      {"PSPACY", p, 1},
      {"RMCAP", p, 2 * p},
      {"LRMCAP", p2, 2},
      {"LTHCAP", p2, 2},
      {"THCAP", p2, 1},
      {"BPAD", p2, 1},
      {"COLAY", 3 * l.soil_layers, 4},
      {"LMXTRT", 6, l.extra_members},
      {"LMXTRA", l.extra_members, 5},
      {"PYMULT", p, 2},
      {"MSPILE", 2, p2},
      {"PYDATA", l.pydata_rows, l.pydata_columns},
      {"BATTER", p2, 2},
      {"XYCBAT", p2, 3},
      {"LDSPRT", 9, l.load_list_capacity},
      {"LDSPRI", l.load_list_capacity, 3},
      {"ICAP", l.cap_grid, l.cap_grid},
      {"IBEAM", 3, l.ibeam_capacity},
      {"PGEO", p2, 2},
      {"PTABLE", p2, 7},
      {"RWDATA", l.rwdata_rows, l.rwdata_columns},
      {"PRLD", l.prld_rows, 2},
  };
}

// Every table is replaced by a new one of its shape, so earlier contents are lost.
void size_model_tables(PreModel& m) {
  const std::vector<TableShape> shapes = model_table_shapes(m.limits);
  // Each name must be in the shapes list; the assert stops a debug build on a name that is not.
  const auto table = [&]<class T>(std::string_view name, ModelTable<T>& t) {
    const auto s = std::find_if(shapes.begin(), shapes.end(), [&](const TableShape& x) { return x.name == name; });
    assert(s != shapes.end());
    t = ModelTable<T>(s->rows, s->columns);
  };
  ModelArrays& a = m.arrays;
  table("XYZ", a.xyz);
  table("ID", a.id);
  table("ELEM", a.elem);
  table("LOAD", a.load);
  table("SXYZ", a.sxyz);
  table("PSPACX", a.pspacx);
  table("PSPACY", a.pspacy);
  table("RMCAP", a.rmcap);
  table("LRMCAP", a.lrmcap);
  table("LTHCAP", a.lthcap);
  table("THCAP", a.thcap);
  table("BPAD", a.bpad);
  table("COLAY", a.colay);
  table("LMXTRT", a.lmxtrt);
  // Sized with LMXTRT: one row per extra member, one flag for each of its two ends.
  m.extra_end_recorded = ModelTable<std::uint8_t>(m.limits.extra_members, 2);
  table("LMXTRA", a.lmxtra);
  table("PYMULT", a.pymult);
  table("MSPILE", a.mspile);
  table("PYDATA", a.pydata);
  table("BATTER", a.batter);
  table("XYCBAT", a.xycbat);
  table("ICAP", a.icap);
  table("IBEAM", a.ibeam);
  table("PGEO", a.pgeo);
  table("PTABLE", a.ptable);
  table("RWDATA", a.rwdata);
  table("PRLD", a.prld);
  // LDSPRT and LDSPRI, its values and keys in the store's account, bound
  // the list; its entries take room as they come.
  m.load_list.entries.clear();
  m.load_list.capacity = m.limits.load_list_capacity;
}

// A code that is not finite, or that rounds outside 1 to 5, shows as 1; 2.6 rounds to 3, and 7
// gives 1.
int shown_tip_soil_model(float code) {
  if (!std::isfinite(code)) return 1;
  const long type = std::lround(code);
  return type >= 1 && type <= 5 ? static_cast<int>(type) : 1;
}

// A positive flag also resets counts, options, grid, pile, cap, soil, pier, members and section
// data. Any flag clears model_present and zeroes XYZ, ID and ELEM, while the other tables keep
// their contents.
void reset_model(PreModel& m, int flag) {
  if (flag > 0) {
    m.counts.nodes = 0;
    m.counts.equations = 0;
    m.counts.piles = 0;
    m.counts.cap_pier_nodes = 0;
    m.counts.elements = 0;
    m.counts.springs = 0;

    m.control.max_iterations = new_model_iterations;
    m.control.summary_output = 1;
    m.control.load_cases = 0;
    m.control.units_code = UnitsOption::kips_inches;
    m.control.tolerance = new_model_tolerance;
    m.control.nlopt = 3;

    m.texts.file_name.clear();
    m.carried_sections.clear();  // a new model has no engine-only sections of an old file
    m.engine_only = EngineOnlyValues{};
    m.in_full.clear();

    m.grid.cycles = 0;
    m.grid.kfix = 0;
    m.grid.pile_s = 5;
    m.grid.npx = 1;
    m.grid.npy = 1;
    m.grid.piles = 0;

    m.pile.total_length = 0.0f;
    m.pile.free_length = 0.0f;

    m.cap.e = 0.0f;
    m.cap.u = 0.0f;
    m.cap.t = 0.0f;
    m.cap.w = 0.0f;

    m.soil.iflex = 0;
    m.soil.itip = 0;
    m.soil.layers = 0;
    m.soil.tstif = 0.0f;
    m.soil.average_shear_modulus = 0.0f;
    m.soil.average_poisson = 0.0f;
    m.soil.qz = {};

    m.pier.column_spacing = 0.0f;
    m.pier.height = 0.0f;
    m.pier.first_offset = 0.0f;
    m.pier.cantilever_length = 0.0f;
    m.pier.columns = 0;
    m.pier.column_nodes = 3;
    m.pier.beam_nodes = 2;
    m.pier.cantilever_nodes = 2;
    m.pier.extra_members = 0;
    m.pier.extra_property_sets = 0;

    // At most 20 member slots are cleared, and none when the limit is 0 or negative.
    const auto used_slots = static_cast<std::size_t>(std::clamp(m.limits.structure_properties, 0, 20));
    std::fill_n(m.members.slots.begin(), used_slots, std::array<float, 7>{});

    m.cap_valid = false;

    m.current.concrete_curve.strains.fill(0.0f);
    m.current.concrete_curve.stresses.fill(0.0f);
    // All ten bar groups are emptied, but each keeps a count of 1 bar, and one group counts as in
    // use.
    for (std::size_t g = 0; g < 10; ++g) {
      BarGroup& b = m.current.bar_groups[g];
      b.area = 0.0f;
      b.coord2 = 0.0f;
      b.coord3 = 0.0f;
      b.bar_count = 1;
    }
    m.current.bar_group_count = 1;
  }
  m.model_present = false;
  ModelArrays& a = m.arrays;
  std::fill(a.xyz.data.begin(), a.xyz.data.end(), 0.0f);
  std::fill(a.id.data.begin(), a.id.data.end(), 0);
  std::fill(a.elem.data.begin(), a.elem.data.end(), 0);
}

// The limits must come before the tables are sized, and the sizing before the reset, since the
// reset fills tables of the new shapes.
std::unique_ptr<PreModel> model_at_start(const PreModel& like) {
  // On the heap: the model is too large for the stack.
  auto fresh = std::make_unique<PreModel>();
  fresh->limits = like.limits;
  fresh->units = like.units;
  fresh->structure.nodes_per_pile = like.structure.nodes_per_pile;
  size_model_tables(*fresh);
  reset_model(*fresh, 1);
  fresh->print.fill(0);
  return fresh;
}

// The reset sets kips and inches, so the caller's units option is put back before the move
// replaces the rest of m.
void start_fresh_model(PreModel& m) {
  auto fresh = model_at_start(m);
  fresh->control.units_code = m.control.units_code;
  m = std::move(*fresh);
}

// Clears both end flags of extra member k; k must be a row of the sized table.
void forget_extra_member_places(PreModel& m, std::int32_t k) {
  for (int end = 0; end < 2; ++end) m.extra_end_recorded(k, end) = 0;
}

// The soil counts as given when the file had a soil section or the model holds layers.
bool piles_alone(const PreModel& m) {
  return deck::piles_alone(m.soil.iflex, m.engine_only.soil_section_given || m.soil.layers > 0,
                           m.structure.column_analysis == 1);
}

}  // namespace zandor::pre_model
