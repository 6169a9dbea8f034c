#include "zandor/pre_model/confined_section.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "zandor/common/standard_piles.h"
#include "zandor/deck/concrete_domains.h"
#include "zandor/deck/default_curves.h"
#include "zandor/deck/section_group_deck.h"
#include "zandor/deck/steel_domains.h"

namespace zandor::pre_model {

std::optional<deck::ConfinedCircle> confined_circle(const PropertyValues& p, UnitsOption units) {
  if (p.ktype != 1 || (p.icon != 1 && p.icon != 2) || p.bar_group_count < 1) return std::nullopt;
  const auto full = [&p](const float& field) { return p.in_full.of(p, field); };
  deck::ConfinedCircle c;
  c.confinement = p.icon;
  c.transverse = p.ispti;
  c.yield = full(p.confinement_yield);
  c.spacing = full(p.confinement_spacing);
  c.bar_diameter = full(p.confinement_bar_diameter);
  if (!(c.yield > 0.0) || !(c.spacing > 0.0) || !(c.bar_diameter > 0.0)) return std::nullopt;
  // The spiral encloses the first layer; the mild bars are those of no
  // strand's prestress (a bar size is written with none).
  const double ksi = unit::stress_unit_in_ksi(units);
  const int layers = p.bar_group_count < PropertyValues::max_bar_groups ? p.bar_group_count
                                                                        : PropertyValues::max_bar_groups;
  for (int g = 0; g < layers; ++g) {
    const BarGroup& b = p.bar_groups[static_cast<std::size_t>(g)];
    const double prestress = full(b.prestress);
    if (prestress < 0.0) return std::nullopt;
    if (g == 0) c.first_circle = full(b.coord2);
    if (!deck::strand_prestress(prestress, ksi)) c.mild_area += b.bar_count * full(b.area);
  }
  c.diameter = full(p.width);
  c.shell_thickness = full(p.shell_thickness);
  c.shell_yield = full(p.steel[0][3]);
  return c;
}

std::optional<Message> confined_section_stop(const PropertyValues& p, UnitsOption units) {
  // Strengths (M=1) build the confined curve; user curves are taken as typed.
  if (p.matopt != 1) return std::nullopt;
  const std::optional<deck::ConfinedCircle> circle = confined_circle(p, units);
  if (!circle) return std::nullopt;
  return deck::confined_section_stop(p.in_full.of(p, p.concrete[0]), deck::confining_steel(*circle, 1.0, 1.0));
}

std::optional<Message> steel_curve_stop(const PropertyValues& p, UnitsOption units) {
  if (p.matopt != 1 || p.ktype < 1 || p.ktype > 3) return std::nullopt;
  const auto full = [&p](const float& field) { return p.in_full.of(p, field); };
  using deck::SteelKind;
  // The steels of the section's fibres, as the run lays them: a circle's
  // layers and a rectangle's groups are strands above a prestress of 1 ksi,
  // else bars; a standard prestressed pile's are strands; an H-pile inside,
  // and a circle's shell, have their own steel.
  std::array<bool, 4> used{};
  const double ksi = unit::stress_unit_in_ksi(units);
  if (p.ktype == 3) {
    used[2] = true;
  } else if (p.ktype == 2 && p.istnopt == 1) {
    used[1] = true;
  } else {
    const int groups = p.bar_group_count < PropertyValues::max_bar_groups ? p.bar_group_count
                                                                          : PropertyValues::max_bar_groups;
    for (int g = 0; g < groups; ++g) {
      const BarGroup& b = p.bar_groups[static_cast<std::size_t>(g)];
      if (b.bar_count > 0) used[deck::strand_prestress(full(b.prestress), ksi) ? 1 : 0] = true;
    }
  }
  if (p.ktype != 3 && p.hpi == 1) used[2] = true;
  if (p.ktype == 1 && full(p.shell_thickness) > 0.0) used[3] = true;
  // A steel of no yield or no modulus is not in the section (the run warns).
  for (std::size_t k = 0; k < 4; ++k)
    if (full(p.steel[0][k]) == 0.0 || full(p.steel[1][k]) == 0.0) used[k] = false;
  if (p.ktype == 3) used[1] = used[3] = false;
  if (used[1])
    if (auto stop = deck::strand_curve_stop(full(p.steel[0][1]), full(p.steel[1][1]), units)) return stop;
  if (p.ktype != 1 || (p.icon != 1 && p.icon != 2)) return std::nullopt;
  const double f40 = deck::hardening_reference_stress(units);
  for (const SteelKind k : {SteelKind::mild, SteelKind::h_pile, SteelKind::tube}) {
    const auto j = static_cast<std::size_t>(k);
    // A confining shell's steel carries no longitudinal stress.
    if (!used[j] || (k == SteelKind::tube && p.icon == 2)) continue;
    if (auto stop = deck::hardening_steel_stop(k, full(p.steel[0][j]), full(p.steel[1][j]), f40)) return stop;
  }
  return std::nullopt;
}

std::optional<Message> ultimate_prestress_stop(const PropertyValues& p, UnitsOption units) {
  const auto full = [&p](const float& field) { return p.in_full.of(p, field); };
  std::vector<double> prestresses;
  bool strands = false;
  if (p.ktype == 2 && p.istnopt == 1) {
    prestresses.push_back(deck::standard_pile_prestress(full(p.bar_groups[0].prestress), units));
    strands = true;
  } else if (p.ktype == 1 || (p.ktype == 2 && p.istnopt == 2)) {
    const double ksi = unit::stress_unit_in_ksi(units);
    const int groups = std::min(std::max(p.bar_group_count, 0), PropertyValues::max_bar_groups);
    for (int g = 0; g < groups; ++g) {
      prestresses.push_back(full(p.bar_groups[static_cast<std::size_t>(g)].prestress));
      strands = strands || deck::strand_prestress(prestresses.back(), ksi);
    }
  }
  // An H-pile inside a circle, or its shell, and an H-pile embedded in a
  // rectangle of bar groups leave the section no strands.
  if (p.ktype == 1 && (p.hpi > 0 || full(p.shell_thickness) > 0.0)) return std::nullopt;
  if (p.ktype == 2 && p.istnopt == 2 && p.hpi == 1) return std::nullopt;
  if (prestresses.empty()) return std::nullopt;
  double fsu = 0.0;
  if (p.matopt == 1) {
    // Strengths: strands are in use where a group is strands and the S=
    // list gives their strength and modulus.
    if (!strands || full(p.steel[0][1]) == 0.0 || full(p.steel[1][1]) == 0.0) return std::nullopt;
    fsu = full(p.steel[0][1]);
  } else {
    // User curves: the strand curve's switch puts them in use.
    if (p.ksteel[1] != 1) return std::nullopt;
    const MaterialCurve& curve = p.steel_curves[1];
    std::vector<double> stresses;
    for (int k = 0; k < std::min(curve.points, MaterialCurve::max_points); ++k)
      stresses.push_back(full(curve.stresses[static_cast<std::size_t>(k)]));
    fsu = deck::user_curve_strength(stresses);
  }
  return deck::ultimate_prestress_stop(prestresses, fsu);
}

namespace {

// A user steel curve of kind `k`: its top is its strength, its modulus from
// its points and, but for strands, the yield strain Y= its set keeps.
struct UserSteel {
  double strength = 0.0;
  double modulus = 0.0;
};
UserSteel user_steel(const PropertyValues& p, std::size_t k) {
  const auto full = [&p](const float& field) { return p.in_full.of(p, field); };
  const MaterialCurve& curve = p.steel_curves[k];
  std::vector<double> stresses, strains;
  for (int j = 0; j < std::min(curve.points, MaterialCurve::max_points); ++j) {
    stresses.push_back(full(curve.stresses[static_cast<std::size_t>(j)]));
    strains.push_back(full(curve.strains[static_cast<std::size_t>(j)]));
  }
  return {deck::user_curve_strength(stresses),
          deck::user_curve_modulus(static_cast<deck::SteelKind>(k), stresses, strains, full(p.steel[0][k]))};
}

}  // namespace

std::optional<Message> steel_property_stop(const PropertyValues& p, UnitsOption units) {
  const auto full = [&p](const float& field) { return p.in_full.of(p, field); };
  // The steels of the fibres in the order the run lays them (S= kinds): a
  // rectangle's or circle's bars group by group, a circle's shell, an
  // H-pile inside.
  std::vector<std::size_t> in_fibres;
  const auto add = [&in_fibres](std::size_t kind) {
    if (std::find(in_fibres.begin(), in_fibres.end(), kind) == in_fibres.end()) in_fibres.push_back(kind);
  };
  if (p.ktype == 3) {
    add(2);
  } else if (p.ktype == 2 && p.istnopt == 1) {
    add(1);
  } else if (p.ktype == 1 || p.ktype == 2) {
    const double ksi = unit::stress_unit_in_ksi(units);
    const int groups = std::min(std::max(p.bar_group_count, 0), PropertyValues::max_bar_groups);
    for (int g = 0; g < groups; ++g) {
      const BarGroup& b = p.bar_groups[static_cast<std::size_t>(g)];
      if (b.bar_count > 0) add(deck::strand_prestress(full(b.prestress), ksi) ? 1 : 0);
    }
    if (p.ktype == 1 && full(p.shell_thickness) > 0.0) add(3);
    if (p.hpi == 1) add(2);
  }
  for (const std::size_t k : in_fibres) {
    const auto kind = static_cast<deck::SteelKind>(k);
    bool used = false;
    double fy = 0.0, es = 0.0;
    if (p.matopt == 1) {
      fy = full(p.steel[0][k]);
      es = full(p.steel[1][k]);
      used = fy != 0.0 && es != 0.0;
    } else {
      used = p.ksteel[k] == 1;
      const UserSteel steel = user_steel(p, k);
      fy = steel.strength;
      es = used ? steel.modulus : 0.0;
    }
    if (auto stop = deck::steel_property_stop(kind, used, fy, es)) return stop;
  }
  return std::nullopt;
}

std::optional<Message> prestress_concrete_stop(const PropertyValues& p, UnitsOption units) {
  const auto full = [&p](const float& field) { return p.in_full.of(p, field); };
  // Strands go beside no H-pile and inside no shell: those stop first.
  if (p.ktype == 1 && (p.hpi > 0 || full(p.shell_thickness) > 0.0)) return std::nullopt;
  if (p.ktype == 2 && p.istnopt == 2 && p.hpi == 1) return std::nullopt;
  const bool strengths = p.matopt == 1;
  const double width = full(p.width);
  const double void_diameter = full(p.void_diameter);
  double area = 0.0, force = 0.0, mild_area = 0.0;
  bool strands = false, mild = false;
  if (p.ktype == 2 && p.istnopt == 1) {
    const StandardPile* row = standard_pile(width, units);
    if (row == nullptr) return std::nullopt;  // a width off the table stops first
    const double strand = units == UnitsOption::metric_m_kn    ? row->area_m2
                          : units == UnitsOption::metric_mm_kn ? row->area_mm2
                                                               : row->area_in2;
    force = row->strands * strand * deck::standard_pile_prestress(full(p.bar_groups[0].prestress), units);
    strands = true;
    // The S= list's mild steel stays in use, of no bars.
    mild = strengths ? full(p.steel[0][0]) != 0.0 && full(p.steel[1][0]) != 0.0 : p.ksteel[0] == 1;
  } else if (p.ktype == 1 || (p.ktype == 2 && p.istnopt == 2)) {
    const double ksi = unit::stress_unit_in_ksi(units);
    const int groups = std::min(std::max(p.bar_group_count, 0), PropertyValues::max_bar_groups);
    for (int g = 0; g < groups; ++g) {
      const BarGroup& b = p.bar_groups[static_cast<std::size_t>(g)];
      const double steel = b.bar_count * full(b.area);
      const double prestress = full(b.prestress);
      if (deck::strand_prestress(prestress, ksi)) {
        strands = true;
        force += steel * prestress;
      } else {
        mild = true;
        mild_area += steel;
      }
    }
    // A group of curves keeps a steel in use by its switch alone.
    if (!strengths) mild = p.ksteel[0] == 1;
  } else {
    return std::nullopt;
  }
  if (!strands || (!strengths && p.ksteel[1] != 1)) return std::nullopt;
  if (p.ktype == 1) {
    area = (width * width - void_diameter * void_diameter) * 0.785398163375;
  } else {
    const double depth = full(p.depth) == 0.0 ? width : full(p.depth);
    area = depth * width - 0.25 * 3.1415926535 * void_diameter * void_diameter;  // the run's pi
  }

  // The concrete curve the section starts on, strains rising, compression
  // negative.
  std::vector<double> strains, stresses;
  double fpc = 0.0, ec = 0.0, es = full(p.steel[1][0]);
  if (strengths) {
    fpc = full(p.concrete[0]);
    ec = full(p.concrete[1]);
    if (!(fpc > 0.0)) return std::nullopt;  // no concrete stops first
    if (p.ktype == 1 && p.icon > 0) {
      const std::optional<deck::ConfinedCircle> circle = confined_circle(p, units);
      if (!circle) return std::nullopt;
      const deck::ConfinedCurves curves = deck::confined_concrete_curves(fpc, *circle, units);
      strains.assign(curves.cover_strain.begin(), curves.cover_strain.end());
      stresses.assign(curves.cover_stress.begin(), curves.cover_stress.end());
    } else {
      strains.resize(deck::unconfined_curve_points);
      stresses.resize(deck::unconfined_curve_points);
      deck::unconfined_concrete_curve(fpc, ec, std::lround(full(p.concrete_tension_switch)) == 0, strains, stresses);
    }
  } else {
    const MaterialCurve& curve = p.concrete_curve;
    for (int k = 0; k < std::min(curve.points, MaterialCurve::max_points); ++k) {
      strains.push_back(full(curve.strains[static_cast<std::size_t>(k)]));
      stresses.push_back(full(curve.stresses[static_cast<std::size_t>(k)]));
    }
    double lowest = 0.0;
    for (const double y : stresses) lowest = std::min(lowest, y);
    fpc = -lowest / 0.85;
    ec = deck::user_concrete_modulus(strains, stresses);
    es = user_steel(p, 0).modulus;
    if (mild && mild_area != 0.0 && !strains.empty()) {
      if (auto stop = deck::user_concrete_modulus_stop(ec)) return stop;
    }
  }
  const double sigma = deck::prestressed_concrete_stress(force, area, mild, es, ec, mild_area);
  return deck::prestress_concrete_stop(strains, stresses, sigma, fpc);
}

}  // namespace zandor::pre_model
