#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "zandor/deck/card_layout.h"
#include "zandor/pre_model/input_writer.h"

namespace zandor::pre_model {

using deck::format_data_line;
using deck::put_line;
using deck::squeeze_line;
using deck::write_comment_line;
using deck::write_wrapped_line;

namespace {

double d(float v) { return static_cast<double>(v); }

// A model code held as a real, or 0 when it is not a whole number.
int code_of(float v) { return v == std::trunc(v) && std::abs(v) < 1000.0f ? static_cast<int>(v) : 0; }

std::vector<FieldArg> reals(std::span<const float> v) {
  std::vector<FieldArg> out;
  for (float x : v) out.emplace_back(d(x));
  return out;
}

}  // namespace

float soil_mixed_factor(int pos, int lateral) {
  switch (pos) {
    case 2:
      return 1000.0f;
    case 3:
      return 1728000.0f;
    case 4:
    case 9:
    case 15:
    case 19:
      return 144000.0f;
    case 6:
      return lateral == 5 || lateral == 6 ? 144000.0f : 1.0f;
    case 10:
    case 20:
    case 21:
    case 22:
      return 1.0f / 12.0f;
    default:
      return 1.0f;
  }
}

void clean_soil_layer_record(std::array<float, 22>& r, int line) {
  const auto at = [&](int pos) -> float& { return r[static_cast<std::size_t>(pos - 1)]; };
  const int lateral = code_of(at(11));
  const int axial = code_of(at(12));
  const int torsional = code_of(at(13));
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

void write_soil_section(std::ostream& out, const PreModel& m, UnitForm form) {
  const int layers = std::clamp(m.soil.layers, 0, m.limits.soil_layers);
  if (layers < 1) return;
  const bool mixed = form == UnitForm::mixed;
  const auto& py = m.arrays.pydata;
  out << "SOIL\n";
  for (const CommentLine& c : m.comments.lines)
    if (c.owner == comment_owner::soil) write_comment_line(out, c.text);
  const EngineOnlyValues& kept = m.engine_only;
  if (kept.spt_records > 0)
    put_line(out, "('L=',I5,' C=',I5,' S=',I5,A)", {m.soil.layers, m.grid.cycles, kept.spt_records, " : Nlayers,kcyc"});
  else
    put_line(out, "('L=',I5,' C=',I5,A)", {m.soil.layers, m.grid.cycles, " : Nlayers,kcyc"});

  for (int k = 1; k <= layers; ++k) {
    const int top = 2 * k - 2;  // rows from 0
    const int bottom = 2 * k - 1;
    std::array<float, 22> r{};
    for (int pos = 1; pos <= 18; ++pos) r[static_cast<std::size_t>(pos - 1)] = py(top, pos - 1);
    r[18] = py(top, 19);  // qt goes before B=
    r[19] = py(top, 18);
    r[20] = py(bottom, 14);
    r[21] = py(bottom, 15);
    const int lateral = code_of(r[10]);
    if (mixed)
      for (int pos = 1; pos <= 22; ++pos) r[static_cast<std::size_t>(pos - 1)] *= soil_mixed_factor(pos, lateral);
    clean_soil_layer_record(r, 1);
    std::string first = format_data_line("(19G12.5,' B=',G12.5,' E=',2G12.5)", reals(r));
    // A layer's own keys go with it while the layers are those retrieved.
    if (kept.layers.size() == static_cast<std::size_t>(m.soil.layers)) {
      const EngineOnlyValues::LayerKeys& keys = kept.layers[static_cast<std::size_t>(k - 1)];
      const double f = mixed ? 1.0 / 12.0 : 1.0;
      first += given_field('T', keys.t, f, "(G12.5)") + given_field('X', keys.x, 1.0, "(G12.5)") +
               given_field('Y', keys.y, 1.0, "(G12.5)");
    }
    write_wrapped_line(out, squeeze_line(first));

    std::array<float, 22> second = r;  // keeps the model codes of positions 11 to 13
    for (int pos = 1; pos <= 9; ++pos) {
      float v = py(bottom, pos - 1);
      if (mixed) v *= soil_mixed_factor(pos, lateral);
      second[static_cast<std::size_t>(pos - 1)] = v;
    }
    clean_soil_layer_record(second, 2);
    put_line(out, "(9G12.5)", reals(std::span<const float>(second).first(9)));

    // User curves go as held in both forms: the engine converts none of
    // their rows in the mixed form.
    const bool user[3] = {lateral == 7, code_of(r[11]) == 5, code_of(r[12]) == 2};
    for (int c = 1; c <= 3; ++c) {
      if (!user[c - 1]) continue;
      const UserCurve& u = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(k, c))];
      put_line(out, "(10G14.7)", reals(u.x_top));
      put_line(out, "(10G12.5)", reals(u.y_top));
      put_line(out, "(10G14.7)", reals(u.x_bottom));
      put_line(out, "(10G12.5)", reals(u.y_bottom));
    }
  }

  const int tip_model = shown_tip_soil_model(m.soil.tip_soil_model);
  std::array<float, 3> qz = m.soil.qz;
  if (mixed && tip_model == 3) qz[0] *= 144000.0f;
  put_line(out, "(4G12.4,A)",
           {d(qz[0]), d(qz[1]), d(qz[2]), d(static_cast<float>(tip_model)), " : Soil tip stiffness information"});
  if (tip_model == 5) {
    put_line(out, "(10G12.5)", reals(m.soil.tip_curve.displacements));
    put_line(out, "(10G12.5)", reals(m.soil.tip_curve.resistances));
  }
  if (kept.spt_records > 0)
    for (const std::string& line : kept.spt_lines) write_wrapped_line(out, line);
  out << ":\n";
}

}  // namespace zandor::pre_model
