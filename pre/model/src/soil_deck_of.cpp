#include <algorithm>
#include <array>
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

deck::SoilValuesLine values_line(std::span<const float> values) {
  deck::SoilValuesLine line;
  for (const float v : values) line.values.push_back(typed_value(v));
  return line;
}

std::optional<double> typed_key(const GivenReal& v, double factor) {
  if (!v.given) return std::nullopt;
  return typed_value(static_cast<double>(v.value) * factor);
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
  if (layers < 1) return std::nullopt;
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
    const int lateral = code_of(r[10], 7);
    if (mixed)
      for (int pos = 1; pos <= 22; ++pos) r[static_cast<std::size_t>(pos - 1)] *= soil_mixed_factor(pos, lateral);
    clean_soil_layer_record(r, 1, cap_on_soil);
    deck::SoilLayerLines l;
    l.line = values_line(std::span<const float>(r).first(19));
    l.water_b = typed_value(r[19]);
    l.elevations = {typed_value(r[20]), typed_value(r[21])};
    l.elevations_given = true;
    // A layer's own keys go with it while the layers are those retrieved.
    if (kept.layers.size() == static_cast<std::size_t>(m.soil.layers)) {
      const EngineOnlyValues::LayerKeys& keys = kept.layers[static_cast<std::size_t>(k - 1)];
      l.water_t = typed_key(keys.t, mixed ? 1.0 / unit::feet_to_inches : 1.0);
      l.x = typed_key(keys.x, 1.0);
      l.y = typed_key(keys.y, 1.0);
    }

    std::array<float, 22> second = r;  // keeps the model codes of positions 11 to 13
    for (int pos = 1; pos <= 9; ++pos) {
      float v = py(bottom, pos - 1);
      if (mixed) v *= soil_mixed_factor(pos, lateral);
      second[static_cast<std::size_t>(pos - 1)] = v;
    }
    clean_soil_layer_record(second, 2, cap_on_soil);
    l.bottom = values_line(std::span<const float>(second).first(9));

    // User curves go as held in both forms: the engine converts none of
    // their rows in the mixed form.
    const std::array<bool, 3> user = deck::layer_user_curves(l.line.values);
    for (int c = 1; c <= 3; ++c) {
      if (!user[static_cast<std::size_t>(c - 1)]) continue;
      const UserCurve& u = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(k, c))];
      for (const auto* values : {&u.x_top, &u.y_top, &u.x_bottom, &u.y_bottom}) l.curve_lines.push_back(values_line(*values));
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
  std::array<float, 3> qz = m.soil.qz;
  if (mixed && tip_model == 3) qz[0] *= mixed_form::psf;
  d.body.tip = values_line(qz);
  d.body.tip->values.push_back(tip_model);
  if (tip_model == 5) {
    d.body.tip_curve.push_back(values_line(m.soil.tip_curve.displacements));
    d.body.tip_curve.push_back(values_line(m.soil.tip_curve.resistances));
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
