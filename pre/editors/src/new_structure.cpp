#include "zandor/pre_editors/new_structure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "domain_box.h"
#include "unit_labels.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/pre_editors/cap_properties.h"
#include "zandor/pre_model/model_defaults.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;
using detail::Quantity;

namespace {

// Labels of one width, as the forms show them.
std::string padded(const char* text) {
  std::string s = text;
  s.resize(23, ' ');
  return s;
}

// The central block of n positions (from 1): the middle 3 of an odd count,
// the middle 2 of an even one, all of 3 or fewer.
std::pair<std::int32_t, std::int32_t> central_block(std::int32_t n) {
  return {(n - 1) / 2 + (n - 1) % 2, (n - 1) / 2 + 2};
}

struct Spacings {
  float x = 0.0f;
  float y = 0.0f;
};

// The grid dialogue, until the counts and spacings pass; the counts and the
// missing list are stored, the spacings come back.
Spacings ask_grid(toolkit::Graphics& g, pm::PreModel& m, Spacings proposed) {
  static const std::string labels[] = {padded("Number of Nodes in X"), padded("Number of Nodes in Y"),
                                       padded("X Grid Spacing"), padded("Y Grid Spacing")};
  std::array<float, 4> v{static_cast<float>(m.grid.npx), static_cast<float>(m.grid.npy), proposed.x, proposed.y};
  for (;;) {
    toolkit::prompt_and_pick(g, "Full grid with only a few piles are created.",
                             "Go to pile menu to change the # of piles and locations", 1);
    toolkit::value_form(g, "Pile Grid Positions - Enter General Values",
                        "(1x1 - No spacing required, only single column allowed)", labels, v, m.control.units_code,
                        detail::unit_labels<4>({Quantity::none, Quantity::none, Quantity::length, Quantity::length},
                                               m.control.units_code));
    const std::int32_t nx = count_toward_zero(v[0]);
    const std::int32_t ny = count_toward_zero(v[1]);
    if ((nx == 1 && ny > 1) || (ny == 1 && nx > 1)) {
      toolkit::message_box(g, "Can only have a 1 x 1 pile system or", "a 2 x 2 and greater (not N x 1).");
      v = {static_cast<float>(m.grid.npx), static_cast<float>(m.grid.npy), proposed.x, proposed.y};
      continue;
    }
    proposed = {v[2], v[3]};
    // Tested before they are stored: an invalid count is only proposed again.
    v[0] = static_cast<float>(nx);
    v[1] = static_cast<float>(ny);
    if (nx <= 0 || ny <= 0) {
      toolkit::message_box(g, "Invalid number of nodes", "Renter number");
      continue;
    }
    if (nx > m.limits.maxpil || ny > m.limits.maxpil) {
      toolkit::message_box(g, "Too many nodes", "Enter fewer number");
      continue;
    }
    m.grid.npx = nx;
    m.grid.npy = ny;
    m.property_sets.nseg = 1;
    const auto missing = missing_outside_centre(nx, ny);
    for (std::size_t k = 0; k < missing.size(); ++k) {
      m.arrays.mspile(0, static_cast<std::int64_t>(k)) = missing[k].first;
      m.arrays.mspile(1, static_cast<std::int64_t>(k)) = missing[k].second;
    }
    m.grid.missing = static_cast<std::int32_t>(missing.size());
    m.grid.piles = nx * ny - m.grid.missing;
    m.structure.pier = 0;
    m.structure.high_mast = 0;
    m.structure.sound_wall = 0;
    m.structure.retaining_wall = 0;
    m.structure.column_analysis = 0;
    m.pier.columns = 0;
    if (nx > 1 && ny > 1 &&
        (detail::refused(g, deck::pile_spacing_stop("X", 1, proposed.x, m.control.units_code)) ||
         detail::refused(g, deck::pile_spacing_stop("Y", 1, proposed.y, m.control.units_code))))
      continue;
    return proposed;
  }
}

void ask_pile_length(toolkit::Graphics& g, pm::PreModel& m) {
  static const std::string labels[] = {padded("Total Pile Length (TPL)")};
  const UnitsOption units = m.control.units_code;
  m.current.width = pm::default_in_units(pm::model_default::pile_width, units);
  // Round, as the Pile Shape form shows it until another is chosen: a shape
  // of 0 is one the engine stops on.
  m.current.ktype = 1;
  float tpl = m.pile.total_length;
  toolkit::value_form(g, "Pile Properties", "Applied to all Piles", labels, std::span<float>(&tpl, 1), units,
                      detail::unit_labels<1>({Quantity::length}, units));
  if (tpl <= 0.0f) tpl = pm::default_in_units(pm::model_default::pile_length, units);
  m.pile.total_length = tpl;
  m.current.length = tpl;
  m.pile.axeff = 1.0f;
}

// The cap form proposes the values of the model New replaces, which the
// user sees and may keep.
struct CapProposal {
  float t = 0.0f;
  float e = 0.0f;
  float u = 0.0f;
  float elevation = 0.0f;
};

void ask_cap(toolkit::Graphics& g, pm::PreModel& m, const CapProposal& p) {
  static const std::string labels[] = {padded("Thickness"), padded("Elasticity        (E)"),
                                       padded("Poissons Ratio    (U)"), padded("Cap Elevation")};
  const UnitsOption units = m.control.units_code;
  std::array<float, 4> v{p.t, p.e > 0.0f ? p.e : pm::default_in_units(pm::model_default::cap_modulus, units),
                         p.u > 0.0f ? p.u : pm::default_in_units(pm::model_default::cap_poisson, units),
                         p.elevation};
  toolkit::value_form(
      g, "Pile Cap Properties", "Input Properties", labels, v, m.control.units_code,
      detail::unit_labels<4>({Quantity::length, Quantity::stress, Quantity::none, Quantity::length},
                             m.control.units_code));
  m.cap.t = v[0];
  m.cap.e = v[1];
  m.cap.u = v[2];
  m.pile.cap_elevation = v[3];
  check_cap_properties(m);
  // Kept as typed: the Cap editor refuses them, and Save needs them set.
  if (!m.cap_valid) toolkit::message_box(g, "Invalid Cap Properties", "Must be set before save");
}

}  // namespace

std::vector<std::pair<std::int32_t, std::int32_t>> missing_outside_centre(std::int32_t npx, std::int32_t npy) {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  if (npx < 5 && npy < 5) return out;
  const auto [xlo, xhi] = central_block(npx);
  const auto [ylo, yhi] = central_block(npy);
  for (std::int32_t i = 1; i <= npx; ++i)
    for (std::int32_t j = 1; j <= npy; ++j)
      if (i < xlo || i > xhi || j < ylo || j > yhi) out.emplace_back(i, j);
  return out;
}

std::int32_t count_toward_zero(float typed) {
  if (std::isnan(typed)) return 0;
  // Far beyond the largest grid either way, and no integer overflow.
  return static_cast<std::int32_t>(std::trunc(std::clamp(typed, -1000.0f, 1000.0f)));
}

bool new_structure(toolkit::Graphics& g, pm::PreModel& m, std::array<int, 2>& py_multiplier_row_counts) {
  if (m.model_present) {
    static const std::string answers[] = {"Yes", "No "};
    if (toolkit::question_box(g, "Begin New Structure,", "Discarding", "Old Structure?", answers) != 1) return false;
  }
  // What the forms propose comes from the model replaced; nothing else of
  // it may stay (a retrieved pile's section beside the new pile's width, an
  // old layer's soil values under a new layer, its comments and loads).
  // Given in the units of the model replaced, they are proposed in those
  // chosen since (100 in as 2.54 m, never as 100 m).
  const UnitsOption units = m.control.units_code;
  const UnitsOption given = m.model_present ? m.control.values_units : units;
  const auto length = [&](float v) { return pm::value_in_units(v, pm::DefaultDimension::length, given, units); };
  const auto stress = [&](float v) { return pm::value_in_units(v, pm::DefaultDimension::stress, given, units); };
  const Spacings first = m.model_present ? Spacings{length(m.arrays.pspacx.data[0]), length(m.arrays.pspacy.data[0])}
                                         : Spacings{};
  const std::array<std::int32_t, 2> counts{m.grid.npx, m.grid.npy};
  const float tpl = length(m.pile.total_length);
  const CapProposal cap{length(m.cap.t), stress(m.cap.e), m.cap.u, length(m.pile.cap_elevation)};
  pm::start_fresh_model(m);
  m.grid.npx = counts[0];
  m.grid.npy = counts[1];
  m.pile.total_length = tpl;

  m.grid.kfix = 1;
  m.soil.iflex = 2;
  m.control.input_format_code = 1;

  const Spacings s = ask_grid(g, m, first);
  for (std::int32_t k = 0; k + 1 < m.grid.npx; ++k) m.arrays.pspacx.data[static_cast<std::size_t>(k)] = s.x;
  for (std::int32_t k = 0; k + 1 < m.grid.npy; ++k) m.arrays.pspacy.data[static_cast<std::size_t>(k)] = s.y;

  ask_pile_length(g, m);
  if (m.grid.npx >= 2 && m.grid.npy >= 2) ask_cap(g, m, cap);
  toolkit::message_box(g, "Set Soil and loads", "before running ZANDOR");

  m.control.ground_elevation = m.pile.cap_elevation;
  m.control.values_units = units;
  py_multiplier_row_counts = {0, 0};
  m.model_present = true;
  return true;
}

}  // namespace zandor::pre_editors
