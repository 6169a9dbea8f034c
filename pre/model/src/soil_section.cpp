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

}  // namespace zandor::pre_model
