#include "zandor/pre_model/model_data.h"

#include <algorithm>
#include <cmath>

#include "zandor/pre_model/named_work_store.h"

namespace zandor::pre_model {

int CommentLines::count_for(std::int32_t owner) const {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const CommentLine& c) { return c.owner == owner; }));
}

namespace {

template <class T>
ArrayView<T> carve(NamedWorkStore& store, std::string_view name, std::int32_t rows, std::int32_t columns);

template <>
ArrayView<float> carve(NamedWorkStore& store, std::string_view name, std::int32_t rows, std::int32_t columns) {
  const std::int32_t start = store.defin_int4(name, rows, columns);
  return {store.floats(start, std::int64_t{rows} * columns), rows, columns};
}

template <>
ArrayView<std::int32_t> carve(NamedWorkStore& store, std::string_view name, std::int32_t rows,
                              std::int32_t columns) {
  const std::int32_t start = store.defin_int4(name, rows, columns);
  return {store.ints(start, std::int64_t{rows} * columns), rows, columns};
}

}  // namespace

ModelArrays carve_model_arrays(NamedWorkStore& store, const ModelLimits& l) {
  const std::int32_t p = l.maxpil;
  const std::int32_t p2 = p * p;
  ModelArrays a;
  // The order fixes every start word; it must not change.
  a.xyz = carve<float>(store, "XYZ", l.maxnod, 3);
  a.id = carve<std::int32_t>(store, "ID", l.maxnod, 6);
  a.elem = carve<std::int32_t>(store, "ELEM", l.maxelm, 11);
  a.load = carve<float>(store, "LOAD", l.maxnod, 6);
  a.sxyz = carve<float>(store, "SXYZ", l.maxnod, 2);
  a.pspacx = carve<float>(store, "PSPACX", p, 1);
  a.pspacy = carve<float>(store, "PSPACY", p, 1);
  a.rmcap = carve<float>(store, "RMCAP", p, 2 * p);
  a.lrmcap = carve<std::int32_t>(store, "LRMCAP", p2, 2);
  a.lthcap = carve<std::int32_t>(store, "LTHCAP", p2, 2);
  a.thcap = carve<float>(store, "THCAP", p2, 1);
  a.bpad = carve<float>(store, "BPAD", p2, 1);
  a.colay = carve<float>(store, "COLAY", 3 * l.soil_layers, 4);
  a.lmxtrt = carve<float>(store, "LMXTRT", 6, l.extra_members);
  a.lmxtra = carve<std::int32_t>(store, "LMXTRA", l.extra_members, 5);
  a.pymult = carve<float>(store, "PYMULT", p, 2);
  a.mspile = carve<std::int32_t>(store, "MSPILE", 2, p2);
  a.pydata = carve<float>(store, "PYDATA", l.pydata_rows, l.pydata_columns);
  a.batter = carve<float>(store, "BATTER", p2, 2);
  a.xycbat = carve<float>(store, "XYCBAT", p2, 3);
  a.ldsprt = carve<float>(store, "LDSPRT", 9, l.load_list_capacity);
  a.ldspri = carve<std::int32_t>(store, "LDSPRI", l.load_list_capacity, 3);
  a.icap = carve<std::int32_t>(store, "ICAP", l.cap_grid, l.cap_grid);
  a.ibeam = carve<std::int32_t>(store, "IBEAM", 3, l.ibeam_capacity);
  a.pgeo = carve<float>(store, "PGEO", p2, 2);
  a.ptable = carve<float>(store, "PTABLE", p2, 7);
  a.rwdata = carve<float>(store, "RWDATA", l.rwdata_rows, l.rwdata_columns);
  a.prld = carve<float>(store, "PRLD", l.prld_rows, 2);
  return a;
}

void carve_model(PreModel& m, NamedWorkStore& store) {
  m.arrays = carve_model_arrays(store, m.limits);
  m.load_list = LoadSpringList{m.arrays.ldsprt, m.arrays.ldspri, 0, m.limits.load_list_capacity};
}

int shown_tip_soil_model(float code) {
  if (!std::isfinite(code)) return 1;
  const long type = std::lround(code);
  return type >= 1 && type <= 5 ? static_cast<int>(type) : 1;
}

void reset_model(PreModel& m, int flag) {
  if (flag > 0) {
    m.counts.nodes = 0;
    m.counts.equations = 0;
    m.counts.piles = 0;
    m.counts.cap_pier_nodes = 0;
    m.counts.elements = 0;
    m.counts.springs = 0;

    m.control.max_iterations = 50;
    m.control.summary_output = 1;
    m.control.load_cases = 0;
    m.control.units_code = 0;
    m.control.tolerance = 1.0f;
    m.control.nlopt = 3;

    m.texts.file_name.clear();
    m.carried_sections.clear();  // a new model has no engine-only sections of an old file
    m.engine_only = EngineOnlyValues{};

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

    const auto used_slots = static_cast<std::size_t>(std::clamp(m.limits.structure_properties, 0, 20));
    std::fill_n(m.members.slots.begin(), used_slots, std::array<float, 7>{});

    m.cap_valid = false;

    m.current.concrete_curve.strains.fill(0.0f);
    m.current.concrete_curve.stresses.fill(0.0f);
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
  const ModelArrays& a = m.arrays;
  zero_array(a.xyz.data, m.limits.maxnod, 3);
  zero_array(a.id.data, m.limits.maxnod, 6);
  zero_array(a.elem.data, m.limits.maxelm, 11);
}

}  // namespace zandor::pre_model
