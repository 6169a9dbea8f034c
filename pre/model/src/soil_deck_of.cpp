#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <span>

#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/typed_value.h"

#include "comment_card.h"
#include "mixed_units.h"

namespace zandor::pre_model {

namespace {

// A layer's model code held as a real (lateral 1 to 7, axial 1 to 5,
// torsional 1 to 2), as the engine takes it from the number saved; 0 for
// one it stops on.
int code_of(float v, int last) { return deck::soil_model_code(typed_value(v), last).value_or(0); }

// A line of values as Save writes them.
deck::SoilValuesLine values_line(std::span<const double> values) {
  deck::SoilValuesLine line;
  line.values.assign(values.begin(), values.end());
  return line;
}

// A line of 10 values of a curve, in full where the file gave them so.
deck::SoilValuesLine curve_line(const PreModel& m, ValuePlace place, int row, const std::array<float, 10>& values) {
  std::array<double, 10> v{};
  for (std::size_t c = 0; c < v.size(); ++c) v[c] = m.in_full.written(place, row, static_cast<int>(c), values[c]);
  return values_line(v);
}

// How the engine takes a layer value of the mixed form into the model's
// units, as the writer's factor gives it (a length, x 12 read, / 12
// written).
FileUnit mixed_unit(bool mixed, int pos, int lateral) {
  if (!mixed) return {};
  const float f = soil_mixed_factor(pos, lateral);
  return f >= 1.0f ? FileUnit{f, true} : FileUnit{std::round(1.0 / f)};
}

// A layer's own key, in full where the file gave it so.
std::optional<double> layer_key(const PreModel& m, const GivenReal& v, int layer, int column, FileUnit unit) {
  if (!v.given) return std::nullopt;
  return m.in_full.written(ValuePlace::soil_layer_keys, layer, column, v.value, unit);
}

}  // namespace

float soil_mixed_factor(int pos, int lateral) {
  switch (pos) {
    case 2:
      return mixed_form::pounds;
    case 3:
      return mixed_form::pcf;
    case 4:
    case 9:
    case 15:
    case 19:
      return mixed_form::psf;
    case 6:
      return lateral == 5 || lateral == 6 ? mixed_form::psf : 1.0f;
    case 10:
    case 20:
    case 21:
    case 22:
      return 1.0f / mixed_form::feet;
    default:
      return 1.0f;
  }
}

void clean_soil_layer_record(std::array<float, 22>& r, int line, bool cap_on_soil) {
  const auto at = [&](int pos) -> float& { return r[static_cast<std::size_t>(pos - 1)]; };
  const int lateral = code_of(at(11), 7);
  const int axial = code_of(at(12), 5);
  const int torsional = code_of(at(13), 2);
  if (lateral < 1 || lateral > 7 || axial < 1 || axial > 5) return;

  std::array<bool, 7> keep{};  // positions 1 to 6, from index 1
  const auto keep_all = [&](std::initializer_list<int> ps) {
    for (int p : ps) keep[static_cast<std::size_t>(p)] = true;
  };
  switch (lateral) {
    case 1:
    case 2:
      keep_all({1, 2, 3});
      if (axial == 3) keep_all({4});
      break;
    case 3:
      keep_all({4, 5, 6});
      if (axial == 2) keep_all({3});
      break;
    case 4:
      keep_all({3, 4, 5});
      break;
    case 5:
      keep_all({2, 3, 4, 5, 6});
      break;
    case 6:
      keep_all({3, 4, 5, 6});
      break;
    default:
      if (axial == 2 || axial == 3) keep_all({3});
      break;
  }
  // The unit weight stays whatever the models: the engine sums it into the
  // overburden of every layer below.
  keep[3] = true;
  if (cap_on_soil) keep_all({1, 2, 3, 4});
  for (int p = 1; p <= 6; ++p)
    if (!keep[static_cast<std::size_t>(p)]) at(p) = 0.0f;

  // Poisson's ratio (position 8) stays with the hyperbolic torsion model
  // whatever the axial model: the engine reads it from every layer, and a
  // value the file gave must not vanish from it unseen.
  if (axial >= 2) {
    if (torsional == 2) {
      at(7) = 0.0f;
      at(8) = 0.0f;
      at(9) = 0.0f;
    }
  }
  if (line == 1 && axial != 4)
    for (int p = 14; p <= 19; ++p) at(p) = 0.0f;
}

std::optional<deck::SoilDeck> soil_deck_of(const PreModel& m, UnitForm form) {
  const int layers = std::clamp(m.soil.layers, 0, m.limits.soil_layers);
  if (layers < 1) {
    // A SOIL section of no layer the file gave is kept: without it the
    // engine runs IFLEX 2 with the no-soil tip restraint (ITIP 2, TSTIF
    // 1E20), and under IFLEX -5 builds the structure it would not.
    if (!m.engine_only.soil_section_given || m.structure.column_analysis == 1) return std::nullopt;
    deck::SoilDeck d;
    d.header_card_held = comment_cards_of(m, comment_owner::soil);
    d.kcyc = m.grid.cycles;
    d.ground_elevation = m.in_full.written(ValuePlace::ground, 0, 0, m.control.ground_elevation,
                                           form == UnitForm::mixed ? mixed_form::in_feet : FileUnit{});
    return d;
  }
  const bool mixed = form == UnitForm::mixed;
  const auto& py = m.arrays.pydata;
  const EngineOnlyValues& kept = m.engine_only;
  const bool cap_on_soil = kept.cap_bearing > 0 || kept.cap_lateral > 0;
  deck::SoilDeck d;
  d.header_card_held = comment_cards_of(m, comment_owner::soil);
  d.layers = m.soil.layers;
  d.kcyc = m.grid.cycles;
  d.spt_records = kept.spt_records > 0 ? kept.spt_records : 0;

  for (int k = 1; k <= layers; ++k) {
    const int top = 2 * k - 2;  // rows from 0
    const int bottom = 2 * k - 1;
    std::array<float, 22> r{};
    for (int pos = 1; pos <= 18; ++pos) r[static_cast<std::size_t>(pos - 1)] = py(top, pos - 1);
    r[18] = py(top, 19);  // qt goes before B=
    r[19] = py(top, 18);
    r[20] = py(bottom, 14);
    r[21] = py(bottom, 15);
    // The cell of the model each value stands in, for the value the file
    // gave in full.
    std::array<std::pair<int, int>, 22> cells{};
    for (int pos = 1; pos <= 18; ++pos) cells[static_cast<std::size_t>(pos - 1)] = {top, pos - 1};
    cells[18] = {top, 19};
    cells[19] = {top, 18};
    cells[20] = {bottom, 14};
    cells[21] = {bottom, 15};
    const int lateral = code_of(r[10], 7);
    const auto in_full = [&](std::array<float, 22> model, std::array<float, 22> written, int count) {
      std::array<double, 22> out{};
      for (int pos = 1; pos <= count; ++pos) {
        const auto i = static_cast<std::size_t>(pos - 1);
        const auto [row, column] = cells[i];
        // A value cleaned away is written 0.
        out[i] = written[i] == 0.0f ? 0.0
                                    : m.in_full.written(ValuePlace::soil_layers, row, column, model[i], mixed_unit(mixed, pos, lateral));
      }
      return out;
    };
    const std::array<float, 22> model = r;
    if (mixed)
      for (int pos = 1; pos <= 22; ++pos) r[static_cast<std::size_t>(pos - 1)] *= soil_mixed_factor(pos, lateral);
    clean_soil_layer_record(r, 1, cap_on_soil);
    const std::array<double, 22> full = in_full(model, r, 22);
    deck::SoilLayerLines l;
    l.line = values_line(std::span<const double>(full).first(19));
    l.water_b = full[19];
    l.elevations = {full[20], full[21]};
    l.elevations_given = true;
    // A layer's own keys go with it while the layers are those retrieved.
    if (kept.layers.size() == static_cast<std::size_t>(m.soil.layers)) {
      const EngineOnlyValues::LayerKeys& keys = kept.layers[static_cast<std::size_t>(k - 1)];
      l.water_t = layer_key(m, keys.t, k, 0, mixed ? mixed_form::in_feet : FileUnit{});
      l.x = layer_key(m, keys.x, k, 1, {});
      l.y = layer_key(m, keys.y, k, 2, {});
    }

    std::array<float, 22> second = r;  // keeps the model codes of positions 11 to 13
    std::array<float, 22> second_model{};
    for (int pos = 1; pos <= 9; ++pos) {
      float v = py(bottom, pos - 1);
      second_model[static_cast<std::size_t>(pos - 1)] = v;
      cells[static_cast<std::size_t>(pos - 1)] = {bottom, pos - 1};
      if (mixed) v *= soil_mixed_factor(pos, lateral);
      second[static_cast<std::size_t>(pos - 1)] = v;
    }
    clean_soil_layer_record(second, 2, cap_on_soil);
    const std::array<double, 22> second_full = in_full(second_model, second, 9);
    l.bottom = values_line(std::span<const double>(second_full).first(9));

    // User curves go as held in both forms: the engine converts none of
    // their rows in the mixed form.
    const std::array<bool, 3> user = deck::layer_user_curves(l.line.values);
    for (int c = 1; c <= 3; ++c) {
      if (!user[static_cast<std::size_t>(c - 1)]) continue;
      const UserCurve& u = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(k, c))];
      int line = 4 * user_curve_slot(k, c);
      for (const auto* values : {&u.x_top, &u.y_top, &u.x_bottom, &u.y_bottom})
        l.curve_lines.push_back(curve_line(m, ValuePlace::user_curves, line++, *values));
    }
    // The user-curve sign switches, as the reader takes them.
    if (user[0] || user[1] || user[2]) {
      l.signed_x = l.x.value_or(0.0);
      l.signed_y = l.y.value_or(0.0);
    }
    d.body.layers.push_back(std::move(l));
  }
  d.ground_elevation = d.body.layers.front().elevations[0];

  const int tip_model = shown_tip_soil_model(m.soil.tip_soil_model);
  std::array<double, 3> qz{};
  for (int c = 0; c < 3; ++c) {
    const float held = m.soil.qz[static_cast<std::size_t>(c)];
    qz[static_cast<std::size_t>(c)] =
        m.in_full.written(ValuePlace::soil_tip, 0, c, held, mixed && tip_model == 3 && c == 0 ? mixed_form::in_psf : FileUnit{});
  }
  d.body.tip = values_line(qz);
  d.body.tip->values.push_back(tip_model);
  if (tip_model == 5) {
    d.body.tip_curve.push_back(curve_line(m, ValuePlace::tip_curve, 0, m.soil.tip_curve.displacements));
    d.body.tip_curve.push_back(curve_line(m, ValuePlace::tip_curve, 1, m.soil.tip_curve.resistances));
  }
  if (kept.spt_records > 0)
    for (const std::string& line : kept.spt_lines) {
      deck::SoilValuesLine spt;
      spt.text = line;
      d.body.spt.push_back(std::move(spt));
    }
  return d;
}

}  // namespace zandor::pre_model
